// Overlays of images: planes, the colour table, drawing contexts, record
// positions.
#include "buffer.h"
#include "kpx/overlays.h"
#include "kpx/views.h"
#include "overlay_context.h"
#include "overlay_draw.h"
#include "view_table.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <cstring>
#include <memory>
#include <set>
#include <utility>

// Drawing state behind a HOVRDC. Each figure copies it when recorded, so a later change of pen or
// colour affects later figures and not those already in the plane. The image is held by number,
// not by pointer, because it may be gone before the context is released.
struct KpxOverlayContext {
    WORD buffer = 0;
    int plane = 0;
    DWORD colour = 0x80000009u;
    int penStyle = PS_SOLID;
    int penWidth = 1;
    bool filled = false;
    DWORD fill = 0;
    int bkMode = TRANSPARENT;
    DWORD bkColour = 0x80000000u;
    POINT current{0, 0};
};

namespace kpx {

namespace {

constexpr size_t kItemBytes = 32;  // what one figure's record takes besides its points and text

// Handles given out by ovrGetDC and not yet released. The set does not own them: ovrReleaseDC
// removes and deletes.
std::set<HOVRDC>& liveContexts()
{
    static std::set<HOVRDC> contexts;
    return contexts;
}

}  // namespace

HOVRDC liveOverlayContext(HOVRDC context)
{
    // The lookup compares the pointer without reading through it, so null or a released handle can
    // be passed in and comes back as null.
    return liveContexts().count(context) != 0 ? context : nullptr;
}

namespace {

// The plane a live context draws into; null when its image is gone.
std::vector<OverlayItem>* planeOf(HOVRDC context)
{
    if (liveOverlayContext(context) == nullptr)
        return nullptr;
    // The image is looked up again on every call. The plane index needs no check here because
    // ovrGetDC refused values out of range.
    Buffer* b = find(context->buffer);
    return b != nullptr ? &b->overlay.planes[size_t(context->plane)] : nullptr;
}

}  // namespace

// Turns the context's state into a figure without points or text, which the caller adds. The
// context is read unchecked, so callers test it with liveOverlayContext first. Colours are
// resolved at this moment and the item keeps the result.
OverlayItem overlayContextItem(HOVRDC c, OverlayShape shape)
{
    OverlayItem item;
    item.shape = shape;
    item.colour = resolveOverlayColour(c->colour);
    item.penStyle = c->penStyle;
    item.penWidth = c->penWidth;
    item.filled = c->filled;
    item.fill = resolveOverlayColour(c->fill);
    item.opaque = c->bkMode == OPAQUE;
    item.background = resolveOverlayColour(c->bkColour);
    return item;
}

// Appends to the context's plane and fails if the context is dead or its image is gone. The new
// item's index equals what ovrGetRecordPos returned just before. Nothing is repainted; that waits
// for ovrDrawView or another call to showOverlay.
BOOL recordOverlayItem(HOVRDC context, OverlayItem item)
{
    std::vector<OverlayItem>* plane = planeOf(context);
    if (plane == nullptr)
        return FALSE;
    plane->push_back(std::move(item));
    return TRUE;
}

namespace {

BOOL recordPoints(HOVRDC context, OverlayShape shape, std::vector<double> points, DWORD colour)
{
    if (liveOverlayContext(context) == nullptr)
        return FALSE;
    OverlayItem item = overlayContextItem(context, shape);
    // The colour passed in replaces the context's, so ovrDrawAngle and ovrDrawArbitraryDiagram can
    // use two colours without touching the context.
    item.colour = resolveOverlayColour(colour);
    item.points = std::move(points);
    return recordOverlayItem(context, std::move(item));
}

// Records a line as a polyline of two points. The context check is left to recordPoints.
BOOL recordLine(HOVRDC context, double x0, double y0, double x1, double y1, DWORD colour)
{
    return recordPoints(context, OverlayShape::Polyline, {x0, y0, x1, y1}, colour);
}

// Flattens points into the x, y, x, y order that items use: (1,2), (3,4) becomes 1, 2, 3, 4.
std::vector<double> pointList(const POINT* points, int count)
{
    std::vector<double> out;
    for (int i = 0; i < count; ++i) {
        out.push_back(points[i].x);
        out.push_back(points[i].y);
    }
    return out;
}

// Computes a nominal size, not memory in use. A line counts 32 + 4 * 8 = 64 bytes, and the text
// "abc" counts 32 + 2 * 8 + 3 = 51.
size_t overlayBytes(const Overlay& overlay)
{
    size_t bytes = 0;
    for (const auto& plane : overlay.planes)
        for (const OverlayItem& item : plane)
            bytes += kItemBytes + item.points.size() * sizeof(double) + item.text.size();
    return bytes;
}

}  // namespace

// Marks the overlay of the image's views as stale first and then updates them; the update has to
// come second to find the mark.
void showOverlay(WORD buffer)
{
    invalidateViews(buffer, KPX_INVALIDATE_OVERLAY);
    updateViews(buffer);
}

}  // namespace kpx

