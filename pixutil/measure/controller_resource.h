#pragma once
// Base ids of the measurement controllers' and the geometric measurement
// windows' texts (language-relative, as every text of the library).

// The controllers.
#define IDS_MEAS_SHEET_NOT_CONTINUED 583
#define IDS_MEAS_CLICKED_POSITION 638
#define IDS_MEAS_INPUT_POINT 639
