// Opening and closing an archive: the file test, the read-only copy, the
// database and its links, the field table and the thumbnail databases.
#include "document.h"
#include "insert_source.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <thread>

#include "commands.h"
#include "creator.h"
#include "load_guard.h"
#include "module_state.h"
#include "record_bar.h"
#include "record_lock.h"
#include "util.h"
#include "zylutil/profile.h"

IMPLEMENT_DYNCREATE(CArcDoc, CDocument)

namespace arc_document {

// One-shot values the next open consumes.
char g_pendingPassword[20] = {};
bool g_exclusiveRequest = false;
bool g_justCreated = false;
bool g_checkDone = false;

std::string text(UINT id) { return arcUtil().GetString(id); }

// Reads up to four bytes, highest first: 0x10 0x00 gives 4096.
uint32_t bigEndian(const unsigned char* p, int bytes) {
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v = (v << 8) | p[i];
    return v;
}

}  // namespace arc_document

// The file test of an archive: the database file's header must be an
// SQLite header and the file must be as long as the header says. A file
// that cannot be read passes: the open then reports the real error.
bool arcIsArchiveFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    // Open makes its own attempt right after this test and picks its message from the error.
    if (fd < 0) return true;
    unsigned char header[100] = {};
    const ssize_t got = ::pread(fd, header, sizeof header, 0);
    struct stat st {};
    const bool haveSize = ::fstat(fd, &st) == 0;
    ::close(fd);
    // Anything shorter than the 100 bytes of a header cannot be a database, an empty file
    // included.
    if (got != static_cast<ssize_t>(sizeof header) || !haveSize) return false;
    // The 16 bytes compared are the 15 characters and the terminating zero, which belongs to the
    // header.
    if (std::memcmp(header, "SQLite format 3", 16) != 0) return false;
    uint32_t pageSize = arc_document::bigEndian(header + 16, 2);
    // 65536 does not fit into the two bytes and is stored as 1.
    if (pageSize == 1) pageSize = 65536;
    // A power of two shares no bit with the number below it: 4096 & 4095 is 0, but 1000 & 999 is
    // 992, so 1000 is refused.
    if (pageSize < 512 || (pageSize & (pageSize - 1))) return false;
    const uint32_t pages = arc_document::bigEndian(header + 28, 4);
    // The page count holds only if the change counter at 24 equals the one noted at 92 when the
    // count was written; otherwise the length is not compared with it.
    const bool pagesValid = pages != 0 && arc_document::bigEndian(header + 24, 4) == arc_document::bigEndian(header + 92, 4);
    // Three pages of 4096 bytes need 12288 bytes. The product is taken in 64 bits, as 1048576 such
    // pages would already overflow 32. A longer file passes here.
    if (pagesValid && static_cast<uint64_t>(st.st_size) < static_cast<uint64_t>(pages) * pageSize) return false;
    return st.st_size % pageSize == 0;
}

const char* CArcDoc::PendingPassword() { return arc_document::g_pendingPassword; }

void CArcDoc::SetPendingPassword(const char* password) {
    // Clears all of the former password first, so no tail of a longer one remains. At most 19
    // characters are copied and the last byte stays zero; null just clears.
    std::memset(arc_document::g_pendingPassword, 0, sizeof arc_document::g_pendingPassword);
    if (password) std::strncpy(arc_document::g_pendingPassword, password, 19);
}

void CArcDoc::SetExclusiveRequest(bool on) { arc_document::g_exclusiveRequest = on; }
void CArcDoc::SetJustCreated(bool on) { arc_document::g_justCreated = on; }
void CArcDoc::SetCheckDone(bool on) { arc_document::g_checkDone = on; }

CArcDoc::CArcDoc() { volumes_.SetOwner(this); }

void arcForgetWalks(CArcDoc* doc);

// Also runs after OnCloseDocument, where Close finds its handles zeroed and the copy directory
// forgotten.
CArcDoc::~CArcDoc() {
    arcForgetWalks(this);
    CArcLoadGuard::ForgetArchive(this);
    Close();
    arc::forgetDocument(this);
}

BOOL CArcDoc::OnOpenDocument(LPCSTR path) { return path && Open(path); }

void CArcDoc::OnCloseDocument() {
    CArcLoadGuard::ForgetArchive(this);
    Close();
    arc::forgetDocument(this);
    CDocument::OnCloseDocument();
}

