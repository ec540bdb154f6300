// The tracker's area primitives: rectangles from five points, ellipses from
// six, polygons, and the editing of a given rectangle.
#include "mouse_tracker.h"
#include "mouse_tracker_tools.h"

#include <kpx/mouse.h>
#include <pixutil/geometry.h>
#include <win/global_ptr.h>
#include <zylmath/geometry2d.h>

#include <cmath>
#include <cstring>

namespace {

// Turns mouse input into rectangles, ellipses and polygons in user coordinates, and lets a given
// rectangle be edited. Dragging leaves the work to an engine tool whose values are converted back,
// while clicking gathers the points one by one. For rectangles and ellipses m_inputState tells how
// many points are in: a count short of the full number ends the call as incomplete, and a drag
// sets the full count so that both ways share the final drawing steps. A polygon has no fixed
// number of points, so its list and count stay with the caller and grow there.
constexpr DWORD kShapeFlags = 0x82;
constexpr DWORD kEditFrameFlags = 0x1001;
constexpr DWORD kEditAsEllipseFlag = 0x800;

// Process-wide factors the engine's ellipse tool writes: its centre and
// points divided by them are pixels.
double g_ellipseFactorX = 1.0;
double g_ellipseFactorY = 1.0;

// The engine's rotated rectangle tool with the values it is always given.
int rotatedRectTool(POINT corners[4], double exact[8], DWORD flags)
{
    return mouGetArbitraryRect(corners, exact, flags, -1, -1, 13, 11, 200);
}

}  // namespace

int CMouseTrackerFB::GetRectangle(VEC4 points[5], VEC4 corners[4], VEC4* centre, int drag)
{
    // The dragged corners become points 0 to 3 and a fifth is made up, so the same five-point
    // calculation below serves dragged and clicked input. A cancelled drag returns before points
    // or m_inputState are touched.
    if (drag) {
        POINT pixels[4] = {};
        double exact[8] = {};
        const int result
            = rotatedRectTool(pixels, exact, kShapeFlags | (IsCalibrated() ? tracker_tools::kCalibrated : 0));
        if (result == BMPX_INPUT_CANCELLED) return BMPX_INPUT_CANCELLED;
        for (int i = 0; i < 4; ++i)
            PixelToUser(&points[i], pixels[i].x, pixels[i].y);
        // The fifth point on the fourth side, between corners 3 and 0.
        PixelToUser(&points[4], (pixels[0].x + pixels[3].x) / 2, (pixels[0].y + pixels[3].y) / 2);
        m_inputState = 5;
    } else {
        // Going on with points of an earlier call: they are shown and told
        // again, as the rectangle is built from all of them.
        if (m_inputState > 0) {
            DrawRectanglePreview(points, unsigned(m_inputState), TRUE, BMPX_LAYER_INPUT);
            for (int i = 0; i < m_inputState; ++i)
                TellListener(&points[i]);
        }
        // The callback redraws the preview from the points entered so far. Whether the rectangle
        // can be built is decided by m_inputState, not by the result, which just selects the code
        // for an incomplete call.
        const int result = CollectPoints(points, 5, nullptr,
            [&](int entered) { DrawRectanglePreview(points, unsigned(entered), TRUE, BMPX_LAYER_INPUT); });
        if (m_inputState < 5) return tracker_tools::incomplete(result);
    }
    // Five points need not define a rectangle; when the calculation fails, nothing is drawn and
    // DropDegenerate supplies the result.
    if (!geoxCalcFivePointRect(points, 5, corners, centre, nullptr, nullptr, nullptr, nullptr, nullptr))
        return DropDegenerate();
    ClearLayers(BMPX_LAYER_INPUT);
    DrawRectangle(corners, points, centre, BMPX_LAYER_INPUT);
    return Completed();
}

