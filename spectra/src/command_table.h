#pragma once
// The module's registration tables: the command table, its tool bars and
// their buttons, the menus, the button bitmap and the menu-merge rows.
#include <windows.h>

#include "hosa/records.h"

namespace spectra_registration {

constexpr UINT kCommandCount = 82;
constexpr WORD kTag = 0x5350;  // the module's command group, the same in every row
constexpr UINT kSpectrumBar = 7515, kSecondBar = 7581;
constexpr UINT kButtonBitmap = 21305, kLargeButtonBitmap = 4711;
constexpr UINT kToolTips = 19999;
constexpr UINT kBarCount = 2, kMenuCount = 2, kMergeRowCount = 3;

// The 82 rows in the order the host lists them.
const tagHOSAFUNC* commandTable();
// The row of a command; null when the module has none.
const tagHOSAFUNC* commandRow(UINT id);
// Bars 7515 and 7581 with their buttons.
const tagHOSABAR* bars();
// Menu rows {4713 at -1, 19999 at -1 from resource 4712}; the second alone
// is registered again at the second menu stage.
const tagHOSAMENU* menus();
// Rows of four 32-bit words: menu id, position, 0, menu id.
const DWORD (*mergeTable())[4];

}  // namespace spectra_registration