using kpx::OverlayItem;
using kpx::OverlayShape;

extern "C" COLORREF ovlGetColorRef(int index)
{
    return index >= 0 && index < kpx::kOverlayPlanes ? kpx::overlayColour(index) : CLR_INVALID;
}

// Finds the plane whose colour is nearest by squared RGB distance. There is no failure value: some
// plane is returned however far the colour is, and the lowest index wins a tie.
extern "C" int ovlCvtColorRef(COLORREF colour)
{
    int best = 0;
    int bestDistance = 1 << 30;
    for (int i = 0; i < kpx::kOverlayPlanes; ++i) {
        COLORREF c = kpx::overlayColour(i);
        int dr = int(GetRValue(colour)) - GetRValue(c);
        int dg = int(GetGValue(colour)) - GetGValue(c);
        int db = int(GetBValue(colour)) - GetBValue(c);
        int d = dr * dr + dg * dg + db * db;
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

// Replaces the mask of visible planes, keeping its low 16 bits, and returns the former mask so
// that a caller can put it back. The mask is shared by all images, hence the refresh with
// KPX_NO_BUFFER instead of one buffer.
extern "C" int ovlShowPlane(int planes)
{
    int previous = kpx::shownPlanes();
    kpx::shownPlanes() = planes & 0xFFFF;
    kpx::invalidateViews(KPX_NO_BUFFER, KPX_INVALIDATE_OVERLAY);
    kpx::updateViews(KPX_NO_BUFFER);
    return previous;
}

extern "C" DWORD ovlGetSize(WORD buffer)
{
    const kpx::Buffer* b = kpx::find(buffer);
    // An unknown buffer and an empty overlay both give 0.
    return b != nullptr ? DWORD(kpx::overlayBytes(b->overlay)) : 0;
}

extern "C" BOOL ovlDelete(WORD buffer, int plane)
{
    kpx::Buffer* b = kpx::find(buffer);
    if (b == nullptr || plane < -1 || plane >= kpx::kOverlayPlanes)
        return FALSE;
    // Plane -1 stands for the whole overlay; the range check above lets it through for this
    // branch.
    if (plane == -1)
        b->overlay.clear();
    else
        b->overlay.planes[size_t(plane)].clear();
    kpx::showOverlay(kpxBufferOf(buffer));
    return TRUE;
}

extern "C" BOOL ovlFree(WORD buffer)
{
    return ovlDelete(buffer, -1);
}

extern "C" BOOL ovlCopy(WORD source, WORD destination)
{
    const kpx::Buffer* from = kpx::find(source);
    kpx::Buffer* to = kpx::find(destination);
    if (from == nullptr || to == nullptr)
        return FALSE;
    // The destination's planes are replaced, not merged. Copying an image onto itself skips the
    // assignment but still refreshes its views.
    if (from != to)
        to->overlay = from->overlay;
    kpx::showOverlay(kpxBufferOf(destination));
    return TRUE;
}

// Opens a context with default pen, colours and position on one plane. The handle stays valid
// until ovrReleaseDC frees it. Several contexts may be open on the same plane, and their figures
// then share one list.
extern "C" HOVRDC ovrGetDC(WORD buffer, int plane, int flags)
{
    kpx::Buffer* b = kpx::find(buffer);
    if (b == nullptr || plane < 0 || plane >= kpx::kOverlayPlanes)
        return nullptr;
    // Erasing changes the recorded list alone; the views keep their old picture until the next
    // refresh.
    if (flags & KPX_OVERLAY_ERASE)
        b->overlay.planes[size_t(plane)].clear();
    auto context = std::make_unique<KpxOverlayContext>();
    context->buffer = kpxBufferOf(buffer);
    context->plane = plane;
    HOVRDC handle = context.release();
    kpx::liveContexts().insert(handle);
    return handle;
}

extern "C" BOOL ovrReleaseDC(HOVRDC context)
{
    if (kpx::liveOverlayContext(context) == nullptr)
        return FALSE;
    // The handle leaves the set before its memory is freed, so later calls with it are refused.
    // Figures already recorded belong to the image and stay.
    kpx::liveContexts().erase(context);
    delete context;
    return TRUE;
}

extern "C" HOVRDC ovrCreateDC(WORD buffer, int plane, int flags)
{
    return ovrGetDC(buffer, plane, flags);
}

extern "C" BOOL ovrDeleteDC(HOVRDC context)
{
    return ovrReleaseDC(context);
}

// Returns the former colour, for restoring. A dead context gives 0, which is also a possible
// colour value.
extern "C" DWORD ovrSetColor(HOVRDC context, DWORD colour)
{
    if (kpx::liveOverlayContext(context) == nullptr)
        return 0;
    return std::exchange(context->colour, colour);
}

extern "C" BOOL ovrSetPen(HOVRDC context, int style, int width)
{
    // The pen styles PS_SOLID to PS_NULL are consecutive numbers, so a range check covers them.
    // Width 0 is accepted and becomes 1 below.
    if (kpx::liveOverlayContext(context) == nullptr || style < PS_SOLID || style > PS_NULL || width < 0)
        return FALSE;
    context->penStyle = style;
    context->penWidth = std::max(width, 1);
    return TRUE;
}

extern "C" BOOL ovrSetBrush(HOVRDC context, int style, DWORD colour)
{
    if (kpx::liveOverlayContext(context) == nullptr || (style != 0 && style != 1))
        return FALSE;
    // Style 0 fills and style 1 leaves figures hollow. The colour is stored in both cases.
    context->filled = style == 0;
    context->fill = colour;
    return TRUE;
}

extern "C" int ovrSetBkMode(HOVRDC context, int mode)
{
    if (kpx::liveOverlayContext(context) == nullptr || (mode != TRANSPARENT && mode != OPAQUE))
        return 0;
    return std::exchange(context->bkMode, mode);
}

extern "C" DWORD ovrSetBkColor(HOVRDC context, DWORD colour)
{
    if (kpx::liveOverlayContext(context) == nullptr)
        return 0;
    return std::exchange(context->bkColour, colour);
}

// Changes the context alone, so it succeeds even after the image is gone, where ovrLineTo would
// fail.
extern "C" BOOL ovrMoveTo(HOVRDC context, int x, int y)
{
    if (kpx::liveOverlayContext(context) == nullptr)
        return FALSE;
    context->current = POINT{x, y};
    return TRUE;
}

extern "C" BOOL ovrLineTo(HOVRDC context, int x, int y)
{
    if (kpx::liveOverlayContext(context) == nullptr)
        return FALSE;
    POINT from = context->current;
    // The position moves on before recording, so it advances even if the figure cannot be stored.
    // Successive calls record separate two-point items, not one growing polyline.
    context->current = POINT{x, y};
    return kpx::recordLine(context, from.x, from.y, x, y, context->colour);
}

// Leaves the current position at the end point, so an ovrLineTo may continue from there.
extern "C" BOOL ovrLine(HOVRDC context, int x0, int y0, int x1, int y1)
{
    return ovrMoveTo(context, x0, y0) && ovrLineTo(context, x1, y1) ? TRUE : FALSE;
}

extern "C" BOOL ovrRectangle(HOVRDC context, int x, int y, int width, int height)
{
    if (kpx::liveOverlayContext(context) == nullptr)
        return FALSE;
    // Items hold two corners, not a size: x 10, y 20, width 30, height 40 is stored as 10, 20, 40,
    // 60. Adding as double avoids integer overflow.
    return kpx::recordPoints(context, OverlayShape::Rectangle,
                             {double(x), double(y), double(x) + width, double(y) + height}, context->colour);
}

extern "C" BOOL ovrEllipse(HOVRDC context, int x, int y, int width, int height)
{
    if (kpx::liveOverlayContext(context) == nullptr)
        return FALSE;
    // Stored as the corners of the bounding box, in the same form as a rectangle.
    return kpx::recordPoints(context, OverlayShape::Ellipse,
                             {double(x), double(y), double(x) + width, double(y) + height}, context->colour);
}

extern "C" BOOL ovrPolygon(HOVRDC context, const POINT* points, int count)
{
    if (kpx::liveOverlayContext(context) == nullptr || points == nullptr || count < 1)
        return FALSE;
    // The points are copied into the item, so the caller's array need not outlive the call.
    return kpx::recordPoints(context, OverlayShape::Polygon, kpx::pointList(points, count), context->colour);
}

extern "C" BOOL ovrPolyline(HOVRDC context, const POINT* points, int count)
{
    if (kpx::liveOverlayContext(context) == nullptr || points == nullptr || count < 1)
        return FALSE;
    return kpx::recordPoints(context, OverlayShape::Polyline, kpx::pointList(points, count), context->colour);
}

extern "C" BOOL ovrTextOut(HOVRDC context, int x, int y, LPCSTR text)
{
    if (kpx::liveOverlayContext(context) == nullptr || text == nullptr)
        return FALSE;
    OverlayItem item = kpx::overlayContextItem(context, OverlayShape::Text);
    // The point is the text's position and the string is copied into the item. Index and wording
    // can be read back through ovrGetRecordText.
    item.points = {double(x), double(y)};
    item.text = text;
    return kpx::recordOverlayItem(context, std::move(item));
}

extern "C" BOOL ovrGetTextExtent(HOVRDC context, LPCSTR text, SIZE* size)
{
    if (kpx::liveOverlayContext(context) == nullptr || text == nullptr || size == nullptr)
        return FALSE;
    HDC dc = CreateCompatibleDC(nullptr);
    // Text is measured in the overlay font, not the default font of a new device context. The old
    // font goes back in before the DC is deleted, and the overlay font itself is not deleted here.
    HGDIOBJ old = SelectObject(dc, kpx::overlayFont());
    BOOL ok = GetTextExtentPoint32(dc, text, int(strlen(text)), size);
    SelectObject(dc, old);
    DeleteDC(dc);
    return ok;
}

extern "C" BOOL ovrMarker(HOVRDC context, int x, int y, int kind, int size, int width)
{
    if (kpx::liveOverlayContext(context) == nullptr || size < 0)
        return FALSE;
    OverlayItem item = kpx::overlayContextItem(context, OverlayShape::Marker);
    item.points = {double(x), double(y)};
    item.markerKind = kind;
    item.markerSize = size;
    // Width and hollowness are set on this item after the state was copied, so the context's pen
    // and brush stay as they were.
    item.penWidth = std::max(width, 1);
    item.filled = false;
    return kpx::recordOverlayItem(context, std::move(item));
}

extern "C" BOOL ovrLineArrow(HOVRDC context, int x0, int y0, int x1, int y1, int head)
{
    if (!ovrLine(context, x0, y0, x1, y1))
        return FALSE;
    double length = std::hypot(double(x1 - x0), double(y1 - y0));
    // A line without length has no direction for a head, so the plain line recorded above is the
    // whole result.
    if (length <= 0.0 || head <= 0)
        return TRUE;
    // Two legs at 30 degrees either side of the line, back from the tip.
    double ux = (x0 - x1) / length;
    double uy = (y0 - y1) / length;
    // With a line from (0,0) to (100,0) and head 10, the unit vector back from the tip is (-1,0).
    // The legs end at (91,-5) and (91,5) after rounding. Line and legs are three separate items,
    // which matters when counting record positions.
    for (double turn : {std::numbers::pi / 6.0, -std::numbers::pi / 6.0}) {
        double lx = ux * std::cos(turn) - uy * std::sin(turn);
        double ly = ux * std::sin(turn) + uy * std::cos(turn);
        kpx::recordLine(context, x1, y1, std::round(x1 + lx * head), std::round(y1 + ly * head), context->colour);
    }
    return TRUE;
}

extern "C" BOOL ovrDrawAngle(WORD /*buffer*/, HOVRDC context, int vx, int vy, int x1, int y1, int x2, int y2,
                             int radius, DWORD armColour, DWORD arcColour, int /*reserved*/, DWORD flags)
{
    if (kpx::liveOverlayContext(context) == nullptr)
        return FALSE;
    kpx::recordLine(context, vx, vy, x1, y1, armColour);
    kpx::recordLine(context, vx, vy, x2, y2, armColour);
    // The arms are already recorded. An arc needs a positive radius and two arms with a direction,
    // so without these the call ends successfully with the arms alone.
    if (radius <= 0 || (x1 == vx && y1 == vy) || (x2 == vx && y2 == vy))
        return TRUE;
    // Screen angles: y grows downwards, so counter-clockwise on the screen
    // is the negative direction of atan2 over image coordinates.
    double a1 = std::atan2(double(vy - y1), double(x1 - vx));
    // Taking vy - y flips the axis, so angles grow counter-clockwise as seen on the screen and a
    // point straight above the vertex lies at +90 degrees.
    double a2 = std::atan2(double(vy - y2), double(x2 - vx));
    double sweep = a2 - a1;
    bool counterClockwise = (flags & 4) != 0;
    // Adds or removes a full turn so that the sign of the sweep matches the wanted direction. From
    // 0 to 90 degrees the sweep is +90 counter-clockwise, but -270 clockwise, the long way round.
    if (counterClockwise && sweep < 0)
        sweep += 2 * std::numbers::pi;
    if (!counterClockwise && sweep > 0)
        sweep -= 2 * std::numbers::pi;
    std::vector<double> arc;
    // About one step for two pixels of arc, with at least 8: a quarter turn at radius 100 gives
    // int(78.5) = 78. The loop includes both ends, so there is one point more than steps.
    int steps = std::max(8, int(std::fabs(sweep) * radius / 2));
    for (int s = 0; s <= steps; ++s) {
        double a = a1 + sweep * s / steps;
        arc.push_back(vx + radius * std::cos(a));
        arc.push_back(vy - radius * std::sin(a));
    }
    return kpx::recordPoints(context, OverlayShape::Polyline, std::move(arc), arcColour);
}

extern "C" BOOL ovrDrawArbitraryEllipse(HOVRDC context, const double* centre, double a, double b, double angle,
                                        double scaleX, double scaleY)
{
    if (kpx::liveOverlayContext(context) == nullptr || centre == nullptr || !std::isfinite(a) || !std::isfinite(b) ||
        !std::isfinite(angle))
        return FALSE;
    // A scale that is zero, negative or not a number fails the comparison and counts as 1, which
    // also keeps the divisions below defined.
    double sx = scaleX > 0.0 ? scaleX : 1.0;
    double sy = scaleY > 0.0 ? scaleY : 1.0;
    // The number of corners follows the size in pixels: half axes 100 and 50 at scale 1 give 300.
    // Small ellipses still get 16, and large ones stop at 720.
    int steps = std::clamp(int((std::fabs(a) / sx + std::fabs(b) / sy) * 2), 16, 720);
    std::vector<double> outline;
    for (int s = 0; s < steps; ++s) {
        double t = 2 * std::numbers::pi * s / steps;
        double px = a * std::cos(t);
        double py = b * std::sin(t);
        // The point is rotated first and divided by the scales last, so with unequal scales the
        // ellipse keeps its true shape in scaled units. The angle is in radians. The loop leaves
        // out the closing point because a polygon closes itself.
        outline.push_back((centre[0] + px * std::cos(angle) - py * std::sin(angle)) / sx);
        outline.push_back((centre[1] + px * std::sin(angle) + py * std::cos(angle)) / sy);
    }
    bool filled = context->filled;
    // recordPoints copies the fill flag from the context, so it is switched off for this one
    // figure and put back afterwards.
    context->filled = false;
    BOOL ok = kpx::recordPoints(context, OverlayShape::Polygon, std::move(outline), context->colour);
    context->filled = filled;
    return ok;
}

extern "C" BOOL ovrDrawArbitraryDiagram(HOVRDC context, const POINT* points, const double* values, int count,
                                        double height, DWORD lineColour, DWORD curveColour)
{
    if (kpx::liveOverlayContext(context) == nullptr || points == nullptr || values == nullptr || count < 2)
        return FALSE;
    kpx::recordLine(context, points[0].x, points[0].y, points[count - 1].x, points[count - 1].y, lineColour);
    double dx = points[count - 1].x - points[0].x;
    double dy = points[count - 1].y - points[0].y;
    double length = std::hypot(dx, dy);
    // With both ends in the same place there is no perpendicular to plot along, so just the base
    // line is kept.
    if (length <= 0.0)
        return TRUE;
    // Left of the direction on the screen (y grows downwards).
    double nx = dy / length;
    // For a base line from (0,0) to (10,0) the normal is (0,-1), which points up on the screen.
    double ny = -dx / length;
    auto [lowest, highest] = std::minmax_element(values, values + count);
    double range = *highest - *lowest;
    std::vector<double> curve;
    for (int i = 0; i < count; ++i) {
        // The lowest value lies on its point and the highest is `height` away: 2, 4, 6 with height
        // 50 give 0, 25, 50. Equal values give offset 0 and avoid dividing by zero. Offsets start
        // from each point, so the curve follows a bent row of points too.
        double off = range > 0.0 ? (values[i] - *lowest) / range * height : 0.0;
        curve.push_back(points[i].x + nx * off);
        curve.push_back(points[i].y + ny * off);
    }
    return kpx::recordPoints(context, OverlayShape::Polyline, std::move(curve), curveColour);
}

// The position is the number of items in the plane. Kept before drawing and handed to
// ovrSetRecordPos later, it removes what was added since.
extern "C" int ovrGetRecordPos(HOVRDC context)
{
    std::vector<OverlayItem>* plane = kpx::planeOf(context);
    return plane != nullptr ? int(plane->size()) : -1;
}

extern "C" int ovrGetRecordText(HOVRDC context, int index, LPSTR text, int size)
{
    const std::vector<OverlayItem>* plane = kpx::planeOf(context);
    if (plane == nullptr || index < 0 || size_t(index) >= plane->size() ||
        (*plane)[size_t(index)].shape != OverlayShape::Text)
        return -1;
    const std::string& written = (*plane)[size_t(index)].text;
    if (text != nullptr && size > 0) {
        const size_t copied = std::min(written.size(), size_t(size - 1));
        written.copy(text, copied);
        text[copied] = '\0';
    }
    // The full length is returned even when the copy was cut: "hello" with size 4 writes "hel" and
    // returns 5. A call with null text therefore tells how much room is needed, plus one for the
    // terminator.
    return int(written.size());
}

extern "C" BOOL ovrSetRecordPos(HOVRDC context, int position)
{
    std::vector<OverlayItem>* plane = kpx::planeOf(context);
    // A position equal to the size changes nothing and a larger one is refused, so the resize can
    // shorten the list but not add blank items. Items that other contexts recorded past this
    // position go as well.
    if (plane == nullptr || position < 0 || size_t(position) > plane->size())
        return FALSE;
    plane->resize(size_t(position));
    return TRUE;
}

extern "C" BOOL ovrReset(HOVRDC context)
{
    return ovrSetRecordPos(context, 0);
}

extern "C" BOOL ovrDrawView(HOVRDC context, int view, int /*mode*/)
{
    if (kpx::liveOverlayContext(context) == nullptr)
        return FALSE;
    // View 0 refreshes the views of the context's image, which makes newly recorded figures
    // visible. Another number hands the context to that view's own drawing.
    if (view != 0)
        return viewDrawOverlay(view, context, 0, 0);
    kpx::showOverlay(context->buffer);
    return TRUE;
}
