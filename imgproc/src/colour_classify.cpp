// Colour classification into grey or binary images, and the colour paint
// of the preview.
#include "colour_classifier.h"
#include "colour_internal.h"
#include "colour_tables.h"
#include "threshold_internal.h"

#include <kpx/arrays.h>
#include <kpx/buffers.h>
#include <kpx/regions.h>
#include <zylutil/messages.h>

#include <algorithm>
#include <new>

namespace colour_classify_local {

// Turns a colour image into a grey or binary one by testing pixels against the phases of a colour
// threshold, or paints the phases in their colours. classify works on its own copy of the
// threshold, builds lookup tables for the phases and runs a classifier over the rows. The exported
// image function shields it from exceptions, the bitmap function binds bitmap numbers to images
// for it, and the binarising function builds on that one. colPaintPhases uses the same kind of
// tables, but combines the lookups itself, step by step in a row programme.
struct ScopedObject {
    HTHRESHOLD h = nullptr;
    ~ScopedObject() { cthrDestroy(&h); }
};

// Words of a colour threshold object's phases as the classification takes
// them; false when the object cannot be read.
bool readPhase(HTHRESHOLD h, UINT p, double low[3], double high[3], COLORREF* colour)
{
    return cthrGetPhase(h, p, low, high, 3, colour, nullptr, 0) != FALSE;
}

// A phase of 0 or more selects that one phase, -2 writes phase numbers, and other negative values
// take the phases together. Returns 0 when the threshold cannot be used.
int classify(HKPXIMG source, HKPXIMG destination, HTHRESHOLD thr, int phase, int value)
{
    namespace ip = imgproc;
    HKPXIMG mask = nullptr;
    roi_GetMask(destination, &mask);
    ScopedObject copy;
    // cthrRemoveInactive below changes the object it is given, so it gets this copy and the
    // caller's threshold keeps its phases. Without a threshold the default one is loaded.
    copy.h = thr != nullptr ? cthrDuplicate(thr, -1, 0) : cthrLoadDefault(nullptr, 3, nullptr);
    if (copy.h == nullptr) {
        OutOfMemoryError();
        return 0;
    }
    // The index goes in by address while phases are being removed, so the code after the call uses
    // selected, not phase, and tests it against the count read afterwards.
    UINT selected = phase >= 0 ? UINT(phase) : 0;
    if (!ip::cthrRemoveInactive(copy.h, phase >= 0 ? &selected : nullptr))
        return 0;
    UINT n = 0, attribute = 0, channels = 0;
    if (!cthrGetInfo(copy.h, &n, &attribute, nullptr, 0, &channels, nullptr) || n < 1 || channels != 3)
        return 0;
    const bool hsi = (attribute & THR_ATTRIB_HSI) != 0;
    const bool numbering = phase == -2;
    UINT first = 0;
    if (phase >= 0) {
        if (selected >= n)
            return 0;
        first = selected;
        n = 1;
    }
    std::vector<ip::PhaseTables> tables(n);
    for (UINT k = 0; k < n; ++k) {
        double low[3], high[3];
        if (!readPhase(copy.h, first + k, low, high, nullptr))
            return 0;
        ip::TableRules rules;
        rules.hsi = hsi;
        // With numbering, phase 0 yields 1 and phase 2 yields 3. Otherwise a nonzero value is the
        // fill itself, and a value of 0 selects -1, which has all bits set.
        rules.fill = numbering ? LONG(k + 1) : value != 0 ? value : -1;
        rules.soft = value;
        ip::buildPhaseTables(low, high, rules, &tables[k]);
    }
    ip::Combination combination;
    combination.channelMinimum = value != 0;
    combination.phaseMaximum = value != 0 || numbering;
    const ip::ColourClassifier classifier(tables, hsi, combination);
    // Every pixel is classified on its own: the rows run on all cores.
    ip::Programme programme;
    programme.add(KPX_CALC_IMAGE, 0, 0, reinterpret_cast<UINT_PTR>(source));
    // The programme holds the bare address of the classifier, so the classifier has to live until
    // runRows returns.
    programme.add(KPX_CALC_FUNCTION, KPX_CALC_CALL, 0, reinterpret_cast<UINT_PTR>(&ip::ColourClassifier::classifyRow),
                  reinterpret_cast<UINT_PTR>(&classifier));
    if (mask != nullptr) {
        programme.add(KPX_CALC_IMAGE, 1, 0, reinterpret_cast<UINT_PTR>(mask));
        // The shifted 1 names buffer 1, which the step before fills with the mask, so these two
        // steps must keep their order.
        programme.add(0, KPX_CALC_IMAGE, KPX_CALC_WHERE | (1 << 16), reinterpret_cast<UINT_PTR>(destination));
    } else {
        programme.add(0, KPX_CALC_IMAGE, 0, reinterpret_cast<UINT_PTR>(destination));
    }
    return programme.runRows();
}

}  // namespace colour_classify_local

