/*
 * Loads and saves the sheet's settings as one binary block, so both functions must use the same
 * section, key and record layout.
 */
#include "sheet_settings.h"

#include "threshold_internal.h"

#include <zylutil/profile_struct.h>

namespace imgproc {

MULTTHR_SETTINGS loadSheetSettings()
{
    MULTTHR_SETTINGS s{32766, 0, 10000, 0, 0, 0, 0, 1, 0, 0};
    // A separate target keeps the defaults in s intact when the read fails.
    MULTTHR_SETTINGS stored{};
    if (appGetProfileStruct("Dialog-Settings", "Mult-Threshold", &stored, sizeof stored, 3, moduleInstance()))
        s = stored;
    return s;
}

BOOL saveSheetSettings(const MULTTHR_SETTINGS& settings)
{
    return appWriteProfileStruct("Dialog-Settings", "Mult-Threshold", &settings, sizeof settings, 1, moduleInstance());
}

}  // namespace imgproc
