// The RGB lookup tables: of the palettes, for dithering colour images and
// for showing an image buffer.
#include "outside_calls.h"
#include "palette_state.h"

#include <kpx/buffers.h>
#include <kpx/display.h>
#include <kpx/lut.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace zylpal {

namespace {

BYTE* newLut() {
    auto* lut = static_cast<BYTE*>(std::malloc(kLutBytes));
    if (lut != nullptr) std::memset(lut, kFillByte, kLutBytes);
    return lut;
}

void setEntry(BYTE* lut, int i, const BYTE* rgb) {
    lut[3 * i] = rgb[0];
    lut[3 * i + 1] = rgb[1];
    lut[3 * i + 2] = rgb[2];
}

// Display-table entry for grey entry i of g: trunc(max(n / g, 1) × i),
// within the table.
int displayIndex(int i, int count, int greys) {
    double step = std::max(double(count) / greys, 1.0);
    return std::min(int(step * i), kEntries - 1);
}

// On a true-colour display: the identity, or the display table while that
// is active (the engine's without a buffer, else the buffer's).
void writeTrueColourLut(BYTE* lut, WORD buffer, const BYTE* identity) {
    if (!dspIsDisplayLUTActive()) {
        std::memcpy(lut, identity, kLutBytes);
        return;
    }
    if (buffer == PAL_NO_BUFFER) {
        dspGetDisplayLUT(0, kEntries, lut);
        return;
    }
    readDisplayLutRgb(buffer, lut);
}

const BYTE* greyRamp() {
    static const auto ramp = [] {
        std::array<BYTE, kLutBytes> r{};
        for (int i = 0; i < kEntries; ++i) r[3 * i] = r[3 * i + 1] = r[3 * i + 2] = BYTE(i);
        return r;
    }();
    return ramp.data();
}

// Greys by the display table or by value, the cube, black up to 235.
BYTE* buildLut(WORD buffer, const PaletteShape& shape) {
    BYTE* lut = newLut();
    if (lut == nullptr) return nullptr;
    if (manager().trueColour) {
        writeTrueColourLut(lut, buffer, greyRamp());
        return lut;
    }
    if (dspIsDisplayLUTActive()) {
        BYTE display[kLutBytes];
        int count = readDisplayLutRgb(buffer, display);
        for (int i = 0; i < shape.greys && i < kEntries; ++i)
            setEntry(lut, i, display + 3 * displayIndex(i, count, shape.greys));
    } else {
        for (int i = 0; i < shape.greys && i < kEntries; ++i) {
            BYTE v = greyValue(i, shape.greys);
            lut[3 * i] = lut[3 * i + 1] = lut[3 * i + 2] = v;
        }
    }
    writeCubeAndBlack(lut, shape.greys, shape);
    return lut;
}

// The table of a palette image while the LUT is animated: the image's
// colours resampled into the greys of the palette, then cube and black.
BYTE* mapImageLut(WORD buffer, const BYTE* imageLut, const PaletteShape& shape) {
    BYTE* lut = newLut();
    if (lut == nullptr) return nullptr;
    if (manager().trueColour) {
        writeTrueColourLut(lut, buffer, imageLut);
        return lut;
    }
    bool displayActive = dspIsDisplayLUTActive();
    BYTE display[kLutBytes];
    int count = displayActive ? readDisplayLutRgb(buffer, display) : kEntries;
    for (int d = 0; d < shape.greys && d < kEntries; ++d) {
        int byValue = int(d * 256.0 / shape.greys);
        if (!displayActive)
            setEntry(lut, d, imageLut + 3 * byValue);
        else if (buffer == PAL_NO_BUFFER)
            setEntry(lut, d, display + 3 * byValue);
        else
            setEntry(lut, d, display + 3 * displayIndex(d, count, shape.greys));
    }
    writeCubeAndBlack(lut, shape.greys, shape);
    return lut;
}

// The dither table: the cube of the palette type alone, from entry 0.
BYTE* ditherLut() {
    PaletteShape shape;
    if (!shapeOfType(manager().paletteType, &shape)) return nullptr;
    if (shape.cubeEntries() == 0) shape = kShapeTILE;  // LIVE dithers with TILE's cube
    return buildLut(PAL_NO_BUFFER, PaletteShape{0, shape.red, shape.green, shape.blue});
}

}  // namespace

}  // namespace zylpal

extern "C" BYTE* palCreateLutFULL(void) { return zylpal::buildLut(PAL_NO_BUFFER, zylpal::kShapeFULL); }
extern "C" BYTE* palCreateLutTILE(void) { return zylpal::buildLut(PAL_NO_BUFFER, zylpal::kShapeTILE); }
extern "C" BYTE* palCreateLutLIVE(void) { return zylpal::buildLut(PAL_NO_BUFFER, zylpal::kShapeLIVE); }

extern "C" BYTE* palCreateDitherLUT(void) { return zylpal::ditherLut(); }

extern "C" BYTE* palGetImageLut(WORD buffer) {
    const zylpal::PaletteManager& m = zylpal::manager();
    zylpal::PaletteShape shape;
    if (bmpGetType(buffer) == KPX_TYPE_PALETTE) {
        BYTE own[zylpal::kLutBytes]{};
        bmpReadLUT(buffer, 0, zylpal::kEntries, own);
        if (!m.animationOn) {
            BYTE* copy = zylpal::newLut();
            if (copy != nullptr) std::memcpy(copy, own, zylpal::kLutBytes);
            return copy;
        }
        if (!zylpal::shapeOfType(m.paletteType, &shape)) return nullptr;
        return zylpal::mapImageLut(buffer, own, shape);
    }
    if (bmpGetDimension(buffer, nullptr, nullptr) == 3) return zylpal::ditherLut();
    if (m.trueColour) return zylpal::buildLut(buffer, zylpal::kShapeGreysOnly);
    if (!zylpal::shapeOfType(m.paletteType, &shape)) return nullptr;
    return zylpal::buildLut(buffer, shape);
}
