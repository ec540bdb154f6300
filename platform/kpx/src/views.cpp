// The engine's views: images, zooms, scroll points, properties, updates.
#include "buffer.h"
#include "kpx/display.h"
#include "kpx/views.h"
#include "view_table.h"

#include <algorithm>
#include <cmath>

namespace kpx {

namespace {

// Controls what each view shows: its buffer, zoom, scroll point, properties and mode. Changes are
// recorded in ViewState together with invalidation flags in `pending`, and updateView turns those
// flags into host calls, a new display bitmap and a repaint. Some setters update at once, while
// others only mark the view until a later update call. The exported functions translate a view id
// with viewIndex, where 0 usually means the focused view, and zoom and scroll changes also go to
// synchronised views.
constexpr double kSmallestZoom = 0.01;
constexpr double kLargestZoom = 64.0;
// Any flag other than overlay and position sends updateView through its zoom and render branch.
constexpr UINT kRenderFlags = ~UINT(KPX_INVALIDATE_OVERLAY | KPX_INVALIDATE_POSITION);

// Views addressed by a call: one view, or every view for 0.
std::vector<int> addressedViews(int view, bool zeroMeansAll)
{
    std::vector<int> indexes;
    if (view == 0 && zeroMeansAll) {
        for (int i = 1; i <= theMonitor().count(); ++i)
            indexes.push_back(i);
    } else if (int index = viewIndex(view); index != 0) {
        indexes.push_back(index);
    }
    return indexes;
}

// The scroll point limited to the image (0 without one).
POINT limitedScroll(WORD buffer, POINT p)
{
    const Buffer* b = find(buffer);
    if (b == nullptr)
        return POINT{0, 0};
    // The last valid pixel is the bound: in an image 600 wide, x = 700 becomes 599.
    return POINT{std::clamp<LONG>(p.x, 0, b->width - 1), std::clamp<LONG>(p.y, 0, b->height - 1)};
}

// Gives the view its zoom and scroll; true when the display bitmap must be
// rendered anew.
bool applyZoomAndScroll(Monitor& m, int index)
{
    ViewState& v = m.views[size_t(index - 1)];
    // 0.0 tells the host to fit the image itself. This must come before placeScroll, which needs
    // the zoom that results from it.
    bool render = m.host->applyZoom(index, v.automaticZoom() ? 0.0 : v.fixedZoom);
    // An automatically zoomed view starts at the image's corner, so an earlier scroll point is
    // dropped here.
    if (v.automaticZoom())
        v.scroll = POINT{0, 0};
    v.scroll = limitedScroll(bufferOfView(index), v.scroll);
    m.host->placeScroll(index, v.scroll, m.host->zoom(index));
    return render;
}

// Applies a zoom or scroll point to the view's followers.
template <class Change>
void changeWithFollowers(int index, Change change)
{
    Monitor& m = theMonitor();
    change(index);
    // Only the view addressed first is asked for followers; a follower's own followers are not
    // visited. The view itself is changed before they are collected.
    if (viewState(index)->property(KPX_VIEW_SYNCHRONISED) == 0)
        return;
    for (int other : m.host->followers(index))
        if (other != index && viewState(other) != nullptr)
            change(other);
}

}  // namespace

int viewIndex(int view)
{
    Monitor& m = theMonitor();
    int index = view == 0 ? m.focus : view;
    // A non-zero result also guarantees a host, which is why callers use m.host without testing it
    // after this check.
    return index >= 1 && index <= m.count() && m.host != nullptr ? index : 0;
}

ViewState* viewState(int index)
{
    Monitor& m = theMonitor();
    // Points into the `views` vector, so it must not be kept across a change of the grid.
    return index >= 1 && index <= m.count() ? &m.views[size_t(index - 1)] : nullptr;
}

WORD bufferOfView(int index)
{
    Monitor& m = theMonitor();
    tagMDIIMG* record = index >= 1 && index <= m.count() && m.host ? m.host->record(index) : nullptr;
    return record != nullptr ? record->buffer : KPX_NO_BUFFER;
}

bool showBuffer(int index, WORD buffer)
{
    Monitor& m = theMonitor();
    // Expects a host and a valid index, which viewSetImage has established.
    m.host->setLink(index, buffer);
    m.views[size_t(index - 1)].pending |= KPX_INVALIDATE_ALL;
    return updateView(index);
}

void invalidateViews(WORD buffer, UINT flags)
{
    Monitor& m = theMonitor();
    // Only marks the views; nothing is drawn until an update runs.
    for (int i = 1; i <= m.count(); ++i)
        if (buffer == KPX_NO_BUFFER || bufferOfView(i) == buffer)
            m.views[size_t(i - 1)].pending |= flags;
}

bool updateView(int index)
{
    Monitor& m = theMonitor();
    ViewState* v = viewState(index);
    if (v == nullptr || m.host == nullptr)
        return false;
    UINT pending = v->pending;
    // The flags are taken and cleared before the work starts, so one raised during the calls below
    // stays for the next update.
    v->pending = 0;
    bool ok = true;
    if (pending & kRenderFlags) {
        // applyZoomAndScroll must stand first: as the right-hand operand it would be skipped
        // whenever the image or table flag is set, and zoom and scroll would not reach the host.
        bool render = applyZoomAndScroll(m, index) || (pending & (KPX_INVALIDATE_IMAGE | KPX_INVALIDATE_TABLE)) != 0;
        tagMDIIMG* record = m.host->record(index);
        // Without an image, or with the bitmap property cleared, no bitmap is made but the view is
        // still repainted.
        if (render && record != nullptr && find(record->buffer) != nullptr &&
            v->property(KPX_VIEW_BITMAP_PRESENT) != 0)
            ok = kpxUpdateDDB(record, 0) != FALSE;
    } else if (pending & KPX_INVALIDATE_POSITION) {
        m.host->placeScroll(index, v->scroll, m.host->zoom(index));
    }
    // An overlay flag alone reaches only this step: the existing bitmap is painted again without
    // rendering.
    if (pending != 0)
        m.host->repaint(index, true);
    return ok;
}

double fittingZoom(int index)
{
    const Buffer* b = find(bufferOfView(index));
    tagMDIIMG* record = theMonitor().host->record(index);
    RECT client{};
    if (b == nullptr || record == nullptr || !GetClientRect(record->window, &client))
        return 1.0;
    double fit = std::min(double(client.right) / b->width, double(client.bottom) / b->height);
    // Rounding down keeps the image inside the window. A 1920 × 1080 image in a 640 × 480 client
    // area gives min(0.3333, 0.4444), so 0.333; small images are not enlarged beyond 1.0.
    fit = std::floor(fit * 1000.0) / 1000.0;
    return std::clamp(fit, kSmallestZoom, 1.0);
}

bool updateViews(WORD buffer)
{
    Monitor& m = theMonitor();
    bool ok = true;
    for (int i = 1; i <= m.count(); ++i)
        if (buffer == KPX_NO_BUFFER || bufferOfView(i) == buffer)
            ok = updateView(i) && ok;
    return ok;
}

}  // namespace kpx

