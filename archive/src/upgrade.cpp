// Bringing an older archive's schema up to the current version.
#include <cstring>

#include "creator.h"
#include "document.h"
#include "fields.h"
#include "util.h"
#include "zylutil/profile.h"

namespace arc_upgrade {

std::string text(UINT id) { return arcUtil().GetString(id); }

// Compares byte by byte, which orders versions correctly as long as their parts have equal widths:
// "1.01.102" is not at least "1.01.103". An empty version is below any wanted one.
bool atLeast(const std::string& version, const char* wanted) { return std::strcmp(wanted, version.c_str()) <= 0; }

// One column to add: the id is its key in the fields table, and one of the three titles becomes
// the column name, chosen by the language of the archive.
struct NewField {
    int id;
    const char* english;
    const char* german;
    const char* french;
    int type;
    int attributes;
};

// These go into archives below 1.01.103, at the last stage of UpgradeSchema.
const NewField kDateFields[] = {
    {30, "Replacement Date", "Ersetzungsdatum", "Date de remplacement", DB_DATE, 4},
    {31, "Replacement Time", "Ersetzungszeit", "Heure de remplacement", DB_DATE, 4},
    {32, "Modification Date", "Änderungsdatum", "Date de modification", DB_DATE, 4},
    {33, "Modification Time", "Änderungszeit", "Heure de modification", DB_DATE, 4},
};

// These go only into archives that are also below 1.01.102.
const NewField kLongFields[] = {
    {28, "Flags", "Attribute", "Attributs", DB_LONG, 5},
    {15, "Image File Size", "Bilddateigröße", "Taille du fichier d'image", DB_LONG, 0},
    {16, "Document Files Size", "Dokumentdateiengröße", "Taille des fichiers de document", DB_LONG, 0},
};


}  // namespace arc_upgrade

// Any failure, a missing version row included, gives an empty string, which atLeast ranks below
// all versions, so UpgradeSchema then treats the archive as the oldest kind.
std::string CArcDoc::ReadVersion() {
    char version[81] = {};
    int found = 0;
    if (!sys_ || arcFindVersionRow(sys_, &found) || !found ||
        dbGetField(sys_, arc_upgrade::text(3521).c_str(), version, 81))
        return "";
    return version;
}

// Requeries first, so that rows added or deleted since the recordset was opened are counted.
// Callers must position the recordset again afterwards; -1 means the count failed.
int CArcDoc::SysRowCount() {
    int count = 0;
    if (dbRequery(sys_) || dbGetRecordCount(sys_, &count)) return -1;
    return count;
}

bool CArcDoc::HasFlagsColumn() {
    HDBRECORDSET rs = 0;
    const int result = dbOpenRecordset(&rs, database_, "select [flags] from [sys]", 2, 640);
    if (result == 0) {
        dbCloseRecordset(rs);
        return true;
    }
    // 3061 is the expected answer for a column that does not exist. Other errors are shown to the
    // user, but the result is false for them as well.
    if (result != 3061) arcUtil().ReportDbError();
    return false;
}

int CArcDoc::AddFlagsColumn() {
    // The recordset on the table is closed before the table is altered and reopened whatever the
    // append answered, so that sys_ is either a fresh recordset or 0, not a stale handle.
    if (sys_) dbCloseRecordset(sys_);
    sys_ = 0;
    const DB_FIELDDESC d = arcDescribeField(arc_upgrade::text(3523), DB_LONG, 0);
    const int result = dbAppendField(database_, "sys", &d);
    const int reopened = dbOpenRecordset(&sys_, database_, arc_upgrade::text(3502).c_str(), 2, 640);
    if (reopened) sys_ = 0;
    // 3191 from the append is tolerated and the work goes on with the column as it is. Another
    // append error takes precedence over a failed reopening.
    if (result && result != 3191) return result;
    if (reopened) return reopened;
    return dbMoveFirst(sys_);
}

