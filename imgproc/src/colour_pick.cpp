// Picking colour ranges from the image on the colour threshold page: the
// user draws small rectangles on the image; the colours inside them replace
// the current phase's ranges, widen them or are cut out of them.
#include "colour_internal.h"
#include "colour_sheet.h"

#include <kpx/mouse.h>
#include <kpx/overlays.h>
#include <kpx/views.h>
#include <zylbase/element_lists.h>

#include <algorithm>
#include <new>
#include <vector>

namespace imgproc {

namespace colour_pick_local {

constexpr int kMostElements = 100000;
// PickColours draws the rectangles on this overlay plane of the preview buffer and deletes the
// plane at the end, so nothing lasting may be kept on it.
constexpr int kPickPlane = 15;
constexpr int kLargestSide = 40;
// The key state of a stopped tool that asks to take back the last rectangle.
constexpr DWORD kTakeBackKey = MK_CONTROL;

}  // namespace colour_pick_local

// Runs one picking session: repaints the preview for the chosen operation, lets DrawPickRectangles
// collect rectangles, then removes the overlay and puts the preview mode back. Without a drawing
// context or a list the picking is skipped, yet the clean-up still runs.
void CCol3Thr::PickColours(int operation)
{
    namespace local = colour_pick_local;
    COLTHR_CONTEXT& c = *m_context;
    const int remembered = c.previewMode;
    // Replacing: the user picks on the image itself; else the current phase shows.
    const int shown = operation == kPickReplace ? 0 : 1;
    if (c.previewMode != shown) {
        c.previewMode = shown;
        m_previewDirty = true;
    }
    UpdatePreview();
    // ApplyPickList repaints through UpdatePreview after a rectangle, so the mode is 1 from here
    // on. When replacing, the first picture is painted in mode 0 and the next one in mode 1, hence
    // the dirty mark.
    c.previewMode = 1;
    m_previewDirty = true;
    HOVRDC dc = ovrGetDC(c.previewBuffer, local::kPickPlane, 0);
    HPELLIST list = pelCreateList();
    if (dc != nullptr && list != nullptr)
        DrawPickRectangles(list, dc, mouGetCursorColor(0), operation);
    pelDestroyList(list);
    if (dc != nullptr)
        ovrReleaseDC(dc);
    ovlDelete(c.previewBuffer, local::kPickPlane);
    c.previewMode = remembered;
    // The picking ends in mode 1; a repaint is needed just when the remembered mode differs from
    // that.
    if (remembered != 1)
        m_previewDirty = true;
    UpdatePreview();
}

// A pass of the loop either adds a rectangle or takes the last one back, then has ApplyPickList
// work out the ranges from the list. The loop ends on a stopped tool without the take-back key, a
// failed add or a full list.
void CCol3Thr::DrawPickRectangles(HPELLIST list, HOVRDC dc, int colour, int operation)
{
    namespace local = colour_pick_local;
    COLTHR_CONTEXT& c = *m_context;
    const LONG context = mouSetContext(KPX_MOUSE_TAKEN);
    const int cursorColour = mouSetCursorColor(0, colour);
    // Widening and cutting change the range for good, so a removed rectangle cannot be subtracted
    // again. Taking back therefore returns to these values and applies the remaining list afresh.
    double startLow[3], startHigh[3];
    std::copy(m_low, m_low + 3, startLow);
    std::copy(m_high, m_high + 3, startHigh);
    const int startCount = pelGetListCount(list);
    HPEL element = nullptr;
    while (pelGetListCount(list) < local::kMostElements) {
        pelDestroy(element);
        mouSetRectLimits(1, 1, local::kLargestSide, local::kLargestSide);
        element = pelGet(c.previewBuffer, PEL_RECTANGLE, nullptr, 0);
        // The limits belong to the mouse, not to this call, so they are cleared at once to keep
        // them from affecting later rectangles.
        mouSetRectLimits(0, 0, 0, 0);
        if (element != nullptr) {
            pelSetPropWord(element, DWORD(colour), PEL_PROP_COLOUR);
            if (!pelAddToList(list, element))
                break;
            pelDraw(dc, element);
            viewDrawOverlay(0, dc, 0, 0);
        } else {
            if (!(mouGetCursorKey() & local::kTakeBackKey))
                break;
            if (pelGetListCount(list) > 0) {
                pelRemoveLastFromList(list);
                // The plane is wiped and the remaining rectangles are drawn anew.
                ovrReset(dc);
                pelDrawList(list, dc, 0, c.previewBuffer);
                viewInvalidate(0, 2, 0);
            } else {
                ::MessageBeep(0);
            }
            std::copy(startLow, startLow + 3, m_low);
            std::copy(startHigh, startHigh + 3, m_high);
        }
        ApplyPickList(list, operation);
    }
    if (pelGetListCount(list) != startCount)
        ApplyPickList(list, operation);
    mouSetContext(context);
    mouSetCursorColor(0, cursorColour);
    pelDestroy(element);
}

// Asks for the pixel count first, then fetches the pixels and merges their range into m_low and
// m_high. Fields, diagram and preview are refreshed even without pixels, because taking back the
// last rectangle has just reset the ranges.
void CCol3Thr::ApplyPickList(HPELLIST list, int operation)
{
    const int count = pelGetListCount(list) > 0 ? pelGetPixelFromList(list, m_context->imageBuffer, nullptr, 0) : 0;
    if (count > 0) {
        std::vector<DWORD> pixels;
        std::vector<int> samples[3];
        try {
            pixels.resize(size_t(count));
            for (auto& s : samples)
                s.resize(size_t(count));
        } catch (const std::bad_alloc&) {
            pixels.clear();
        }
        // Failed memory leaves pixels empty, and a second read with another count is not used; in
        // both cases the range stays as it is.
        if (!pixels.empty() && pelGetPixelFromList(list, m_context->imageBuffer, pixels.data(), count) == count) {
            for (size_t k = 0; k < pixels.size(); ++k) {
                // Red sits above green and blue: 0x00FF8000 gives 255, 128 and 0.
                samples[0][k] = int(pixels[k] >> 16);
                samples[1][k] = int((pixels[k] >> 8) & 255);
                samples[2][k] = int(pixels[k] & 255);
            }
            int* channels[3] = {samples[0].data(), samples[1].data(), samples[2].data()};
            double pickedLow[3], pickedHigh[3];
            if (colRangeFromSamples(channels, count, int(m_model), pickedLow, pickedHigh)) {
                if (hsi()) {
                    // Hue arrives in 768 bins but the ranges hold degrees: bin 384 becomes 180.
                    // Saturation and intensity need no scaling.
                    pickedLow[0] *= 360.0 * (1.0 / 768.0);
                    pickedHigh[0] *= 360.0 * (1.0 / 768.0);
                }
                colCombineRanges(m_low, m_high, pickedLow, pickedHigh, hsi(), operation);
            }
        }
    }
    RefreshFields();
    m_diagram.ForcePainting();
    Store();
    m_rangeChanged = true;
    UpdatePreview();
}

}  // namespace imgproc
