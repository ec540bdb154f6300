#pragma once
// The text of any window, however long.
#include "afx/string.h"

namespace orv_afx {

CString windowText(HWND hwnd);

}  // namespace orv_afx
