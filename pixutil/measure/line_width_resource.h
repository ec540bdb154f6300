#pragma once
// Base ids of the profile measurement windows (language-relative): the
// sheet's caption, the page templates and help contexts, the tool bars'
// bitmaps and tips, and the pages' controls.
#define IDS_LW_SHEET_CAPTION 633
#define IDD_LW_PROFILE_PAGE 43
#define IDD_LW_MEASURE_PAGE 44
#define IDD_LW_JUDGE_PAGE 45
#define HELP_LW_PROFILE_PAGE 28689
#define HELP_LW_MEASURE_PAGE 28690
#define HELP_LW_JUDGE_PAGE 28691
#define IDB_LW_DIRECTIONS 133
#define IDB_LW_TOOLS 134

#define IDS_LW_HORIZONTAL 626
#define IDS_LW_VERTICAL 627
#define IDS_LW_ARBITRARY 628
#define IDS_LW_EDGE 630
#define IDS_LW_REGRESSION 631
#define IDS_LW_CRACKS 632
#define IDS_LW_SIMPLE_DISTANCE 635
#define IDS_LW_FLANK_DISTANCE 636

// Both pages' tool bars carry this id.
#define IDC_LW_TOOL_BAR 4000

// The profile page.
#define IDC_LW_DIRECTION_PLACE 1354
#define IDC_LW_ORTHOGONAL 1357
#define IDC_LW_OFFSET 1358
#define IDC_LW_MAXIMIZE 1359
#define IDC_LW_SMOOTHING 1351
#define IDC_LW_ROW_AVERAGE 1355
#define IDC_LW_COLUMN_AVERAGE 1356
#define IDC_LW_X_AXIS 1369
#define IDC_LW_Y_AXIS 1371

// The measure page.
#define IDC_LW_TOOL_PLACE 1368
#define IDC_LW_THRESHOLD_MODE 1366
#define IDC_LW_THRESHOLD1 1360
#define IDC_LW_THRESHOLD2 1361
#define IDC_LW_MEASURE 1224
#define IDC_LW_UNDO 1281
#define IDC_LW_RESTART 1282
#define IDC_LW_STATISTICS 1343
#define IDC_LW_JUDGEMENT 1342
