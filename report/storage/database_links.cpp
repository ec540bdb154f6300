// Images linked to records of image databases: the Databases rows (one per
// image database, with the file where it was last found), the
// DatabaseLinks rows (one per record), and finding the database again.
// Identifiers and paths are outside input: they are compared in code and
// written through field values, never placed into SQL text.
#include "image_database_host.h"
#include "image_storage.h"
#include "open_command.h"
#include "rep_util.h"
#include "report_database.h"
#include "report_errors.h"
#include "report_module.h"

#include <zylmain/documents.h>

#include <sys/stat.h>

#include <cstdio>
#include <set>

namespace {

// Ties report images to records of image databases and turns such a link back into an image path.
// The adding calls run downward: the image row needs a link id, the link row needs a database id,
// and rows not found on the way are created. Path lookup runs the other way: it reads the link
// with its database, gets that database open, then asks for the record's image. The recordsets are
// shared and keep a current row, so a search positions them and the caller must read fields before
// anything moves them.
constexpr int kLinkRowMissing = 1057;
constexpr int kDatabaseUnavailable = 1058;
constexpr int kNoDatabaseLink = 1063;
constexpr int kLinkedImagePathFailed = 1025;
constexpr UINT kStrNoRecordImage = 2504;
constexpr UINT kStrOpenLinkedDatabase = 2546;
constexpr UINT kStrChooseLinkedDatabase = 316;

// Database files the user agreed to open, or chose, in this session.
std::set<std::string>& confirmedDatabases() {
    static std::set<std::string> files;
    return files;
}

// An existing plain file on this machine, named by an absolute path (a
// relative one would depend on the current folder; no network path), that
// carries the database engine's header.
bool isLocalDatabaseFile(const std::string& path) {
    // The empty test comes first, so path[0] is read only from a non-empty string. "/data/a" goes
    // on to the file checks, while "a" and "//host/a" are refused here.
    if (path.empty() || path[0] != '/' || path.rfind("//", 0) == 0) return false;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    try {
        // Only the answer 1 counts. An exception from the check is swallowed below and means "not
        // usable", so callers can fall back to another way of finding the database.
        return CRepUtil::CheckJetDatabaseFile(path.c_str()) == 1;
    } catch (CException* e) {
        e->Delete();
        return false;
    }
}

// Activates the remembered document window again when it goes.
struct LinkActiveWindowKeeper {
    // docGetActive also fills subDoc, which has already been set to 0 because members are
    // initialised in declaration order.
    LinkActiveWindowKeeper() : window(docGetActive(&subDoc)) {}
    ~LinkActiveWindowKeeper() {
        if (window) docSetActive(window, subDoc);
    }
    // Must stay declared before window: the other way round, this 0 would overwrite the value
    // docGetActive has just stored.
    DWORD subDoc = 0;
    HWND window;
};

}  // namespace

// Walks the rows from the first and compares each DBID in code. On true the recordset stands on
// the matching row, which callers rely on to read or edit it; on false there is no usable current
// row.
bool CZylReportDatabase::findDatabaseRow(LPCSTR dbid, LONG location) {
    if (!m_databases) repThrowError(1001, location);
    // Only the low 16 bits are compared. 3021 is the engine's "no current record", which here
    // means an empty table and not a failure.
    const int first = dbMoveFirst(m_databases) & 0xFFFF;
    if (first == 3021) return false;
    if (first != 0) repThrowDatabaseError(location);
    for (;;) {
        int eof = 0;
        if (dbGetEOF(m_databases, &eof) != 0) repThrowDatabaseError(location);
        if (eof) return false;
        if (repSameStoredText(repReadTextField(m_databases, "DBID", 51, location), dbid)) return true;
        if (dbMoveNext(m_databases) != 0) repThrowDatabaseError(location);
    }
}

// An existing row wins: its stored file is left alone and databaseFile is used only when a row has
// to be added. A null databaseFile is stored as empty text.
int CZylReportDatabase::GetDatabaseId(LONG* databaseId, LPCSTR dbid, LPCSTR databaseFile) {
    if (!databaseId) repThrowError(1001, 5001481);
    if (!dbid || !*dbid) repThrowError(1001, 5001482);
    if (findDatabaseRow(dbid, 5001483)) {
        *databaseId = repReadLongField(m_databases, "DatabaseID", kRepNoId, 5001485);
        if (*databaseId == kRepNoId) repThrowError(1001, 5001487);
        return 0;
    }
    if (dbAddNewRec(m_databases) != 0) repThrowDatabaseError(5001489);
    try {
        // The new id is read while the row is being added: no other row can
        // be taken for it.
        if (dbSetField(m_databases, "DBID", dbid) != 0 ||
            dbSetField(m_databases, "DatabaseFile", databaseFile ? databaseFile : "") != 0)
            repThrowDatabaseError(5001489);
        const LONG id = repReadLongField(m_databases, "DatabaseID", kRepNoId, 5001491);
        if (id == kRepNoId) repThrowError(1001, 5001492);
        // The caller's variable is set only after the update succeeded, so a failed insert never
        // hands out an id without a row.
        if (dbUpdateRec(m_databases) != 0) repThrowDatabaseError(5001490);
        *databaseId = id;
    } catch (CException*) {
        // Ends the pending add, so the shared recordset is not left in the middle of one; the bare
        // throw passes on the same exception object.
        dbCancelUpdate(m_databases);
        throw;
    }
    return 0;
}

