#pragma once
// The report database: one report (document .zrd or page template .zrt)
// kept as a database file, reached through the database access layer.
#include "archive_file.h"

#include <zyldb.h>

#include <memory>
#include <string>
#include <vector>

class CZylPageRecord;

// The Settings row of another report file, field widths as stored.
struct tagREPORTSETTINGS {
    uint32_t size = sizeof(tagREPORTSETTINGS);
    uint32_t version = 1;
    char FileVersion[21];
    char ReportID[9];
    char ReportType[21];
    char DefaultPageTemplate[101];
    char ExtFilesDir[256];
    char Location[256];
    char Author[256];
    char Title[256];
    char Info1[256];
    char Info2[256];
    char Info3[256];
    char reserved[2048 - 8 - 21 - 9 - 21 - 101 - 7 * 256];
};
static_assert(sizeof(tagREPORTSETTINGS) == 2048);

// Queries and tables are opened as dynasets.
inline constexpr int kReportDynaset = 2;

// The recordset of a query, closed however the reading ends.
struct CRepQueryRecordset {
    CRepQueryRecordset() = default;
    ~CRepQueryRecordset() {
        if (handle) dbCloseRecordset(handle);
    }
    CRepQueryRecordset(const CRepQueryRecordset&) = delete;
    CRepQueryRecordset& operator=(const CRepQueryRecordset&) = delete;
    HDBRECORDSET handle = 0;
};

// The longest text of a report variable, in bytes: typing stops there.
inline constexpr int kRepVariableTextLimit = 254;

// The schema version that this program writes.
inline constexpr const char* kReportFileVersion = "1.01.113";

class CZylReportDatabase {
public:
    explicit CZylReportDatabase(UINT closeOnDestroy);
    virtual ~CZylReportDatabase();
    CZylReportDatabase(const CZylReportDatabase&) = delete;
    CZylReportDatabase& operator=(const CZylReportDatabase&) = delete;

    int Open(LPCSTR path, UINT silentUpgrade);
    int Close();

    int GetReportID(std::string& id);
    int SetReportID(const std::string& id);
    int GetReportType(std::string& type);
    int SetReportType(const std::string& type);
    int GetDefaultPageTemplate(std::string& name);
    int SetDefaultPageTemplate(LPCSTR name);
    // Stores the text under the report variable's name (table Variables),
    // over the text stored before; error 1001 for a text longer than
    // kRepVariableTextLimit.
    int WriteVariable(LPCSTR name, LPCSTR text);
    // The text stored under the name; error 1068 when there is none.
    std::string ReadVariable(LPCSTR name);
    int WriteFileVersion();
    int ReadReportSettings(LPCSTR path, tagREPORTSETTINGS* settings);
    static bool IsValidReportID(const std::string& id) { return id.size() == 8; }

    // The companion folder beside the report file: "<name>_<ext>_files".
    static int MakeFilesFolderPath(std::string& folder, const std::string& reportPath);
    int GetFilesFolder(std::string& folder) const;
    int ResetFilesFolder();
    int WriteFilesFolder();
    int StoreFilesFolder();
    int ReadFilesFolder();
    int ReadFilesFolderOf(LPCSTR reportPath, std::string& folder);
    bool FilesFolderExists(LPCSTR reportPath) const;
    int CreateFilesFolders(LPCSTR folder = nullptr);
    // Finds the companion folder to use (the own report's when `reportPath`
    // is null) and moves the stored paths to it; 0, or 1000 when nothing
    // can be decided.
    int SyncFilesFolder(LPCSTR reportPath = nullptr, LPCSTR stored = nullptr, std::string* out = nullptr);
    int WriteFilesFolderOf(LPCSTR reportPath, LPCSTR folder);
    static int RebaseImagePaths(HDBDATABASE database, const std::string& folder);
    static int GetDefaultTemplateFile(std::string& path);