using kpx::theMonitor;
using kpx::ViewState;

extern "C" int viewGetFocus(void)
{
    return kpx::viewIndex(0);
}

extern "C" BOOL viewSetFocus(int view)
{
    // 0 is refused here, since it would only name the view that already has the focus.
    int index = view == 0 ? 0 : kpx::viewIndex(view);
    if (index == 0)
        return FALSE;
    kpx::Monitor& m = theMonitor();
    if (m.focus != index) {
        int previous = m.focus;
        m.focus = index;
        m.host->setFocus(index);
        // Both views are repainted because the focused one alone shows the mouse tools' figures.
        // The bound check covers a previous focus beyond the present grid.
        if (previous != 0 && previous <= m.count())
            m.host->repaint(previous, false);
        m.host->repaint(index, false);
    }
    return TRUE;
}

extern "C" BOOL viewIsValid(int view)
{
    return view != 0 && kpx::viewIndex(view) != 0 ? TRUE : FALSE;
}

extern "C" WORD viewGetImage(int view)
{
    return kpx::bufferOfView(kpx::viewIndex(view));
}

extern "C" BOOL viewSetImage(int view, WORD buffer)
{
    if (buffer == KPX_NO_BUFFER || kpx::slot(buffer) == nullptr || buffer > 0xFF)
        return FALSE;
    // With no host yet, showing an image in view 0 or 1 opens the monitor. The index is looked up
    // afterwards because viewIndex gives 0 without a host.
    if (theMonitor().host == nullptr && (view == 0 || view == 1) && kpx::openMonitor() == nullptr)
        return FALSE;
    int index = kpx::viewIndex(view);
    if (index == 0)
        return FALSE;
    return kpx::showBuffer(index, buffer) ? TRUE : FALSE;
}

