#pragma once
// Base ids of the measurement controllers' and the geometric measurement
// windows' texts (language-relative, as every text of the library).

// The controllers.
#define IDS_MEAS_SHEET_NOT_CONTINUED 583
#define IDS_MEAS_CLICKED_POSITION 638
#define IDS_MEAS_INPUT_POINT 639

// The geometric measurement windows: sheet caption, page templates and help
// contexts, tool bar bitmaps, and the pages' controls.
#define IDS_GEO_SHEET_CAPTION 492
#define IDD_GEO_MEASURE_PAGE 32
#define IDD_GEO_COORDS_PAGE 33
#define IDD_MEAS_JUDGE_PAGE 39
#define HELP_GEO_JUDGE_PAGE 12670
#define HELP_GEO_MEASURE_PAGE 12671
#define HELP_GEO_COORDS_PAGE 12672
#define IDB_GEO_POINT_MODES 130
#define IDB_GEO_KINDS 131
#define IDB_GEO_SYSTEMS 132

#define IDC_GEO_POINT_MODE_BAR 4000
#define IDC_GEO_KIND_BAR 5000
#define IDC_GEO_SYSTEM_BAR 6000
#define IDC_GEO_POINT_MODE_PLACE 1221
#define IDC_GEO_KIND_PLACE 1223
#define IDC_GEO_SYSTEM_PLACE 1225
#define IDC_GEO_RUN 1224  // "&Measure..." and "&Set..."
#define IDC_GEO_MEASURE_PROGRESS 1232
#define IDC_GEO_POINT_PROGRESS 1234
#define IDC_GEO_SYSTEM_PROGRESS 1235
#define IDC_GEO_POINT_SINGLE_PASS 1284
#define IDC_GEO_SINGLE_PASS 1276
#define IDC_GEO_UNDO 1281
#define IDC_GEO_RESTART 1282
#define IDC_GEO_STATISTICS 1343
#define IDC_GEO_JUDGEMENT 1342
#define IDC_GEO_TOP_LEFT 1229
#define IDC_GEO_CLEAR 1233
#define IDC_MEAS_HELP 9

#define IDC_JUDGE_PARAMETER 1262
#define IDC_JUDGE_MODE 1267
#define IDC_JUDGE_UPPER 1264
#define IDC_JUDGE_STANDARD 1274
#define IDC_JUDGE_LOWER 1263
#define IDC_JUDGE_UPPER_UNIT 1266
#define IDC_JUDGE_STANDARD_UNIT 1275
#define IDC_JUDGE_LOWER_UNIT 1265
#define IDC_JUDGE_FILE 1269

#define IDS_MEAS_RESTART 584
#define IDS_MEAS_OPEN 623
#define IDS_MEAS_EASY 624
#define IDS_MEAS_CLOSED 625
#define IDS_MEAS_CHANGE_MODE 640
#define IDS_MEAS_SIGMA_UNIT 577
#define IDS_MEAS_MODE_OFF 573
#define IDS_MEAS_MODE_SIGMA 581
#define IDS_MEAS_MODE_ABSOLUTE 582
