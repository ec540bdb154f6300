// The mouse tools' loop over the message queue, their settings, the
// cursor, and the figures they show.
#include "buffer.h"
#include "kpx/mouse.h"
#include "kpx/overlays.h"
#include "kpx/properties.h"
#include "mouse_figures.h"
#include "mouse_loop.h"
#include "view_table.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace kpx {

// Runs the mouse tools as a modal loop on the message queue and holds the settings and figures
// they share. runTool captures the mouse for the focused view, turns that view's mouse messages
// into events in image coordinates, records them in the shared MouseState, and calls first the
// user's callback and then the tool's step, until the step answers a nonzero code. Of the two
// figure lists, the running tool's is emptied when its session ends, while the drawn one stays
// until mouClearObjects. Many setters return the former value so that a caller can put it back.
MouseState& mouseState()
{
    static MouseState state;
    return state;
}

std::vector<OverlayItem>& toolFigures()
{
    static std::vector<OverlayItem> figures;
    return figures;
}

std::vector<OverlayItem>& drawnFigures()
{
    static std::vector<OverlayItem> figures;
    return figures;
}

// The tool's figures come second, so they lie on top of the drawn ones.
void drawToolFigures(HDC dc, const DisplayTransform& transform)
{
    drawOverlayItems(dc, drawnFigures(), transform);
    drawOverlayItems(dc, toolFigures(), transform);
}

void showToolFigures()
{
    if (int index = viewIndex(0); index != 0)
        theMonitor().host->repaint(index, true);
}

OverlayItem toolFigure(OverlayShape shape, std::vector<double> points)
{
    OverlayItem item;
    item.shape = shape;
    // The colour is looked up when the figure is made; a later mouSetCursorColor does not change
    // existing figures.
    item.colour = overlayColour(mouseState().colours[0]);
    item.points = std::move(points);
    return item;
}

POINT imagePointOfView(int index, POINT client)
{
    Monitor& m = theMonitor();
    tagMDIIMG* record = m.host != nullptr ? m.host->record(index) : nullptr;
    const Buffer* b = record != nullptr ? find(record->buffer) : nullptr;
    if (b == nullptr)
        return POINT{0, 0};
    double zoom = m.host->zoom(index);
    // Floor rather than a cast, so negative positions round down too. Example: client 25 with
    // scroll 10 at zoom 2 gives floor(17.5) = 17.
    LONG x = LONG(std::floor((client.x + record->scrollX) / zoom));
    LONG y = LONG(std::floor((client.y + record->scrollY) / zoom));
    // While the mouse is captured it can leave the image; the result then sticks to the nearest
    // edge pixel.
    return POINT{std::clamp<LONG>(x, 0, b->width - 1), std::clamp<LONG>(y, 0, b->height - 1)};
}

// The result is not limited to the client area; mouScrollPoint relies on that to see whether a
// pixel is out of sight.
POINT clientPointOfView(int index, double x, double y)
{
    Monitor& m = theMonitor();
    tagMDIIMG* record = m.host != nullptr ? m.host->record(index) : nullptr;
    if (record == nullptr)
        return POINT{0, 0};
    DisplayTransform t{m.host->zoom(index), record->scrollX, record->scrollY};
    return t.centre(x, y);
}

double pixelScale(WORD buffer, const char* property)
{
    double value = 0.0;
    int kind = 0;
    // Written as a negated comparison so that NaN is refused along with zero and negative sizes.
    if (kpxGetProperty(buffer, property, &kind, &value, sizeof value) != int(sizeof value) ||
        kind != KPX_PROP_DOUBLE || !(value > 0.0))
        return 1.0;
    return value;
}