// Without a flags column the bits live in a second row whose Version is null. This moves them into
// the flags column of the version row and removes the extra row; with fewer than two rows there is
// nothing to merge. The flags column must exist already.
int CArcDoc::MergeSysRows() {
    using arc_upgrade::text;
    const int count = SysRowCount();
    if (count < 0) return -1;
    if (count < 2) return 0;
    int found = 0, oldFlags = 0, flags = 0;
    if (dbFindFirst(sys_, "Version IS NULL", &found) || !found || dbGetField(sys_, text(3522).c_str(), &oldFlags))
        return -1;
    if (arcFindVersionRow(sys_, &found) || !found) return -1;
    dbGetField(sys_, "flags", &flags);
    // The bits are joined, so flags 2 and old flags 1 give 3. The old row is deleted only after
    // this write succeeded, otherwise its bits would be lost.
    if (dbSetFields(sys_, 0, "flags", flags | oldFlags, nullptr)) return -1;
    // The search is repeated because the recordset now stands on the version row, and the delete
    // acts on the current row.
    if (dbFindFirst(sys_, "Version IS NULL", &found) || !found || dbDeleteRec(sys_)) return -1;
    return dbMoveFirst(sys_) ? -1 : 0;
}

// Reads bit 0 from wherever this archive keeps it: the flags column of the first row, or the count
// column of the second row. A failed read counts as not set, so the attribute upgrade runs again
// and sets the same bits once more.
bool CArcDoc::FlagBit0Set() {
    int flags = 0;
    if (HasFlagsColumn()) {
        if (dbMoveFirst(sys_) || dbGetField(sys_, "flags", &flags)) return false;
        return flags & 1;
    }
    if (SysRowCount() < 2 || dbMoveFirst(sys_) || dbMoveNext(sys_)) return false;
    if (dbGetField(sys_, arc_upgrade::text(3522).c_str(), &flags)) return false;
    return flags & 1;
}

// Writes to the same place FlagBit0Set reads from; the two must be changed together. The other
// bits of the value are kept.
int CArcDoc::SetFlagBit0() {
    int flags = 0;
    if (HasFlagsColumn()) {
        if (const int r = dbMoveFirst(sys_)) return r;
        dbGetField(sys_, "flags", &flags);
        return dbSetFields(sys_, 0, "flags", flags | 1, nullptr);
    }
    const std::string count = arc_upgrade::text(3522);
    // Without a flags column the bit needs a second row, so one is appended with the value 0
    // before the recordset moves to it.
    if (SysRowCount() < 2) {
        if (const int r = dbSetFields(sys_, 1, count.c_str(), 0, nullptr)) return r;
    }
    if (const int r = dbMoveFirst(sys_)) return r;
    if (const int r = dbMoveNext(sys_)) return r;
    dbGetField(sys_, count.c_str(), &flags);
    return dbSetFields(sys_, 0, count.c_str(), flags | 1, nullptr);
}

namespace arc_upgrade {

// Which user fields the attribute upgrade marks, by the profile's two keys.
struct UserFieldMarks {
    int first, second;
    bool operator()(int group, const char* defaultValue, uint32_t attributes) const {
        // Only fields of group 2 with an empty default qualify. With first 0 all of them are
        // marked; with first 1 and second 1 just those that are not mandatory; with first 1 and
        // second 0 none.
        return group == 2 && !*defaultValue && (first == 0 || (second != 0 && !(attributes & kFieldMandatory)));
    }
};

UserFieldMarks userFieldMarks() {
    const std::string section = text(4000);
    return {appGetProfileInt(section.c_str(), text(4059).c_str(), 0, 3),
            appGetProfileInt(section.c_str(), text(4060).c_str(), 1, 3)};
}

}  // namespace arc_upgrade

// Sets kFieldUpgraded on the qualifying rows of the fields table. The bit is joined to the
// existing attributes, so a second run leaves the same values.
int arcUpgradeUserFieldAttributes(HDBDATABASE database) {
    const arc_upgrade::UserFieldMarks marks = arc_upgrade::userFieldMarks();
    HDBRECORDSET rs = 0;
    int result = dbOpenRecordset(&rs, database, "select [group], [default], [attributes] from [fields] order by [id]",
                                 2, 640);
    int eof = 0;
    // The first error stays in result and ends the loop; the end of the recordset is tested before
    // each row, so an empty table passes with 0.
    while (!result && !(result = dbGetEOF(rs, &eof)) && !eof) {
        int group = 0, attributes = 0;
        char defaultValue[256] = {};
        result = dbGetFields(rs, "group", &group, "default", defaultValue, 256, "attributes", &attributes, nullptr);
        if (!result && marks(group, defaultValue, static_cast<uint32_t>(attributes)))
            result = dbSetFields(rs, 0, "attributes", attributes | static_cast<int>(kFieldUpgraded), nullptr);
        if (!result) result = dbMoveNext(rs);
    }
    if (rs) dbCloseRecordset(rs);
    return result;
}

