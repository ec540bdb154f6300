/*
 * Creates the files of a new archive and decides whether an existing file can be opened as one.
 * Create runs a fixed sequence: the main database with its tables, the record database, the first
 * thumbnail database, the links from the main database to both, and last the profile entries. The
 * tables are filled from defaults or from a structure source, and the record database takes its
 * columns from the field table written just before. The handles live in the object, and a step of
 * the sequence that fails ends with them closed by Fail or CloseAll. CheckArchiveFile uses none of
 * that state.
 */
#include "creator.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <ctime>
#include <vector>

#include "document.h"
#include "fields.h"
#include "module_state.h"
#include "paths.h"
#include "util.h"
#include "zylutil/profile.h"

namespace arc_creator {

// One row of the field table. nameText is the number of the string that names the field. The order
// of the rows counts: the table's key numbers them as they are added, and CreateRecordDatabase
// makes its columns in key order.
struct DefaultField {
    int id;
    UINT nameText;
    int type;
    int attributes;
};

// The default rows of fields, in their order.
const DefaultField kDefaultFields[] = {
    {0, 3621, DB_LONGBINARY, 1}, {1, 3580, DB_LONG, 4},  {27, 3606, DB_TEXT, 5}, {28, 3607, DB_LONG, 5},
    {10, 3589, DB_TEXT, 32},     {3, 3582, DB_TEXT, 4},  {25, 3604, DB_TEXT, 4}, {15, 3594, DB_LONG, 0},
    {4, 3583, DB_TEXT, 4},       {14, 3593, DB_MEMO, 4}, {7, 3586, DB_LONG, 4},  {5, 3584, DB_LONG, 4},
    {6, 3585, DB_LONG, 4},       {17, 3595, DB_TEXT, 4}, {18, 3597, DB_DATE, 4}, {19, 3598, DB_DATE, 4},
    {30, 3609, DB_DATE, 4},      {31, 3610, DB_DATE, 4}, {32, 3611, DB_DATE, 4}, {33, 3612, DB_DATE, 4},
    {8, 3587, DB_TEXT, 4},       {9, 3588, DB_DOUBLE, 4}, {22, 3601, DB_DOUBLE, 4}, {23, 3602, DB_DOUBLE, 4},
    {24, 3603, DB_TEXT, 4},      {20, 3599, DB_DATE, 4}, {21, 3600, DB_DATE, 4}, {2, 3581, DB_LONG, 1},
    {26, 3605, DB_TEXT, 0},      {16, 3596, DB_LONG, 0}, {11, 3590, DB_LONG, 1}, {12, 3591, DB_TEXT, 5},
    {13, 3592, DB_LONG, 5},
};

// Table and column names are strings fetched by number, so the code that makes a table and the
// code that reads it must use the same numbers.
std::string text(UINT id) { return arcUtil().GetString(id); }

}  // namespace arc_creator

// Zeroing the description and copying one byte less than the name can hold keeps the name
// terminated; a longer name is cut.
DB_FIELDDESC arcDescribeField(const std::string& name, int type, int size, int autoIncrement) {
    DB_FIELDDESC d;
    std::memset(&d, 0, sizeof d);
    d.type = type;
    d.size = size;
    d.autoIncrement = autoIncrement;
    std::strncpy(d.name, name.c_str(), sizeof d.name - 1);
    return d;
}

// The column size of a field of images.
int arcImagesColumnSize(int fieldId) {
    // The size goes by field id, not by type: 10 gets 150, while 17, a text field too, falls to
    // the default of 0 like the numbers and dates.
    switch (fieldId) {
        case 3: return 40;
        case 4: return 150;
        case 8: return 64;
        case 10: return 150;
        case 24: return 15;
        case 27: return 10;
        default: return 0;
    }
}

CArcDbCreator::CArcDbCreator() = default;

// Needed after a lone CreateThumbnailDatabase call, which leaves the workspace it made open.
CArcDbCreator::~CArcDbCreator() { CloseAll(); }

