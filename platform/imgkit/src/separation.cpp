// Colour separation into 8-bit planes and merging from them.
#include "filter_pixels.h"

namespace imgkit {
namespace {

// Callers must pass a planes array with at least this many entries, since both public functions
// index it up to this count.
int planeCount(int mode)
{
    return mode == KIT_SEPARATE_CMYK ? 4 : 3;
}

// This is a range check between two constants, and separate and merge treat a mode they do not
// name as HLS, so a mode added inside the range needs its own case in both.
bool validMode(int mode)
{
    return mode >= KIT_SEPARATE_RGB && mode <= KIT_SEPARATE_CMY;
}

// Python's colorsys.rgb_to_hls on channels 0 to 1.
void toHls(double r, double g, double b, double& h, double& l, double& s)
{
    const double largest = std::max({r, g, b}), smallest = std::min({r, g, b});
    const double sum = largest + smallest, range = largest - smallest;
    l = sum / 2.0;
    // Greys leave here because range is a divisor below. This also covers black and white, where
    // sum or 2 − sum would be zero.
    if (range == 0.0) {
        h = s = 0.0;
        return;
    }
    s = l <= 0.5 ? range / sum : range / (2.0 - sum);
    const double rc = (largest - r) / range, gc = (largest - g) / range, bc = (largest - b) / range;
    // The hue is counted in sixths of the circle, from 0, 2 or 4 as red, green or blue is largest,
    // with ties going to red, then green. Pure blue has rc = gc = 1 and bc = 0, which gives 4, or
    // 0.667 after the division.
    h = r == largest ? bc - gc : g == largest ? 2.0 + rc - bc : 4.0 + gc - rc;
    h = std::fmod(h / 6.0, 1.0);
    // fmod keeps the sign, so colours between magenta and red arrive negative. For (1, 0, 0.5) the
    // hue is −0.5 / 6 = −0.083, which becomes 0.917.
    if (h < 0)
        h += 1.0;
}

// Python's colorsys.hls_to_rgb.
double hlsChannel(double m1, double m2, double hue)
{
    // fromHls passes the hue shifted by a third either way, so it can lie below 0 or above 1 and
    // is wrapped before the ramps are chosen.
    hue = std::fmod(hue, 1.0);
    if (hue < 0)
        hue += 1.0;
    if (hue < 1.0 / 6.0)
        return m1 + (m2 - m1) * hue * 6.0;
    if (hue < 0.5)
        return m2;
    if (hue < 2.0 / 3.0)
        return m1 + (m2 - m1) * (2.0 / 3.0 - hue) * 6.0;
    return m1;
}

void fromHls(double h, double l, double s, double& r, double& g, double& b)
{
    if (s == 0.0) {
        r = g = b = l;
        return;
    }
    // m2 becomes the largest channel and m1 the smallest, with l as their mean. For l = 0.5 and s
    // = 1 they are 1 and 0.
    const double m2 = l <= 0.5 ? l * (1.0 + s) : l + s - l * s, m1 = 2.0 * l - m2;
    r = hlsChannel(m1, m2, h + 1.0 / 3.0);
    g = hlsChannel(m1, m2, h);
    b = hlsChannel(m1, m2, h - 1.0 / 3.0);
}

// The planes' values of one colour.
void separate(int mode, int r, int g, int b, uint8_t* out)
{
    switch (mode) {
    case KIT_SEPARATE_RGB:
        out[0] = uint8_t(b), out[1] = uint8_t(g), out[2] = uint8_t(r);
        break;
    case KIT_SEPARATE_CMYK:
    case KIT_SEPARATE_CMY:
        out[0] = uint8_t(255 - r), out[1] = uint8_t(255 - g), out[2] = uint8_t(255 - b);
        // CMY mode runs this line too, so out needs room for four values in either mode. Black is
        // the least of the three inks and is not subtracted from them: (200, 100, 50) gives 55,
        // 155, 205 and 55.
        out[3] = uint8_t(255 - std::max({r, g, b}));  // written only for CMYK
        break;
    case KIT_SEPARATE_HSV: {
        const EngineHsi hsi = toEngineHsi(r, g, b);
        // The hue is divided by 3 to fit a byte, and the remainder wraps the top of the circle:
        // 767 gives 256, stored as 0. merge multiplies by 3, and a stored 100 survives the trip,
        // as (300 + 1) / 3 is 100 again.
        out[0] = uint8_t((hsi.hue + 1) / 3 % 256);  // ⌊hue / 3 + ½⌋
        out[1] = uint8_t(hsi.saturation);
        out[2] = uint8_t(hsi.intensity);
        break;
    }
    default: {
        double h, l, s;
        toHls(r / 255.0, g / 255.0, b / 255.0, h, l, s);
        out[0] = roundToByte(h * 255.0), out[1] = roundToByte(l * 255.0), out[2] = roundToByte(s * 255.0);
        break;
    }
    }
}

// The colour of one set of plane values.
void merge(int mode, const uint8_t* in, int& r, int& g, int& b)
{
    switch (mode) {
    case KIT_SEPARATE_RGB:
        b = in[0], g = in[1], r = in[2];
        break;
    case KIT_SEPARATE_CMYK:
        // The larger of ink and black decides each channel, which undoes separate exactly because
        // its black never exceeds an ink. Inks 55, 155, 205 with black 55 return (200, 100, 50).
        r = 255 - std::max(in[0], in[3]), g = 255 - std::max(in[1], in[3]), b = 255 - std::max(in[2], in[3]);
        break;
    case KIT_SEPARATE_CMY:
        r = 255 - in[0], g = 255 - in[1], b = 255 - in[2];
        break;
    case KIT_SEPARATE_HSV:
        fromEngineHsi(EngineHsi{3 * in[0], in[1], in[2]}, r, g, b);
        break;
    default: {
        double red, green, blue;
        fromHls(in[0] / 255.0, in[1] / 255.0, in[2] / 255.0, red, green, blue);
        r = roundToByte(red * 255.0), g = roundToByte(green * 255.0), b = roundToByte(blue * 255.0);
        break;
    }
    }
}

}  // namespace
}  // namespace imgkit