// Repeats in fields_ what was written to the table, by the same rule, so that the loaded fields
// agree with the database without being read again. When the table fails, fields_ stays as it was.
int CArcDoc::UpgradeUserFieldAttributes() {
    if (const int result = arcUpgradeUserFieldAttributes(database_)) return result;
    const arc_upgrade::UserFieldMarks marks = arc_upgrade::userFieldMarks();
    for (ARC_FIELD& f : fields_)
        if (marks(f.group, f.defaultValue, f.attributes)) f.attributes |= kFieldUpgraded;
    return 0;
}

// Widens a text column to 150 characters: a wide copy is added and filled,
// and the old column goes only after the copy was checked. An interrupted
// widening is finished by the next one: a lone copy takes the old name, and
// a copy beside the old column is made afresh.
int CArcDoc::WidenColumn(HDBDATABASE recordDb, const std::string& name) {
    const std::string images = arc_upgrade::text(3500);
    const std::string wide = name + "_xx";
    // Counts the rows of the images table that meet a condition, and closes its recordset on
    // success and failure alike.
    const auto rowsWhere = [&](const std::string& where, int* count) {
        HDBRECORDSET rs = 0;
        int result = dbOpenRecordset(&rs, recordDb, ("select * from [" + images + "] where " + where).c_str(), 2, 640);
        if (!result) result = dbGetRecordCount(rs, count);
        if (rs) dbCloseRecordset(rs);
        return result;
    };
    bool hasOld = false, hasWide = false;
    HDBRECORDSET table = 0;
    if (const int r = dbOpenRecordset(&table, recordDb, images.c_str(), 2, 640)) return r;
    int type = 0;
    // Only the success of the call matters here, as a test that the column exists; the type itself
    // is not used.
    hasOld = dbGetFieldType(table, name.c_str(), &type) == 0;
    hasWide = dbGetFieldType(table, wide.c_str(), &type) == 0;
    dbCloseRecordset(table);
    // The old column was dropped but the copy not yet renamed, so the copy holds the checked texts
    // and just the rename is left.
    if (!hasOld && hasWide) return dbRenameField(recordDb, images.c_str(), wide.c_str(), name.c_str());
    // With the old column still there, the copy may be half filled, so it is dropped and built
    // again from the old one.
    if (hasWide)
        if (const int r = dbDeleteField(recordDb, images.c_str(), wide.c_str())) return r;
    const DB_FIELDDESC d = arcDescribeField(wide, DB_TEXT, 150);
    if (const int r = dbAppendField(recordDb, images.c_str(), &d)) return r;
    if (const int r = dbExecSQL(recordDb, ("update [" + images + "] set [" + wide + "] = [" + name + "]").c_str()))
        return r;
    int differing = 0;
    // A comparison with null is not true in SQL, so a text whose copy came out null would slip
    // through the first test and needs the second.
    if (const int r = rowsWhere("[" + wide + "] <> [" + name + "] or ([" + wide + "] is null and [" + name +
                                    "] is not null)",
                                &differing))
        return r;
    // A copy that differs stops the widening while the old column still holds the texts.
    if (differing) return 3197;
    if (const int r = dbDeleteField(recordDb, images.c_str(), name.c_str())) return r;
    return dbRenameField(recordDb, images.c_str(), wide.c_str(), name.c_str());
}

