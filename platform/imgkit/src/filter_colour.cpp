// The colour operations: each channel through a table, or each colour on
// its own (hue, saturation).
#include "filter_pixels.h"

namespace imgkit {

int mapChannels(KITBITMAP* bitmap, const uint8_t (&maps)[3][256])
{
    return changeColours(bitmap, [&](int& r, int& g, int& b) {
        r = maps[0][r];
        g = maps[1][g];
        b = maps[2][b];
    });
}

namespace {

// Turns a colour's hue by `sixths` of the hexagon keeping its largest and
// smallest channel.
void turnHue(int& r, int& g, int& b, double sixths)
{
    const int largest = std::max({r, g, b}), smallest = std::min({r, g, b}), range = largest - smallest;
    if (range == 0)
        return;
    double hue = largest == r ? double(g - b) / range
                 : largest == g ? 2.0 + double(b - r) / range
                                : 4.0 + double(r - g) / range;
    hue = std::fmod(hue + sixths, 6.0);
    hexagonColour(hue < 0 ? hue + 6.0 : hue, largest, smallest, r, g, b);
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
    const double sixths = (angle % 360) / 60.0;
    return changeColours(bitmap, [sixths](int& r, int& g, int& b) { turnHue(r, g, b, sixths); });
}

extern "C" int kitChangeBitmapSaturation(KITBITMAP* bitmap, int change)
{
    if (int check = checkFilterBitmap(bitmap); check != KIT_SUCCESS)
        return check;
    if (!validChange(change))
        return KIT_ERR_BAD_PARAMETER;
    const double factor = (1000 + change) / 1000.0;
    return changeColours(bitmap, [factor](int& r, int& g, int& b) {
        const int largest = std::max({r, g, b});
        for (int* v : {&r, &g, &b})
            *v = roundToByte(largest - (largest - *v) * factor);
    });
}

extern "C" int kitChangeBitmapIntensity(KITBITMAP* bitmap, int change)
{
    if (int check = checkFilterBitmap(bitmap); check != KIT_SUCCESS)
        return check;
    if (!validChange(change))
        return KIT_ERR_BAD_PARAMETER;
    return mapValues(bitmap, [change](int v) { return v * (1000 + change) / 1000.0; });
}

extern "C" int kitChangeBitmapContrast(KITBITMAP* bitmap, int change)
{
    if (int check = checkFilterBitmap(bitmap); check != KIT_SUCCESS)
        return check;
    if (!validChange(change))
        return KIT_ERR_BAD_PARAMETER;
    return mapValues(bitmap, [change](int v) { return 127.5 + (v - 127.5) * (1000 + change) / 1000.0; });
}

extern "C" int kitGammaCorrectBitmap(KITBITMAP* bitmap, int gamma)
{
    if (int check = checkFilterBitmap(bitmap); check != KIT_SUCCESS)
        return check;
    if (gamma <= 0)
        return KIT_ERR_BAD_PARAMETER;
    return mapValues(bitmap, [gamma](int v) { return 255.0 * std::pow(v / 255.0, 100.0 / gamma); });
}

extern "C" int kitSolarizeBitmap(KITBITMAP* bitmap, int threshold)
{
    if (int check = checkFilterBitmap(bitmap); check != KIT_SUCCESS)
        return check;
    return mapValues(bitmap, [threshold](int v) { return v >= threshold ? 255 - v : v; });
}

extern "C" int kitPosterizeBitmap(KITBITMAP* bitmap, int step)
{
    if (int check = checkFilterBitmap(bitmap); check != KIT_SUCCESS)
        return check;
    if (step < 1 || step > 255)
        return KIT_ERR_BAD_PARAMETER;
    return mapValues(bitmap, [step](int v) { return step * std::floor(double(v) / step + 0.5); });
}

extern "C" int kitInvertBitmap(KITBITMAP* bitmap)
{
    if (int check = checkFilterBitmap(bitmap); check != KIT_SUCCESS)
        return check;
    return mapValues(bitmap, [](int v) { return 255 - v; });
}