using namespace imgkit;

extern "C" int kitColorSeparateBitmap(const KITBITMAP* bitmap, KITBITMAP* const planes[], int mode)
{
    if (int check = checkFilterBitmap(bitmap); check != KIT_SUCCESS)
        return check;
    if (planes == nullptr || !validMode(mode))
        return KIT_ERR_BAD_PARAMETER;
    const int count = planeCount(mode);
    // The source may not serve as a plane, because creating that plane would replace the record
    // whose pixels are still to be read.
    for (int i = 0; i < count; ++i)
        if (planes[i] == nullptr || planes[i] == bitmap)
            return KIT_ERR_BAD_PARAMETER;
    for (int i = 0; i < count; ++i) {
        int result = kitCreateBitmap(planes[i], KIT_MEMORY_CONVENTIONAL, bitmap->width, bitmap->height, 0,
                                     KIT_ORDER_GRAY, nullptr, bitmap->viewPerspective);
        // Either all planes are created or none is kept: the ones made before the failure are
        // freed again.
        if (result != KIT_SUCCESS) {
            for (int j = 0; j < i; ++j)
                kitFreeBitmap(planes[j]);
            return result;
        }
    }
    Pixels pixels(bitmap);
    for (int y = 0; y < pixels.height; ++y) {
        const uint8_t* row = pixels.row(y);
        // The planes take the source's viewPerspective, so a row's place in the source's memory is
        // also its place in each plane.
        const int stored = pixels.storedRow(y);
        for (int x = 0; x < pixels.width; ++x) {
            int r, g, b;
            pixels.colour(row, x, r, g, b);
            uint8_t values[4];
            separate(mode, r, g, b, values);
            for (int i = 0; i < count; ++i)
                planes[i]->data[size_t(stored) * size_t(planes[i]->bytesPerLine) + size_t(x)] = values[i];
        }
    }
    return KIT_SUCCESS;
}

extern "C" int kitColorMergeBitmap(const KITBITMAP* const planes[], KITBITMAP* bitmap, int mode)
{
    if (planes == nullptr || bitmap == nullptr || !validMode(mode))
        return KIT_ERR_BAD_PARAMETER;
    const int count = planeCount(mode);
    // Plane 0 passes its own check before later planes are compared with its size.
    for (int i = 0; i < count; ++i)
        if (checkFilterBitmap(planes[i]) != KIT_SUCCESS || planes[i] == bitmap || planes[i]->bitsPerPixel != 8 ||
            planes[i]->width != planes[0]->width || planes[i]->height != planes[0]->height)
            return KIT_ERR_BAD_PARAMETER;
    // The result is built in a local record, so a failed creation leaves the caller's bitmap as it
    // was.
    KITBITMAP merged{};
    int result = kitCreateBitmap(&merged, KIT_MEMORY_CONVENTIONAL, planes[0]->width, planes[0]->height, 24,
                                 KIT_ORDER_BGR, nullptr, planes[0]->viewPerspective);
    if (result != KIT_SUCCESS)
        return result;
    Pixels out(&merged);
    for (int y = 0; y < out.height; ++y) {
        uint8_t* row = out.row(y);
        for (int x = 0; x < out.width; ++x) {
            uint8_t values[4] = {0, 0, 0, 0};
            // Each plane is read through its own Pixels view, so planes with different row orders
            // still line up. The fourth value stays 0 when there is no black plane.
            for (int i = 0; i < count; ++i)
                values[i] = Pixels(planes[i]).row(y)[x];
            int r, g, b;
            merge(mode, values, r, g, b);
            row[3 * x] = uint8_t(b), row[3 * x + 1] = uint8_t(g), row[3 * x + 2] = uint8_t(r);
        }
    }
    // The old pixels go only once the merge is complete. The caller's record then takes over the
    // new ones, so merged must not be freed here, and bitmap must come in as an initialised
    // record.
    kitFreeBitmap(bitmap);
    *bitmap = merged;
    return KIT_SUCCESS;
}