int CMouseTrackerFB::GetEllipse(VEC4 points[6], VEC4* centre, double* a, double* b, double* angle, int drag)
{
    double semiA = 0.0, semiB = 0.0, turn = 0.0;
    if (drag) {
        double middle[2] = {0.0, 0.0};
        const int result = mouGetArbitraryEllipse(middle, &semiA, &semiB, &turn, &g_ellipseFactorX, &g_ellipseFactorY,
            kShapeFlags | (IsCalibrated() ? tracker_tools::kCalibrated : 0));
        // This tool reports success as BMPX_INPUT_ENDED, so every other answer counts as cancelled
        // and leaves the outputs unwritten.
        if (result != BMPX_INPUT_ENDED) return BMPX_INPUT_CANCELLED;
        // Six points on the ellipse at eighths of a turn (all but 1 and 3),
        // turned with it about its centre.
        const VEC4 tip{middle[0], middle[1], 0.0, 1.0};
        const int eighths[6] = {0, 2, 4, 5, 6, 7};
        for (int i = 0; i < 6; ++i) {
            // The factor is a quarter of pi. With centre (100, 50) and half axes 40 and 20, eighth
            // 2 gives (100, 70) and eighth 4 gives (60, 50), before the turn is applied.
            const double theta = eighths[i] * 0.7853981633974475;
            VEC4 p{std::cos(theta) * semiA + middle[0], std::sin(theta) * semiB + middle[1], 0.0, 1.0};
            matRotatePoint(&p, &tip, turn, 1, 0);
            // The point is computed and turned in the tool's units and divided by the factors only
            // afterwards. With unequal factors, turning pixel positions instead would distort the
            // ellipse.
            const VEC4 pixel = tracker_tools::toPixel(p.x, p.y, g_ellipseFactorX, g_ellipseFactorY);
            ImageToUser(&points[i], &pixel);
        }
        const VEC4 pixel = tracker_tools::toPixel(middle[0], middle[1], g_ellipseFactorX, g_ellipseFactorY);
        ImageToUser(centre, &pixel);
        m_inputState = 6;
    } else {
        const int result = CollectPoints(points, 6, nullptr, [&](int entered) { MarkPoints(points, entered); });
        if (m_inputState < 6) return tracker_tools::incomplete(result);
        // The fit runs on pixel positions in the image's calibrated units.
        VEC4 pixels[6];
        for (int i = 0; i < 6; ++i)
            UserToImage(&pixels[i], &points[i]);
        // Without calibration both scales are 1, so the fit and the division in toPixel work on
        // plain pixels.
        const double sx = IsCalibrated() ? m_scaleX : 1.0, sy = IsCalibrated() ? m_scaleY : 1.0;
        VEC4 fitted{0.0, 0.0, 0.0, 1.0};
        if (!geoxCalcSixPointEllipse(pixels, &fitted, &semiA, &semiB, &turn, sx, sy)) return DropDegenerate();
        const VEC4 pixel = tracker_tools::toPixel(fitted.x, fitted.y, sx, sy);
        ImageToUser(centre, &pixel);
    }
    // Only the centre and the points go back to user coordinates; the half axes and the angle are
    // passed on as the tool or the fit gave them. Each of these three outputs may be null.
    if (a != nullptr) *a = semiA;
    if (b != nullptr) *b = semiB;
    if (angle != nullptr) *angle = turn;
    ClearLayers(BMPX_LAYER_INPUT);
    DrawEllipse(points, centre, semiA, semiB, turn, BMPX_LAYER_INPUT);
    return Completed();
}

