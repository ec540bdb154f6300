#pragma once
// What the parts of the library share: its instance (its resources), the
// application identity of both front ends, and the calibration dialog.
#include <hosa/hooks.h>
#include <twain/twain.h>
#include <windows.h>

namespace zyltwain {

HINSTANCE libraryInstance();
// The camera channels' handler of host event 14045 (0 while not joined).
HHOSAHOOK& channelHook();
// The application front end's handler of the options sheet event.
HHOSAHOOK& optionHook();
// The identity the front ends give the source manager: version 1.5, the
// product and company texts of the library.
TW_IDENTITY applicationIdentity(HINSTANCE resources);
// The settings profile ("TWAIN" section and the others).
inline constexpr int kProfile = 3;
// Asks the user for the calibration of a buffer after a transfer (dialog
// 111); TRUE when the buffer was calibrated.
BOOL runCalibrationDialog(HWND parent, WORD buffer);

}  // namespace zyltwain