    // ---- report files made, copied and listed ----
    // A fresh working file name in `folder`: "~$Report<n>.zrd" or
    // "~$Template<n>.zrt", n the first number whose name is free with and
    // without the marker.
    static std::string MakeWorkingFileName(const std::string& folder, UINT templateReport);
    // A new report (document or page template) copied from `templateFile`
    // (none: the default) under a working file name in `folder`; the own
    // path becomes the new file.
    int CreateDocumentFile(const std::string& reportId, LPCSTR templateFile, const std::string& folder);
    int CreateTemplateFile(const std::string& reportId, LPCSTR templateFile, const std::string& folder);
    int CopyReportTo(LPCSTR source, LPCSTR targetFolder, LPCSTR targetName, UINT clearReadOnly);
    // The same under the target's own extension (".zrd" and the like, case
    // and all); none keeps the source's.
    int CopyReportTo(LPCSTR source, LPCSTR targetFolder, LPCSTR targetName, LPCSTR targetExtension,
                     UINT clearReadOnly);
    static int CollectReportNames(std::vector<std::string>& names, LPCSTR folder, UINT templates);

    // ---- pages ----
    // Page files are written beside the old one and take its place only
    // when they are complete; an aborted store leaves the old page intact.
    int OpenPageArchive(CArchive** archive, UINT mode, CZylPageRecord* record, UINT selection);
    int ClosePageArchive(UINT abort);
    int ReadPageByNumber(CZylPageRecord* record, std::string* path, LONG pageNumber, const LONG* templateId);
    int ReadTemplatePage(CZylPageRecord* record, LPCSTR templateName, std::string* path);
    int AddPageRow(CZylPageRecord* record, std::string* path);
    int GetPageNumberRange(LONG* lowest, LONG* highest);
    int ShiftPageNumbers(LONG first, LONG last, LONG delta);
    int DeletePage(CZylPageRecord* record);
    int MarkPageDeleted(LONG pageId);
    // "R-<id>-pge<10 digits>.bin" in "Pages" of the companion folder.
    std::string MakePageFilePath(LONG pageId);

    // ---- page templates ----
    int ReadPageTemplateNames(std::vector<std::string>& names);
    int AddPageTemplate(LONG* templateId, LPCSTR name);
    int GetNextID(LONG* id, LPCSTR table, LPCSTR field);
    int MarkPageTemplateDeleted(LONG templateId, LONG value);

    // ---- component templates (1 record groups, 2 field groups) ----
    // Mode 1 loads, 0 stores (a new template gets its row); a store is
    // written beside the old file and takes its place when complete.
    int OpenTemplateArchive(CArchive** archive, UINT mode, LPCSTR name, LONG type);
    int CloseTemplateArchive(UINT abort);
    int FindComponentTemplateFile(std::string* path, LPCSTR name, LONG type);
    int AddComponentTemplateRow(std::string* path, LPCSTR name, LONG type);
    int ReadComponentTemplateNames(std::vector<std::string>& names, LONG type);
    int MarkComponentTemplateDeleted(LONG templateId, LONG value);

    // ---- deleted rows and their purge ----
    // What a writable report marked deleted goes for good: rows, and the
    // files whose names their ids give inside the matching sub-folder of
    // the companion folder (a stored path that points elsewhere deletes
    // nothing). A write-protected file is a question; 0, or 1024 when the
    // user kept one (the step it belongs to then ends).
    int PurgeDeleted();
    int PurgeDeletedPages();
    int PurgeDeletedPageTemplates();
    int PurgeDeletedImages();
    int PurgeDeletedComponentTemplates();
    int DeleteStoredFile(LPCSTR path);
    // Unused images marked; the files of the report's own images and their
    // thumbnails as the Images rows name them.
    int MarkUnusedImages();
    int CollectImagePaths(std::vector<std::string>& paths);
    int CollectThumbnailPaths(std::vector<std::string>& paths);

