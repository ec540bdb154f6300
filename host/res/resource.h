// Resource ids of the host program.
#pragma once

#define IDR_MAINFRAME 1  // the host's menu bar and short-cut keys
#define IDR_DIAGRAM 2     // the diagram document type's string

// Commands of the host's own.
#define ID_TOOLS_OPTIONS 32770       // the Options sheet
#define ID_DIAGRAM_PROPERTIES 32771  // the active diagram's properties
#define ID_FILE_TWAIN_SELECT 32772   // File > Select Source (TWAIN)
#define ID_FILE_TWAIN_ACQUIRE 32773  // File > Acquire (TWAIN)
#define ID_FILE_MOVIE 32790          // a movie of the selected images (imgWriteAVI)

// Button bitmaps: the small set, and the large set at its id + 10000.
#define IDB_BAR_GENERAL 120    // the fallback set: image 21 stands in for a missing one
#define IDB_BAR_FILE 21315
#define IDB_BAR_VIEW 21216
#define IDB_BAR_BACK 0x52DB    // the top-most command while the mode is on (image 25)
#define IDB_BAR_HIDE 0x5325    // and while it is off (image 1)
#define IDB_LARGE_OFFSET 10000

// The host's bars and commands.
#define IDW_MAIN_BAR 7210
#define IDW_TOPMOST_BAR 7212
#define ID_VIEW_FULLSCREEN 128
#define ID_VIEW_TOPMOST 129
#define ID_HOST_TOPMOST 4097   // the window's own always-on-top switch ("TopMost")

// Strings: the commands' texts, the bars' titles.
#define IDS_FULLSCREEN 4200
#define IDS_TOPMOST 4201
#define IDS_HOST_TOPMOST 4202
#define IDS_FILE_MOVIE 4203
#define IDS_MAIN_BAR 4210
#define IDS_TOPMOST_BAR 4212

// DICOM: the query/retrieve dialog and the send of a file (File menu)
#define ID_FILE_DICOM_QUERY 4110
#define ID_FILE_DICOM_SEND 4111
#define IDS_DICOM_QUERY 4220
#define IDS_DICOM_SEND 4221

// File > Open: the filter's lines of the host's own
#define IDS_OPEN_ALL_SUPPORTED 4240
#define IDS_OPEN_WORKSPACES 4241
#define IDS_OPEN_IMAGE_DATABASES 4242
#define IDS_OPEN_ALL_FILES 4243