bool CArcDoc::ReadOnlyCopy(const std::string& path, bool quiet, std::string* copyDirectory) {
    return arcReadOnlyCopy(path, quiet, &readOnly_, copyDirectory);
}

// True with an empty copyDirectory means that the file can be used where it is; true with a
// directory means that the copy there is to be opened. After a failure, which has been shown to
// the user, it returns false and copyDirectory is empty.
bool arcReadOnlyCopy(const std::string& path, bool quiet, bool* readOnly, std::string* copyDirectory) {
    copyDirectory->clear();
    const size_t cut = path.find_last_of("/\\");
    // "/a/b" gives "/a", "/b" gives "/" and a bare "b" gives ".".
    const std::string directory = cut == std::string::npos ? "." : path.substr(0, cut == 0 ? 1 : cut);
    // The file's read-only attribute binds the administrator as well, who
    // may write any file.
    *readOnly = !arcUtil().CanWriteDirectory(directory, false) || ::access(path.c_str(), W_OK) != 0 ||
                CArcUtil::HasReadOnlyAttribute(path);
    if (!*readOnly) return true;
    const std::string temp = CArcUtil::PrivateTempDirectory();
    // Each copy gets a directory of its own under a newly drawn id, so two archives open at once
    // do not overwrite each other's files.
    const std::string copy = temp.empty() ? "" : CArcUtil::JoinPath(CArcUtil::JoinPath(temp, "db/temp"), CArcUtil::NewArchiveId().c_str());
    bool ok = !copy.empty() && CArcUtil::MakeDirectory(copy);
    CArcPaths source;
    source.Set(path, "");
    const auto copyOne = [&](const std::string& from) {
        const std::filesystem::path target = std::filesystem::path(copy) / std::filesystem::path(from).filename();
        std::error_code ec;
        std::filesystem::copy_file(from, target, std::filesystem::copy_options::overwrite_existing, ec);
        // The copy can take over the source's read-only mode, but it has to be writable for the
        // engine to work on it.
        if (!ec) std::filesystem::permissions(target, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write, ec);
        return !ec;
    };
    if (ok) ok = copyOne(path);
    // quiet limits the copy to the main database, enough for a caller that reads only its tables.
    // The message on failure below is shown either way.
    if (ok && !quiet) {
        ok = copyOne(source.GetRecordDbFile());
        // Thumbnail databases are numbered from 1 without gaps, so the first missing number ends
        // the copying.
        for (int n = 1; ok && ::access(source.GetThumbDbFile(n).c_str(), F_OK) == 0; ++n) ok = copyOne(source.GetThumbDbFile(n));
    }
    if (!ok) {
        arcMessageBox(0, arcUtil().Format(3974, directory.c_str(), copy.c_str()).c_str(), MB_ICONSTOP, IDOK);
        CArcUtil::DeleteTree(copy, false);
        return false;
    }
    *copyDirectory = copy;
    return true;
}

