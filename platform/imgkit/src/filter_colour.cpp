// The colour operations: each channel through a table, or each colour on
// its own (hue, saturation, intensity).
#include "filter_pixels.h"

namespace imgkit {

// Changes colours one at a time, without looking at neighbouring pixels. Hue, saturation and
// intensity go through changeHsi, which converts each colour to HSI, alters one component and
// converts back. The other operations hand mapValues a formula for a single channel value. Each
// exported call checks the bitmap first, then its own parameter where that has a limited range.
int mapChannels(KITBITMAP* bitmap, const uint8_t (&maps)[3][256])
{
    return changeColours(bitmap, [&](int& r, int& g, int& b) {
        r = maps[0][r];
        g = maps[1][g];
        b = maps[2][b];
    });
}

namespace {

// Changes each colour's hue, saturation or intensity in the engine's HSI
// model: change(hsi) alters one of them.
template <class Change>
int changeHsi(KITBITMAP* bitmap, Change change)
{
    return changeColours(bitmap, [change](int& r, int& g, int& b) {
        EngineHsi hsi = toEngineHsi(r, g, b);
        change(hsi);
        fromEngineHsi(hsi, r, g, b);
    });
}

// v · (1000 + change) / 1000, rounded half up, limited to 0 to 255.
int scaledByChange(int v, int change)
{
    // A change of 500 takes 100 to 150 and 200 to the limit 255; -1000 gives 0.
    return roundToByte(v * (1000 + change) / 1000.0);
}

bool validChange(int change)
{
    return change >= -1000 && change <= 1000;
}

}  // namespace

}  // namespace imgkit

using namespace imgkit;

extern "C" int kitChangeBitmapHue(KITBITMAP* bitmap, int angle)
{
    if (int check = checkFilterBitmap(bitmap); check != KIT_SUCCESS)
        return check;
    // Whole turns change nothing, so they skip the conversion to HSI and back.
    if (angle % 360 == 0)
        return KIT_SUCCESS;
    // A full circle has 768 hue steps. The remainder keeps the sign of the angle, so 90 gives 192
    // steps and -90 gives -192.
    const int steps = int(std::floor((angle % 360) * 768.0 / 360.0 + 0.5));
    return changeHsi(bitmap, [steps](EngineHsi& hsi) { hsi.hue += steps; });
}

extern "C" int kitChangeBitmapSaturation(KITBITMAP* bitmap, int change)
{
    if (int check = checkFilterBitmap(bitmap); check != KIT_SUCCESS)
        return check;
    if (!validChange(change))
        return KIT_ERR_BAD_PARAMETER;
    if (change == 0)
        return KIT_SUCCESS;
    return changeHsi(bitmap, [change](EngineHsi& hsi) { hsi.saturation = scaledByChange(hsi.saturation, change); });
}

extern "C" int kitChangeBitmapIntensity(KITBITMAP* bitmap, int change)
{
    if (int check = checkFilterBitmap(bitmap); check != KIT_SUCCESS)
        return check;
    if (!validChange(change))
        return KIT_ERR_BAD_PARAMETER;
    if (change == 0)
        return KIT_SUCCESS;
    return changeHsi(bitmap, [change](EngineHsi& hsi) { hsi.intensity = scaledByChange(hsi.intensity, change); });
}

extern "C" int kitChangeBitmapContrast(KITBITMAP* bitmap, int change)
{
    if (int check = checkFilterBitmap(bitmap); check != KIT_SUCCESS)
        return check;
    if (!validChange(change))
        return KIT_ERR_BAD_PARAMETER;
    // Stretches values around the middle, 127.5: a change of 500 takes 200 to 236.25, and -1000
    // puts every value on the middle.
    return mapValues(bitmap, [change](int v) { return 127.5 + (v - 127.5) * (1000 + change) / 1000.0; });
}

extern "C" int kitGammaCorrectBitmap(KITBITMAP* bitmap, int gamma)
{
    if (int check = checkFilterBitmap(bitmap); check != KIT_SUCCESS)
        return check;
    if (gamma <= 0)
        return KIT_ERR_BAD_PARAMETER;
    // Gamma is in hundredths: 100 changes nothing and larger values brighten. At 200 the exponent
    // is 0.5, so 64 becomes about 128, while 0 and 255 stay.
    return mapValues(bitmap, [gamma](int v) { return 255.0 * std::pow(v / 255.0, 100.0 / gamma); });
}

extern "C" int kitSolarizeBitmap(KITBITMAP* bitmap, int threshold)
{
    if (int check = checkFilterBitmap(bitmap); check != KIT_SUCCESS)
        return check;
    // Any threshold is accepted: at 128 a value of 200 becomes 55, at 0 or below everything is
    // inverted, above 255 nothing changes.
    return mapValues(bitmap, [threshold](int v) { return v >= threshold ? 255 - v : v; });
}

extern "C" int kitPosterizeBitmap(KITBITMAP* bitmap, int step)
{
    if (int check = checkFilterBitmap(bitmap); check != KIT_SUCCESS)
        return check;
    if (step < 1 || step > 255)
        return KIT_ERR_BAD_PARAMETER;
    // Rounds to the nearest multiple of step, half up: with step 50, 130 becomes 150.
    return mapValues(bitmap, [step](int v) { return step * std::floor(double(v) / step + 0.5); });
}

extern "C" int kitInvertBitmap(KITBITMAP* bitmap)
{
    if (int check = checkFilterBitmap(bitmap); check != KIT_SUCCESS)
        return check;
    return mapValues(bitmap, [](int v) { return 255 - v; });
}