extern "C" int ibCvtColorToGray(HKPXIMG source, HKPXIMG destination, HTHRESHOLD thr, int phase, int value)
{
    // The same image cannot be read and written in one pass.
    if (source == destination)
        return 0;
    try {
        return colour_classify_local::classify(source, destination, thr, phase, value);
    } catch (const std::bad_alloc&) {
        OutOfMemoryError();
        return 0;
    } catch (...) {
        return 0;
    }
}

extern "C" int bmpRGBToGray(WORD source, WORD destination, HTHRESHOLD thr, int phase, int value, WORD mask)
{
    try {
        if (bmpGetType(source) != 512)
            return 0;
        WORD target = destination;
        WORD temporary = 0xFFFF;
        // The low byte numbers the image. Source 0x005 and destination 0x105 share image 5, which
        // ibCvtColorToGray refuses, so the result goes to a duplicate. If that is image 7, target
        // becomes 0x107, with the 0xF00 bits of the destination kept.
        if ((source & 0xFF) == (destination & 0xFF)) {
            temporary = imgDuplicate(destination, 0, 0, 1, 0);
            if (temporary == 0xFFFF)
                return 0;
            target = WORD((temporary & 0xFF) | (destination & 0xF00));
        } else if (bmpGetType(destination) == 0) {
            // A destination without image becomes a grey image of the
            // source's size (the engine would make it a colour image).
            WORD w = 0, h = 0;
            bmpGetDimension(source, &w, &h);
            if (!bmpCreate(destination, w, h, 8, 256))
                return 0;
        }
        KPXIMGBIND table[3] = {{source, KPX_ROLE_SOURCE, nullptr}, {target, KPX_ROLE_DESTINATION, nullptr},
                               {mask, KPX_ROLE_MASK, nullptr}};
        const int entries = mask == 0xFFFF ? 2 : 3;
        int result = 0;
        // A successful binding has to be released by bmp_GetOldImgBuff with the same table and
        // count, whatever the classification returned.
        if (bmp_GetNewImgBuff(table, entries)) {
            result = ibCvtColorToGray(table[0].image, table[1].image, thr, phase, value);
            bmp_GetOldImgBuff(table, entries);
        }
        if (temporary != 0xFFFF) {
            // After the swap the temporary number stands for the old destination image, so the
            // free below suits both outcomes. On failure the destination keeps its pixels.
            if (result)
                bmpSwap(temporary, destination);
            imgFree(temporary);
        }
        return result;
    } catch (...) {
        return 0;
    }
}

// Passes value 0, so a matching pixel gets the fill -1 rather than a grey value.
extern "C" int bmpBinarizeRGB(WORD source, WORD destination, HTHRESHOLD thr, int phase, WORD mask)
{
    int result = bmpRGBToGray(source, destination, thr, phase, 0, mask);
    if (!result || mask != 0xFFFF)
        return result;
    RECT s{}, d{};
    SIZE size{};
    if (bmpGetROI(source, &s) && bmpGetROI(destination, &d) && bmpGetSize(destination, &size, 0)) {
        // The edges are inclusive, hence the + 1: columns 0 to 639 are 640 wide. The type changes
        // only if this common area covers the whole destination, as pixels outside it were not
        // classified.
        LONG width = std::min(s.right - s.left, d.right - d.left) + 1;
        LONG height = std::min(s.bottom - s.top, d.bottom - d.top) + 1;
        if (width == size.cx && height == size.cy)
            bmpSetType(destination, 0x500);
    }
    return result;
}

