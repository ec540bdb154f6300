// Flank distances on the profile image: two clicks, each starting a flank
// search of the line-width library at the clicked place; the two edges
// give the distance. A change of threshold re-evaluates the last one.
#include "profile_controller.h"

#include "result_table.h"

#include <kpx/mouse.h>
#include <kpx/overlays.h>
#include <win/global_ptr.h>
#include <zylbase/image_properties.h>
#include <zylmath/zylmath.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Turns a pair of clicks on the drawn profile into the distance between two flank edges. A click
// yields a start sample, a level, a peak kind and a direction, from which FindFlankAt runs the
// library search and returns its points in profile order. MeasureFlankDistance stores finished
// pairs in m_flanks, and FinishFlankDistance draws the pair and hands the distance to
// AppendDistanceRow. Because the clicks are kept beside their results, ReevaluateFlankDistance can
// repeat both searches with the current thresholds and then take the same finishing path. Image
// rows depend on the diagram mapping, so SetupProfileDiagram has to run before they are computed.
constexpr int kRegressionColour = 12;
constexpr int kTickColour = 13;
constexpr int kTickHalf = 4;
// Flags of the cross-hair tool: bit 24 Shift (the peak is a maximum), bit
// 27 Ctrl (search towards higher samples); the second click is told so.
constexpr DWORD kCrossShift = 1u << 24;
constexpr DWORD kCrossCtrl = 1u << 27;
constexpr DWORD kCrossSecond = 0x10000000;

// The line-width library's flank method of a threshold mode.
uint32_t flankMethod(uint32_t mode) {
    switch (mode) {
        case BMPX_PROFILE_REGRESSION:
            return PFW_METHOD_EDGE_LINE;
        case BMPX_PROFILE_CRACKS:
            return PFW_METHOD_LEVEL_FOOT;
        // Any other mode, including an unknown one, falls back to the threshold crossing.
        default:
            return PFW_METHOD_CROSSING;
    }
}

// Takes a point found in the reversed copy back to the profile, where sample i of the copy is
// sample n - 1 - i. With n = 500, index 379 becomes 120 and x 379.25 becomes 119.75. The y value
// does not depend on the direction and stays.
void mirrorPoint(PFW_POINT& point, uint32_t n) {
    point.index = int32_t(n) - 1 - point.index;
    point.x = double(n - 1) - point.x;
}

}  // namespace

int32_t CProfileMeasController::Measure() {
    switch (m_kind) {
        case BMPX_MEASURE_PROFILE:
            return MeasureSimpleDistance();
        case BMPX_MEASURE_PROFILE_FLANK:
            return MeasureFlankDistance();
        default:
            return 0;
    }
}

// The result is a whole image row, good for drawing and labels; distances are taken from the
// values themselves, so this rounding does not enter them.
int32_t CProfileMeasController::ValueToDiagramY(double value) {
    double y = 0.0;
    m_diagram.MapValueToDiagram(0.0, value, nullptr, &y);
    return matRoundD(y);
}

// Searches one flank from a clicked sample and row; returns 1 with the points in *out, or 0 with
// *out untouched. The search itself runs towards higher samples, so for the other direction
// (direction 0) it is given a reversed copy and its points are mirrored afterwards.
int32_t CProfileMeasController::FindFlankAt(int32_t clickIndex, int32_t clickRow, int32_t peakKind, int32_t direction,
                                            int32_t threshold, PFW_POINTS* out) {
    SetupProfileDiagram(TRUE);
    const uint32_t n = m_count;
    // A click beside the curve has no sample to start from.
    if (n < 2 || out == nullptr || clickIndex < 0 || uint32_t(clickIndex) >= n) return 0;
    // The clicked row as a percentage of the diagram height, counted from the bottom and cut to an
    // integer. With the bottom at row 220 and a height of 200, a click at row 70 gives 150 * 100 /
    // 200 = 75.
    const int32_t levelPercent = (m_diagramBottom - clickRow) * 100 / m_diagramHeight;
    auto* work = static_cast<double*>(GlobalAllocPtr(GMEM_MOVEABLE | GMEM_ZEROINIT, n * sizeof(double)));
    if (work == nullptr) return 0;
    const bool forward = direction != 0;
    if (forward) {
        std::copy_n(m_values, n, work);
    } else {
        std::reverse_copy(m_values, m_values + n, work);
        // The start has to move with the samples: of 500 samples, click 120 becomes 379 in the
        // reversed copy.
        clickIndex = int32_t(n) - clickIndex - 1;
    }

    PFW_MEASUREPARAM parameters{};
    // Bit 0 carries the peak kind, 1 for a maximum and 0 for a minimum.
    parameters.edgePattern = uint32_t(peakKind) & 1u;
    parameters.peaksPerPeriod = 1;
    parameters.widthMode = PFW_WIDTH_PERIOD;
    parameters.method = flankMethod(GetThresholdMode());
    parameters.periods = 1;
    parameters.lineNumber = 0;
    parameters.levelMode = 1;  // absolute levels
    // A maximum is found where the profile crosses the lower level, a
    // minimum where it crosses the upper one: the click sets both.
    parameters.lowerPercent = levelPercent;
    parameters.upperPercent = levelPercent;
    parameters.leftThreshold = threshold;
    parameters.rightThreshold = threshold;
    parameters.smoothing = -1;
    parameters.reserved1 = 1;
    parameters.envelope = 0;
    parameters.reserved2[2] = -1;
    parameters.reserved2[3] = -1;
    // The search range runs from the click to the last sample of the copy, which is sample 0 of
    // the profile when the copy is reversed.
    parameters.startX = clickIndex;
    parameters.endX = double(n - 1);
    PFW_POINTS found{};
    // The left flank of the first peak from the click on, the value range
    // taken over the whole profile.
    const uint16_t status =
        pfwFindFlank(&parameters, 0, 1, m_positions, work, n, &found, nullptr, nullptr, PFW_FLAG_WHOLE_RANGE);
    // Freed before the status is tested, so that the failure exit does not leak the copy.
    GlobalFreePtr(work);
    if (status != PFW_STATUS_OK) return 0;
    // Top, edge, foot and base all need mirroring, since the drawing and the width use them as
    // profile samples.
    if (!forward)
        for (PFW_POINT* point : {&found.top, &found.edge, &found.foot, &found.base}) mirrorPoint(*point, n);
    *out = found;
    return 1;
}