// Databases go before the workspace they were opened in, and a workspace is closed only if this
// object made it. Every handle is zeroed, so a second call, as from the destructor after a failed
// Create, does nothing.
void CArcDbCreator::CloseAll() {
    CloseStructureSource();
    if (database_) dbCloseDatabase(database_);
    database_ = 0;
    if (ownWorkspace_ && workspace_) dbCloseWorkspace(workspace_);
    workspace_ = 0;
    ownWorkspace_ = false;
}

// Reports before closing, because the closes are engine calls of their own. The constant false
// lets a step end with "return Fail()" or "|| Fail()".
bool CArcDbCreator::Fail() {
    arcUtil().ReportDbError();
    CloseAll();
    return false;
}

std::string CArcDbCreator::GetDatabaseFileName() const {
    return CArcPaths::DatabaseFileNameOf(CArcPaths::BaseName(name));
}

bool CArcDbCreator::Create(bool fromActiveArchive) {
    // The id is drawn first because the volume directory, the row in sys and the profile section
    // are all built from it.
    archiveId = CArcUtil::NewArchiveId();
    if (!workspace_) {
        if (arc::createWorkspace(&workspace_) != 0) return Fail();
        ownWorkspace_ = true;
    }
    arcUserSettings().Load();
    if (arcUserSettings().volumeSize != 0 && !fromActiveArchive) {
        // With a volume size set, the images go into the directory of volume 1, derived from the
        // given directory and the archive id. imageDirectory itself is overwritten, so
        // CreateSettings and WriteProfileEntries store the derived path. An archive made from the
        // active one keeps the directory it was given.
        imageDirectory = CArcUtil::GetVolumeDirName(imageDirectory, archiveId, 1);
        if (!CArcUtil::MakeDirectory(imageDirectory)) {
            CloseAll();
            return false;
        }
    }
    const std::string path = CArcUtil::JoinPath(databaseDirectory, GetDatabaseFileName().c_str());
    if (dbCreateDatabase(&database_, workspace_, path.c_str()) != 0) return Fail();
    // Both steps have closed everything themselves when they return false. CreateThumbnailDatabase
    // only reports, since an open archive calls it too, and so needs the CloseAll that follows it.
    if (!BuildTables() || !CreateRecordDatabase()) return false;
    if (CreateThumbnailDatabase(1, false) != 0) {
        CloseAll();
        return false;
    }
    if (!CreateLinks()) return false;
    // Written last, so that a creation that failed leaves no profile entries behind.
    WriteProfileEntries();
    CloseAll();
    return true;
}

bool CArcDbCreator::BuildTables() {
    using arc_creator::text;
    // A lent database wins over a file name. With neither, source_ stays 0 and the tables below
    // are made from defaults.
    if (structureDatabase) source_ = structureDatabase;
    else if (!structureSource.empty() && !OpenStructureSource()) return false;
    // The chain stops at the first step that fails. The sys, volume and names tables are made new
    // even with a source, because their rows belong to the one archive; settings, views, fields
    // and lookup table are copied.
    const bool built = CreateSys() && (source_ ? CopyFromSource(text(3506)) : CreateSettings()) &&
                       (source_ ? CopyFromSource(text(3507)) : CreateViewTable()) &&
                       (source_ ? CopyFieldsAndPicklists() : CreateFieldsTable()) &&
                       (CArcVolumes::CreateVolumeTable(database_) || Fail()) &&
                       (source_ ? CopyFromSource(text(3505)) : CreateLookupTable()) && CreateNamesTable();
    // After a failure Fail has already done this, and the zeroed source_ and the cleared directory
    // name make the repeat harmless.
    CloseStructureSource();
    return built;
}