    // ---- images and thumbnails (table Images; ids 0x80000000 for none) ----
    // Registers a picture: a copy in "Images" of the companion folder (the
    // file the buffer was loaded from while the buffer is unchanged, else
    // the buffer's own pixels as ".tif"), or with `linkOnly` a link to the
    // source file. The new ImageID goes to `imageId`.
    int AddImage(LPCSTR sourceFile, WORD buffer, LONG frame, LONG* imageId, UINT linkOnly);
    // Rows of a record of an image database (link type 2) and of a file of
    // such a record (type 3).
    int AddArchiveImageRow(LONG* imageId, LONG databaseLinkId, LONG frame);
    int AddArchiveFileRow(LONG* imageId, LONG databaseLinkId, LPCSTR path, LONG frame);
    // Writes the picture (reduced into 256 x 192 when larger) as the
    // image's JPEG thumbnail of quality 75 in "Thumbnails" and names it in
    // the row.
    int WriteThumbnail(HGLOBAL picture, LONG imageId);
    // The file to load for an image row (its thumbnail with `thumbnail`).
    // The report's own copies and thumbnails are the files their ids name
    // in the companion folder, whatever the row stores.
    int GetImageFile(std::string* path, LONG imageId, UINT thumbnail);
    int GetThumbnailFile(std::string* path, LONG imageId) { return GetImageFile(path, imageId, 1); }
    LONG GetImageFrame(LONG imageId);
    // Loads the file at the row's frame into a new DIB (`*picture` must be
    // null); a missing or unreadable file is a message, not an error.
    int ReadImage(HGLOBAL* picture, LONG imageId, LPCSTR path);

    // ---- page images, image database links, automatic numbers ----
    int WritePageImages(LONG pageId, const std::vector<LONG>& imageIds);
    // The images that the report's global data and a component template
    // hold. They keep PageImage rows of their own, under ids that no page
    // has, so that the purge of unused images leaves them alone; a
    // template's rows go once its CompTemplates row is gone.
    int WriteGlobalsImages(const std::vector<LONG>& imageIds);
    int WriteComponentTemplateImages(LPCSTR name, LONG type, const std::vector<LONG>& imageIds);
    // The images the report shows: those stored for the live pages other
    // than `current` and the template pages, plus `shownOnCurrent`, the
    // pictures that the current page's image components hold now (frames
    // linked to a detail zoom not counted), which the page model counts.
    int CountImages(const CZylPageRecord& current, int shownOnCurrent);
    // 1 when the stored path, moved into the companion folder beside the
    // report's current file, names an existing file (written to `out`).
    int RelocateFilePath(const std::string& stored, std::string* out);
    int GetDatabaseId(LONG* databaseId, LPCSTR dbid, LPCSTR databaseFile);
    int FindDatabaseLink(LONG* linkId, LONG recordId, LPCSTR dbid);
    int GetDatabaseLink(LONG* linkId, LONG recordId, LPCSTR dbid, LPCSTR databaseFile);
    int AddLinkedImage(LONG* imageId, LONG recordId, LPCSTR dbid, LPCSTR databaseFile, LONG frame);
    int AddLinkedImageFile(LONG* imageId, LONG recordId, LPCSTR dbid, LPCSTR databaseFile, LPCSTR imagePath,
                           LONG frame);
    int GetImageLinkId(LONG imageId, LONG* linkId);
    int GetImageDatabaseLink(LONG imageId, LONG* recordId, std::string* dbid, std::string* databaseFile);
    // 0, or 1057 when the link row is missing.
    int ReadDatabaseLink(LONG linkId, LONG* recordId, std::string* dbid, std::string* databaseFile);
    int GetLinkedImagePath(std::string* path, LONG linkId);
    // Makes sure the linked image database is open. A stored database path
    // is outside input: it is opened only when it is an existing local file
    // with the engine's header and the user agreed (once a session);
    // otherwise, unless `quiet`, the user chooses the file, which then
    // stands for every link to that database.
    int LocateLinkedDatabase(LPCSTR dbid, LPCSTR databaseFile, int quiet);
    // The sum of the automatic numbers of the live pages before `current`
    // (0 for page 1 and template pages); the count of `current`'s row.
    LONG GetAutoNumberBase(const CZylPageRecord& current);
    int SetAutoNumberCount(const CZylPageRecord& current, LONG count);
    // Error 1066 when a live page uses the page template; nothing when no
    // template has the name.
    void DeletePageTemplate(LPCSTR name);
    void DeleteComponentTemplate(LPCSTR name, LONG type);
    // The companion folder of a template copied into a new report's (links
    // inside are left out); with `rename` the component template files
    // take the new report id.
    int CopyFilesFolder(const std::string& source, const std::string& target, int rename, LPCSTR oldId, LPCSTR newId);
    int CopyFolderTree(const std::string& source, const std::string& target, int rename, LPCSTR oldId, LPCSTR newId);
    int CopyFolderFile(const std::string& source, const std::string& target, int rename, LPCSTR oldId, LPCSTR newId,
                       int clearReadOnly);
    static std::string RenameTemplateFile(const std::string& path, LPCSTR oldId, LPCSTR newId);

