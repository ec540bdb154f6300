#pragma once
// Ids of the report module's strings (res/report.rc).

constexpr unsigned kStrTooOld = 2506;               // file older than the oldest readable version
constexpr unsigned kStrInUse = 2518;                // report opened by another user (%s: path)
constexpr unsigned kStrNotReportDatabase = 2533;    // not a report database (%s: path)
constexpr unsigned kStrNewerBuild = 2536;           // newer build: open read-only?
constexpr unsigned kStrNewerVersion = 2537;         // newer version: cannot be opened
constexpr unsigned kStrRaiseOlder = 2538;           // older file: raise it?
constexpr unsigned kStrUnitNames = 550;             // 550 + unit code, 554 for unknown codes
constexpr unsigned kStrPaperNames = 600;            // 600 + paper code
constexpr unsigned kStrNoFilesFolder = 2507;        // companion folder found nowhere
constexpr unsigned kStrCreateFolder = 2800;         // folder missing: create it? (%s)
constexpr unsigned kStrFolderNotCreated = 2801;     // folder could not be made (%s)