bool CArcDbCreator::OpenStructureSource() {
    // The password moves into the connect string and is wiped from the member at once; the string
    // is wiped in turn on both ways out, before any error is reported.
    std::string connect = ";PWD=" + structurePassword;
    arc::wipeText(structurePassword);
    bool readOnly = false;
    // The true asks for the main database file alone, as no table of the record or thumbnail
    // databases is copied. A failed copy has shown its own message, hence CloseAll and not Fail.
    if (!arcReadOnlyCopy(structureSource, true, &readOnly, &sourceCopyDirectory_)) {
        arc::wipeText(connect);
        CloseAll();
        return false;
    }
    CArcPaths paths;
    // With a copy directory set, GetDatabaseFile(true) names the copy; with an empty one, the
    // source file itself.
    paths.Set(structureSource, sourceCopyDirectory_);
    const int opened = dbOpenDatabase(&source_, workspace_, paths.GetDatabaseFile(true).c_str(), 0, 0, connect.c_str());
    arc::wipeText(connect);
    if (opened) {
        // Zeroed before Fail, so that CloseAll does not close a handle that was never opened.
        source_ = 0;
        return Fail();
    }
    return true;
}

void CArcDbCreator::CloseStructureSource() {
    // A lent database belongs to its opener and is only let go of here. The copy directory is
    // deleted after the close, since the open database lies in it.
    if (source_ && source_ != structureDatabase) dbCloseDatabase(source_);
    source_ = 0;
    if (!sourceCopyDirectory_.empty()) CArcUtil::DeleteTree(sourceCopyDirectory_, false);
    sourceCopyDirectory_.clear();
}

bool CArcDbCreator::CopyFromSource(const std::string& table) {
    // The table keeps its name in the new database. On an error Fail supplies the false.
    return dbCopyTableFromDatabase(database_, table.c_str(), source_, table.c_str()) == 0 || Fail();
}

bool CArcDbCreator::CopyFieldsAndPicklists() {
    using arc_creator::text;
    if (!CopyFromSource(text(3503))) return false;
    // The copied attributes are upgraded in the new database before the query below tests them for
    // the pick list flag.
    if (arcUpgradeUserFieldAttributes(database_) != 0) return Fail();
    // Every field with a pick list brings its list table along.
    std::vector<int> withPicklist;
    HDBRECORDSET rs = 0;
    const std::string sql = "select [" + text(3541) + "], [" + text(3547) + "] from [" + text(3503) + "];";
    int result = dbOpenRecordset(&rs, database_, sql.c_str(), 2, 640);
    int eof = 0;
    // The first error or the end of the rows ends the loop; result tells the two apart afterwards.
    while (!result && !(result = dbGetEOF(rs, &eof)) && !eof) {
        int id = 0, attributes = 0;
        result = dbGetFields(rs, text(3541).c_str(), &id, text(3547).c_str(), &attributes, nullptr);
        if (!result && (attributes & kFieldHasPicklist)) withPicklist.push_back(id);
        if (!result) result = dbMoveNext(rs);
    }
    if (rs) dbCloseRecordset(rs);
    if (result) return Fail();
    // The lists are copied only after the query is closed, so no table is added to the database
    // while a recordset is open on it. Each table's name is formed from the field's id.
    for (int id : withPicklist)
        if (!CopyFromSource(arcUtil().Format(3785, id))) return false;
    return true;
}