// Answers 0 whether or not a link exists and leaves *linkId untouched when there is none. Callers
// must therefore preset it to kRepNoId and test it afterwards.
int CZylReportDatabase::FindDatabaseLink(LONG* linkId, LONG recordId, LPCSTR dbid) {
    if (!linkId) repThrowError(1001, 5001461);
    if (!dbid || !*dbid || !m_databaseLinks) repThrowError(1001, 5001462);
    if (!findDatabaseRow(dbid, 5001462)) return 0;
    const LONG databaseId = repReadLongField(m_databases, "DatabaseID", kRepNoId, 5001463);
    char criteria[96];
    // Only numbers enter the criteria: database 3 and record 42 give "[DatabaseID] = 3 AND
    // [RecordID] = 42". With two 11-character numbers the text is 55 characters long and still
    // fits.
    std::snprintf(criteria, sizeof criteria, "[DatabaseID] = %d AND [RecordID] = %d", int(databaseId), int(recordId));
    int found = 0;
    if (dbFindFirst(m_databaseLinks, criteria, &found) != 0) repThrowDatabaseError(5001465);
    if (!found) return 0;
    const LONG id = repReadLongField(m_databaseLinks, "DatabaseLinkID", kRepNoId, 5001466);
    if (id == kRepNoId) repThrowError(1001, 5001467);
    *linkId = id;
    return 0;
}

int CZylReportDatabase::GetDatabaseLink(LONG* linkId, LONG recordId, LPCSTR dbid, LPCSTR databaseFile) {
    if (!linkId) repThrowError(1001, 5001461);
    LONG databaseId = kRepNoId;
    // Makes sure the Databases row exists before the link is searched, and supplies the id a new
    // link row needs.
    GetDatabaseId(&databaseId, dbid, databaseFile);
    *linkId = kRepNoId;
    // Also throws when m_databaseLinks is null, so the add below can use it without a test of its
    // own.
    FindDatabaseLink(linkId, recordId, dbid);
    if (*linkId != kRepNoId) return 0;
    if (dbAddNewRec(m_databaseLinks) != 0) repThrowDatabaseError(5001441);
    try {
        if (dbSetField(m_databaseLinks, "DatabaseID", int(databaseId)) != 0 ||
            dbSetField(m_databaseLinks, "RecordID", int(recordId)) != 0)
            repThrowDatabaseError(5001441);
        const LONG id = repReadLongField(m_databaseLinks, "DatabaseLinkID", kRepNoId, 5001443);
        if (id == kRepNoId) repThrowError(1001, 5001444);
        if (dbUpdateRec(m_databaseLinks) != 0) repThrowDatabaseError(5001442);
        *linkId = id;
    } catch (CException*) {
        // Cancels the link row only. A Databases row added above stays and is found again by the
        // next call for the same dbid.
        dbCancelUpdate(m_databaseLinks);
        throw;
    }
    return 0;
}

// The link comes first because the image row stores its id. Several images of one record share a
// single link row.
int CZylReportDatabase::AddLinkedImage(LONG* imageId, LONG recordId, LPCSTR dbid, LPCSTR databaseFile, LONG frame) {
    LONG linkId = kRepNoId;
    GetDatabaseLink(&linkId, recordId, dbid, databaseFile);
    AddArchiveImageRow(imageId, linkId, frame);
    return 0;
}

int CZylReportDatabase::AddLinkedImageFile(LONG* imageId, LONG recordId, LPCSTR dbid, LPCSTR databaseFile,
                                           LPCSTR imagePath, LONG frame) {
    LONG linkId = kRepNoId;
    GetDatabaseLink(&linkId, recordId, dbid, databaseFile);
    AddArchiveFileRow(imageId, linkId, imagePath, frame);
    return 0;
}

// An image without a link is a normal result here, kRepNoId; GetImageDatabaseLink turns the same
// case into error 1063.
int CZylReportDatabase::GetImageLinkId(LONG imageId, LONG* linkId) {
    if (imageId == kRepNoId || !linkId) repThrowError(1001, 5001701);
    findImageRow(imageId, 5001702, 5001703);
    *linkId = kRepNoId;
    *linkId = repReadLongField(m_images, "DatabaseLinkID", kRepNoId, 5001704);
    return 0;
}

int CZylReportDatabase::GetImageDatabaseLink(LONG imageId, LONG* recordId, std::string* dbid,
                                             std::string* databaseFile) {
    LONG linkId = kRepNoId;
    GetImageLinkId(imageId, &linkId);
    if (linkId == kRepNoId) repThrowError(kNoDatabaseLink, 5001721);
    return ReadDatabaseLink(linkId, recordId, dbid, databaseFile);
}

