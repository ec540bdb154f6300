#pragma once
// The module's utility object: its texts, message boxes, database error
// reports, archive ids, paths and directories.
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "dao/variant.h"

class CArcDoc;
class CArcMainMDI;
class CWnd;
struct ARC_FIELD;
class CArcDlgStatus;

class CArcUtil {
public:
    CArcUtil() = default;
    CArcUtil(const CArcUtil&) = delete;
    CArcUtil& operator=(const CArcUtil&) = delete;
    virtual ~CArcUtil();

    // The text of a string of the module's resources; "NIL" when it lacks one.
    std::string GetString(UINT id) const;
    // The string formatted with printf arguments.
    std::string Format(UINT id, ...) const;

    // Shows the last error of the database access layer as "(%d): %s".
    void ReportDbError() const;

    // A new 8-character archive id made from the clock. Ids made by this
    // process never repeat: a second id within the same second takes the
    // next second's value.
    static std::string NewArchiveId();
    // The id for a clock value (seconds since 1970, UTC).
    static std::string ArchiveIdAt(int64_t seconds);

    // dir and name with exactly one separator between them.
    static std::string JoinPath(const std::string& dir, const char* name);
    // The directory of volume n of an archive below path.
    static std::string GetVolumeDirName(const std::string& path, const std::string& archiveId, int n);
    static bool IsVolumeDirOf(const std::string& path, const std::string& archiveId);
    static bool IsPathLengthOk(const std::string& dir);
    // Creates path with its missing parents.
    static bool MakeDirectory(const std::string& path);
    // True when a file can be created in dir; the probe is a file of a
    // unique name created exclusively, so no file of the user's is touched.
    bool CanWriteDirectory(const std::string& dir, bool showMessage) const;
    bool EnsureDirectory(const std::string& path, bool ask) const;
    // The read-only attribute of a file: its mode without write bits. It
    // holds for every user, the administrator too. Set: false when the
    // file's mode cannot be changed.
    static bool SetReadOnlyAttribute(const std::string& path);
    static bool HasReadOnlyAttribute(const std::string& path);
    // Deletes everything below dir (symbolic links are removed, never
    // followed) and dir itself unless keepRoot.
    static void DeleteTree(const std::string& dir, bool keepRoot);
    // The user's private temporary folder (mode 0700), created when
    // missing; "" when it cannot be had safely.
    static std::string PrivateTempDirectory();
    // True when the directory typed into an edit control of a dialog can
    // take the archive's files (asking before it is created); otherwise
    // the control's text is selected and focused.
    bool ValidateDirectoryField(HWND dialog, int controlId) const;
    // Appends the root's separator to a bare drive ("D:" becomes "D:\\").
    static bool AddBackslashIfDrive(std::string* text);
    // Selects the whole text of an edit control and gives it the focus, so
    // that a refused entry can be typed over.
    static void SelectAndFocus(HWND dialog, int controlId);
    // True as soon as the drive type of path or one of its parents is
    // removable or CD-ROM.
    static bool IsRemovablePath(const std::string& path);

    // A name the engine accepts as a table or column name.
    static std::string MakeValidDbName(const std::string& name);
    // Scales inner (left, top, right, bottom; inclusive sizes) into outer
    // keeping its aspect ratio.
    static void FitRect(RECT* out, const RECT* inner, const RECT* outer);
    // Seconds left of an operation begun at start with done of total units.
    static long EstimateRemaining(time_t start, long total, long done);
    static std::string FormatRemaining(time_t start, long total, long done);

    // Asks for a password (dialog 120): 1 OK with the text in password, 2
    // Cancel with password wiped.
    int AskPassword(char* password, int size) const;

    // The path list of an archive's volume directory in its profile
    // section: written for doc (the active archive when null; nothing
    // without one), read for archiveId (the active archive's when empty;
    // defaultValue without one or when none is stored).
    static void SavePathList(const std::string& paths, CArcDoc* doc);
    static std::string LoadPathList(const std::string& defaultValue, const std::string& archiveId);