bool CArcDbCreator::CreateSys() {
    
    using arc_creator::text;
    const std::string table = text(3502);
    const DB_FIELDDESC first = arcDescribeField(text(3520), DB_TEXT, 10);
    const DB_FIELDDESC version = arcDescribeField(text(3521), DB_TEXT, 20);
    const DB_FIELDDESC count = arcDescribeField(text(3522), DB_LONG);
    const DB_FIELDDESC flags = arcDescribeField(text(3523), DB_LONG);
    // A table is made with its first column and the others are appended one by one; the other
    // tables here follow the same pattern.
    if (dbCreateTable(database_, table.c_str(), &first, nullptr, nullptr) ||
        dbAppendField(database_, table.c_str(), &version) || dbAppendField(database_, table.c_str(), &count) ||
        dbAppendField(database_, table.c_str(), &flags))
        return Fail();
    HDBRECORDSET rs = 0;
    if (dbOpenRecordset(&rs, database_, table.c_str(), 2, 640)) return Fail();
    // The names and values run in pairs up to the closing nullptr. The 1 stored under 3522 is the
    // number of thumbnail databases: Create makes exactly one, and CArcDoc reads this number to
    // know how many to link.
    const int result = dbSetFields(rs, 1, text(3520).c_str(), archiveId.c_str(), text(3521).c_str(), kArcVersion,
                                   text(3522).c_str(), 1, text(3523).c_str(), 1, nullptr);
    dbCloseRecordset(rs);
    return result == 0 || Fail();
}

bool CArcDbCreator::CreateSettings() {
    
    using arc_creator::text;
    const CArcUserSettings& user = arcUserSettings();
    const std::string table = text(3506);
    struct Column {
        UINT id;
        int type;
    };
    // The column at index 0 creates the table in the loop below, so the list must not be empty.
    // Text columns get 255 characters, the numbers size 0.
    const Column columns[] = {{3680, DB_LONG}, {3681, DB_LONG}, {3682, DB_LONG}, {3683, DB_LONG}, {3686, DB_LONG},
                              {3687, DB_LONG}, {3688, DB_TEXT}, {3691, DB_LONG}, {3689, DB_LONG}, {3690, DB_LONG},
                              {3693, DB_LONG}, {3692, DB_LONG}, {3684, DB_TEXT}};
    for (size_t i = 0; i < std::size(columns); ++i) {
        const DB_FIELDDESC d = arcDescribeField(text(columns[i].id), columns[i].type, columns[i].type == DB_TEXT ? 255 : 0);
        const int result = i == 0 ? dbCreateTable(database_, table.c_str(), &d, nullptr, nullptr)
                                  : dbAppendField(database_, table.c_str(), &d);
        if (result) return Fail();
    }
    HDBRECORDSET rs = 0;
    if (dbOpenRecordset(&rs, database_, table.c_str(), 2, 640)) return Fail();
    // Every column above needs its pair here. The casts to int matter because a variable argument
    // list does not convert a value to the column's type. The mask keeps the low 16 bits of a
    // switch: -1 would be stored as 65535.
    const int result = dbSetFields(
        rs, 1, text(3680).c_str(), user.newThumbnailSize, text(3681).c_str(), static_cast<int>(user.fileType),
        text(3682).c_str(), static_cast<int>(user.fileSubType), text(3683).c_str(), static_cast<int>(user.quality),
        text(3686).c_str(), user.volumeSize, text(3687).c_str(), user.nameByFormat & 0xFFFF, text(3688).c_str(),
        user.nameFormat.c_str(), text(3691).c_str(), user.switch3691 & 0xFFFF, text(3689).c_str(), 0,
        text(3690).c_str(), 1, text(3693).c_str(), user.switch3693 & 0xFFFF, text(3692).c_str(), 0,
        text(3684).c_str(), imageDirectory.c_str(), nullptr);
    dbCloseRecordset(rs);
    return result == 0 || Fail();
}

bool CArcDbCreator::CreateViewTable() {
    
    using arc_creator::text;
    const std::string table = text(3507);
    const DB_FIELDDESC view = arcDescribeField(text(3630), DB_LONG);
    const DB_FIELDDESC field = arcDescribeField(text(3631), DB_LONG);
    if (dbCreateTable(database_, table.c_str(), &view, nullptr, nullptr) ||
        dbAppendField(database_, table.c_str(), &field))
        return Fail();
    HDBRECORDSET rs = 0;
    if (dbOpenRecordset(&rs, database_, table.c_str(), 2, 640)) return Fail();
    const int ids[] = {10, 3, 17, 7, 5, 6};
    int result = 0;
    // Gives each of the views 0 to 5 the same six fields, 36 rows in all. The break leaves only
    // the inner loop; the test of result in the outer one then stops the rest.
    for (int v = 0; v < 6 && !result; ++v)
        for (int id : ids)
            if ((result = dbSetFields(rs, 1, text(3630).c_str(), v, text(3631).c_str(), id, nullptr)) != 0) break;
    dbCloseRecordset(rs);
    return result == 0 || Fail();
}