// Each output pointer may be null. A missing link is returned as 1057 and not thrown, and the
// inner join makes a link without its Databases row count as missing too.
int CZylReportDatabase::ReadDatabaseLink(LONG linkId, LONG* recordId, std::string* dbid, std::string* databaseFile) {
    if (!m_database) repThrowError(1001, 5001541);
    char sql[400];
    std::snprintf(sql, sizeof sql,
                  "select [DatabaseLinks].[RecordID], [Databases].[DBID], [Databases].[DatabaseFile] from [Databases] "
                  "inner join [DatabaseLinks] on [Databases].[DatabaseID] = [DatabaseLinks].[DatabaseID] "
                  "where [DatabaseLinks].[DatabaseLinkID] = %d;",
                  int(linkId));
    CRepQueryRecordset query;
    if (dbOpenRecordset(&query.handle, m_database, sql, kReportDynaset, 640) != 0) repThrowDatabaseError(5001541);
    int count = 0;
    if (dbGetRecordCount(query.handle, &count) != 0) repThrowDatabaseError(5001542);
    if (count == 0) return kLinkRowMissing;
    if (count != 1) repThrowError(1001, 5001543);
    if (dbMoveFirst(query.handle) != 0) repThrowDatabaseError(5001544);
    const LONG record = repReadLongField(query.handle, "RecordID", kRepNoId, 5001544);
    const std::string id = repReadTextField(query.handle, "DBID", 10, 5001545);
    const std::string file = repReadTextField(query.handle, "DatabaseFile", MAX_PATH, 5001545);
    // All three values are checked before any output is written, so the caller gets a complete set
    // or none.
    if (record == kRepNoId || id.empty() || file.empty()) repThrowError(1001, 5001546);
    if (recordId) *recordId = record;
    if (dbid) *dbid = id;
    if (databaseFile) *databaseFile = file;
    return 0;
}

int CZylReportDatabase::GetLinkedImagePath(std::string* path, LONG linkId) {
    if (!path) repThrowError(1001, 5001521);
    // Opening a database can bring another document window to the front; the destructor restores
    // the earlier one on exceptions as well.
    LinkActiveWindowKeeper keeper;
    LONG recordId = kRepNoId;
    std::string dbid, file;
    if (const int result = ReadDatabaseLink(linkId, &recordId, &dbid, &file)) repThrowError(result, 5001522);
    // Must precede the path request, which needs the record's database open. The 0 lets the user
    // be asked.
    LocateLinkedDatabase(dbid.c_str(), file.c_str(), 0);
    std::string image;
    if (repArchiveImagePath(recordId, image) != 0)
        repThrowError(kLinkedImagePathFailed, 5001523, MAKEINTRESOURCE(kStrNoRecordImage));
    *path = image;
    return 0;
}

// Tries the cheapest way first: already open, then the stored file, then the user's choice. With
// quiet set it shows neither question nor file dialog and throws 1058 where one would be needed.
int CZylReportDatabase::LocateLinkedDatabase(LPCSTR dbid, LPCSTR databaseFile, int quiet) {
    if (!dbid || !*dbid) repThrowError(1001, 5001561);
    // The image database module has it open: nothing to open.
    if (repIsActiveArchive(dbid)) return 0;
    const std::string stored = databaseFile ? databaseFile : "";
    if (isLocalDatabaseFile(stored)) {
        bool agreed = confirmedDatabases().count(stored) != 0;
        if (!agreed && !quiet) {
            char text[MAX_PATH + 300];
            std::snprintf(text, sizeof text, repLoadString(kStrOpenLinkedDatabase), stored.c_str());
            // No is both the default button and the fallback answer, so opening takes a deliberate
            // Yes. A refusal ends the search and does not lead on to the file dialog.
            agreed = repMessageBox(0, text, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2, IDNO) == IDYES;
            if (!agreed) repThrowError(kDatabaseUnavailable, 5001561);
        }
        if (agreed) {
            // Recorded before the open, so a file that fails to open is not asked about again in
            // this session.
            confirmedDatabases().insert(stored);
            if (repOpenImageDatabase(stored.c_str())) return 0;
        }
    }
    if (quiet) repThrowError(kDatabaseUnavailable, 5001561);
    CString chosen = stored.c_str();
    if (!repDoFileDialog(nullptr, chosen, kStrChooseLinkedDatabase, REP_FD_IMAGE_DATABASE) ||
        !repOpenImageDatabase(chosen))
        repThrowError(kDatabaseUnavailable, 5001561);
    confirmedDatabases().insert(static_cast<LPCSTR>(chosen));
    // The database's new place stands for every link to it.
    if (findDatabaseRow(dbid, 5001562)) {
        if (dbEditRec(m_databases) != 0) repThrowDatabaseError(5001563);
        if (dbSetField(m_databases, "DatabaseFile", static_cast<LPCSTR>(chosen)) != 0) {
            dbCancelUpdate(m_databases);
            repThrowDatabaseError(5001564);
        }
        if (dbUpdateRec(m_databases) != 0) {
            dbCancelUpdate(m_databases);
            repThrowDatabaseError(5001565);
        }
    }
    return 0;
}
