// The HSI colour model: hue on the colour hexagon, two models of saturation
// and intensity.
#include "hsi.h"

#include "kpx/colour.h"

#include <algorithm>
#include <cmath>

namespace kpx {

namespace {

// Converts pixels between RGB and hue, saturation and intensity. Both directions split the hue
// circle into six sectors of 128 steps and take the model as an argument; the stored current model
// is only a setting for callers to read and change. Model 1 uses the largest channel as intensity,
// model 2 the mean.
constexpr int kHueSteps = 768;
constexpr int kSixth = 128;

int currentHsiModel = 1;

int roundHalfUp(double v)
{
    return int(std::floor(v + 0.5));
}

uint8_t channelByte(double v)
{
    return uint8_t(std::clamp(roundHalfUp(v), 0, 255));
}

}  // namespace

int hsiModel()
{
    return currentHsiModel;
}

Hsi rgbToHsi(int r, int g, int b, int model)
{
    int mx = std::max({r, g, b});
    int mn = std::min({r, g, b});
    int c = mx - mn;
    double h = 0.0;
    if (c != 0) {
        if (mx == r)
            h = double(kSixth) * (g - b) / c;
        else if (mx == g)
            h = 2.0 * kSixth + double(kSixth) * (b - r) / c;
        else
            h = 4.0 * kSixth + double(kSixth) * (r - g) / c;
    }
    // Hues just below red come out negative and are wrapped: 255, 0, 128 gives -64, stored as 704.
    int hue = ((roundHalfUp(h) % kHueSteps) + kHueSteps) % kHueSteps;
    if (model == 2) {
        int sum = r + g + b;
        int s = sum == 0 ? 0 : roundHalfUp(255.0 * (1.0 - 3.0 * mn / sum));
        return Hsi{hue, s, roundHalfUp(sum / 3.0)};
    }
    int s = c == 0 ? 0 : roundHalfUp(255.0 * c / mx);
    return Hsi{hue, s, mx};
}

void hsiToRgb(Hsi hsi, int model, uint8_t* red, uint8_t* green, uint8_t* blue)
{
    int hue = ((hsi.hue % kHueSteps) + kHueSteps) % kHueSteps;
    double s = std::clamp(hsi.saturation, 0, 255) / 255.0;
    double i = std::clamp(hsi.intensity, 0, 255);
    int sector = hue / kSixth;
    double f = double(hue % kSixth) / kSixth;
    // The middle channel's place between the smallest and the largest.
    double t = sector % 2 == 0 ? f : 1.0 - f;
    double mx = 0;
    double mn = 0;
    double c = 0;
    // The channels sum to 3 * mn + c * (1 + t), which must equal 3 * i. With i = 100, s = 1 and t
    // = 0.5, c is 200 and the channels are 200, 100 and 0.
    if (model == 2) {
        mn = i * (1.0 - s);
        c = 3.0 * (i - mn) / (1.0 + t);
        mx = mn + c;
    } else {
        mx = i;
        c = s * mx;
        mn = mx - c;
    }
    // Model 2 can ask for more than 255 at high intensity and saturation; channelByte limits it.
    uint8_t hi = channelByte(mx);
    uint8_t mid = channelByte(mn + c * t);
    uint8_t lo = channelByte(mn);
    switch (sector) {
    case 0: *red = hi, *green = mid, *blue = lo; break;
    case 1: *red = mid, *green = hi, *blue = lo; break;
    case 2: *red = lo, *green = hi, *blue = mid; break;
    case 3: *red = lo, *green = mid, *blue = hi; break;
    case 4: *red = mid, *green = lo, *blue = hi; break;
    default: *red = hi, *green = lo, *blue = mid; break;
    }
}

}  // namespace kpx

extern "C" int hsiSetModel(int model)
{
    // 0 reports a refused model, which cannot be confused with a previous model of 1 or 2.
    if (model != 1 && model != 2)
        return 0;
    int previous = kpx::currentHsiModel;
    kpx::currentHsiModel = model;
    return previous;
}