// Given no record database it opens its own and closes that one again; a database passed in stays
// open. Errors are reported here, so the caller need not report them.
int CArcDoc::WidenTextFields(HDBDATABASE recordDb) {
    using arc_upgrade::text;
    HDBDATABASE own = 0;
    if (!recordDb) {
        const std::string connect = ";PWD=" + password_;
        if (const int r = dbOpenDatabase(&own, workspace_, paths_.GetRecordDbFile().c_str(), 1, 0, connect.c_str())) {
            arcUtil().ReportDbError();
            return r;
        }
        recordDb = own;
    }
    int result = 0;
    // The name stored in the fields table comes first, then GetFieldName; a field with neither is
    // skipped. A failure on field 10 leaves field 4 untried.
    for (int id : {10, 4}) {
        char name[65] = {};
        HDBRECORDSET rs = 0;
        int found = 0;
        const std::string criteria = "[" + text(3541) + "] = " + std::to_string(id);
        if (dbOpenRecordset(&rs, database_, text(3503).c_str(), 2, 640) == 0) {
            if (dbFindFirst(rs, criteria.c_str(), &found) == 0 && found) dbGetField(rs, text(3542).c_str(), name, 65);
            dbCloseRecordset(rs);
        }
        const std::string column = name[0] ? name : GetFieldName(id, true);
        if (column.empty()) continue;
        if ((result = WidenColumn(recordDb, column)) != 0) {
            arcUtil().ReportDbError();
            break;
        }
    }
    if (own) dbCloseDatabase(own);
    return result;
}

// The update with a condition that is false changes no row and serves to test for the column: 0
// means it is there, 3061 that it must be added. Existing rows then get 0 instead of null.
int CArcDoc::AddMissingColumn() {
    using arc_upgrade::text;
    const std::string table = text(3506), column = text(3692);
    int result = dbExecSQL(database_, ("update [" + table + "] set [" + column + "] = 0 where FALSE;").c_str());
    if (result != 3061) return result;
    const DB_FIELDDESC d = arcDescribeField(column, DB_LONG, 0);
    if ((result = dbAppendField(database_, table.c_str(), &d)) != 0) return result;
    return dbExecSQL(database_, ("update [" + table + "] set [" + column + "] = 0 where TRUE;").c_str());
}

// Writes to the first row of the system table, and drops the pending edit on failure so that the
// recordset can be used for another attempt.
int CArcDoc::SetVersion() {
    int result = dbMoveFirst(sys_);
    if (!result) result = dbSetFields(sys_, 0, arc_upgrade::text(3521).c_str(), kArcVersion, nullptr);
    if (result) dbCancelUpdate(sys_);
    return result;
}

// Adds the column to the record database, its description to the fields table and a copy to
// fields_. An id already in the table is left alone and counts as success, so a repeated upgrade
// passes over fields it added before.
int CArcDoc::AddSystemField(HDBDATABASE recordDb, HDBRECORDSET fieldsRs, int id, const std::string& name, int type,
                            int size, int attributes) {
    using arc_upgrade::text;
    int found = 0;
    const std::string criteria = "[" + text(3541) + "] = " + std::to_string(id);
    if (const int r = dbFindFirst(fieldsRs, criteria.c_str(), &found)) return r;
    if (found) return 0;
    const DB_FIELDDESC d = arcDescribeField(name, type, size);
    if (const int r = dbAppendField(recordDb, text(3500).c_str(), &d)) return r;
    if (const int r = dbSetFields(fieldsRs, 1, text(3541).c_str(), id, text(3542).c_str(), name.c_str(),
                                  text(3543).c_str(), 1, text(3544).c_str(), type, text(3545).c_str(), "",
                                  text(3547).c_str(), attributes, nullptr))
        return r;
    ARC_FIELD f;
    std::memset(&f, 0, sizeof f);
    f.type = type;
    f.size = size;
    // The structure was zeroed and the last byte is not written, so a cut name still ends in a
    // null.
    std::strncpy(f.name, name.c_str(), sizeof f.name - 1);
    f.id = id;
    f.group = 1;
    f.attributes = static_cast<uint32_t>(attributes);
    // A hidden field gets no view bits; any other gets the lower six.
    f.viewBits = (f.attributes & kFieldHidden) ? 0 : 0x3F;
    fields_.push_back(f);
    return 0;
}

