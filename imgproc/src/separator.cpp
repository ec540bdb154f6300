// The separator filter: lines between touching particles, from a watershed
// of the prepared image flooded from one marker per particle.
#include "filter_framework.h"

#include "filter_resource.h"
#include "scoped_images.h"

#include <imgproc/separator.h>

#include <kpx/buffers.h>
#include <kpx/colour.h>
#include <kpx/image_descriptor.h>
#include <kpx/morphology.h>
#include <kpx/programmes.h>
#include <kpx/regions.h>
#include <kpx/stacks.h>
#include <zylutil/keys.h>

#include <algorithm>
#include <cstdlib>

namespace imgproc {
namespace separator {

constexpr int kTypeGrey = 0x100;
constexpr int kTypeColour = 0x200;
constexpr int kEscape = 27;

using WorkImage = ScopedWorkImage;

// Marks the lines (destination not 0) into the destination over the source:
// mode 4 white lines over min(source, 254 or 65534), mode 3 black lines over
// max(source, 1).
struct MarkLines {
    bool white;
    // 65535 for two-byte images, otherwise 255.
    LONG largest;
};

// Register 0 holds the source, 1 the watershed lines, 2 the result. Pixels off the lines are moved
// away from the line value: with 8 bits and white lines a source pixel of 255 becomes 254, so 255
// marks lines alone.
int rowMarkLines(LONG** registers, int, int, int count, UINT_PTR user)
{
    const auto* m = reinterpret_cast<const MarkLines*>(user);
    for (int x = 0; x < count; ++x) {
        const bool line = registers[1][x] != 0;
        if (m->white)
            registers[2][x] = line ? m->largest : std::min<LONG>(registers[0][x], m->largest - 1);
        else
            registers[2][x] = line ? 0 : std::max<LONG>(registers[0][x], 1);
    }
    return 1;
}

bool markLines(HKPXIMG source, HKPXIMG destination, bool white)
{
    int bytes = ib_GetDimension(destination, nullptr, nullptr);
    MarkLines m{white, bytes == 2 ? 65535 : 255};
    // The programme loads both images into registers, calls rowMarkLines on them and stores
    // register 2 in the destination. It holds a pointer to the local m, so it must run before this
    // function returns.
    CALCARG programme[4];
    int n = calc_SetArgs(programme, 0, KPX_CALC_IMAGE, 0, 0, UINT_PTR(source));
    n = calc_SetArgs(programme, n, KPX_CALC_IMAGE, 1, 0, UINT_PTR(destination));
    n = calc_SetArgs(programme, n, KPX_CALC_FUNCTION, KPX_CALC_CALL, 0, UINT_PTR(rowMarkLines), UINT_PTR(&m));
    n = calc_SetArgs(programme, n, 2, KPX_CALC_IMAGE, 0, UINT_PTR(destination));
    return calc_Operate(programme, n) != 0;
}

bool escapePressed()
{
    return utlKeyPressed(kEscape) != FALSE;
}

// The separation core on work images. The source is never written: every
// change (inversion, smoothing, flattening) happens in copies.
int core(HKPXIMG source, HKPXIMG destination, const SEP_PARAM& p)
{
    // Both values must reach their minimum; otherwise the binomial smoothing further down is used.
    const bool sigma = p.dSize >= 2.0 && p.dSigma >= 1.0;
    utlKeyPressed(kEscape);  // forget a key pressed before the run
    WorkImage c1, c2, c3;
    // c1 is made when a step needs a writable image: inversion, gradient, sigma filter, or a
    // destination that shares memory with the source.
    if (p.uProfile == 1 || p.uProfile == 3 || wiShareImage(destination, source) || sigma) {
        c1.reset(wi_Duplicate(source));
        if (c1 == nullptr)
            return 0;
    }
    c2.reset(wi_Duplicate(source));
    if (c2 == nullptr)
        return 0;

    HKPXIMG cur = source;
    if (p.uProfile == 3) {
        // The table is freed here whether or not the gradient succeeded; std::free accepts null.
        LONG* hex = fltHexTable(1);
        const BOOL done = hex != nullptr && wiGradient(c1, source, nullptr, hex, 1, 0);
        std::free(hex);
        if (!done)
            return 0;
        cur = c1;
    }
    // Inversion works in place, and the watershed writes the destination while it reads the flood
    // image, so in both cases the data moves to c1 first.
    if ((p.uProfile == 1 && cur == source) || wiShareImage(destination, cur)) {
        if (!wi_Calc(c1, cur, 0))
            return 0;
        cur = c1;
    }
    if (p.uProfile == 1 && !wi_NOT(cur))
        return 0;
    if (sigma) {
        // c1 receives the filtered image and may also be the current one, so the filter reads from
        // a separate copy.
        c3.reset(wi_Duplicate(cur));
        double sx = 1.0, sy = 1.0;
        ib_GetScale(cur, &sx, &sy);
        // Falls back to 1.0 for a scale that is not positive, which also avoids a division by
        // zero.
        const double ratio = sx > 0 && sy > 0 ? sy / sx : 1.0;
        if (c3 == nullptr || !wiSigma(c1, c3, nullptr, p.dSize * 0.5, ratio, p.dSigma, p.dSigma, 1, 0))
            return 0;
        c3.reset();
        cur = c1;
    }
    // The flood image is fixed here, before binomial smoothing and flattening. Those steps decide
    // where the markers lie, while the watershed runs on the less altered image.
    const HKPXIMG flood = cur;
    if (escapePressed())
        return 0;
    if (p.uSmooth > 0 && !sigma) {
        // The default uSmooth of 2 gives order 4.
        const int order = int(2 * p.uSmooth);
        if (!wi_Calc(c2, cur, 0) || !wi_Binomial(c2, order, order))
            return 0;
        cur = c2;
    }
    if (escapePressed())
        return 0;

    DWORD low = 0, high = 0;
    ib_GetRange(cur, &low, &high);
    // uFC is a percentage of half the grey range: with values from 0 to 200 and uFC 10 the depth
    // is 10. A depth of 0 skips the flattening.
    const long depth = fltRound((double(high) - double(low)) * p.uFC * 0.005);
    if (depth > 0) {
        // wi_CondErode changes c2 and needs the unchanged image beside it. If smoothing has left
        // the current image in c2, c3 takes the copy; otherwise c2 does.
        if (cur == c2) {
            c3.reset(wi_Duplicate(cur));
            if (c3 == nullptr)
                return 0;
            cur = c3;
        } else if (!wi_Calc(c2, cur, 0)) {
            return 0;
        }
        if (!wi_CondErode(c2, cur, -LONG(depth), KPX_NEIGHBOURS_EIGHT, 0, 0x7FFFFFFF, 0))
            return 0;
        // cur must leave c3 before c3 is freed.
        cur = c2;
        c3.reset();
    }
    HKPXBLOBS markers = wi_GetMin(cur);
    if (markers == nullptr)
        return 0;
    // Frees the markers on each return path from here on.
    struct MarkerRelease {
        HKPXBLOBS markers;
        ~MarkerRelease() { bobs_Free(markers); }
    } releaseMarkers{markers};
    if (escapePressed())
        return 0;

    // For or-ed lines the destination still holds the image they go into, so the watershed writes
    // to c2. That is free by now: the flood image is the source or c1, never c2.
    const HKPXIMG out = p.uBright == SEP_OUT_OR_LINES ? c2.image : destination;
    if (!wi_WaterShed(flood, nullptr, out, markers))
        return 0;
    // The optional neighbour table reworks the lines, reading from a copy because the output is
    // overwritten.
    if (p.pNeighbours != nullptr) {
        WorkImage lines(wi_Duplicate(out));
        if (lines == nullptr || !wiErodeDilate(out, lines, nullptr, p.pNeighbours, 0, 0, 0))
            return 0;
    }
    switch (p.uBright) {
    case SEP_OUT_PARTICLES:
        return wi_NOT(destination);
    case SEP_OUT_BLACK_LINES:
        return markLines(source, destination, false) ? 1 : 0;
    case SEP_OUT_WHITE_LINES:
        return markLines(source, destination, true) ? 1 : 0;
    case SEP_OUT_OR_LINES:
        return wi_Calc(destination, out, 13);
    default:
        return 1;
    }
}

// Buffers made for one frame, freed at the end of it.
using TempBuffer = ScopedBuffer;

// A grey copy of a colour image (8-bit) or a plain copy of a grey one.
bool greyCopy(WORD image, TempBuffer* copy)
{
    if (bmpGetType(image) == kTypeColour) {
        // The number goes into the TempBuffer at once, so the buffer is freed even if the
        // conversion fails.
        copy->number = imgDuplicate(image, 0, 0, 1, kTypeGrey);
        return copy->number != KPX_NO_BUFFER && bmpColorToGray(image, copy->number, 1, 0, 0, 3.0);
    }
    copy->number = imgDuplicate(image, 0, 0, 0, 0);
    return copy->number != KPX_NO_BUFFER;
}

// Puts the grey result into a colour destination by the output mode.
bool combineColour(WORD source, WORD destination, WORD grey, uint32_t mode)
{
    // The black and white modes first prepare the source in the destination, then merge in the
    // grey result. The grey image must have been made with greyMode, which fits these operations.
    switch (mode) {
    case SEP_OUT_BLACK_LINES:
        return aluExecute(source, KPX_ALU_USE_CONSTANT, destination, 10, 1, 0) &&
               aluExecute(destination, grey, destination, 12, 0, 0);
    case SEP_OUT_WHITE_LINES:
        return aluExecute(source, KPX_ALU_USE_CONSTANT, destination, 11, 254, 0) &&
               aluExecute(destination, grey, destination, 13, 0, 0);
    case SEP_OUT_OR_LINES:
        return aluExecute(source, grey, destination, 13, 0, 0);
    default:
        return aluExecute(grey, KPX_ALU_USE_CONSTANT, destination, 13, 0, 0);
    }
}

// For a colour destination the grey run yields just the mask: particles for black lines, plain
// lines for white and or-ed ones. combineColour then applies the mode the user asked for.
uint32_t greyMode(uint32_t mode)
{
    return mode == SEP_OUT_BLACK_LINES ? SEP_OUT_PARTICLES : mode >= SEP_OUT_WHITE_LINES ? SEP_OUT_LINES : mode;
}

// Zero is allowed for dSize and dSigma and switches the sigma filter in core off.
bool valid(const void* record)
{
    auto* r = static_cast<const SEP_PARAM*>(record);
    return r->uProfile >= 1 && r->uProfile <= 3 && r->uSmooth <= 20 && r->uFC <= 100 && r->uBright >= 1 &&
           r->uBright <= 5 && fltWithin(r->dSize, 0.0, 40.0) && fltWithin(r->dSigma, 0.0, 32767.0);
}

int frame(WORD source, WORD destination, const void* record)
{
    return sepSeparateFrame(source, destination, static_cast<const SEP_PARAM*>(record));
}

int execute(WORD source, WORD destination, const void* params, int mode)
{
    // A record of another filter is refused like every filter refuses it.
    return fltExecute(kSeparatorFilter, frame, source, destination, params, mode);
}

void* load(const char* name)
{
    return fltLoadRecord(kSeparatorFilter, name);
}

// No destination and no offer to edit, so the dialog hides its line editor button.
int dialog(const char* name, WORD image, DWORD showExecute)
{
    return fltDefineSeparator(name, image, KPX_NO_BUFFER, showExecute, 0);
}

LPSTR list()
{
    return pfListFiles(fltBuildSeparatorDesc, nullptr);
}

}  // namespace separator

// With dSize and dSigma at 0.0 the defaults smooth by the binomial filter.
void separatorDefaults(void* record)
{
    *static_cast<SEP_PARAM*>(record) =
        SEP_PARAM{FLT_MAGIC_SEPARATOR, sizeof(SEP_PARAM), 1, 2, 10, SEP_OUT_LINES, 0, 0.0, 0.0, nullptr};
}

const FilterKind kSeparatorFilter{FLT_MAGIC_SEPARATOR, sizeof(SEP_PARAM), separatorDefaults,
                                  fltBuildSeparatorDesc, separator::valid};

int sepSeparateFrame(WORD source, WORD destination, const SEP_PARAM* record)
{
    // A copy, because uBright may be replaced for the grey run while combineColour still needs the
    // caller's mode.
    SEP_PARAM p = *record;
    // The setting is read by setting it, then put back as 0 or 1; a saved value other than 1
    // counts as 0.
    const int savedHex = morSetHexConversion(0);
    morSetHexConversion(savedHex == 1 ? 1 : 0);
    const int savedSubSampling = bmpSetSubSampling(0);

    separator::TempBuffer greyDestination, greySource;
    WORD workDestination = destination;
    WORD workSource = source;
    int result = 0;
    const bool colourDestination = bmpGetType(destination) == separator::kTypeColour;
    bool ready = true;
    // core works on grey images, so a colour destination is represented by a grey copy.
    if (colourDestination) {
        ready = separator::greyCopy(destination, &greyDestination);
        workDestination = greyDestination.number;
        p.uBright = separator::greyMode(p.uBright);
    }
    // A source in the destination's buffer is copied too, since the result would overwrite it.
    if (ready && (kpxBufferOf(source) == kpxBufferOf(destination) || bmpGetType(source) == separator::kTypeColour)) {
        ready = separator::greyCopy(source, &greySource);
        workSource = greySource.number;
        POINT position{};
        bmpGetROIPos(source, &position);
        // An odd x position of the source region flips the setting: saved 1 and x = 5 give 0.
        morSetHexConversion(((savedHex == 1 ? 1 : 0) + (position.x & 1)) % 2);
    }
    if (ready) {
        // The block ends before combineColour, so both work images are released before their
        // buffers are used again or freed.
        separator::WorkImage s(wi_CreateFromBMP(workSource)), d(wi_CreateFromBMP(workDestination));
        result = s != nullptr && d != nullptr ? separator::core(s, d, p) : 0;
    }
    if (result && colourDestination)
        result = separator::combineColour(source, destination, greyDestination.number, record->uBright) ? 1 : 0;

    // Both engine settings are global to the run. The code above has no early return, so failures
    // also pass through here; keep it that way.
    morSetHexConversion(savedHex == 1 ? 1 : 0);
    bmpSetSubSampling(savedSubSampling);
    return result;
}

}  // namespace imgproc

// Does nothing for null; otherwise the shared part comes first and the separator's own entries
// overwrite it.
extern "C" void millfnSetSeparator(MILLFN_DESC* desc)
{
    if (desc == nullptr)
        return;
    imgproc::fltFillDescriptor(desc, IDS_FILTER_SEPARATOR);
    desc->dialog = imgproc::separator::dialog;
    desc->execute = imgproc::separator::execute;
    desc->load = imgproc::separator::load;
    desc->free = imgproc::fltFreeRecord;
    desc->list = imgproc::separator::list;
}
