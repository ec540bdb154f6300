// Opening and closing a report database, its recordsets and its Settings row.
#include "report_database.h"

#include "other_report.h"
#include "rep_util.h"
#include "report_errors.h"
#include "report_module.h"
#include "report_strings.h"

#include <afx/archive.h>
#include <afx/file.h>

#include <sys/stat.h>

#include <cstring>

namespace {

// Process-wide handles shared by each CZylReportDatabase. Close leaves them alone, so closing one
// report does not disturb another that is still open.
HDBENGINE g_engine = 0;
HDBWORKSPACE g_workspace = 0;

// Recordsets cover whole tables as dynasets that see the changes of others
// and fail on error.
constexpr int kReportDynasetOptions = 640;

// The error number of a report that another user holds (its text is
// string 2518).
constexpr int kErrorInUse = 1045;

constexpr int kLockFailure = 3050;

// Codes that OpenDatabaseFile reports as error 1045 with the file's name; other failures go out as
// general database errors.
bool isInUse(int code) { return code == 3045 || code == 3356 || code == kLockFailure; }

}  // namespace

void repEnsureEngine() {
    if (!g_engine) {
        if (dbOpenEngine(&g_engine, "system.mdw", 1) != 0) repThrowDatabaseError(5000061);
        if (!g_engine) repThrowError(1001, 5000062);
    }
    // Tested apart from the engine, so a call after a failed workspace creation keeps the engine
    // it already has and retries only this step. The engine must come first because the workspace
    // is created from it.
    if (!g_workspace) {
        if (dbCreateWorkspace(&g_workspace, g_engine, "admin", "") != 0) repThrowDatabaseError(5000082);
        if (!g_workspace) repThrowError(1001, 5000083);
    }
}

HDBWORKSPACE repReportWorkspace() { return g_workspace; }

CZylReportDatabase::CZylReportDatabase(UINT closeOnDestroy) : m_closeOnDestroy(closeOnDestroy) {}

CZylReportDatabase::~CZylReportDatabase() {
    // With a zero flag the handles stay open, and closing them is left to an explicit Close.
    if (!m_closeOnDestroy) return;
    try {
        Close();
    } catch (CException* e) {
        // An exception that left a destructor would end the program, so a failure to close is
        // dropped here. MFC exceptions caught by pointer are released with Delete.
        e->Delete();
    }
}

int CZylReportDatabase::Open(LPCSTR path, UINT silentUpgrade) {
    if (!path || !*path) repThrowError(1001, 5000021);
    // A symbolic link is not followed: the report is the file itself.
    struct stat st {};
    // lstat describes the link itself, so a link fails the S_ISREG test just as a folder does.
    if (::lstat(path, &st) != 0 || !S_ISREG(st.st_mode)) repThrowError(1001, 5000022);
    // Comes after the path checks: a bad path throws while the report opened before is still open
    // and usable.
    Close();
    m_path = path;
    try {
        // The order matters: OpenDatabaseFile throws without engine and workspace, and
        // OpenRecordsets throws without the database handle. OpenDatabaseFile also sets
        // m_readOnly, which the later steps depend on.
        repEnsureEngine();
        OpenDatabaseFile();
        CheckFileVersion(silentUpgrade);
        OpenRecordsets();
        // The companion folder that belongs to this path; a report that
        // cannot be written to finds its folder as it is.
        if (!m_readOnly) {
            std::string folder;
            MakeFilesFolderPath(folder, m_path);
            CreateFilesFolders(folder.c_str());
        }
    } catch (CException*) {
        // Closing what was opened so far may fail as well. That second exception is deleted inside
        // its own handler, so the rethrow below passes on the first error, the one that explains
        // the failure.
        try {
            Close();
        } catch (CException* closing) {
            closing->Delete();
        }
        throw;
    }
    return 0;
}