int CMouseTrackerFB::GetPolygon(VEC4** points, unsigned* count, int option1, int option2, int drag)
{
    if (drag) {
        // The dragged list replaces the pointer given (its owner frees an
        // old list first).
        *points = nullptr;
        *count = 0;
        HGLOBAL block = mouGetPolyLine(option1, option2, 0, 0, 0, 0);
        if (block == nullptr) return BMPX_INPUT_CANCELLED;
        const auto* data = static_cast<const BYTE*>(GlobalLock(block));
        LONG n = 0;
        if (data != nullptr) std::memcpy(&n, data, sizeof n);
        // The block holds a LONG count followed by that many POINTs. The count is believed only if
        // the block is large enough for it: 3 points need 4 + 24 = 28 bytes.
        const bool whole = data != nullptr && n > 0 && GlobalSize(block) >= sizeof n + size_t(n) * sizeof(POINT);
        VEC4* list = whole ? static_cast<VEC4*>(GlobalAllocPtr(GHND, size_t(n) * sizeof(VEC4))) : nullptr;
        if (list != nullptr) {
            for (LONG i = 0; i < n; ++i) {
                POINT pixel;
                std::memcpy(&pixel, data + sizeof n + size_t(i) * sizeof pixel, sizeof pixel);
                PixelToUser(&list[i], pixel.x, pixel.y);
            }
            *points = list;
            *count = unsigned(n);
        }
        if (data != nullptr) GlobalUnlock(block);
        GlobalFree(block);
        // The engine's block has been released by now whatever happened. A new list belongs to the
        // caller; an empty or short block, or a failed allocation, leaves a null list with count
        // 0.
        return list != nullptr ? BMPX_INPUT_COMPLETE : BMPX_INPUT_CANCELLED;
    }
    MarkPoints(*points, int(*count));
    bool added = false;
    for (;;) {
        POINT pixel{0, 0};
        const int result = ClickPoint(&pixel);
        if (result == BMPX_INPUT_COMPLETE) {
            if (!AppendPoint(points, count)) return BMPX_INPUT_CANCELLED;
            // AppendPoint may have moved the list, so the new element is reached through *points
            // again and not through a pointer kept from before.
            PixelToUser(&(*points)[*count - 1], pixel.x, pixel.y);
            DrawPoint(&(*points)[*count - 1], BMPX_LAYER_INPUT);
            added = true;
        } else if (result == BMPX_INPUT_ENDED) {
            // Ending the input after adding points returns to the caller with the outline still
            // open to more. The polygon is finished by a call in which the input ends before a new
            // point is added.
            if (added) return BMPX_INPUT_ENDED;
            ClearLayers(BMPX_LAYER_INPUT);
            // A closed outline ends where it began.
            if (option1 != 0 && *count > 0 && AppendPoint(points, count)) (*points)[*count - 1] = (*points)[0];
            DrawPolygon(*points, *count, BMPX_LAYER_INPUT);
            return BMPX_INPUT_COMPLETE;
        } else {
            return result == BMPX_INPUT_CANCELLED ? BMPX_INPUT_CANCELLED : BMPX_INPUT_ENDED;
        }
    }
}

// Grows the list by one element, starting a new one when *points is null; an existing list must
// come from GlobalAllocPtr. The caller has to fill the new element, as growing does not zero it.
// On failure *points and *count keep their values.
bool CMouseTrackerFB::AppendPoint(VEC4** points, unsigned* count)
{
    const size_t bytes = (size_t(*count) + 1) * sizeof(VEC4);
    void* grown = *points != nullptr ? GlobalReAllocPtr(*points, bytes, GMEM_MOVEABLE) : GlobalAllocPtr(GHND, bytes);
    if (grown == nullptr) return false;
    *points = static_cast<VEC4*>(grown);
    ++*count;
    return true;
}

int CMouseTrackerFB::EditFrame(VEC4* centre, VEC4 corners[4], BOOL asEllipse)
{
    const bool calibrated = IsCalibrated() != FALSE;
    const double sx = calibrated ? m_scaleX : 1.0, sy = calibrated ? m_scaleY : 1.0;
    POINT pixels[4];
    double exact[8];
    for (int i = 0; i < 4; ++i) {
        VEC4 v;
        UserToImage(&v, &corners[i]);
        pixels[i] = POINT{matRoundD(v.x), matRoundD(v.y)};
        // The tool gets rounded pixels and exact positions in scaled units. At scale 0.5, x = 12.4
        // goes in as pixel 12 and exact 6.2; reading back the exact value gives 12.4 again, where
        // the pixel would lose the fraction.
        exact[2 * i] = v.x * sx;
        exact[2 * i + 1] = v.y * sy;
    }
    const DWORD flags
        = kEditFrameFlags | (calibrated ? tracker_tools::kCalibrated : 0) | (asEllipse ? kEditAsEllipseFlag : 0);
    // Corners and centre are written only after this check, so a cancelled edit leaves the
    // caller's rectangle as it was.
    if (rotatedRectTool(pixels, exact, flags) != BMPX_INPUT_ENDED) return BMPX_INPUT_CANCELLED;
    for (int i = 0; i < 4; ++i) {
        const VEC4 pixel = tracker_tools::toPixel(exact[2 * i], exact[2 * i + 1], sx, sy);
        ImageToUser(&corners[i], &pixel);
    }
    *centre = VEC4{(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2, 0.0, 1.0};
    ClearLayers(BMPX_LAYER_INPUT);
    DrawFrame(centre, corners, asEllipse, BMPX_LAYER_INPUT);
    return Completed();
}
