// The red/green/blue adjustment: an offset added to each channel of the
// pixels the mask lets through, each limited to 0..255.
#include <pixutil/colour_adjust.h>

#include <algorithm>

#include "resource.h"
#include "slider_adjust.h"

namespace pixutil {
namespace {

const SliderDialogLayout kRgbLayout{IDD_PIX_ADJUST_RGB,
                                 12702,
                                 false,
                                 {{2301, 2210, -255, 255, 2}, {2302, 2211, -255, 255, 2}, {2303, 2212, -255, 255, 2}}};
const int kRgbNeutral[3] = {0, 0, 0};

// The sum is formed as an int and limited before the cast: 200 + 100 gives 255, where a bare cast
// would wrap to 44, and 20 - 50 gives 0.
BYTE offsetChannel(BYTE value, int offset)
{
    return BYTE(std::clamp(value + offset, 0, 255));
}

class CBmpxRGBAdjust : public CBmpxSliderAdjust {
public:
    // FALSE means no kit region: ChangePixels tests the mask itself, and a run without a dialog
    // may work directly in the destination.
    CBmpxRGBAdjust() : CBmpxSliderAdjust("flr", FALSE, kRgbLayout, kRgbNeutral) {}

    BOOL Execute() override
    {
        const int red = m_parameters[0], green = m_parameters[1], blue = m_parameters[2];
        if (red != 0 || green != 0 || blue != 0) {
            const BOOL walked = ChangePixels([red, green, blue](BYTE* pixels, int count) {
                for (BYTE* p = pixels; p < pixels + 3 * count; p += 3) {
                    // Pixels are stored blue, green, red, the reverse of the parameters' order.
                    p[0] = offsetChannel(p[0], blue);
                    p[1] = offsetChannel(p[1], green);
                    p[2] = offsetChannel(p[2], red);
                }
            });
            if (!walked)
                return FALSE;
        }
        // Needed even when all offsets are zero, since in place this call copies the source into
        // the destination.
        return WritePreview();
    }
};

}  // namespace
}  // namespace pixutil

extern "C" int bmpxAdjustRGB(unsigned src, unsigned dest, char* name, BOOL interactive, unsigned mask,
                             BOOL maskInverted, BOOL* executed)
{
    pixutil::CBmpxRGBAdjust engine;
    return engine.Run(src, dest, name, interactive, mask, maskInverted, executed);
}
