#pragma once
// Resource ids of the threshold and filter library.
#define IDS_DEFAULT_PHASE_NAME 1002
#define IDS_THRESHOLD_CAPTION 1004
#define IDS_MACRO_LINE_END 30001
#define IDS_MACRO_NULL 30002
#define IDS_MACRO_LOAD 30003
#define IDS_MACRO_SAVE 30004
#define IDS_MACRO_DESTROY 30005
#define IDS_MACRO_CLOSE 30006
#define IDD_SELECT_PHASE 10022
#define IDC_PHASE_LIST 1350
#define IDC_ALL_PHASES 1351
#define IDH_SELECT_PHASE 12490
#define IDC_PHASE_HELP 0xE146  // the framework's help command