int CZylReportDatabase::OpenDatabaseFile() {
    CZylReportModule& module = repGetModule();
    // The request serves this one open, whatever its outcome.
    const bool requested = module.m_readOnlyRequest == 1;
    module.m_readOnlyRequest = -1;
    if (!g_engine) repThrowError(1001, 5000081);
    if (!g_workspace) repThrowError(1001, 5000082);
    // Keeps a live handle from being overwritten. Open does not get here, since its Close has
    // already set m_database to 0.
    if (m_database) return 1001;
    // One of the three reasons is enough: the module's request, a read-only file, or a folder that
    // cannot be written to.
    const bool readOnly = requested || repIsReadOnlyFile(m_path) ||
                          !repIsFolderWritable(CRepUtil::GetFolderPart(m_path.c_str()));
    CRepUtil::CheckJetDatabaseFile(m_path.c_str());
    HDBDATABASE database = 0;
    // Only the low 16 bits are kept, so the result can be compared with plain error numbers. A
    // writable report is asked for exclusively from the start, a read-only one shared.
    int code = dbOpenDatabase(&database, g_workspace, m_path.c_str(), !readOnly, readOnly, nullptr) & 0xFFFF;
    // A lock failure is tried once more, exclusively; a second one counts
    // as a report in use.
    if (code == kLockFailure) code = dbOpenDatabase(&database, g_workspace, m_path.c_str(), 1, readOnly, nullptr) & 0xFFFF;
    if (code != 0) {
        if (isInUse(code)) repThrowError(kErrorInUse, 5000105, MAKEINTRESOURCE(kStrInUse), m_path.c_str());
        repThrowDatabaseError(5000103);
    }
    if (!database) repThrowError(1001, 5000104);
    // Set only after success, so after a failed open the member is still 0 and Close has no
    // database to close.
    m_database = database;
    m_readOnly = readOnly ? 1 : 0;
    return 0;
}

void CZylReportDatabase::OpenTable(HDBRECORDSET& recordset, LPCSTR table, LONG failLocation, LONG noHandleLocation) {
    // The handle is written straight into the caller's member, where CloseRecordsets finds it even
    // if a later table fails to open. The two locations tell a failed call from one that succeeded
    // without giving a handle.
    if (dbOpenRecordset(&recordset, m_database, table, kReportDynaset, kReportDynasetOptions) != 0) repThrowDatabaseError(failLocation);
    if (!recordset) repThrowError(1001, noHandleLocation);
}

int CZylReportDatabase::OpenRecordsets() {
    if (!m_database) repThrowError(1001, 5000161);
    // Settings may already be open at this point, and opening it again would lose the first
    // handle. The other tables have no such test and must be closed on entry.
    if (!m_settings) OpenTable(m_settings, "Settings", 5000162, 5000163);
    // The Settings readers and writers work on the current row and do not move themselves, so they
    // rely on this positioning.
    if (dbMoveFirst(m_settings) != 0) repThrowDatabaseError(5000164);
    OpenTable(m_pages, "Pages", 5000165, 5000166);
    OpenTable(m_pageTemplates, "PageTemplates", 5000167, 5000168);
    OpenTable(m_images, "Images", 5000169, 5000170);
    int type = 0;
    if ((dbGetFieldType(m_images, "ImageFrame", &type) & 0xFFFF) == 3265 && !m_readOnly) AddImageFrameField();
    OpenTable(m_compTemplates, "CompTemplates", 5000171, 5000172);
    OpenTable(m_pageImage, "PageImage", 5000173, 5000174);
    OpenTable(m_databaseLinks, "DatabaseLinks", 5000175, 5000176);
    OpenTable(m_databases, "Databases", 5000177, 5000178);
    return 0;
}