extern "C" BOOL vpSetImage(int view, WORD buffer)
{
    int index = kpx::viewIndex(view);
    // A view that already shows the buffer is left alone, without the render and repaint that
    // viewSetImage would cause.
    if (index != 0 && kpx::bufferOfView(index) == buffer)
        return TRUE;
    return viewSetImage(view, buffer);
}

extern "C" double viewGetZoom(int view)
{
    int index = kpx::viewIndex(view);
    return index != 0 ? theMonitor().host->zoom(index) : 0.0;
}

extern "C" double viewRoundZoom(double zoom, int digits, int /*mode*/)
{
    // Digits outside 0 to 6 fall back to 3, so 0.33349 with 9 digits gives 0.333.
    if (digits < 0 || digits > 6)
        digits = 3;
    double factor = std::pow(10.0, digits);
    return std::round(zoom * factor) / factor;
}

extern "C" BOOL viewSetZoom(int view, double zoom, double /*zoomY*/)
{
    int index = kpx::viewIndex(view);
    if (index == 0 || !std::isfinite(zoom) || zoom < 0.0)
        return FALSE;
    // Tested before rounding, so only an exact 0 means automatic. A zoom of 0.0001 rounds to 0 but
    // is then raised to 0.01 and stays fixed.
    bool automatic = zoom == 0.0;
    double fixed = std::clamp(viewRoundZoom(zoom, 3, 0), kpx::kSmallestZoom, kpx::kLargestZoom);
    bool ok = true;
    kpx::changeWithFollowers(index, [&](int i) {
        ViewState& v = *kpx::viewState(i);
        v.properties[KPX_VIEW_AUTOMATIC_ZOOM] = automatic ? 1 : 0;
        // Switching to automatic leaves the stored fixed zoom as it is.
        if (!automatic)
            v.fixedZoom = fixed;
        v.pending |= KPX_INVALIDATE_ZOOM;
        ok = kpx::updateView(i) && ok;
    });
    return ok ? TRUE : FALSE;
}

extern "C" double viewGetAdjustZoom(int view)
{
    int index = kpx::viewIndex(view);
    return index != 0 ? kpx::fittingZoom(index) : 0.0;
}

extern "C" DWORD viewGetScroll(int view)
{
    const ViewState* v = kpx::viewState(kpx::viewIndex(view));
    // x goes in the low word and y in the high word: (300, 200) gives 200 * 65536 + 300 =
    // 13107500. Each coordinate keeps only its low 16 bits.
    return v != nullptr ? DWORD(WORD(v->scroll.x)) | DWORD(WORD(v->scroll.y)) << 16 : 0;
}

extern "C" BOOL viewSetScroll(int view, int x, int y, int /*flags*/)
{
    int index = kpx::viewIndex(view);
    if (index == 0)
        return FALSE;
    kpx::changeWithFollowers(index, [&](int i) {
        ViewState& v = *kpx::viewState(i);
        // The point is limited to each view's own image, so followers with smaller images may end
        // up at a different position.
        v.scroll = kpx::limitedScroll(kpx::bufferOfView(i), POINT{x, y});
        v.pending |= KPX_INVALIDATE_POSITION;
        kpx::updateView(i);
    });
    return TRUE;
}

extern "C" LONG viewGetProp(int view, int property, int /*reserved*/)
{
    const ViewState* v = kpx::viewState(kpx::viewIndex(view));
    return v != nullptr ? v->property(property) : 0;
}

extern "C" LONG viewSetProp(int view, int property, LONG value)
{
    int index = kpx::viewIndex(view);
    ViewState* v = kpx::viewState(index);
    if (v == nullptr)
        return 0;
    LONG previous = v->property(property);
    // Leaving automatic zoom takes over the zoom now shown, so the image keeps its size instead of
    // jumping to an older fixed zoom.
    if (property == KPX_VIEW_AUTOMATIC_ZOOM && value == 0 && previous != 0)
        v->fixedZoom = viewGetZoom(index);
    v->properties[property] = value;
    // Compares on and off only, so changing 1 to 2 marks nothing. The new zoom waits for the next
    // update, while switching the bitmap on below renders at once.
    if (property == KPX_VIEW_AUTOMATIC_ZOOM && (value != 0) != (previous != 0))
        v->pending |= KPX_INVALIDATE_ZOOM;
    if (property == KPX_VIEW_BITMAP_PRESENT && value != 0 && previous == 0) {
        v->pending |= KPX_INVALIDATE_IMAGE;
        kpx::updateView(index);
    }
    return previous;
}