// Runs from the file tests through the password, the links and the field table to the first window
// of records. Later steps build on earlier ones, and a failing step leaves through finish, which
// closes what has been opened so far.
bool CArcDoc::Open(const std::string& path) {
    using arc_document::text;
    // Taken and cleared at once, so that an open that fails does not pass it on to the next one.
    const bool justCreated = arc_document::g_justCreated;
    arc_document::g_justCreated = false;
    // The pre-open check's database stays open until the archive's own is:
    // the files are then not closed and opened again in between.
    HDBDATABASE checked = 0;
    const auto releaseChecked = [&] {
        if (checked) dbCloseDatabase(checked);
        checked = 0;
    };
    // Every return of this method goes through here, so neither the pending password nor the mark
    // that the check was done outlives the attempt.
    const auto finish = [&](bool ok) {
        releaseChecked();
        if (!ok) Close();
        arc_document::g_checkDone = false;
        std::memset(arc_document::g_pendingPassword, 0, sizeof arc_document::g_pendingPassword);
        return ok;
    };
    if (!arcIsArchiveFile(path)) {
        arcMessageBox(4125, nullptr, MB_ICONSTOP, IDOK);
        return finish(false);
    }
    // Opened only to tell a file in use from one that cannot be opened; arcIsArchiveFile lets both
    // through.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        arcMessageWithText(errno == EBUSY || errno == ETXTBSY ? 3963 : 3964, path, MB_ICONSTOP, IDOK);
        return finish(false);
    }
    ::close(fd);
    if (!arc_document::g_checkDone) {
        // An exclusive open could not share the file with the check.
        if (!arcPreOpenCheck(path, arc_document::g_exclusiveRequest ? nullptr : &checked)) return finish(false);
    }
    std::string copyDirectory;
    if (!ReadOnlyCopy(path, false, &copyDirectory)) return finish(false);
    // From here on paths_ leads to the copy, if one was made, and Close will delete it.
    paths_.Set(path, copyDirectory);
    closed_ = false;
    const std::string section = text(4000);
    ignoreRecentInput_ = appGetProfileInt(section.c_str(), "IgnoreRecentInputOnFirstInsert", 0, 3);
    const int skipRemovable = appGetProfileInt(section.c_str(), "SkipRemovableWarningOnLoad", 0, 2);
    if (!skipRemovable && !justCreated && CArcUtil::IsRemovablePath(paths_.DatabaseDirectory())) {
        const int answer = arcMessageBox(3995, nullptr, MB_YESNOCANCEL | MB_ICONQUESTION, IDYES);
        if (answer == IDCANCEL) return finish(false);
        // Yes opens read-only without a copy, since the choice to copy was made above; No goes on
        // with write access.
        if (answer == IDYES) readOnly_ = true;
    }
    if (arc::createWorkspace(&workspace_)) {
        workspace_ = 0;
        arcUtil().ReportDbError();
        return finish(false);
    }
    exclusive_ = arc_document::g_exclusiveRequest;
    const std::string file = paths_.GetDatabaseFile(true);
    const auto openWith = [&](const char* password) {
        // Answers with the engine's own code for a wrong password, so an unacceptable one leads to
        // the prompt like any other refusal.
        if (!arc::isAcceptablePassword(password)) return 3031;
        const std::string connect = std::string(";PWD=") + password;
        return dbOpenDatabase(&database_, workspace_, file.c_str(), exclusive_, 0, connect.c_str());
    };
    // Tried first even when empty, so an archive without a password opens without a prompt.
    int result = openWith(arc_document::g_pendingPassword);
    password_ = arc_document::g_pendingPassword;
    bool cancelled = false;
    if (result == 3031) {
        // A refusal is reported only if a password was given; the empty first try just leads to
        // the prompt.
        if (arc_document::g_pendingPassword[0]) arcUtil().ReportDbError();
        char typed[20] = {};
        // Repeats until a password is accepted, the user cancels or another error occurs, which is
        // reported below. After a cancel, result is still 3031, and cancelled suppresses the
        // message.
        while (result == 3031) {
            if (arcUtil().AskPassword(typed, sizeof typed) != IDOK) {
                cancelled = true;
                break;
            }
            result = openWith(typed);
            password_ = typed;
            if (result == 3031) arcUtil().ReportDbError();
        }
        std::memset(typed, 0, sizeof typed);
    }
    // The archive's own database is open by now or has failed to open, so the check's handle has
    // served its purpose.
    releaseChecked();
    if (result) {
        database_ = 0;
        password_.clear();
        if (!cancelled) arcUtil().ReportDbError();
        return finish(false);
    }
    arc_document::g_exclusiveRequest = false;
    int found = 0;
    char archiveId[11] = {};
    // The buffer holds the id's 10 characters and the terminator. The thumbnail count has to be
    // read before RelinkTables, which loops up to it.
    if (dbOpenRecordset(&sys_, database_, text(3502).c_str(), 2, 640) ||
        arcFindVersionRow(sys_, &found) || !found ||
        dbGetFields(sys_, text(3520).c_str(), archiveId, 11, text(3522).c_str(), &thumbDbCount_, nullptr)) {
        arcUtil().ReportDbError();
        return finish(false);
    }
    archiveId_ = archiveId;
    // Comes before the first use of the record and thumbnail tables, which are links and may still
    // name files at a former place.
    if (!RelinkTables(false)) return finish(false);
    // The slots start at 0 and are filled by OpenThumbnailTable on first use. A negative count in
    // the file is taken as none.
    thumbs_.assign(static_cast<size_t>(std::max(thumbDbCount_, 0)), 0);
    // The names table may be missing: names_ is then 0 and the archive still opens.
    if (dbOpenRecordset(&names_, database_, text(3508).c_str(), 2, 640) == 0) dbMoveFirst(names_);
    else names_ = 0;
    LoadFieldTable();
    // Follows the field table because it asks for the name of field 1.
    EnsurePrimaryKey();
    if (UpgradeSchema() < 0) return finish(false);
    settings_.Load(this);
    // Without an image directory in the settings, the directory of the database takes its place if
    // it carries a volume marker. A read-only archive is left as it is.
    if (settings_.GetImageDirectory().empty() && !readOnly_) {
        std::string name, label;
        if (CArcVolumes::ReadMarker(paths_.DatabaseDirectory(), &name, &label))
            settings_.SetImageDirectory(paths_.DatabaseDirectory());
    }
    if (!CacheAllocate()) return finish(false);
    sortClause_ = BuildSortClause();
    if (!OpenImages("select * from [" + text(3500) + "] " + sortClause_ + ";", &images_)) return finish(false);
    carryArchiveId_ = -1;
    if (dbGetRecordCount(images_, &recordCount_)) {
        arcUtil().ReportDbError();
        return finish(false);
    }
    currentPosition_ = 0;
    // The selection reads its record while the record query still stands
    // on it, before the first window reads on past it; the window then
    // leaves the current record where the selection put it.
    selection_.Init(this);
    if (!CacheLoadWindow(0, kCacheStep, false)) return finish(false);
    // Loading the window has moved the record query on, so it is put back on the current record.
    // An empty archive has none to stand on.
    if (recordCount_ > 0 && dbMoveTo(images_, currentPosition_)) {
        arcUtil().ReportDbError();
        return finish(false);
    }
    volumes_.OpenTable(database_);
    volumes_.Load();
    // Only an archive that has opened completely becomes the active one.
    arc::setActiveDocument(this);
    return finish(true);
}