bool CArcDbCreator::CreateFieldsTable() {
    
    using arc_creator::text;
    const std::string table = text(3503);
    // The key numbers itself, so the rows below do not set it. It records the order in which they
    // were added, which a sort by field id would lose.
    const DB_FIELDDESC key = arcDescribeField(text(3540), DB_LONG, 0, 1);
    // The text sizes match the readers' buffers: a name of 64 characters fits the 65 bytes and a
    // default value of 255 the 256 bytes used when the table is loaded.
    const DB_FIELDDESC columns[] = {arcDescribeField(text(3541), DB_LONG), arcDescribeField(text(3542), DB_TEXT, 64),
                                    arcDescribeField(text(3543), DB_LONG), arcDescribeField(text(3544), DB_LONG),
                                    arcDescribeField(text(3545), DB_TEXT, 255), arcDescribeField(text(3547), DB_LONG)};
    if (dbCreateTable(database_, table.c_str(), &key, nullptr, nullptr)) return Fail();
    for (const DB_FIELDDESC& d : columns)
        if (dbAppendField(database_, table.c_str(), &d)) return Fail();
    HDBRECORDSET rs = 0;
    if (dbOpenRecordset(&rs, database_, table.c_str(), 2, 640)) return Fail();
    int result = 0;
    for (const arc_creator::DefaultField& f : arc_creator::kDefaultFields) {
        result = dbSetFields(rs, 1, text(3541).c_str(), f.id, text(3542).c_str(), text(f.nameText).c_str(),
                             text(3543).c_str(), 1, text(3544).c_str(), f.type, text(3545).c_str(), "",
                             text(3547).c_str(), f.attributes, nullptr);
        if (result) break;
    }
    dbCloseRecordset(rs);
    return result == 0 || Fail();
}

bool CArcDbCreator::CreateLookupTable() {
    
    using arc_creator::text;
    const std::string table = text(3505);
    const DB_FIELDDESC first = arcDescribeField(text(3660), DB_TEXT, 10);
    const DB_FIELDDESC others[] = {arcDescribeField(text(3661), DB_TEXT, 80), arcDescribeField(text(3662), DB_LONG),
                                   arcDescribeField(text(3663), DB_TEXT, 255), arcDescribeField(text(3664), DB_LONGBINARY)};
    // The table starts without rows.
    if (dbCreateTable(database_, table.c_str(), &first, nullptr, nullptr)) return Fail();
    for (const DB_FIELDDESC& d : others)
        if (dbAppendField(database_, table.c_str(), &d)) return Fail();
    return true;
}

bool CArcDbCreator::CreateNamesTable() {
    
    using arc_creator::text;
    const std::string table = text(3508);
    // This local name hides the member of the same name, the archive's name, until the end of the
    // method.
    const DB_FIELDDESC name = arcDescribeField(text(3651), DB_TEXT, 20);
    const DB_FIELDDESC value = arcDescribeField(text(3650), DB_LONG);
    if (dbCreateTable(database_, table.c_str(), &name, nullptr, nullptr) ||
        dbAppendField(database_, table.c_str(), &value))
        return Fail();
    HDBRECORDSET rs = 0;
    if (dbOpenRecordset(&rs, database_, table.c_str(), 2, 640)) return Fail();
    const int result = dbSetFields(rs, 1, text(3651).c_str(), "Insertion", text(3650).c_str(), 0, nullptr);
    dbCloseRecordset(rs);
    return result == 0 || Fail();
}