extern "C" int viewSetMode(int view, int mode)
{
    std::vector<int> views;
    if (view == -1)
        views = kpx::addressedViews(0, true);
    else if (int index = kpx::viewIndex(view); index != 0)
        views.push_back(index);
    if (views.empty())
        return 0;
    // With -1 several views change, but only the first one's earlier mode is returned.
    int previous = kpx::viewState(views.front())->mode;
    for (int i : views) {
        ViewState& v = *kpx::viewState(i);
        if (v.mode != mode) {
            v.mode = mode;
            // Only marked here; the view is painted in its new mode at the next update.
            v.pending |= KPX_INVALIDATE_OVERLAY;
        }
    }
    return previous;
}

extern "C" BOOL viewInvalidate(int view, UINT flags, int /*reserved*/)
{
    // 0 addresses every view and succeeds even when there are none.
    if (view != 0 && kpx::viewIndex(view) == 0)
        return FALSE;
    for (int i : kpx::addressedViews(view, true))
        kpx::viewState(i)->pending |= flags;
    return TRUE;
}

extern "C" BOOL viewUpdate(int view)
{
    if (view != 0 && kpx::viewIndex(view) == 0)
        return FALSE;
    bool ok = true;
    for (int i : kpx::addressedViews(view, true))
        ok = kpx::updateView(i) && ok;
    return ok ? TRUE : FALSE;
}

extern "C" BOOL viewRedrawAll(void)
{
    viewInvalidate(0, KPX_INVALIDATE_ALL, 0);
    return viewUpdate(0);
}

extern "C" BOOL viewDrawOverlay(int view, void* /*overlay*/, int /*reserved1*/, int /*reserved2*/)
{
    if (view != 0 && kpx::viewIndex(view) == 0)
        return FALSE;
    for (int i : kpx::addressedViews(view, view == 0)) {
        kpx::viewState(i)->pending |= KPX_INVALIDATE_OVERLAY;
        // This runs a full update, so other changes still pending for the view are carried out as
        // well.
        kpx::updateView(i);
    }
    return TRUE;
}

extern "C" BOOL bmpInvalidateView(WORD buffer, UINT flags, int /*reserved*/)
{
    // Here 0 stands for every view, so it must be mapped before kpxBufferOf sees it.
    kpx::invalidateViews(buffer == 0 ? KPX_NO_BUFFER : kpxBufferOf(buffer), flags);
    return TRUE;
}

extern "C" BOOL bmpUpdateView(WORD buffer)
{
    return kpx::updateViews(buffer == 0 ? KPX_NO_BUFFER : kpxBufferOf(buffer)) ? TRUE : FALSE;
}

extern "C" BOOL bmpToDisplay(WORD buffer)
{
    if (kpx::find(buffer) == nullptr)
        return FALSE;
    kpx::invalidateViews(kpxBufferOf(buffer), KPX_INVALIDATE_ALL);
    // The result says only that the buffer exists, not whether its bitmaps could be rendered.
    kpx::updateViews(kpxBufferOf(buffer));
    return TRUE;
}

extern "C" int viewGetMonitor(int view)
{
    return kpx::viewIndex(view) != 0 ? 1 : 0;
}

extern "C" int viewGetNextImageViewport(int start, int current)
{
    int count = theMonitor().count();
    int first = kpx::viewIndex(start);
    int from = kpx::viewIndex(current);
    if (first == 0 || from == 0)
        return 0;
    // Walks round the grid from `current` and ends on reaching `start`, so passing each result
    // back as `current` visits every other view with an image once. With 4 views, start 1 and
    // current 3, it tries view 4, then reaches view 1 and returns 0.
    for (int step = 1; step < count; ++step) {
        int candidate = (from - 1 + step) % count + 1;
        if (candidate == first)
            return 0;
        if (kpx::find(kpx::bufferOfView(candidate)) != nullptr)
            return candidate;
    }
    return 0;
}

extern "C" int viewGetIDFromMvpID(int index)
{
    // Ids and viewport indexes are the same numbers. 0 is excluded because viewIndex would take it
    // as the focused view.
    return index != 0 && kpx::viewIndex(index) != 0 ? index : 0;
}

extern "C" int viewGetMvpIDFromID(int view)
{
    return view != 0 && kpx::viewIndex(view) != 0 ? view : 0;
}