bool CArcDoc::OpenImages(const std::string& sql, HDBRECORDSET* recordset) {
    if (dbOpenRecordset(recordset, database_, sql.c_str(), 2, 640) == 0) return true;
    *recordset = 0;
    arcUtil().ReportDbError();
    return false;
}

// Points the links at the files beside the database actually in use: in the copy directory if
// there is one, else in the archive's own. This is what lets an archive be moved or copied. force
// reaches only the record table's link.
bool CArcDoc::RelinkTables(bool force) {
    using arc_document::text;
    const std::string copy = paths_.CopyDirectory();
    struct stat st {};
    const bool useCopy = !copy.empty() && ::stat(copy.c_str(), &st) == 0;
    CArcPaths located;
    located.Set(CArcUtil::JoinPath(useCopy ? copy : paths_.DatabaseDirectory(), paths_.DatabaseFileName(false).c_str()), "");
    // The record database carries the archive's password; the engine takes
    // it from the open archive, so no password is stored with the link.
    if (dbSetSourceFile(database_, text(3500).c_str(), located.GetRecordDbFile().c_str(), nullptr, force ? 1 : 0)) {
        arcUtil().ReportDbError();
        return false;
    }
    for (int n = 1; n <= thumbDbCount_; ++n) {
        const std::string table = text(3501) + std::to_string(n);
        if (dbSetSourceFile(database_, table.c_str(), located.GetThumbDbFile(n).c_str(), nullptr, 0)) {
            arcUtil().ReportDbError();
            return false;
        }
    }
    return true;
}