    bool IsOpen() const { return m_database != 0; }
    bool IsReadOnly() const { return m_readOnly != 0; }
    bool IsExclusive() const { return m_database != 0 && !m_readOnly; }
    const std::string& GetFileVersion() const { return m_fileVersion; }
    const std::string& GetPath() const { return m_path; }
    HDBRECORDSET GetImagesRecordset() const { return m_images; }

private:
    int OpenDatabaseFile();
    int CheckFileVersion(UINT silentUpgrade);
    void ReopenReadOnly();
    int OpenRecordsets();
    void CloseRecordsets();
    void OpenTable(HDBRECORDSET& recordset, LPCSTR table, LONG failLocation, LONG noHandleLocation);
    void AddImageFrameField();
    std::string ReadSettingsText(LPCSTR field, int size, LONG readLocation);
    int CreateReportFile(const std::string& reportId, const std::string& templateFile, const std::string& folder,
                         UINT templateReport);
    std::string TemplateFilesFolder(const std::string& templateFile, std::string& templateId);
    std::string pageFileName(LONG pageId);
    std::string templateFilePath(LONG templateId);
    LONG componentTemplateId(LPCSTR name, LONG type);
    void readPageRow(const std::string& sql, CZylPageRecord* record, std::string* path);
    void findPageFileForStore(CZylPageRecord* record, UINT selection, std::string& path);
    LONG readAggregate(const std::string& sql, LONG failLocation, LONG emptyLocation, bool* empty);
    void WriteSettingsText(LPCSTR field, LPCSTR value, LONG location);
    void findImageRow(LONG imageId, LONG notFoundLocation, LONG failLocation);
    void addImageRow(LONG* imageId, LPCSTR path, LONG frame, bool linked, std::string* copyPath);
    void dropImageRow(LONG imageId);
    std::string ownImageFileName(LPCSTR kind, LONG imageId, const std::string& extension);
    std::string ownImagePath(LPCSTR folder, LPCSTR kind, LONG imageId, const std::string& stored);
    void readImageFile(HGLOBAL* picture, LPCSTR path, LONG frame);
    bool findDatabaseRow(LPCSTR dbid, LONG location);

    HDBDATABASE m_database = 0;
    HDBRECORDSET m_settings = 0;
    HDBRECORDSET m_pages = 0;
    HDBRECORDSET m_pageTemplates = 0;
    HDBRECORDSET m_images = 0;
    HDBRECORDSET m_compTemplates = 0;
    HDBRECORDSET m_pageImage = 0;
    HDBRECORDSET m_databaseLinks = 0;
    HDBRECORDSET m_databases = 0;
    UINT m_closeOnDestroy;
    UINT m_readOnly = 0;
    CRepArchiveFile m_pageFile;
    CRepArchiveFile m_templateFile;
    std::string m_filesFolder;
    std::string m_fileVersion;
    std::string m_path;
};

// 1 when the file name is that of a component template file:
// "r-…-tpt….bin" in any case, at least 11 characters.
int repIsComponentTemplateFile(LPCSTR path);
// "R-<report id>-pge<page id, 10 digits>.bin": the file of a page.
std::string repPageFileName(const std::string& reportId, LONG pageId);
// Deletes one file (a link itself, never what it points to): 0, 1027 when
// it does not exist or is a folder, 1049 when it is write-protected, 1050
// when deleting failed.
int repDeleteFileChecked(LPCSTR path);
// Deletes the files that the database engine keeps beside a report file
// (its log and lock files); the report must be closed.
void repDeleteEngineFiles(const std::string& report);

// The engine and workspace that every report database of the process
// shares; made on first need, kept for the life of the module.
void repEnsureEngine();
HDBWORKSPACE repReportWorkspace();
