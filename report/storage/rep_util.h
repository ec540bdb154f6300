#pragma once
// The report module's shared operations that need no document: report
// identifiers, the database file check, paths and folders, numbers.
#include <windows.h>
#include <zyldb.h>

#include <cstdint>
#include <ctime>
#include <functional>
#include <string>

class CComboBox;
class CWinApp;
struct tagDBLINK;
struct tagDBSELREC;
class CODComponent;
class CODComponentSet;
struct CODTransform;
class CZylReportFrame;

class CRepUtil {
public:
    virtual ~CRepUtil() = default;

    // A new 8-character report identifier from the clock (or from `now`).
    static std::string MakeReportID();
    static std::string MakeReportID(time_t now);
    // 1 when the file carries the database engine's file header; throws
    // error 1072 otherwise.
    static int CheckJetDatabaseFile(LPCSTR path);

    static std::string JoinPath(const std::string& folder, LPCSTR name);
    static std::string GetFolderPart(LPCSTR path);
    static int AppendBackslashToDrive(std::string& text);
    static int CreateFolderPath(const std::string& folder);
    // 1 when the folder exists or was made (asking first with `ask`), else 0.
    static int EnsureFolder(const std::string& folder, bool ask);

    // Deletes what the folder holds and, unless `keepFolder`, the folder;
    // with `clearReadOnly` write-protected files go too. Links inside are
    // deleted themselves, never followed. The number of entries that could
    // not be deleted (0 when all went).
    static int DeleteFolderTree(const std::string& folder, bool keepFolder, bool clearReadOnly);
    // Copies the tree below `source` into `target` (made when missing),
    // over files of the same names; links are left out. 0, 1028 (no
    // source), 1030 (target not made) or 1036 (not listed or not copied).
    static int CopyFolderTree(const std::string& source, const std::string& target, bool clearReadOnly);
    // 1 when the disk of `target` has room for what lies below `source`;
    // 0 also when that size cannot be known.
    static int HasDiskSpaceFor(const std::string& target, const std::string& source);
    // 1062 when there is no room, else CopyFolderTree's result.
    static int CopyFolderTreeIfSpace(const std::string& source, const std::string& target, bool clearReadOnly);

    // Removes the characters of the set from the text of the combo box's
    // edit field while the user types, keeping the caret and selection on
    // the same characters. Always 1.
    static int RemoveCharsFromEdit(CComboBox* combo, LPCSTR characters);

    // The module's temporary folder: private to the user (mode 0700), made
    // under a fresh name on first need and kept for the life of the module.
    static std::string GetTempFolderPath();
    static std::string CreateTempFolder();
    // Removes the temporary folder and what the module put into it.
    static int RemoveTempFolder();
    // Leaves the temporary folder where it is with what it holds (a report
    // that could not be packed back); a later need makes a new one.
    static void LeaveTempFolder();
    static double RoundSignificant(double value, int digits);
    // The value given in unit `from` expressed in unit `to` (measure-unit
    // codes: 0 inch, 4 millimetre, 8 point).
    static float ConvertUnits(WORD from, WORD to, double value);
    static uint32_t GetStoredStringSize(const std::string& text);
    // The printer's unprintable borders (left, top, right, bottom) in
    // thousandths of an inch (units 4) or hundredths of a millimetre (units
    // 8). 1 when they were read from the application's printer; 0 when no
    // printer could be asked, `borders` then holding those obtained last.
    static int GetPrinterMargins(CWinApp* app, int32_t borders[4], int units);

    // The image database module, reached by the names of its exports among
    // the modules already loaded (never loaded from here). An export is
    // looked up the first time it is needed and kept once found. Results
    // are report error numbers (0 success); where the module or the export
    // is missing, error 1042 is raised, or returned by the selection walk.
    //
    // Its database handles (they stay the module's): 0, error 1044 raised
    // when the module refuses them.
    static int DbGetHandles(HDBDATABASE* database, HDBRECORDSET* recordset, HDBWORKSPACE* workspace,
                            HDBENGINE* engine);
    // The image file and the documents folder of a record: 0 with the path,
    // 1025 and 1075 when the module fails or the path did not fit.
    static int DbGetImagePath(LPSTR buffer, int* size, int recordId, int reserved1 = 0, int reserved2 = 0);
    static int DbGetDocumentPath(LPSTR buffer, int* size, int recordId, int reserved1 = 0, int reserved2 = 0);
    // The database link an image carries: 0 with the link, 1076 without.
    static int DbGetImageDatabaseLink(UINT imageBuffer, tagDBLINK* link, UINT size);
    // The active image database's id and file: 0, or 1055 when none is
    // active or its texts did not fit.
    static int DbGetActiveDatabase(LPSTR archiveId, int archiveIdSize, LPSTR databasePath, int databasePathSize);
    // The walk over the selected records: 0, 1001 when the module answers
    // none, 1042 (returned) when it is missing. `more` receives whether a
    // further record was filled.
    static int DbGetFirstSelectedRecord(uintptr_t* walk, tagDBSELREC* record, int reserved);
    static int DbGetNextSelectedRecord(int* more, uintptr_t walk, tagDBSELREC* record);
    static int DbGetSelectedRecordClose(uintptr_t walk);
    // A text value of the current record by a field code: 0, 1076 when the
    // module fails. Raises 1042 where the module offers no such export, as
    // this system's image database module does not.
    static int DbGetFieldValue(int fieldCode, LPSTR buffer, int size);
    // 1 when the loaded module offers "dbGetFieldValue"; never raises.
    static int HasDbGetFieldValue();