// Files written before images could come from multi-frame files lack the
// frame field; a writable report gains it.
void CZylReportDatabase::AddImageFrameField() {
    // The recordset is closed before the table changes and reopened afterwards. The handle is
    // zeroed in between, so if appending the field throws, CloseRecordsets does not close it a
    // second time.
    dbCloseRecordset(m_images);
    m_images = 0;
    DB_FIELDDESC field{};
    field.type = DB_LONG;
    std::strcpy(field.name, "ImageFrame");
    if (dbAppendField(m_database, "Images", &field) != 0) repThrowDatabaseError(5000179);
    OpenTable(m_images, "Images", 5000169, 5000170);
}

void CZylReportDatabase::CloseRecordsets() {
    // The order fixes the error locations: entry n reports 5000181 + n, so m_images, at index 3,
    // reports 5000184. The counter also advances past recordsets that are not open.
    HDBRECORDSET* const recordsets[] = {&m_settings, &m_pages,      &m_pageTemplates, &m_images,
                                        &m_compTemplates, &m_pageImage, &m_databaseLinks, &m_databases};
    LONG location = 5000181;
    for (HDBRECORDSET* recordset : recordsets) {
        if (*recordset) {
            const int code = dbCloseRecordset(*recordset);
            *recordset = 0;
            if (code != 0) repThrowDatabaseError(location);
        }
        ++location;
    }
}

int CZylReportDatabase::Close() {
    // Recordsets go before the database they belong to. On an object with nothing open, Close only
    // clears the path and returns 0.
    CloseRecordsets();
    if (m_database) {
        const int code = dbCloseDatabase(m_database);
        m_database = 0;
        m_readOnly = 0;
        if (code != 0) repThrowDatabaseError(5000141);
    }
    m_path.clear();
    return 0;
}

std::string CZylReportDatabase::ReadSettingsText(LPCSTR field, int size, LONG readLocation) {
    std::string text(size_t(size), '\0');
    if (dbGetField(m_settings, field, text.data(), size) != 0) repThrowDatabaseError(readLocation);
    // Cuts the buffer at the first null: an 8-character ID read into 10 bytes gives a string of
    // length 8. A completely filled buffer is no problem, because std::string keeps a null after
    // its last byte.
    text.resize(std::strlen(text.c_str()));
    return text;
}

void CZylReportDatabase::WriteSettingsText(LPCSTR field, LPCSTR value, LONG location) {
    if (dbSetFields(m_settings, 0, field, value, nullptr) != 0) repThrowDatabaseError(location);
}

int CZylReportDatabase::GetReportID(std::string& id) {
    id = ReadSettingsText("ReportID", 10, 5000702);
    // The check follows the assignment, so on error 1001 the caller's string already holds the
    // rejected text.
    if (!IsValidReportID(id)) repThrowError(1001, 5000703);
    return 0;
}

int CZylReportDatabase::SetReportID(const std::string& id) {
    if (!IsValidReportID(id)) repThrowError(1001, 5000681);
    WriteSettingsText("ReportID", id.c_str(), 5000682);
    return 0;
}

int CZylReportDatabase::GetReportType(std::string& type) {
    type = ReadSettingsText("ReportType", 20, 5000662);
    return 0;
}

int CZylReportDatabase::SetReportType(const std::string& type) {
    WriteSettingsText("ReportType", type.c_str(), 5000641);
    return 0;
}

int CZylReportDatabase::GetDefaultPageTemplate(std::string& name) {
    name = ReadSettingsText("DefaultPageTemplate", 260, 5000442);
    return 0;
}

int CZylReportDatabase::SetDefaultPageTemplate(LPCSTR name) {
    // Only null is refused; an empty name is stored as it is.
    if (!name) repThrowError(1001, 5001581);
    WriteSettingsText("DefaultPageTemplate", name, 5001582);
    return 0;
}

