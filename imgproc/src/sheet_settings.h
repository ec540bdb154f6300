#pragma once
// The threshold sheet's settings in the user profile ("Dialog-Settings",
// "Mult-Threshold"): a 14-byte record.
#include <windows.h>

namespace imgproc {

#pragma pack(push, 1)
struct MULTTHR_SETTINGS {
    SHORT left;            // sheet position; 32766: none stored
    SHORT top;
    SHORT verticalScale;   // trackbar position
    SHORT horizontal;      // trackbar position
    signed char firstPage; // negative: the manual page
    BYTE zoom;             // histogram zoom exponent
    BYTE phase;            // current phase of the manual page
    BYTE displayMode;      // preview mode
    BYTE histogramMode;    // 0 raw, 1 smoothed, 2 first, 3 second difference
    BYTE smoothing;        // width, used clamped to 1..32
};
#pragma pack(pop)
static_assert(sizeof(MULTTHR_SETTINGS) == 14, "stored as 14 bytes");

// The stored settings, or the defaults when the profile has none (or a
// damaged record).
MULTTHR_SETTINGS loadSheetSettings();
BOOL saveSheetSettings(const MULTTHR_SETTINGS& settings);

}  // namespace imgproc
