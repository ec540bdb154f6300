// Criteria of FindFirst, FindNext, FindLast and FindPrevious, on a dynaset
// and a snapshot of the fuzz database: the translated criteria must hold
// to the rules of jet_oracle.h inside the query the recordset builds
// around them; everything else must fail with the engine's errors.
#include <dao/dao.h>

#include "jet_oracle.h"
#include "jet_sql.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace jet_criteria_fuzz {

std::optional<std::string> noLinks(const std::string&) { return std::nullopt; }

struct Recordsets {
    std::unique_ptr<CdbRecordset> dynaset;
    std::unique_ptr<CdbRecordset> snapshot;
};

Recordsets& recordsets() {
    static auto* made = [] {
        auto* r = new Recordsets;
        CdbDatabase* database = orvfuzz::jetFuzzDatabase().database;
        r->dynaset = database->OpenRecordset("Images", dao::dbOpenDynaset, 0);
        r->snapshot = database->OpenRecordset(
            "SELECT [Images].[Name], [Notes].[Body] FROM [Images] INNER JOIN [Notes] ON [Images].[ID] = "
            "[Notes].[ImageID]",
            dao::dbOpenSnapshot, 0);
        return r;
    }();
    return *made;
}

void find(CdbRecordset& recordset, const std::string& criteria) {
    try {
        recordset.MoveFirst();
        recordset.FindFirst(criteria);
        recordset.FindNext(criteria);
        recordset.FindLast(criteria);
        recordset.FindPrevious(criteria);
    } catch (const CdbException&) {
    }
}

}  // namespace jet_criteria_fuzz

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    jet_criteria_fuzz::recordsets();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace jet_criteria_fuzz;
    const std::string criteria(reinterpret_cast<const char*>(data), size);
    std::string where;
    try {
        where = dao::translateCriteria(criteria, noLinks);
    } catch (const CdbException&) {
        return 0;  // refused: nothing reaches SQLite
    }
    orvfuzz::checkTranslatedSql("SELECT rowid FROM \"Images\" AS \"Images\" WHERE (" + where + ")", false);
    find(*recordsets().dynaset, criteria);
    find(*recordsets().snapshot, criteria);
    return 0;
}