    // ---- field values (types: 4 long, 7 double, 8 date, 10 text, 12 memo)
    static bool IsNullVariant(const VARIANT& value);
    // The display text of a value; flags bit 0 and bit 1 give strings 3791
    // and 3792 instead.
    bool FormatFieldValue(int type, const VARIANT& value, std::string* out, int flags) const;
    // A text as a value of a field's type; false (with message 3926/3927/
    // 3939, or 3933/3934/3940 when short, only with warn) when it does not
    // convert. out is cleared by the caller.
    bool TextToVariant(const std::string& text, int type, const char* fieldName, VARIANT* out, bool warn,
                       bool shortMessage) const;
    // True when the whole text converts.
    static bool ParseLong(const std::string& text, long* out);
    static bool ParseDouble(const std::string& text, double* out);
    // "#M/D/YYYY#" (or with the time) of a date text; "" when it is none.
    static std::string MakeSqlDateLiteral(const std::string& text);

    // ---- files and folders
    // Entries matching a wildcard pattern that are no directories; -1 when
    // nothing matches.
    static int CountFiles(const std::string& pattern);
    static void RemoveEmptySubdirs(const std::string& dir);
    // Removes dir and then its parents, up to a root or a directory that
    // holds two or more files (with keepSingleFile: one or more); false
    // when a directory could not be removed.
    static bool RemoveEmptyDirChain(const std::string& dir, bool keepSingleFile);
    // Copies the files of src (not "~$" ones) into dst: their number, or -1
    // at the first failed copy.
    static int CopyFolderFiles(const std::string& src, const std::string& dst);
    // The module's work folder (string 3790) inside the user's private
    // temporary folder, emptied or made.
    static bool MakeTempDirectory(std::string* out);
    // Shows string id with name formatted in ("%s"), else appended in
    // quotes.
    int MessageWithName(UINT id, const std::string& name, UINT type) const;
    static bool IsFixedPath(const std::string& path);
    // The machine's name: the registry's computer name, else the host
    // name ("" when unknown).
    static std::string GetComputerName();

    // The module's modeless status window (dialog 114) with a text, made
    // when it is not shown yet; closing it repaints what it covered.
    void ShowStatusWindow(const std::string& text);
    void CloseStatusWindow();

    // The active archive (the tracked archive window's document).
    static CArcDoc* GetActiveDoc();
    // The same, but none when its tracked window no longer exists.
    static CArcDoc* GetValidActiveDoc();
    // The tracked archive window while it still exists as a window.
    static CArcMainMDI* GetActiveFrame();
    // The parent window of the archive's first view that has one; none for
    // an archive without a window.
    static CWnd* GetDocFrame(CArcDoc* doc);

    // Fills combo box controlId of dialog with the pick list of a field
    // (field, or entry fieldIndex of doc's field table when null).
    void FillFieldCombo(HWND dialog, CArcDoc* doc, int fieldIndex, int controlId, const ARC_FIELD* field) const;
    // Shortens text with "..." until it is narrower than width in font.
    static void FitText(HDC dc, int width, std::string* text, HFONT font);
    // Appends the paths of a file dialog's multiple selection (a directory,
    // then names, each ended by a zero, the whole by an empty one), images
    // only when asked; false for no list.
    static bool ExpandFileList(const char* list, std::vector<std::string>* out, bool imagesOnly);
    // Like CopyFolderFiles, but image files are saved anew with extension
    // (".jpg" and the like) in place of theirs; "" copies them as they are.
    static int CopyFolderFilesConverted(const std::string& src, const std::string& dst, const std::string& extension);
    // The bytes a new record's image file takes: for an image buffer
    // inserted, its file's size or an estimate from its pixels (and overlay);
    // otherwise the size of the file at path (0 when unknown).
    static int64_t GetImageFileSize(WORD buffer, const std::string& path, CArcDoc* doc);

private:
    CArcDlgStatus* status_ = nullptr;
    std::string statusText_;
};

// The module's utility object.
CArcUtil& arcUtil();

// A message box that honours the host's warnings switch: with warnings off
// it shows nothing and answers the default. The text is string id when
// text is null.
int arcMessageBox(UINT id, const char* text, UINT type, int defaultAnswer);
// Shows string id formatted with one text argument.
int arcMessageWithText(UINT id, const std::string& argument, UINT type, int defaultAnswer);

// Shows a help topic of the module by its context.
void arcShowHelp(DWORD context);
