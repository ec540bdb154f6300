// The hue/saturation/intensity adjustment: the kit's intensity, saturation
// and hue changes, in that order, on the working bitmap (its kit region
// holds the run's region and mask).
#include <imgkit/filters.h>
#include <pixutil/colour_adjust.h>

#include "resource.h"
#include "slider_adjust.h"

namespace pixutil {
namespace {

const SliderDialogLayout kHsiLayout{
    IDD_PIX_ADJUST_HSI,
    12701,
    false,
    {{2104, 2213, -360, 360, 5}, {2105, 2214, -1000, 1000, 10}, {2102, 2211, -1000, 1000, 10}}};
const int kHsiNeutral[3] = {0, 0, 0};

class CBmpxHSIAdjust : public CBmpxSliderAdjust {
public:
    CBmpxHSIAdjust() : CBmpxSliderAdjust("flh", TRUE, kHsiLayout, kHsiNeutral) {}

    // A kit change that fails leaves the bitmap as the kit left it; the
    // result is the preview's.
    BOOL Execute() override
    {
        const int hue = m_parameters[0], saturation = m_parameters[1], intensity = m_parameters[2];
        if (intensity != 0)
            kitChangeBitmapIntensity(&m_working, intensity);
        if (saturation != 0)
            kitChangeBitmapSaturation(&m_working, saturation);
        if (hue != 0)
            kitChangeBitmapHue(&m_working, hue);
        return WritePreview();
    }
};

}  // namespace
}  // namespace pixutil

extern "C" int bmpxAdjustHSI(unsigned src, unsigned dest, char* name, BOOL interactive, unsigned mask,
                             BOOL maskInverted, BOOL* executed)
{
    pixutil::CBmpxHSIAdjust engine;
    return engine.Run(src, dest, name, interactive, mask, maskInverted, executed);
}