bool CArcDbCreator::CreateRecordDatabase() {
    
    using arc_creator::text;
    // Kept in a member because CreateLinks needs the same file name later.
    recordDbFileName_ = CArcPaths::RecordDbFileNameOf(CArcPaths::BaseName(name));
    const std::string path = CArcUtil::JoinPath(databaseDirectory, recordDbFileName_.c_str());
    HDBDATABASE recordDb = 0;
    if (dbCreateDatabase(&recordDb, workspace_, path.c_str())) return Fail();
    HDBRECORDSET rs = 0;
    // Read from the new archive's own field table, so a copied structure and the default one take
    // the same path from here on.
    const std::string sql = "select * from [" + text(3503) + "] order by [" + text(3540) + "];";
    int result = dbOpenRecordset(&rs, database_, sql.c_str(), 2, 640);
    const std::string images = text(3500);
    bool first = true;
    int eof = 0;
    while (!result && !(result = dbGetEOF(rs, &eof)) && !eof) {
        char column[65] = {};
        int type = 0, id = 0;
        result = dbGetFields(rs, text(3542).c_str(), column, 65, text(3544).c_str(), &type, text(3541).c_str(), &id,
                             nullptr);
        if (result) break;
        // Field 0 is listed in the field table but gets no column among the records; its type is
        // binary, and its default name is that of the thumbnail tables' picture column.
        if (id != 0) {
            // Field 1 is the record id and numbers itself. The first field that is not 0 creates
            // the table and the others are appended: with the default rows, 0 is skipped, 1
            // creates the table and 27 is the first one appended.
            const DB_FIELDDESC d = arcDescribeField(column, type, arcImagesColumnSize(id), id == 1 ? 1 : 0);
            result = first ? dbCreateTable(recordDb, images.c_str(), &d, nullptr, nullptr)
                           : dbAppendField(recordDb, images.c_str(), &d);
            first = false;
            if (result) break;
        }
        result = dbMoveNext(rs);
    }
    if (rs) dbCloseRecordset(rs);
    // Fail will not do here: recordDb is a local handle that CloseAll does not know, and it must
    // be closed before the workspace.
    if (result) {
        arcUtil().ReportDbError();
        dbCloseDatabase(recordDb);
        CloseAll();
        return false;
    }
    dbCloseDatabase(recordDb);
    return true;
}

int CArcDbCreator::CreateThumbnailDatabase(int k, bool acceptExisting) {
    
    using arc_creator::text;
    // k counts from 1 and goes into both the file name and the table name, so the table of
    // database 2 ends in "2".
    thumbDbFileName_ = CArcPaths::ThumbDbFileNameOf(CArcPaths::BaseName(name), k);
    const std::string path = CArcUtil::JoinPath(databaseDirectory, thumbDbFileName_.c_str());
    // An open archive's creator comes without a workspace of its own.
    if (!workspace_) {
        if (arc::createWorkspace(&workspace_) != 0) {
            arcUtil().ReportDbError();
            return -1;
        }
        ownWorkspace_ = true;
    }
    HDBDATABASE thumbDb = 0;
    const int created = dbCreateDatabase(&thumbDb, workspace_, path.c_str());
    // Error 3204 means the file exists. With acceptExisting that is an answer and not reported;
    // without it, as in Create, it is a failure like any other.
    if (created == 3204 && acceptExisting) return -1203;
    if (created) {
        arcUtil().ReportDbError();
        return -1;
    }
    const std::string table = text(3501) + std::to_string(k);
    const DB_FIELDDESC id = arcDescribeField(text(3620), DB_LONG);
    const DB_FIELDDESC blob = arcDescribeField(text(3621), DB_LONGBINARY);
    // The || turns the engine's error into 1, so result only tells whether a step failed; the
    // second step is not tried after the first has failed.
    const int result = dbCreateTable(thumbDb, table.c_str(), &id, nullptr, nullptr) ||
                       dbAppendField(thumbDb, table.c_str(), &blob);
    if (result) arcUtil().ReportDbError();
    dbCloseDatabase(thumbDb);
    return result ? -1 : 0;
}