bool CArcDoc::LoadFieldTable() {
    using arc_document::text;
    HDBRECORDSET rs = 0;
    const std::string sql = "select * from [" + text(3503) + "] order by [ID];";
    int count = 0;
    int result = dbOpenRecordset(&rs, database_, sql.c_str(), 2, 640);
    if (!result) result = dbGetRecordCount(rs, &count);
    // An empty field table is a failure too, but returns without a message, as there is no engine
    // error to report.
    if (result || count == 0) {
        if (result) arcUtil().ReportDbError();
        if (rs) dbCloseRecordset(rs);
        return false;
    }
    // Filled apart from fields_, which is replaced only when every row has been read, so an error
    // keeps the former table. If the rows end before count is reached, the resize below drops the
    // unused entries.
    std::vector<ARC_FIELD> table(static_cast<size_t>(count));
    // The column names, loaded once for all rows.
    const std::string name = text(3542), type = text(3544), group = text(3543), defaultValue = text(3545),
                      id = text(3541), attributesName = text(3547);
    size_t i = 0;
    int eof = 0;
    while (i < table.size() && !(result = dbGetEOF(rs, &eof)) && !eof) {
        ARC_FIELD& f = table[i++];
        std::memset(&f, 0, sizeof f);
        int attributes = 0;
        result = dbGetFields(rs, name.c_str(), f.name, 65, type.c_str(), &f.type, group.c_str(), &f.group,
                             defaultValue.c_str(), f.defaultValue, 256, id.c_str(), &f.id, attributesName.c_str(),
                             &attributes, nullptr);
        if (result) break;
        f.attributes = static_cast<uint32_t>(attributes);
        // 0x3F sets six bits, as many as there are views in a new archive's view table; a hidden
        // field starts with none.
        f.viewBits = (f.attributes & kFieldHidden) ? 0 : 0x3F;
        result = dbMoveNext(rs);
    }
    dbCloseRecordset(rs);
    if (result) {
        arcUtil().ReportDbError();
        return false;
    }
    table.resize(i);
    fields_ = std::move(table);
    return LoadViewFieldSettings();
}

// n counts from 0 while the tables count from 1, so n = 0 opens the table ending in "1". A table
// already open is kept, and a failure is left for the caller to report.
bool CArcDoc::OpenThumbnailTable(int n) {
    if (n < 0 || n >= thumbDbCount_) return false;
    // The count can have grown since Open sized the list, as CreateThumbnailDatabase and
    // RefreshThumbnailTables raise it.
    if (static_cast<size_t>(n) >= thumbs_.size()) thumbs_.resize(static_cast<size_t>(n) + 1, 0);
    if (thumbs_[static_cast<size_t>(n)]) return true;
    const std::string table = arc_document::text(3501) + std::to_string(n + 1);
    HDBRECORDSET rs = 0;
    if (dbOpenRecordset(&rs, database_, table.c_str(), 2, 640)) return false;
    thumbs_[static_cast<size_t>(n)] = rs;
    return true;
}

HDBRECORDSET CArcDoc::ThumbnailRecordset(int n) const {
    return n >= 0 && static_cast<size_t>(n) < thumbs_.size() ? thumbs_[static_cast<size_t>(n)] : 0;
}

