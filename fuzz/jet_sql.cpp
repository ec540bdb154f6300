// The Jet SQL translator of the database layer with the statements callers
// pass to OpenRecordset and Execute: whatever it translates must be one
// SQLite statement that calls only the mapped functions and writes only
// when it is an action (see jet_oracle.h); everything else must fail with
// the engine's errors. The statement then runs on a fuzz database, inside
// a transaction that is rolled back.
#include <dao/dao.h>

#include "fuzz_support.h"
#include "jet_oracle.h"
#include "jet_sql.h"

#include <cstdint>
#include <optional>
#include <string>

namespace jet_sql_fuzz {

std::optional<std::string> linkedTables(const std::string& name) {
    if (name == "Linked") return std::string("\"link_1\".\"Images\"");
    return std::nullopt;
}

void run(const std::string& jet, bool select) {
    orvfuzz::FuzzDatabase& fuzz = orvfuzz::jetFuzzDatabase();
    fuzz.workspace->BeginTrans();
    try {
        if (select) {
            auto recordset = fuzz.database->OpenRecordset(jet, dao::dbOpenDynaset, 0);
            recordset->MoveLast();
        } else {
            fuzz.database->Execute(jet);
        }
    } catch (const CdbException&) {
    }
    fuzz.workspace->Rollback();
}

}  // namespace jet_sql_fuzz

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    orvfuzz::jetFuzzDatabase();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace jet_sql_fuzz;
    const std::string jet(reinterpret_cast<const char*>(data), size);
    dao::JetStatement st;
    try {
        st = dao::translateStatement(jet, linkedTables);
    } catch (const CdbException&) {
        return 0;  // refused: nothing reaches SQLite
    }
    if (st.kind != dao::JetStatement::Kind::DropTable)
        orvfuzz::checkTranslatedSql(st.sql, st.kind == dao::JetStatement::Kind::Action);
    run(jet, st.kind == dao::JetStatement::Kind::Select);
    return 0;
}