namespace {

// The tool's view window, its capture and cursor, for the tool's run.
class ToolSession {
public:
    // Without a window the session stays inert: nothing is captured, and runTool gives up after
    // asking window().
    explicit ToolSession(int index) : index_(index)
    {
        tagMDIIMG* record = theMonitor().host->record(index);
        window_ = record != nullptr ? record->window : nullptr;
        if (window_ == nullptr)
            return;
        // The window that held the capture before is remembered, so the destructor can hand it
        // back.
        previousCapture_ = SetCapture(window_);
        if (mouseState().clip) {
            RECT r{};
            GetClientRect(window_, &r);
            // ClipCursor wants screen coordinates; the rectangle is converted as its two corner
            // points.
            MapWindowPoints(window_, nullptr, reinterpret_cast<POINT*>(&r), 2);
            ClipCursor(&r);
        }
    }
    ~ToolSession()
    {
        // Done before the window check and on each way out, so the cursor cannot stay hidden after
        // a tool.
        showCursor(true);
        if (window_ == nullptr)
            return;
        if (mouseState().clip)
            ClipCursor(nullptr);
        ReleaseCapture();
        // The former capture window may have been destroyed while the tool ran.
        if (previousCapture_ != nullptr && IsWindow(previousCapture_))
            SetCapture(previousCapture_);
        // Cleared before the repaint, so the rubber band disappears from the view.
        toolFigures().clear();
        showToolFigures();
    }
    ToolSession(const ToolSession&) = delete;
    ToolSession& operator=(const ToolSession&) = delete;

    HWND window() const { return window_; }

    // Hides the cursor while the left button is held (when enabled).
    void followButton(const ToolEvent& e)
    {
        showCursor(!(mouseState().autoHide && e.leftHeld()));
    }

    ToolEvent event(const MSG& msg) const
    {
        ToolEvent e;
        e.message = msg.message;
        e.keys = msg.wParam;
        // These macros keep the sign: with the mouse captured, positions left of or above the
        // window are negative.
        POINT client{GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)};
        e.pixel = imagePointOfView(index_, client);
        Monitor& m = theMonitor();
        tagMDIIMG* record = m.host->record(index_);
        double zoom = m.host->zoom(index_);
        // Half a screen pixel is added to measure from its middle, half an image pixel taken off
        // to put pixel centres at integers. Example: client 5 without scroll at zoom 4 gives 5.5 /
        // 4 - 0.5 = 0.875. Unlike e.pixel, this is not clamped.
        e.x = (client.x + record->scrollX + 0.5) / zoom - 0.5;
        e.y = (client.y + record->scrollY + 0.5) / zoom - 0.5;
        // The message itself decides about the left button, so leftHeld() is true for its press
        // and false for its release, whatever wParam says.
        if (msg.message == WM_LBUTTONDOWN || msg.message == WM_LBUTTONDBLCLK)
            e.keys |= MK_LBUTTON;
        if (msg.message == WM_LBUTTONUP)
            e.keys &= ~WPARAM(MK_LBUTTON);
        return e;
    }

private:
    void showCursor(bool shown)
    {
        // ShowCursor counts its calls, so it is called only on a change; repeated hides would need
        // as many shows.
        if (shown == cursorShown_)
            return;
        cursorShown_ = shown;
        ShowCursor(shown ? TRUE : FALSE);
    }

    int index_;
    HWND window_ = nullptr;
    HWND previousCapture_ = nullptr;
    bool cursorShown_ = true;
};

// The range covers moves and the left, right and middle buttons. Wheel messages lie above it and
// are dispatched as usual.
bool isButtonOrMove(UINT message)
{
    return message >= WM_MOUSEFIRST && message <= WM_MBUTTONDBLCLK;
}

}  // namespace

int runTool(const std::function<int(const ToolEvent&)>& step)
{
    int index = viewIndex(0);
    if (index == 0 || find(bufferOfView(index)) == nullptr)
        return 0;
    // The destructor releases capture, clipping and cursor on each of the returns below.
    ToolSession session(index);
    if (session.window() == nullptr)
        return 0;
    MSG msg{};
    for (;;) {
        BOOL got = GetMessage(&msg, nullptr, 0, 0);
        // This loop has swallowed the quit message, so it is posted again for the application's
        // own loop.
        if (got == 0) {
            PostQuitMessage(int(msg.wParam));
            return 0;
        }
        if (got < 0)
            return 0;
        if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE)
            return KPX_MOUSE_MIDDLE;
        // The view's mouse messages end here and are not dispatched, so its window procedure does
        // not act on them during a tool.
        if (msg.hwnd == session.window() && isButtonOrMove(msg.message)) {
            ToolEvent e = session.event(msg);
            MouseState& mouse = mouseState();
            // Stored before the callback and the step run, so mouGetCursorKey called from either
            // sees the current message.
            mouse.keys = DWORD(e.keys);
            mouse.last = e.pixel;
            session.followButton(e);
            if (mouse.callback != nullptr)
                mouse.callback(e.message, e.pixel.x, e.pixel.y, e.keys);
            int end = step(e);
            showToolFigures();
            if (end != 0)
                return end;
            continue;
        }
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
}

}  // namespace kpx