    // ---- components: transformations, sets, links, trees ----
    // The scale factors of a transformation (a mirrored axis negative, none
    // of 0), and a component's turn in tenths of a degree.
    static void GetTransformScale(const CODTransform& transform, float& x, float& y);
    static int GetTransformRotation(const CODComponent* component);
    // Non-finite elements of the component's transformation become those
    // of the identity: 1 when all were finite, 0 when repaired.
    static int RepairTransform(CODComponent* component);
    // Tri-state answers over a set: -1 for an empty set, 0 or 1 when the
    // test answers alike for every component, 2 as soon as two differ.
    static int GetPredicateState(const CODComponentSet& set, const std::function<int(CODComponent*)>& test);
    static int IsImageFrame(const CODComponent* component);
    static int GetImageFrameState(const CODComponentSet& set);
    // Empties what the components show (the pictures of image frames and
    // the targets of their zooms, the values of records and fields),
    // keeping their layout; 1 for a set that is not empty.
    static int ClearComponentContents(const CODComponentSet& set);
    static int GetPropertyPresence(const CODComponentSet& set, DWORD id);
    static int GetPropertyValueState(const CODComponentSet& set, DWORD id, int value);
    // Each component without the property gets one holding the value.
    static void EnsureProperty(const CODComponentSet& set, DWORD id, int value);
    // Each component without them gets the edit properties 0x1000a (1 in a
    // template context, else 0) and 0x1000f (0).
    static void EnsureEditProperties(const CODComponentSet& set, BOOL templateContext);
    // Every component holds the value, the property made where missing.
    static void SetPropertyValue(const CODComponentSet& set, DWORD id, int value);
    // 1 when the set holds a frame that shows a detail zoom, a detail zoom,
    // a zoom's connector line or a record whose frames have zooms.
    static int HasLinkedComponents(const CODComponentSet& set);
    // The set in order, each once, without zooms and connector lines; a
    // frame that shows a zoom brings the zoom's connectors and the zoom
    // along when the zoom's source is in the set too (for the clipboard).
    static void ResolveZoomLinks(CODComponentSet& components);
    // The set, each once, with every frame that shows a zoom or is the
    // source of one replaced by its whole chain; zooms and connector lines
    // come only with a chain.
    static void ExpandImageFrames(CODComponentSet& components);
    // Adds what is linked to the components, and to those, each once.
    static void AddLinkedComponents(CODComponentSet& components);
    // The component (unless `clear`, which empties the set first) and all
    // below it, parents before children; error 1001 for a missing one.
    static void CollectComponentTree(CODComponent* component, CODComponentSet* set, BOOL clear);
    // The visible switch of the component and all below it.
    static void SetTreeFlag(CODComponent* component, BOOL value);
};

// The main window's active frame when it shows a report, else null.
CZylReportFrame* repGetActiveReportFrame();

// Whether a file can be created in the folder: a folder that carries no
// write permission for anyone is read-only (for every user, as a read-only
// attribute is); otherwise a probe file of a fresh unique name is created
// exclusively and removed again.
// A text value of the module's SQL: quoted, each quote doubled.
std::string repQuoteSqlText(const std::string& text);
bool repIsFolderWritable(const std::string& folder);
// Whether the file carries no write permission for anyone (its read-only
// attribute); a file that cannot be queried counts as read-only.
bool repIsReadOnlyFile(const std::string& path);
// Whether the path ends in the extension (".zrd" and the like), compared
// without regard to case.
bool repHasExtension(const std::string& path, LPCSTR extension);
// A container of a report (".zrc", ".ztc").
bool repIsContainerPath(const std::string& path);
// The file name of a path (after its last separator), and that name
// without its extension.
std::string repFileName(const std::string& path);
std::string repFileStem(const std::string& path);

// The wait cursor of the application while it lives.
class CRepWaitCursor {
public:
    CRepWaitCursor();
    ~CRepWaitCursor();
    CRepWaitCursor(const CRepWaitCursor&) = delete;
    CRepWaitCursor& operator=(const CRepWaitCursor&) = delete;
};
