#pragma once
// Resource ids of the separation line editor and the separator's dialog.
#define IDS_NOTHING_TO_UNDO 1001
#define IDD_EDIT_LINES 10015
#define IDD_EDIT_LINES_TALL 10023
#define IDC_EDIT_PICK 1252
#define IDC_EDIT_CIRCLE 1253
#define IDC_EDIT_POLYGON 1254
#define IDC_EDIT_BRUSH 1256
#define IDC_EDIT_CONNECT 1257
#define IDC_EDIT_JUNCTION 1258
#define IDC_EDIT_NONE 1259
#define IDC_EDIT_ALL 1260
#define IDC_EDIT_HELP 9
#define IDH_EDIT_LINES 12433