// Runs the stages an archive needs, judged by the version read at the start: that value is not
// refreshed when SetVersion writes a new one. Changes to the schema need exclusive, writable
// access, while the attribute upgrade needs only write access. The result is 0 on success and
// nonzero on failure, either -1 or an engine error.
int CArcDoc::UpgradeSchema() {
    using arc_upgrade::atLeast;
    using arc_upgrade::text;
    const std::string version = ReadVersion();
    if (atLeast(version, kArcVersion)) return 0;
    bool flag = false;
    if (exclusive_ && !readOnly_) {
        if (!HasFlagsColumn() && (AddFlagsColumn() != 0 || MergeSysRows() != 0)) return -1;
        flag = true;
    }
    if (!readOnly_ && !FlagBit0Set()) {
        if (UpgradeUserFieldAttributes() != 0) {
            arcUtil().ReportDbError();
            return -1;
        }
        SetFlagBit0();
    }
    // An archive below 1.01.103 gets no version here, since its new columns are still to come; it
    // is written at the end.
    if (flag && exclusive_ && !readOnly_ && atLeast(version, "1.01.103")) {
        int result = SetVersion();
        // 3197 is tried once more; other errors fail at once.
        if (result == 3197) result = SetVersion();
        if (result) {
            arcUtil().ReportDbError();
            return -1;
        }
        flag = false;
    }
    if (atLeast(version, "1.01.104")) return 0;
    if (exclusive_ && !readOnly_) {
        if (WidenTextFields(0) != 0) return -1;
        flag = true;
    }
    if (flag && exclusive_ && !readOnly_ && atLeast(version, "1.01.103")) {
        if (SetVersion()) {
            arcUtil().ReportDbError();
            return -1;
        }
    }
    // A read-only archive is accepted with its old schema. One that is writable and below 1.01.103
    // must be converted, which fails when others may have it open.
    if (atLeast(version, "1.01.103") || readOnly_) return 0;
    if (!exclusive_) {
        arcMessageBox(3970, nullptr, MB_ICONSTOP, IDOK);
        return -1;
    }
    // With warnings switched off arcMessageBox answers with the default, IDOK, and the conversion
    // goes on without asking.
    if (arcMessageBox(3969, nullptr, MB_OKCANCEL | MB_ICONINFORMATION, IDOK) != IDOK) return -1;
    if (const int r = AddMissingColumn()) {
        arcUtil().ReportDbError();
        return r;
    }
    // The language of the archive decides the titles of the new columns.
    const std::string recordName = GetFieldName(10, true);
    // Told by the title of field 10; any title other than these two, a renamed one included, gives
    // English.
    const int language = recordName == "Datensatzname" ? 1 : recordName == "Nom de l'enregistrement" ? 2 : 0;
    const auto title = [&](const arc_upgrade::NewField& f) {
        return std::string(language == 1 ? f.german : language == 2 ? f.french : f.english);
    };
    HDBDATABASE recordDb = 0;
    HDBRECORDSET fieldsRs = 0;
    const std::string connect = ";PWD=" + password_;
    int result = dbOpenDatabase(&recordDb, workspace_, paths_.GetRecordDbFile().c_str(), 1, 0, connect.c_str());
    if (!result) result = dbOpenRecordset(&fieldsRs, database_, text(3503).c_str(), 2, 640);
    for (const arc_upgrade::NewField& f : arc_upgrade::kDateFields) {
        // From the opening of the databases on, the first error skips the remaining steps and
        // falls through to the report and the closing below.
        if (result) break;
        result = AddSystemField(recordDb, fieldsRs, f.id, title(f), f.type, 0, f.attributes);
    }
    if (!result && !atLeast(version, "1.01.102")) {
        result = WidenColumn(recordDb, GetFieldName(10, true));
        const int stampIndex = FindFieldIndex(27);
        // If field 27 exists, AddSystemField leaves it as it is, so the update below must use its
        // actual name; the resource text serves only a new field.
        const std::string stamp = stampIndex >= 0 ? fields_[static_cast<size_t>(stampIndex)].name : text(3606);
        if (!result) result = AddSystemField(recordDb, fieldsRs, 27, stamp, DB_TEXT, 10, 5);
        if (!result)
            result = dbExecSQL(recordDb, ("update [" + text(3500) + "] set [" + stamp + "] = '1.01.102'").c_str());
        for (const arc_upgrade::NewField& f : arc_upgrade::kLongFields) {
            if (result) break;
            result = AddSystemField(recordDb, fieldsRs, f.id, title(f), f.type, 0, f.attributes);
        }
    }
    // Written last: after a failure the old version remains, and the next opening takes up the
    // conversion again.
    if (!result) result = SetVersion();
    if (result) arcUtil().ReportDbError();
    if (fieldsRs) dbCloseRecordset(fieldsRs);
    if (recordDb) dbCloseDatabase(recordDb);
    if (!result) RelinkTables(true);
    return result ? -1 : 0;
}