using kpx::mouseState;

extern "C" LONG mouGetContext(void)
{
    return mouseState().context;
}

extern "C" LONG mouSetContext(LONG context)
{
    return std::exchange(mouseState().context, context);
}

extern "C" KPXMOUSEPROC mouSetCallBack(KPXMOUSEPROC proc)
{
    return std::exchange(mouseState().callback, proc);
}

extern "C" KPXRECTPROC mouSetArbitraryRectCB(KPXRECTPROC proc)
{
    return std::exchange(mouseState().rectCallback, proc);
}

extern "C" BOOL mouEnableAutoHide(BOOL on)
{
    return std::exchange(mouseState().autoHide, on != FALSE) ? TRUE : FALSE;
}

// Tools read this when they start, so turning it on does not confine the cursor of one already
// running.
extern "C" BOOL mouClipCursor(BOOL on)
{
    return std::exchange(mouseState().clip, on != FALSE) ? TRUE : FALSE;
}

extern "C" int mouGetCursorColor(int which)
{
    if (which < 0 || which > 2)
        return -1;
    // 0 and 1 share the first colour, 2 is the second.
    return mouseState().colours[which == 2 ? 1 : 0];
}

extern "C" int mouSetCursorColor(int which, int index)
{
    if (which < 0 || which > 2)
        return -1;
    // The colour is kept within 0 to 15: 18 is stored as 2.
    return std::exchange(mouseState().colours[which == 2 ? 1 : 0], index & 15);
}

extern "C" BOOL mouSetRectLimits(int minWidth, int minHeight, int maxWidth, int maxHeight)
{
    // A maximum of 0 means no limit, so the minimum is compared only with a nonzero maximum.
    if (minWidth < 0 || minHeight < 0 || maxWidth < 0 || maxHeight < 0 ||
        (maxWidth != 0 && minWidth > maxWidth) || (maxHeight != 0 && minHeight > maxHeight))
        return FALSE;
    mouseState().smallestRect = SIZE{minWidth, minHeight};
    mouseState().largestRect = SIZE{maxWidth, maxHeight};
    return TRUE;
}

extern "C" DWORD mouGetCursorKey(void)
{
    return mouseState().keys;
}

// Changes only the stored position; the cursor on the screen does not move.
extern "C" BOOL mouSetLastCursorPos(const POINT* pixel)
{
    if (pixel == nullptr)
        return FALSE;
    mouseState().last = *pixel;
    return TRUE;
}

extern "C" BOOL mouSetCursorPos(int x, int y)
{
    int index = kpx::viewIndex(0);
    tagMDIIMG* record = index != 0 ? kpx::theMonitor().host->record(index) : nullptr;
    if (record == nullptr)
        return FALSE;
    POINT p = kpx::clientPointOfView(index, x, y);
    // SetCursorPos takes screen coordinates, while clientPointOfView answers relative to the view.
    ClientToScreen(record->window, &p);
    SetCursorPos(p.x, p.y);
    mouseState().last = POINT{x, y};
    return TRUE;
}

extern "C" int mouGetCursorPos(POINT* pixel, int /*wait*/)
{
    if (pixel == nullptr)
        return 0;
    return kpx::runTool([&](const kpx::ToolEvent& e) {
        *pixel = e.pixel;
        // Message numbers are not 0, so the first mouse message over the view ends the tool and
        // its number is the result.
        return int(e.message);
    });
}

extern "C" BOOL mouScrollPoint(POINT* pixel, int /*mode*/)
{
    int index = kpx::viewIndex(0);
    tagMDIIMG* record = index != 0 ? kpx::theMonitor().host->record(index) : nullptr;
    if (pixel == nullptr || record == nullptr)
        return FALSE;
    RECT client{};
    GetClientRect(record->window, &client);
    POINT at = kpx::clientPointOfView(index, pixel->x, pixel->y);
    // A pixel already in sight needs no scrolling, which is answered with FALSE.
    if (at.x >= 0 && at.y >= 0 && at.x < client.right && at.y < client.bottom)
        return FALSE;
    double zoom = kpx::theMonitor().host->zoom(index);
    // Puts the pixel in the middle: a client 400 wide at zoom 2 shows 200 pixels, so pixel 300
    // gives a left edge of 300 - 100 = 200.
    int x = int(pixel->x - client.right / (2 * zoom));
    int y = int(pixel->y - client.bottom / (2 * zoom));
    DWORD before = viewGetScroll(index);
    viewSetScroll(index, std::max(x, 0), std::max(y, 0), 0);
    // Compared with the position before, so TRUE means that the view really moved.
    return viewGetScroll(index) != before ? TRUE : FALSE;
}

