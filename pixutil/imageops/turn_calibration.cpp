// What calibration a turned image keeps.
#include "turn_calibration.h"

#include <kpx/types.h>
#include <zylbase/image_properties.h>

namespace pixutil {

// Drops the pixel calibration of a turned buffer when its source's sizes no longer describe it.
void uncalibrateAxes(WORD buffer)
{
    imgSetUnitX(buffer, KPX_UNIT_PIXEL, 0, 1);
    imgSetUnitY(buffer, KPX_UNIT_PIXEL, 0, 1);
    imgSetScaleX(buffer, 1.0);
    imgSetScaleY(buffer, 1.0);
}

void calibrateTurned(WORD buffer, double scaleX, double scaleY, bool sheared)
{
    // A rotated 0.5 by 0.5 source changes nothing here; 0.5 by 0.6 resets both axes.
    if (sheared || scaleX != scaleY)
        uncalibrateAxes(buffer);
}

}  // namespace pixutil
