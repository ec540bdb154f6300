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
constexpr unsigned kStrFolderNotWritable = 2802;    // no file can be made in the folder (%s)
constexpr unsigned kStrNotAFolder = 2803;           // the path names no folder (%s)
constexpr unsigned kStrFolderPathUnusable = 2804;   // the folder path is not absolute (%s)

// The report document's life: opening, saving, backup, purge, deleting.
constexpr unsigned kStrSaveReportTitle = 327;       // title of saving a report under a name
constexpr unsigned kStrSaveTemplateTitle = 328;     // title of saving a page template under a name
constexpr unsigned kStrReportBaseName = 530;        // base of proposed and working report names
constexpr unsigned kStrTemplateBaseName = 533;      // base of proposed and working template names
constexpr unsigned kStrDeleteContainer = 535;       // delete the container? (%s: file name)
constexpr unsigned kStrTemplatePageName = 539;      // base of a new template report's page template name
constexpr unsigned kStrDeleteReport = 540;          // delete the report and its folder? (%s: file name)
constexpr unsigned kStrNewReportFailed = 2510;      // a new report could not be made
constexpr unsigned kStrNewTemplateFailed = 2511;    // a new page template report could not be made
constexpr unsigned kStrTargetFolderExists = 2516;   // the target's companion folder exists (%s)
constexpr unsigned kStrNotDeleted = 2517;           // the file could not be deleted (%s)
constexpr unsigned kStrTargetReadOnly = 2531;       // the target file is write-protected (%s)
constexpr unsigned kStrWrongExtension = 2542;       // the name does not fit the report kind (%s)
constexpr unsigned kStrOpenFailed = 2543;           // the report could not be opened (%s)
constexpr unsigned kStrNotPacked = 2544;            // the report could not be packed into the container (%s)
constexpr unsigned kStrNotPackedBack = 2545;        // not packed back into the container (%s); it stays (%s)
constexpr unsigned kStrNameTooLongForContainer = 2547;  // the report's name does not fit into a container (%s)
constexpr unsigned kStrBackupIncomplete = 2598;     // no complete backup: changes cannot be discarded (%s)
constexpr unsigned kStrFileProtected = 2701;        // write-protected file in the purge (%s)
