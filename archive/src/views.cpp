// The six field views of an archive: from the user's profile or from the
// archive's view-arrangement table.
#include <cstdlib>
#include <sstream>

#include "document.h"
#include "util.h"
#include "zylutil/profile.h"

namespace arc_views {

std::string text(UINT id) { return arcUtil().GetString(id); }

// Loading and saving both take their section name from here, so entries written by one are found
// by the other.
std::string section(const std::string& archiveId) { return arcUtil().Format(3729, archiveId.c_str()); }

}  // namespace arc_views

// The user's profile is tried first and the archive's table only when it gives nothing usable. A
// view without a profile entry keeps the bits its fields already had, and BuildViewFieldMaps then
// fills its empty order from them. When both sources fail, it returns false and the orders are not
// completed.
bool CArcDoc::LoadViewFieldSettings() {
    bool anyMatched = false;
    for (int v = 0; v < kViewCount; ++v) {
        viewMaps_[v].clear();
        char value[1041] = {};
        appGetProfileString(arc_views::section(archiveId_).c_str(), arc_views::text(4026 + static_cast<UINT>(v)).c_str(),
                            "", value, sizeof value, 3);
        if (!value[0]) continue;
        // The view's bit is dropped from all fields first, so that the list alone decides which
        // fields belong to it.
        for (ARC_FIELD& f : fields_) f.viewBits &= ~(1u << v);
        std::stringstream list(value);
        std::string token;
        while (std::getline(list, token, ',')) {
            const size_t a = token.find_first_not_of(" \t"), b = token.find_last_not_of(" \t");
            if (a == std::string::npos) continue;
            token = token.substr(a, b - a + 1);
            char* end = nullptr;
            const long id = std::strtol(token.c_str(), &end, 10);
            // A token must be a whole number that is not negative: "12, 7x, 3" gives the ids 12
            // and 3, and 7x is passed over.
            if (*end || id < 0) continue;
            const int index = FindFieldIndex(static_cast<int>(id));
            if (index < 0) continue;
            viewMaps_[v].push_back(index);
            fields_[static_cast<size_t>(index)].viewBits |= 1u << v;
            anyMatched = true;
        }
    }
    // One known id in a single view is enough to keep the profile. Reading the table instead
    // clears the orders and bits of all views.
    if (!anyMatched && !LoadViewArrangement()) return false;
    BuildViewFieldMaps();
    return true;
}

void CArcDoc::SaveViewFieldSettings() {
    for (int v = 0; v < kViewCount; ++v) {
        // An empty order writes nothing, so an entry the profile already has for that view stays.
        if (viewMaps_[v].empty()) continue;
        std::string list;
        for (int index : viewMaps_[v]) {
            const int id = fields_[static_cast<size_t>(index)].id;
            // Ids are stored, not indexes, because loading looks each one up again in the field
            // list. A field with id 0 is left out.
            if (id == 0) continue;
            if (!list.empty()) list += ",";
            list += std::to_string(id);
        }
        appWriteProfileString(arc_views::section(archiveId_).c_str(), arc_views::text(4026 + static_cast<UINT>(v)).c_str(),
                              list.c_str(), 1);
    }
}

bool CArcDoc::LoadViewArrangement() { return arcReadViewArrangement(database_, fields_, viewMaps_); }

namespace arc_views {

int findField(const std::vector<ARC_FIELD>& fields, int id) {
    for (size_t i = 0; i < fields.size(); ++i)
        if (fields[i].id == id) return static_cast<int>(i);
    return -1;
}

}  // namespace arc_views

// The orders and bits are cleared only after the recordset is open, so a failed open leaves them
// as they were. An error while reading returns false but keeps the rows taken so far.
bool arcReadViewArrangement(HDBDATABASE database, std::vector<ARC_FIELD>& fields, std::vector<int> (&orders)[kViewCount]) {
    using arc_views::text;
    HDBRECORDSET rs = 0;
    if (dbOpenRecordset(&rs, database, text(3507).c_str(), 2, 640)) {
        arcUtil().ReportDbError();
        return false;
    }
    for (int v = 0; v < kViewCount; ++v) orders[v].clear();
    // For six views the mask is 0x3F; higher bits in viewBits survive.
    for (ARC_FIELD& f : fields) f.viewBits &= ~((1u << kViewCount) - 1);
    // One pass in table order gives each view its rows in that order.
    const std::string viewColumn = text(3630), fieldColumn = text(3631);
    int eof = 0;
    int result = dbGetEOF(rs, &eof);
    while (!result && !eof) {
        int v = -1, id = -1;
        if ((result = dbGetFields(rs, viewColumn.c_str(), &v, fieldColumn.c_str(), &id, nullptr)) != 0) break;
        const int index = v >= 0 && v < kViewCount ? arc_views::findField(fields, id) : -1;
        // Rows with an unknown view or field are skipped without an error, and view 5 also refuses
        // fields marked kFieldNotInEntry.
        if (index >= 0 && !(v == 5 && (fields[static_cast<size_t>(index)].attributes & kFieldNotInEntry))) {
            orders[v].push_back(index);
            fields[static_cast<size_t>(index)].viewBits |= 1u << v;
        }
        // The end is asked for only after a successful move, so an error from either call stops
        // the loop and is reported below.
        if (!(result = dbMoveNext(rs))) result = dbGetEOF(rs, &eof);
    }
    if (result) arcUtil().ReportDbError();
    dbCloseRecordset(rs);
    return result == 0;
}

void CArcDoc::BuildViewFieldMaps() { arcCompleteViewOrders(fields_, viewMaps_); }

// Fills the orders that are still empty and then makes sure view 5 has its required fields. A
// second run adds nothing.
void arcCompleteViewOrders(std::vector<ARC_FIELD>& fields, std::vector<int> (&orders)[kViewCount]) {
    for (int v = 0; v < kViewCount; ++v) {
        if (!orders[v].empty()) continue;
        // An order built from bits follows the field list. View 0 takes only the first seven
        // fields: with its bit on indexes 3 and 9 it gets just 3.
        for (size_t i = 0; i < fields.size(); ++i)
            if ((fields[i].viewBits & (1u << v)) && (v != 0 || i < 7)) orders[v].push_back(static_cast<int>(i));
    }
    // The field with id 10 has to be in view 5. It goes to the front when missing, but keeps its
    // place when the order already has it.
    const int name = arc_views::findField(fields, 10);
    std::vector<int>& entry = orders[5];
    if (name >= 0) {
        bool present = false;
        for (int index : entry) present = present || index == name;
        if (!present) {
            entry.insert(entry.begin(), name);
            fields[static_cast<size_t>(name)].viewBits |= 1u << 5;
        }
    }
    for (size_t i = 0; i < fields.size(); ++i) {
        ARC_FIELD& f = fields[i];
        // The bit test prevents duplicates, which works because the bit is set wherever an index
        // is added to an order.
        if (f.group == 2 && !(f.attributes & (kFieldHidden | kFieldNotInEntry)) && !(f.viewBits & (1u << 5))) {
            entry.push_back(static_cast<int>(i));
            f.viewBits |= 1u << 5;
        }
    }
}