// Draws the found points into a context the caller owns. It changes the context's colour, so a
// caller that still wants its own colour afterwards must set it again.
void CProfileMeasController::DrawFlankMarks(HOVRDC context, const PFW_POINTS* result) {
    if (context == nullptr || result == nullptr || SetupProfileDiagram(TRUE) == 0) return;
    // One sample is one pixel column of the profile image, so the index serves directly as the x
    // coordinate.
    const auto at = [this](const PFW_POINT& point) { return POINT{point.index, ValueToDiagramY(point.y)}; };
    const POINT top = at(result->top), edge = at(result->edge), foot = at(result->foot), base = at(result->base);
    if (GetThresholdMode() == BMPX_PROFILE_REGRESSION) {
        ovrSetColor(context, kOverlayColour + kRegressionColour);
        ovrLine(context, top.x, top.y, foot.x, foot.y);
        ovrLine(context, foot.x, foot.y, base.x, base.y);
    }
    ovrSetColor(context, kOverlayColour + kTickColour);
    // The ticks reach kTickHalf rows up and down from the curve point; the base gets none.
    for (const POINT& point : {top, edge, foot})
        ovrLine(context, point.x, point.y - kTickHalf, point.x, point.y + kTickHalf);
    ovrDrawView(context, 0, 1);
}

// Draws in the colour the context already has, so the caller selects it beforehand.
void CProfileMeasController::DrawFlankConnection(HOVRDC context, const PFW_POINTS* first, const PFW_POINTS* second) {
    if (context == nullptr || first == nullptr || second == nullptr || SetupProfileDiagram(TRUE) == 0) return;
    ovrLine(context, first->edge.index, ValueToDiagramY(first->edge.y), second->edge.index,
            ValueToDiagramY(second->edge.y));
    ovrDrawView(context, 0, 1);
}

void CProfileMeasController::DrawClickMarks(int32_t x, int32_t y, int32_t markerY) {
    HOVRDC context = ovrGetDC(m_profileImage, kTemporaryLayer, 0);
    if (context == nullptr) return;
    ovrSetColor(context, MarkColour());
    ovrMarker(context, x, markerY, kMarkerKind, 3, 1);
    ovrLine(context, x, m_diagramBottom, x, m_diagramBottom - m_diagramHeight);
    // A negative y leaves out the horizontal level line; the simple distance passes -1 because its
    // clicks set no level.
    if (y >= 0) ovrLine(context, 0, y, imgGetWidth(m_profileImage), y);
    ovrDrawView(context, 0, 1);
    ovrReleaseDC(context);
}