extern "C" BOOL mouDrawLine(int x0, int y0, int x1, int y1)
{
    if (kpx::viewIndex(0) == 0)
        return FALSE;
    kpx::drawnFigures().push_back(kpx::toolFigure(kpx::OverlayShape::Polyline, {double(x0), double(y0), double(x1), double(y1)}));
    kpx::showToolFigures();
    return TRUE;
}

extern "C" BOOL mouDrawFullCross(int x, int y, int halfWidth, int halfHeight, int gap, int width)
{
    const kpx::Buffer* b = kpx::find(viewGetImage(0));
    if (b == nullptr)
        return FALSE;
    // A negative half size stretches that arm over the whole image.
    int left = halfWidth < 0 ? 0 : x - halfWidth;
    int right = halfWidth < 0 ? b->width - 1 : x + halfWidth;
    int top = halfHeight < 0 ? 0 : y - halfHeight;
    int bottom = halfHeight < 0 ? b->height - 1 : y + halfHeight;
    gap = std::max(gap, 0);
    auto add = [&](int ax, int ay, int bx, int by) {
        // An arm whose ends have crossed, as when the gap is wider than the arm, is left out.
        if (ax > bx || ay > by)
            return;
        kpx::OverlayItem item = kpx::toolFigure(kpx::OverlayShape::Polyline, {double(ax), double(ay), double(bx), double(by)});
        item.penWidth = std::max(width, 1);
        kpx::drawnFigures().push_back(std::move(item));
    };
    // Example: x 10, half width 5 and gap 2 give arms from 5 to 7 and from 13 to 15, leaving 8 to
    // 12 free.
    add(left, y, x - gap - 1, y);
    add(x + gap + 1, y, right, y);
    add(x, top, x, y - gap - 1);
    add(x, y + gap + 1, x, bottom);
    // Even without a gap the arms stop one pixel short of the centre, so it is added as a line of
    // one point.
    if (gap == 0)
        add(x, y, x, y);
    kpx::showToolFigures();
    return TRUE;
}

extern "C" BOOL mouDrawEllipse(int x, int y, int radiusX, int radiusY)
{
    if (kpx::viewIndex(0) == 0 || radiusX < 0 || radiusY < 0)
        return FALSE;
    // The right and bottom edges lie one past the last pixel: x 10 with radius 3 spans 7 to 14,
    // which is seven pixels.
    kpx::drawnFigures().push_back(kpx::toolFigure(
        kpx::OverlayShape::Ellipse,
        {double(x - radiusX), double(y - radiusY), double(x + radiusX + 1), double(y + radiusY + 1)}));
    kpx::showToolFigures();
    return TRUE;
}

extern "C" BOOL mouClearObjects(void)
{
    kpx::drawnFigures().clear();
    kpx::showToolFigures();
    return TRUE;
}

extern "C" BOOL dynsIsVisible(void)
{
    return kpx::drawnFigures().empty() ? FALSE : TRUE;
}

extern "C" BOOL dynsToOverlay(WORD buffer)
{
    kpx::Buffer* b = kpx::find(buffer);
    if (b == nullptr)
        return FALSE;
    auto& plane = b->overlay.planes[kpx::kOverlayPlanes - 1];
    // The figures are copied into the last overlay plane behind what it holds; the drawn list
    // keeps its own.
    plane.insert(plane.end(), kpx::drawnFigures().begin(), kpx::drawnFigures().end());
    return TRUE;
}

// Remembers the mapper it replaces, so nested objects, destroyed in reverse order, each bring back
// the one before.
CKpxSetPointMapper::CKpxSetPointMapper(KPXPOINTMAPPER mapper, ULONG_PTR user, LONG /*reserved*/)
    : previous_(std::exchange(mouseState().mapper, mapper)),
      previousUser_(std::exchange(mouseState().mapperUser, user))
{
}

CKpxSetPointMapper::~CKpxSetPointMapper()
{
    mouseState().mapper = previous_;
    mouseState().mapperUser = previousUser_;
}