bool CArcDbCreator::CreateLinks() {
    using arc_creator::text;
    const std::string images = text(3500);
    const std::string recordPath = CArcUtil::JoinPath(databaseDirectory, recordDbFileName_.c_str());
    // Without a column but with a source table and file, the call makes a link: the table appears
    // in the main database while its rows stay in the record database.
    if (dbCreateTable(database_, images.c_str(), nullptr, images.c_str(), recordPath.c_str())) return Fail();
    // The primary key on the record id column.
    HDBRECORDSET rs = 0;
    // The column name is looked up by field id 1, because a copied structure may name it
    // differently from the defaults.
    const std::string sql = "select [" + text(3542) + "] from [" + text(3503) + "] where [" + text(3541) + "] = 1;";
    char column[65] = {};
    if (dbOpenRecordset(&rs, database_, sql.c_str(), 2, 640) || dbGetField(rs, text(3542).c_str(), column, 65)) {
        if (rs) dbCloseRecordset(rs);
        return Fail();
    }
    dbCloseRecordset(rs);
    HDBDATABASE recordDb = 0;
    // Opened directly and exclusively, so the index is made in the file that holds the records and
    // not through the link.
    if (dbOpenDatabase(&recordDb, workspace_, recordPath.c_str(), 1, 0, "")) return Fail();
    const int indexed = dbCreateIndex(recordDb, images.c_str(), column);
    dbCloseDatabase(recordDb);
    if (indexed) return Fail();
    // This link matches the one thumbnail database Create has made;
    // CArcDoc::CreateThumbnailDatabase links later ones.
    const std::string thumbTable = text(3501) + "1";
    const std::string thumbPath = CArcUtil::JoinPath(
        databaseDirectory, CArcPaths::ThumbDbFileNameOf(CArcPaths::BaseName(name), 1).c_str());
    if (dbCreateTable(database_, thumbTable.c_str(), nullptr, thumbTable.c_str(), thumbPath.c_str())) return Fail();
    return true;
}

void CArcDbCreator::WriteProfileEntries() {
    // The name and the image directory go into a section of the archive's own, formed from its id;
    // the thumbnail size goes into the common section.
    const std::string section = arcUtil().Format(3729, archiveId.c_str());
    appWriteProfileString(section.c_str(), arcUtil().GetString(4020).c_str(), name.c_str(), 1);
    appWriteProfilePaths(section.c_str(), arcUtil().GetString(4022).c_str(), imageDirectory.c_str(), 1);
    appWriteProfileInt(arcUtil().GetString(4000).c_str(), arcUtil().GetString(4021).c_str(),
                       arcUserSettings().galleryThumbnailSize, 1);
}

namespace {

// The engine writes a field by its declared type, whatever the reader's
// buffer: the columns of "sys" that the archive reads into texts and
// numbers must be declared as such, or a crafted file writes past them.
bool sysColumnsHaveTheirTypes(HDBRECORDSET sys) {
    using arc_creator::text;
    const auto typeOf = [sys](const std::string& column, bool required, std::initializer_list<int> accepted) {
        int type = 0;
        // A column whose type cannot be read counts as absent, which only the archive id and the
        // version must not be. The numbers under 3522 and 3523 may be missing, but if present must
        // have an accepted type.
        if (dbGetFieldType(sys, column.c_str(), &type) != 0) return !required;
        return std::find(accepted.begin(), accepted.end(), type) != accepted.end();
    };
    const std::initializer_list<int> texts = {DB_TEXT, DB_MEMO};
    const std::initializer_list<int> numbers = {DB_LONG, DB_BOOLEAN};
    return typeOf(text(3520), true, texts) && typeOf(text(3521), true, texts) &&
           typeOf(text(3522), false, numbers) && typeOf(text(3523), false, numbers);
}

}  // namespace