// Waits half a second after each of five tries, so a final failure takes at least 2.5 seconds and
// is reported once.
bool CArcDoc::OpenThumbnailWithRetries(int n) {
    for (int attempt = 0; attempt < 5; ++attempt) {
        if (OpenThumbnailTable(n)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
    arcUtil().ReportDbError();
    return false;
}

// Here n counts from 1, as in the file names. The steps are the file, its link, the open table and
// last the count in sys.
bool CArcDoc::CreateThumbnailDatabase(int n) {
    CArcDbCreator creator;
    creator.name = paths_.DatabaseFileName(true);
    creator.databaseDirectory = paths_.DatabaseDirectory();
    const int made = creator.CreateThumbnailDatabase(n, true);
    // -1203 means that the file was there already; it is then linked if necessary and opened like
    // a new one.
    if (made != 0 && made != -1203) return false;
    const std::string table = arc_document::text(3501) + std::to_string(n);
    int exists = 0;
    dbExistsTable(database_, table.c_str(), &exists);
    if (!exists && dbCreateTable(database_, table.c_str(), nullptr, table.c_str(), paths_.GetThumbDbFile(n).c_str())) {
        arcUtil().ReportDbError();
        return false;
    }
    const int previous = thumbDbCount_;
    // Raised first because OpenThumbnailTable refuses numbers beyond the count. With a count of 2
    // and n = 3 it becomes 3 and index 2 is opened; on failure both the count and the list go back
    // to 2.
    if (n > thumbDbCount_) thumbDbCount_ = n;
    if (!OpenThumbnailWithRetries(n - 1)) {
        thumbDbCount_ = previous;
        thumbs_.resize(static_cast<size_t>(previous));
        return false;
    }
    // Only the call that made the file writes the new count, so one that found it there does not
    // write it again.
    if (made == 0) {
        int found = 0;
        // An edit changes the row the recordset stands on, so the version row is sought first.
        int result = arcFindVersionRow(sys_, &found);
        if (!result) result = arcLockedRecordOp(sys_, kRecordEdit, 3000);
        if (!result) result = dbSetField(sys_, arc_document::text(3522).c_str(), n);
        if (!result) result = arcLockedRecordOp(sys_, kRecordUpdate, 3000);
        if (result) {
            // Takes back an edit that may still be pending, so sys_ is not left in edit mode.
            dbCancelUpdate(sys_);
            arcUtil().ReportDbError();
            return false;
        }
    }
    return true;
}

bool CArcDoc::RefreshThumbnailTables() {
    for (HDBRECORDSET rs : thumbs_)
        if (rs) dbRequery(rs);
    // The known count stands if sys cannot be read, and the loop below then has nothing to do.
    int count = thumbDbCount_;
    int found = 0;
    if (sys_ && dbRequery(sys_) == 0 && arcFindVersionRow(sys_, &found) == 0 && found)
        dbGetField(sys_, arc_document::text(3522).c_str(), &count);
    // With 1 known and 3 in sys, it opens indexes 1 and 2. The first failure ends the loop with
    // the count put back, so the count never includes a table after one that did not open.
    for (int k = thumbDbCount_ + 1; k <= count; ++k) {
        const int previous = thumbDbCount_;
        thumbDbCount_ = k;
        if (!OpenThumbnailWithRetries(k - 1)) {
            thumbDbCount_ = previous;
            break;
        }
    }
    return true;
}

bool CArcDoc::EnsurePrimaryKey() {
    const std::string images = arc_document::text(3500);
    // Preset to 1, and a failed query also counts as present: an index is added only when the
    // engine has plainly said that there is none.
    int exists = 1;
    if (dbExistsPrimaryKey(database_, images.c_str(), &exists) != 0 || exists) return true;
    HDBDATABASE recordDb = 0;
    // Opened exclusively, directly in the record database, just as CArcDbCreator::CreateLinks does
    // for a new archive.
    if (dbOpenDatabase(&recordDb, workspace_, paths_.GetRecordDbFile().c_str(), 1, 0, "")) return false;
    dbCreateIndex(recordDb, images.c_str(), GetFieldName(1, true).c_str());
    dbCloseDatabase(recordDb);
    return true;
}

void CArcDoc::RemoveReadOnlyCopy() {
    const std::string copy = paths_.CopyDirectory();
    if (copy.empty()) return;
    CArcUtil::DeleteTree(copy, false);
}

// Goes from the inside out: recordsets, then the database, then the workspace, and only then the
// copy directory in which the files were open. It can be called at any stage of a failed Open and
// repeatedly, as closed handles are zeroed.
void CArcDoc::Close() {
    // Nothing pending for insertion outlives the archive it was meant for.
    arcInsertSource().Reset();
    CacheFree();
    searchState_.FreeBuffer();
    // Takes the handle by reference to zero it, even when the close fails and is reported.
    const auto closeRecordset = [](HDBRECORDSET& rs) {
        if (rs && dbCloseRecordset(rs)) arcUtil().ReportDbError();
        rs = 0;
    };
    for (HDBRECORDSET& rs : thumbs_) closeRecordset(rs);
    thumbs_.clear();
    closeRecordset(names_);
    closeRecordset(sys_);
    closeRecordset(images_);
    volumes_.CloseTable();
    for (auto& [name, rs] : namedRecordsets_) closeRecordset(rs);
    namedRecordsets_.clear();
    settings_.Close();
    if (database_ && dbCloseDatabase(database_)) arcUtil().ReportDbError();
    database_ = 0;
    if (workspace_ && dbCloseWorkspace(workspace_)) arcUtil().ReportDbError();
    workspace_ = 0;
    RemoveReadOnlyCopy();
    // Keeps the archive's own path but drops the copy directory, so a second Close has nothing to
    // delete.
    paths_.Set(paths_.GetDatabaseFile(false), "");
    closed_ = true;
}

void CArcDoc::SelectRecords(int position, bool replace, bool toggle) {
    // The selection moves currentPosition_ through the pointer, so the record bar is refreshed
    // only afterwards.
    selection_.Select(position, replace, toggle, &currentPosition_);
    arcRecordBarRefresh(this);
}