namespace imgproc {

int colPaintPhases(HKPXIMG source, HKPXIMG destination, HTHRESHOLD thr, int phase, int mode)
{
    UINT n = 0, attribute = 0, channels = 0;
    if (!cthrGetInfo(thr, &n, &attribute, nullptr, 0, &channels, nullptr) || channels != 3)
        return 0;
    // Without images the call merely checks that the threshold is readable and has three channels.
    if (source == nullptr || destination == nullptr)
        return 1;
    if ((mode == 1 || mode == 3) && (phase < 0 || UINT(phase) >= n))
        return 0;
    try {
        const bool hsi = (attribute & THR_ATTRIB_HSI) != 0;
        // The phases in painting order: the chosen phase last.
        std::vector<UINT> order;
        if (mode == 1) {
            order.push_back(UINT(phase));
        } else {
            for (UINT k = 0; k < n; ++k)
                order.push_back(k);
            // With four phases and phase 1 chosen the order becomes 0, 3, 2, 1. Later phases paint
            // over earlier ones, so the chosen one stays visible where they overlap.
            if (phase >= 0 && UINT(phase) < n)
                std::swap(order[UINT(phase)], order.back());
        }
        std::vector<PhaseTables> tables(order.size());
        std::vector<LONG> colours(order.size());
        TableRules rules;
        rules.hsi = hsi;
        rules.paint = true;
        for (size_t k = 0; k < order.size(); ++k) {
            double low[3], high[3];
            COLORREF c = 0;
            if (!colour_classify_local::readPhase(thr, order[k], low, high, &c))
                return 0;
            buildPhaseTables(low, high, rules, &tables[k]);
            // Swaps the red and blue bytes of the COLORREF: 0x000000FF becomes 0x00FF0000.
            colours[k] = LONG((c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF));
            if (mode == 3)
                for (auto& t : tables[k].table)
                    for (LONG& v : t)
                        v = ~v;
        }
        Programme programme;
        programme.add(KPX_CALC_IMAGE, 0, 0, reinterpret_cast<UINT_PTR>(source));
        programme.addSplit(hsi);
        for (size_t k = 0; k < order.size(); ++k) {
            programme.addLowHue(hsi, tables[k].lowHue);
            programme.addLookup(tables[k], 0, 1);
            for (int c = 1; c < 3; ++c) {
                programme.addLookup(tables[k], c, 2);
                programme.add(2, 1, mode == 3 ? KPX_OP_OR : KPX_OP_AND);
            }
            // Mode 3 only gathers its mask here and paints once after the loop. The other modes
            // paint the phase's colour over buffer 0 at once, where buffer 1 is set.
            if (mode == 3)
                programme.add(1, 6, k == 0 ? 0 : KPX_OP_AND);
            else
                programme.add(KPX_CALC_CONSTANT, 0, KPX_CALC_WHERE | (1 << 16), UINT_PTR(DWORD(colours[k])));
        }
        if (mode == 3) {
            size_t chosen = std::find(order.begin(), order.end(), UINT(phase)) - order.begin();
            programme.add(KPX_CALC_CONSTANT, 0, KPX_CALC_WHERE | (6 << 16), UINT_PTR(DWORD(colours[chosen])));
        }
        programme.add(0, KPX_CALC_IMAGE, 0, reinterpret_cast<UINT_PTR>(destination));
        // Each pixel is painted on its own: the rows run on all cores.
        return programme.runRows();
    } catch (...) {
        return 0;
    }
}

}  // namespace imgproc