int arcFindVersionRow(HDBRECORDSET sys, int* found) {
    // The types are tested before any value is read. A mismatch gives "not found" with result 0,
    // so a caller has to look at found and not only at the result.
    if (!sysColumnsHaveTheirTypes(sys)) {
        *found = 0;
        return 0;
    }
    // What the engine writes depends on the field's type: the destination
    // holds any of them. Bytes that are not zero are a value that is not
    // null, whose text is not empty; anything else is left to the query.
    union {
        char text[64];
        int integer;
        double real;
        std::tm time;
    } version{};
    // With "1.00.010" in the first row the first byte is '1' and no query runs. A failed move or
    // read, or an empty text, falls through to the query, whose result is then the answer.
    if (dbMoveFirst(sys) == 0 &&
        dbGetField(sys, arc_creator::text(3521).c_str(), &version, static_cast<int>(sizeof version.text)) == 0 &&
        version.text[0]) {
        *found = 1;
        return 0;
    }
    return dbFindFirst(sys, "Version NOT LIKE ''", found);
}

int CArcDbCreator::CheckArchiveFile(const std::string& path, const char* password, HDBDATABASE* keepOpen) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return -1;
    HDBWORKSPACE workspace = 0;
    if (arc::checkWorkspace(&workspace)) return -1;
    std::string connect;
    if (password && *password) {
        // Refused before it is joined to the connect string, with the same answer as a password
        // the engine turns down.
        if (!arc::isAcceptablePassword(password)) return -2;
        connect = std::string(";PWD=") + password;
    }
    HDBDATABASE database = 0;
    // Read-only: a file that turns out to be no archive stays untouched.
    const int opened = dbOpenDatabase(&database, workspace, path.c_str(), 0, 1, connect.c_str());
    if (opened) return opened == 3031 ? -2 : -1;
    int answer = -3;
    HDBRECORDSET rs = 0;
    int found = 0;
    // Holds the 20 characters of the version column and the terminator.
    char version[21] = {};
    using arc_creator::text;
    if (dbOpenRecordset(&rs, database, text(3502).c_str(), 2, 640) || arcFindVersionRow(rs, &found) ||
        !found || dbGetField(rs, text(3521).c_str(), version, 21)) {
        // A table that opens but yields no version row answers -3 without a message, as the file
        // is simply no archive. A table that cannot be opened, or a version found but not
        // readable, is also reported.
        if (!found && rs) answer = -3;
        else arcUtil().ReportDbError();
    } else if (std::strcmp(version, "1.00.008") <= 0) {
        answer = -4;
    } else {
        const std::string v(version), current(kArcVersion);
        // Cutting the last four characters drops the last part: "1.00.012" becomes "1.00", so a
        // higher last part alone never makes an archive too new. A version of four characters or
        // fewer gives an empty head, which is not greater than any other.
        const std::string vHead = v.size() > 4 ? v.substr(0, v.size() - 4) : "";
        const std::string cHead = current.substr(0, current.size() - 4);
        if (vHead > cHead) {
            answer = -5;
        } else {
            HDBRECORDSET fieldsRs = 0;
            // Opened only to prove that the field table exists; no row is read.
            if (dbOpenRecordset(&fieldsRs, database, text(3503).c_str(), 2, 640) == 0) {
                answer = 0;
                dbCloseRecordset(fieldsRs);
            } else {
                arcUtil().ReportDbError();
            }
        }
    }
    if (rs) dbCloseRecordset(rs);
    // The caller's handle is written only for a usable archive and is otherwise left as it was, so
    // the caller should set it to 0 beforehand.
    if (keepOpen && answer == 0) *keepOpen = database;
    else dbCloseDatabase(database);
    return answer;
}