// Repeats until a click leads to a flank, then fills *flank and returns 1. Any mouse result other
// than the left button is handed back at once, with *flank left unset.
int32_t CProfileMeasController::ClickFlank(DWORD entryFlags, int32_t threshold, BMPX_PROFILE_FLANK* flank) {
    for (;;) {
        POINT click{};
        // Set anew on every pass, because the cross-hair call writes the key flags of the last
        // click into the same variable.
        DWORD flags = entryFlags;
        const int result = mouGetCrossLW(&click, -1, -1, &flags);
        if (result != KPX_MOUSE_LEFT) return result;
        const int32_t peakKind = (flags & kCrossShift) != 0 ? 1 : 0;
        const int32_t direction = (flags & kCrossCtrl) != 0 ? 1 : 0;
        PFW_POINTS found{};
        if (FindFlankAt(click.x, click.y, peakKind, direction, threshold, &found) == 0) {
            // A click without a flank only beeps; the user can click again without losing the
            // first flank of the pair.
            MessageBeep(0);
            continue;
        }
        *flank = BMPX_PROFILE_FLANK{click.x, click.y, peakKind, direction, found};
        return 1;
    }
}

int32_t CProfileMeasController::MeasureFlankDistance() {
    if (SetupProfileDiagram(TRUE) == 0) return 0;
    ShowImage(m_profileImage);
    EraseOverlayLayer(m_profileImage, kTemporaryLayer);
    RefreshViews();
    // The previous mouse context is put back after the loop; both ways of ending a pair leave
    // through break, so that line is always reached.
    const LONG previousContext = mouSetContext(0x7FFFFFFF);
    bool measured = false;
    for (;;) {
        BMPX_PROFILE_FLANK first, second;
        if (ClickFlank(0, m_threshold1, &first) != 1) break;
        DrawClickMarks(first.clickIndex, first.clickRow, first.clickRow);
        if (HOVRDC context = ovrGetDC(m_profileImage, kTemporaryLayer, 0)) {
            DrawFlankMarks(context, &first.result);
            ovrReleaseDC(context);
        }
        RefreshViews();
        if (ClickFlank(kCrossSecond, m_threshold2, &second) != 1) break;
        EraseOverlayLayer(m_profileImage, kTemporaryLayer);
        // The colour advances before the pair is finished, so its connection, table row and label
        // share the new colour. A re-evaluation does not advance it.
        if (m_tracker != nullptr) m_tracker->NextMarkColour();
        // Stored only as a complete pair: breaking off at the second click leaves the previous
        // pair in place for a re-evaluation.
        m_flanks[0] = first;
        m_flanks[1] = second;
        EraseOverlayLayer(m_profileImage, kTemporaryLayer);
        FinishFlankDistance();
        measured = true;
    }
    mouSetContext(previousContext);
    return measured ? 1 : 0;
}

void CProfileMeasController::FinishFlankDistance() {
    const PFW_POINTS& first = m_flanks[0].result;
    const PFW_POINTS& second = m_flanks[1].result;
    if (HOVRDC context = ovrGetDC(m_profileImage, kMarkLayer, 0)) {
        ovrSetColor(context, MarkColour());
        // The connection comes first because it uses the mark colour set above, which
        // DrawFlankMarks then replaces.
        DrawFlankConnection(context, &first, &second);
        DrawFlankMarks(context, &first);
        DrawFlankMarks(context, &second);
        ovrDrawView(context, 0, 1);
        ovrReleaseDC(context);
    }
    RefreshViews();
    // Edge x counts in samples and is scaled by the spacing; edge y is already a value. Edges at
    // 120.25 and 180.75 with a spacing of 0.5 give 60.5 * 0.5 = 30.25.
    const double width = std::fabs(second.edge.x - first.edge.x) * m_spacing;
    const double zDistance = std::fabs(second.edge.y - first.edge.y);
    AppendDistanceRow(BMPX_MEASURE_PROFILE_FLANK, width, zDistance, first.edge.index, ValueToDiagramY(first.edge.y));
}

int32_t CProfileMeasController::ReevaluateFlankDistance(BOOL replace) {
    // A negative clickIndex means that there is no stored click to repeat.
    if (m_kind != BMPX_MEASURE_PROFILE_FLANK || m_flanks[0].clickIndex < 0 || m_flanks[1].clickIndex < 0) return 0;
    if (SetupProfileDiagram(TRUE) == 0) return 0;
    // Both searches write to locals, so if either one fails the stored results, marks and table
    // row stay as they were.
    PFW_POINTS first{}, second{};
    const BMPX_PROFILE_FLANK& a = m_flanks[0];
    const BMPX_PROFILE_FLANK& b = m_flanks[1];
    if (FindFlankAt(a.clickIndex, a.clickRow, a.peakKind, a.direction, m_threshold1, &first) == 0 ||
        FindFlankAt(b.clickIndex, b.clickRow, b.peakKind, b.direction, m_threshold2, &second) == 0)
        return 0;
    m_flanks[0].result = first;
    m_flanks[1].result = second;
    // Undo takes away the old marks and row and must run before the new ones are added. If it
    // finds no step to take back, the new distance is simply appended.
    if (replace) Undo(FALSE);
    FinishFlankDistance();
    return 1;
}
