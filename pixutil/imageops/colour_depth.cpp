// The colour depth conversion on kit bitmaps and the remembered choice.
#include <imgkit/colour.h>
#include <pixutil/colour_depth.h>
#include <pixutil/colour_tables.h>

#include "colour_depth_choice.h"

namespace pixutil {
namespace {

// Converts a kit bitmap to 24-bit colour, 8-bit grey or an 8-bit palette, and holds the choice
// last passed to rememberColourDepthChoice for bmpxGetChangeColorDlgParams to read back. The
// conversion takes everything from its arguments and neither reads nor changes that remembered
// choice.
constexpr DWORD kBlueFirst = KIT_CRF_BYTEORDERBGR;
constexpr DWORD kCountColours = 0xFFFFFFFF;
constexpr int kByCount = 1;  // the exact palette ordered by falling pixel count

ColourDepthChoice g_choice;

bool succeeded(int kitResult) { return kitResult == KIT_SUCCESS; }

}  // namespace

void rememberColourDepthChoice(const ColourDepthChoice& choice) { g_choice = choice; }

}  // namespace pixutil

extern "C" BOOL ConvertColorDepth(KITBITMAP* source, KITBITMAP* destination, unsigned method, unsigned dithering,
                                  unsigned colours, DWORD inputColours)
{
    using namespace pixutil;
    if (source == nullptr || destination == nullptr)
        return FALSE;
    // A separate destination gives up its old pixels here. When both pointers are the same, the
    // bitmap is still the input and must survive.
    if (source != destination)
        kitFreeBitmap(destination);
    switch (method) {
    case BMPX_DEPTH_TRUECOLOR:
        return succeeded(kitColorResBitmap(source, destination, 24, kBlueFirst, nullptr, 0));
    case BMPX_DEPTH_GRAY:
        // The grey conversion works in place, so a separate destination first needs its own copy
        // of the source.
        if (source != destination && !succeeded(kitCopyBitmap(destination, source)))
            return FALSE;
        return succeeded(kitGrayScaleBitmap(destination, 8));
    case BMPX_DEPTH_OPTIMIZED:
        if (dithering == BMPX_DITHER_NONE) {
            DWORD present = inputColours;
            if (present == kCountColours && !succeeded(kitColorCount(source, &present)))
                return FALSE;
            // An undithered image whose colours already fit is mapped without loss: 200 colours
            // present with 256 allowed take this path, while 300 go on to the kit's optimized
            // palette.
            if (present <= colours)
                return bmpxCvtRGBtoPaletteExact(source, destination, kByCount) > 0;
        }
        return succeeded(kitColorResBitmap(source, destination, 8, KIT_CRF_OPTIMIZEDPALETTE | dithering | kBlueFirst,
                                           nullptr, int(colours)));
    default:
        return succeeded(kitColorResBitmap(source, destination, 8, method | dithering | kBlueFirst, nullptr, 256));
    }
}

extern "C" int bmpxGetChangeColorDlgParams(unsigned* method, unsigned* dithering, unsigned* colours)
{
    const pixutil::ColourDepthChoice& choice = pixutil::g_choice;
    // Each pointer may be null when that value is not wanted. Until a choice is remembered, all
    // three values are 0.
    if (method != nullptr)
        *method = choice.method;
    if (dithering != nullptr)
        *dithering = choice.dithering;
    if (colours != nullptr)
        *colours = choice.colours;
    return 1;
}
