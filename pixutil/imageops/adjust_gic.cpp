// The gamma/brightness/contrast adjustment: the kit's gamma correction,
// intensity change (the brightness) and contrast, in that order, on the
// working bitmap (its kit region holds the run's region and mask).
#include <imgkit/filters.h>
#include <pixutil/colour_adjust.h>

#include "resource.h"
#include "slider_adjust.h"

namespace pixutil {
namespace {

const SliderDialogLayout kGicLayout{
    IDD_PIX_ADJUST_GIC,
    12700,
    true,
    {{2101, 2210, 10, 1000, 2}, {2102, 2211, -1000, 1000, 10}, {2103, 2212, -1000, 1000, 10}}};
constexpr int kNeutralGamma = 100;  // gamma 1.0
const int kGicNeutral[3] = {kNeutralGamma, 0, 0};

class CBmpxGICAdjust : public CBmpxSliderAdjust {
public:
    CBmpxGICAdjust() : CBmpxSliderAdjust("fli", TRUE, kGicLayout, kGicNeutral) {}

    // A kit change that fails leaves the bitmap as the kit left it; the
    // result is the preview's.
    BOOL Execute() override
    {
        const int gamma = m_parameters[0], brightness = m_parameters[1], contrast = m_parameters[2];
        if (gamma != kNeutralGamma)
            kitGammaCorrectBitmap(&m_working, gamma);
        if (brightness != 0)
            kitChangeBitmapIntensity(&m_working, brightness);
        if (contrast != 0)
            kitChangeBitmapContrast(&m_working, contrast);
        return WritePreview();
    }
};

}  // namespace
}  // namespace pixutil

extern "C" int bmpxAdjustGIC(unsigned src, unsigned dest, char* name, BOOL interactive, unsigned mask,
                             BOOL maskInverted, BOOL* executed)
{
    pixutil::CBmpxGICAdjust engine;
    return engine.Run(src, dest, name, interactive, mask, maskInverted, executed);
}
