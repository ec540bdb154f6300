#pragma once
// The module's utility object: its texts, message boxes, database error
// reports, archive ids, paths and directories.
#include <windows.h>

#include <cstdint>
#include <string>

class CArcDoc;

class CArcUtil {
public:
    virtual ~CArcUtil() = default;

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
    // Deletes everything below dir (symbolic links are removed, never
    // followed) and dir itself unless keepRoot.
    static void DeleteTree(const std::string& dir, bool keepRoot);
    // The user's private temporary folder (mode 0700), created when
    // missing; "" when it cannot be had safely.
    static std::string PrivateTempDirectory();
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

    // The active archive (the tracked archive window's document).
    static CArcDoc* GetActiveDoc();
};

// The module's utility object.
CArcUtil& arcUtil();

// A message box that honours the host's warnings switch: with warnings off
// it shows nothing and answers the default. The text is string id when
// text is null.
int arcMessageBox(UINT id, const char* text, UINT type, int defaultAnswer);
// Shows string id formatted with one text argument.
int arcMessageWithText(UINT id, const std::string& argument, UINT type, int defaultAnswer);