int CZylReportDatabase::WriteVariable(LPCSTR name, LPCSTR text) {
    // The limit counts bytes, not characters: 254 are accepted, 255 give error 1001.
    if (!m_database || !name || !text || std::strlen(text) > size_t(kRepVariableTextLimit))
        repThrowError(1001, 5001941);
    CRepQueryRecordset query;
    const std::string sql = "SELECT * FROM [Variables] WHERE [VariableName] = " + repQuoteSqlText(name);
    if (dbOpenRecordset(&query.handle, m_database, sql.c_str(), kReportDynaset, 0) != 0) repThrowDatabaseError(5001942);
    int eof = 0;
    if (dbGetEOF(query.handle, &eof) != 0) repThrowDatabaseError(5001943);
    // At the end of the recordset no row has this name, so 1 adds one; otherwise 0 overwrites the
    // row found. The null pointer ends the list of field and value pairs.
    if (dbSetFields(query.handle, eof ? 1 : 0, "VariableName", name, "VariableText", text, nullptr) != 0)
        repThrowDatabaseError(5001944);
    return 0;
}

std::string CZylReportDatabase::ReadVariable(LPCSTR name) {
    if (!m_database || !name) repThrowError(1001, 5001821);
    CRepQueryRecordset query;
    const std::string sql = "SELECT [VariableText] FROM [Variables] WHERE [VariableName] = " + repQuoteSqlText(name);
    if (dbOpenRecordset(&query.handle, m_database, sql.c_str(), kReportDynaset, 0) != 0) repThrowDatabaseError(5001822);
    int eof = 0;
    if (dbGetEOF(query.handle, &eof) != 0) repThrowDatabaseError(5001823);
    // A missing variable is an error, so callers can tell it from a variable whose stored text is
    // empty.
    if (eof) repThrowError(1068, 5001824);
    // One byte more than the limit, 255 in all, leaves room for the terminating null.
    std::string text(size_t(kRepVariableTextLimit) + 1, '\0');
    if (dbGetField(query.handle, "VariableText", text.data(), int(text.size())) != 0) repThrowDatabaseError(5001826);
    text.resize(std::strlen(text.c_str()));
    return text;
}

int CZylReportDatabase::WriteFileVersion() {
    // Saving goes on when the version cannot be written: the file keeps
    // the version it had.
    if (m_settings) dbSetFields(m_settings, 0, "FileVersion", kReportFileVersion, nullptr);
    return 0;
}

int CZylReportDatabase::ReadReportSettings(LPCSTR path, tagREPORTSETTINGS* settings) {
    if (!settings) repThrowError(1001, 5001641);
    // Shared: reading a template's settings must not lock out another
    // person making a report from the same template at that moment.
    COtherReport other(path, false, true, 5001642);
    // A structure with another version number is left untouched although the result is 0, so
    // callers must set version to 1 before the call.
    if (settings->version != 1) return 0;
    // Skips size and version, two 4-byte fields set by the caller, and clears the remaining 2040
    // bytes so that no old text survives in a field or in the reserved area.
    std::memset(reinterpret_cast<char*>(settings) + 8, 0, sizeof *settings - 8);
    tagREPORTSETTINGS& s = *settings;
    // The arguments run in groups of name, buffer and size, closed by a null pointer. The sizes
    // are cast because a variable argument list does not convert size_t to int.
    if (dbGetFields(other.settings, "FileVersion", s.FileVersion, int(sizeof s.FileVersion), "ReportID", s.ReportID,
                    int(sizeof s.ReportID), "ReportType", s.ReportType, int(sizeof s.ReportType), "DefaultPageTemplate",
                    s.DefaultPageTemplate, int(sizeof s.DefaultPageTemplate), "ExtFilesDir", s.ExtFilesDir,
                    int(sizeof s.ExtFilesDir), "Location", s.Location, int(sizeof s.Location), "Author", s.Author,
                    int(sizeof s.Author), "Title", s.Title, int(sizeof s.Title), "Info1", s.Info1, int(sizeof s.Info1),
                    "Info2", s.Info2, int(sizeof s.Info2), "Info3", s.Info3, int(sizeof s.Info3), nullptr) != 0)
        repThrowDatabaseError(5001646);
    return 0;
}
