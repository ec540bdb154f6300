#pragma once
// Choose Table Sheet: the one selected table is filled from a spreadsheet
// window that the user picks among the open ones.
#include <windows.h>

// 1 (enabled) while a report is open, no print command runs, exactly one
// component is selected, it is a table and a spreadsheet window is open;
// else 2 (disabled).
LRESULT repChooseSheetState();
// The sheet selection dialog for the first selected component when it is a
// table; 1.
LRESULT repChooseSheetOfSelection();
