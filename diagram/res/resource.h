// Resource ids of the diagram library. Texts and dialogs of the user
// interface are language-relative: the base id plus the language's offset
// (English +1000); the option names and keys have fixed ids.
#pragma once

#define IDI_DIAGRAM 100

// Fixed strings.
#define IDS_OPTIONS_KEY 100      // profile key of the option line
#define IDS_CLIP_KEY 101         // profile key of the clipboard picture kind
#define IDS_RECORD_LINE 102      // the recorded option line
#define IDS_MACRO_TYPE 125       // .. 135: the option names of the macro language
#define IDS_TYPE_PREFIX 136      // the chart type's recorded value

// Language-relative strings (base ids).
#define IDS_CHANGE_DIAGRAM 1004
#define IDS_CANNOT_CONVERT 1008
#define IDS_INVALID_FILE 1009
#define IDS_NO_MEMORY 1010
#define IDS_NO_SERVER 1011
#define IDS_OLD_FORMAT 1012
#define IDS_X_TOO_MANY 1013
#define IDS_Y_TOO_MANY 1014
#define IDS_X_MIN_MAX 1015
#define IDS_Y_MIN_MAX 1016
#define IDS_NO_PRINTER 1017
#define IDS_UNTITLED 1020

// Dialogs (base ids).
#define IDD_TYPE_PAGE 1040
#define IDD_X_AXIS_PAGE 1041
#define IDD_Y_AXIS_PAGE 1042
#define IDD_OPTIONS_PAGE 1043

// Controls of the options page.
#define IDC_OPT_BAR 240
#define IDC_OPT_AREA 241
#define IDC_OPT_XY 242
#define IDC_OPT_X_TICKS 243
#define IDC_OPT_V_GRID 244
#define IDC_OPT_Y_TICKS 245
#define IDC_OPT_H_GRID 246
#define IDC_OPT_COLOUR 247
#define IDC_OPT_TOP_AXIS 248
#define IDC_OPT_RIGHT_AXIS 249
#define IDC_OPT_LINES 251
#define IDC_OPT_SYMBOLS 252
#define IDC_OPT_STICKS 253

// Controls of the type page.
#define IDC_TYPE_TITLE 8001
#define IDC_TYPE_BAR 8003
#define IDC_TYPE_AREA 8004
#define IDC_TYPE_XY 8005
#define IDC_TYPE_COLOUR 8012
#define IDC_TYPE_STYLE 8030
#define IDC_TYPE_LINES 8031
#define IDC_TYPE_SYMBOLS 8032
#define IDC_TYPE_STICKS 8033

// Controls of the axis pages.
#define IDC_AXIS_LABEL 8002
#define IDC_AXIS_BORDER 8006
#define IDC_AXIS_INTERVAL 8007
#define IDC_AXIS_TICKS 8008
#define IDC_AXIS_AUTO 8010
#define IDC_AXIS_USER 8011
#define IDC_AXIS_FROM 8014
#define IDC_AXIS_TO 8015
#define IDC_AXIS_TOP 8018
#define IDC_AXIS_RIGHT 8019
#define IDC_AXIS_V_GRID 8020
#define IDC_AXIS_H_GRID 8021
