#pragma once
// The report module's shared operations that need no document: report
// identifiers, the database file check, paths and folders, numbers.
#include <windows.h>

#include <cstdint>
#include <ctime>
#include <string>

class CWinApp;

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
    static double RoundSignificant(double value, int digits);
    static uint32_t GetStoredStringSize(const std::string& text);
    // The printer's unprintable borders (left, top, right, bottom) in
    // thousandths of an inch (units 4) or hundredths of a millimetre (units
    // 8). 1 when they were read from the application's printer; 0 when no
    // printer could be asked, `borders` then holding those obtained last.
    static int GetPrinterMargins(CWinApp* app, int32_t borders[4], int units);
};

// Whether a file can be created in the folder: a folder that carries no
// write permission for anyone is read-only (for every user, as a read-only
// attribute is); otherwise a probe file of a fresh unique name is created
// exclusively and removed again.
bool repIsFolderWritable(const std::string& folder);
// Whether the file carries no write permission for anyone (its read-only
// attribute); a file that cannot be queried counts as read-only.
bool repIsReadOnlyFile(const std::string& path);
