// The engine's own monitor window: a top-level window "Images" with a grid
// of view windows, used until the viewport library's window takes over.
#include "buffer.h"
#include "kpx/monitors.h"
#include "kpx/mouse.h"
#include "view_table.h"

#include <win/kernel.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace kpx {

namespace {

constexpr LPCSTR kMonitorClass = "KpxMonitor";
constexpr LPCSTR kViewClass = "KpxView";
constexpr int kMonitorWidth = 640;
constexpr int kMonitorHeight = 480;

// Set once CreateWindowEx has returned and cleared in WM_DESTROY. It is still null while the
// window is being created, so monitorProc ignores the size messages of that phase.
HWND g_ownMonitor = nullptr;

class OwnHost;
OwnHost* ownHost();

// The window rectangle of view `index` in a client area of columns × rows:
// its cell, one pixel in from each side (room for the focus frame) unless
// it is the only view.
RECT viewRect(const RECT& client, int columns, int rows, int index)
{
    int cellWidth = client.right / columns;
    int cellHeight = client.bottom / rows;
    // Views count from 1, row by row: with 3 columns, view 5 lies in row 1, column 1, both counted
    // from 0.
    int row = (index - 1) / columns;
    int column = (index - 1) % columns;
    RECT r{column * cellWidth, row * cellHeight, (column + 1) * cellWidth, (row + 1) * cellHeight};
    // The last column and row take the remainder of the division. A client 641 wide with 3 columns
    // has cells of 213, and the last one runs on to 641.
    if (column == columns - 1)
        r.right = client.right;
    if (row == rows - 1)
        r.bottom = client.bottom;
    if (columns * rows > 1)
        InflateRect(&r, -1, -1);
    return r;
}

// Fills a rectangle with the background of a view without an image.
void fillBackground(HDC dc, const RECT& r)
{
    // paintView passes strips that are empty when the image fills the window.
    if (r.left >= r.right || r.top >= r.bottom)
        return;
    if (monGetProp(1, 3, 0) == 0) {
        PatBlt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, WHITENESS);
        return;
    }
    bool own = monGetProp(1, 9, 0) != 0;
    COLORREF hatch = own ? COLORREF(monGetProp(1, 10, 0)) : RGB(192, 192, 192);
    COLORREF background = own ? COLORREF(monGetProp(1, 11, 0)) : RGB(255, 255, 255);
    HBRUSH brush = CreateHatchBrush(HS_FDIAGONAL, hatch);
    COLORREF oldBack = SetBkColor(dc, background);
    // In opaque mode the gaps between the hatch lines are painted with the background colour set
    // above.
    int oldMode = SetBkMode(dc, OPAQUE);
    // A fixed origin makes the hatch run on without a seam between strips filled by separate
    // calls.
    SetBrushOrgEx(dc, 0, 0, nullptr);
    FillRect(dc, &r, brush);
    SetBkMode(dc, oldMode);
    SetBkColor(dc, oldBack);
    DeleteObject(brush);
}

// Null before WM_CREATE has stored the record and again after WM_NCDESTROY.
tagMDIIMG* recordOf(HWND view)
{
    return reinterpret_cast<tagMDIIMG*>(GetWindowLongPtr(view, GWLP_USERDATA));
}

// Host made of plain windows. A view's zoom is split in two: the record's scale holds the
// reduction, up to 1, and stretch_ holds the enlargement, from 1 up. views_ and stretch_ run in
// parallel, with view i at place i - 1.
class OwnHost : public MonitorHost {
public:
    OwnHost()
    {
        g_ownMonitor = CreateWindowEx(0, kMonitorClass, "Images", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_VISIBLE,
                                      CW_USEDEFAULT, CW_USEDEFAULT, kMonitorWidth, kMonitorHeight, nullptr, nullptr,
                                      instance(), nullptr);
    }
    ~OwnHost() override = default;
    OwnHost(const OwnHost&) = delete;
    OwnHost& operator=(const OwnHost&) = delete;

    bool valid() const { return g_ownMonitor != nullptr; }

    // Asks for the module that contains this code, which may be a library and not the program, so
    // window classes and windows are tied to the same module.
    static HINSTANCE instance() { return HINSTANCE(winModuleFromAddress(reinterpret_cast<const void*>(&viewRect))); }

    tagMDIIMG* record(int index) override
    {
        return index >= 1 && index <= int(views_.size()) ? recordOf(views_[size_t(index - 1)]) : nullptr;
    }

    bool setGrid(int columns, int rows) override
    {
        size_t count = size_t(columns) * size_t(rows);
        // Views are removed from the end, so the lower numbers keep their windows, records and
        // images. WM_NCDESTROY frees the record of a removed view.
        while (views_.size() > count) {
            DestroyWindow(views_.back());
            views_.pop_back();
        }
        while (views_.size() < count) {
            // The size of 1 by 1 is a placeholder until layout() places the window. Creation fails
            // if WM_CREATE could not allocate the record.
            HWND view = CreateWindowEx(0, kViewClass, "", WS_CHILD | WS_VISIBLE, 0, 0, 1, 1, g_ownMonitor, nullptr,
                                       instance(), nullptr);
            if (view == nullptr)
                return false;
            views_.push_back(view);
            stretch_.push_back(1.0);
        }
        // Growing has already added its entries; this cuts the list after views were removed.
        stretch_.resize(count, 1.0);
        columns_ = columns;
        rows_ = rows;
        layout();
        return true;
    }

    void setLink(int index, WORD buffer) override
    {
        if (tagMDIIMG* r = record(index))
            r->buffer = buffer;
    }

    // The index is not needed: the frames are painted by the monitor window, and paintFrames reads
    // the focus itself.
    void setFocus(int /*index*/) override { InvalidateRect(g_ownMonitor, nullptr, TRUE); }

    bool applyZoom(int index, double zoom) override
    {
        tagMDIIMG* r = record(index);
        if (r == nullptr)
            return false;
        // Zoom 0 asks for the zoom at which the image fits the view.
        if (zoom == 0.0)
            zoom = fittingZoom(index);
        // Zoom 3 becomes scale 1 and stretch 3, zoom 0.5 becomes scale 0.5 and stretch 1. One
        // factor is always 1, so zoom() gets the whole value back by multiplying them.
        double scale = std::min(zoom, 1.0);
        double stretch = std::max(zoom, 1.0);
        // True means that the display bitmap no longer fits the record. Going from zoom 2 to 4
        // changes the stretch alone, so an existing bitmap can be kept.
        bool changed = r->scaleX != scale || r->scaleY != scale || r->bitmap == nullptr;
        r->scaleX = r->scaleY = scale;
        stretch_[size_t(index - 1)] = stretch;
        return changed;
    }

    double zoom(int index) override
    {
        tagMDIIMG* r = record(index);
        return r != nullptr ? r->scaleX * stretch_[size_t(index - 1)] : 0.0;
    }

    // Unlike record(), this does not check the index, so the caller must pass the number of an
    // existing view.
    double stretch(int index) const { return stretch_[size_t(index - 1)]; }

    std::vector<int> followers(int index) override
    {
        std::vector<int> out;
        for (int i = 1; i <= int(views_.size()); ++i)
            if (i != index && viewGetProp(i, KPX_VIEW_SYNCHRONISED, 0) != 0)
                out.push_back(i);
        return out;
    }

    void repaint(int index, bool now) override
    {
        if (index < 1 || index > int(views_.size()))
            return;
        InvalidateRect(views_[size_t(index - 1)], nullptr, FALSE);
        // UpdateWindow paints at once; otherwise the view waits for its next WM_PAINT.
        if (now)
            UpdateWindow(views_[size_t(index - 1)]);
    }

    void placeScroll(int index, POINT scroll, double zoom) override
    {
        if (tagMDIIMG* r = record(index)) {
            // Scroll comes in image pixels and is stored in zoomed ones: 10 at zoom 2.5 becomes
            // 25, cut to whole pixels.
            r->scrollX = LONG(scroll.x * zoom);
            r->scrollY = LONG(scroll.y * zoom);
        }
    }

    int indexOf(HWND view) const
    {
        auto found = std::find(views_.begin(), views_.end(), view);
        // Returns 0 for a window that is not in the grid, a number no view has.
        return found != views_.end() ? int(found - views_.begin()) + 1 : 0;
    }

    void layout()
    {
        RECT client{};
        GetClientRect(g_ownMonitor, &client);
        for (int i = 1; i <= int(views_.size()); ++i) {
            RECT r = viewRect(client, columns_, rows_, i);
            MoveWindow(views_[size_t(i - 1)], r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
        }
    }

    // The focus frames round the views.
    void paintFrames(HDC dc) const
    {
        // A single view fills the client area and leaves no room for a frame.
        if (views_.size() < 2)
            return;
        RECT client{};
        GetClientRect(g_ownMonitor, &client);
        for (int i = 1; i <= int(views_.size()); ++i) {
            RECT r = viewRect(client, columns_, rows_, i);
            // Undoes the inset of viewRect, so the one-pixel frame falls into the gap left round
            // the view.
            InflateRect(&r, 1, 1);
            int colour = i == theMonitor().focus ? COLOR_HIGHLIGHT : COLOR_BTNSHADOW;
            FrameRect(dc, &r, GetSysColorBrush(colour));
        }
    }

private:
    std::vector<HWND> views_;
    std::vector<double> stretch_;
    int columns_ = 1;
    int rows_ = 1;
};

OwnHost* ownHost()
{
    // Gives null when there is no host, and also when another kind of host has taken over.
    return dynamic_cast<OwnHost*>(theMonitor().host.get());
}

// Paints a view: the display bitmap at the view's stretch from its scroll
// position, the background round it, then what lies over the image.
void paintView(HWND window)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    RECT client{};
    GetClientRect(window, &client);
    OwnHost* host = ownHost();
    tagMDIIMG* r = recordOf(window);
    int index = host != nullptr ? host->indexOf(window) : 0;
    const ViewState* v = viewState(index);
    if (index == 0 || r == nullptr || v == nullptr || find(r->buffer) == nullptr || r->bitmap == nullptr) {
        // Even without an image the paint is completed with EndPaint, since the window would
        // otherwise stay marked for painting.
        fillBackground(dc, client);
        EndPaint(window, &ps);
        return;
    }
    double s = host->stretch(index);
    LONG shownWidth = LONG(r->bitmapWidth * s);
    LONG shownHeight = LONG(r->bitmapHeight * s);
    // The part of the client area that the image covers. A bitmap 100 wide at stretch 2 and scroll
    // 50 reaches to x = 150 if the window is that wide. Scrolled past its end it would be
    // negative, hence the limit to 0 below.
    RECT area{0, 0, std::min(client.right, shownWidth - r->scrollX), std::min(client.bottom, shownHeight - r->scrollY)};
    area.right = std::max(area.right, LONG(0));
    area.bottom = std::max(area.bottom, LONG(0));
    fillBackground(dc, RECT{area.right, 0, client.right, client.bottom});
    // This strip ends where the one on the right begins. The background stays off the image area,
    // which avoids flicker.
    fillBackground(dc, RECT{0, area.bottom, area.right, client.bottom});
    if (v->mode & 1) {
        if (s == 1.0) {
            BitBlt(dc, 0, 0, area.right, area.bottom, r->memoryDC, r->scrollX, r->scrollY, SRCCOPY);
        } else {
            // Whole bitmap pixels from the one under the top-left corner.
            LONG sx = LONG(r->scrollX / s);
            LONG sy = LONG(r->scrollY / s);
            // At stretch 3 and scroll 10 the corner lies in bitmap pixel 3, and 10 - 9 = 1 pixel
            // of it is already scrolled out. Drawing therefore starts at -1.
            LONG offsetX = r->scrollX - LONG(sx * s);
            LONG offsetY = r->scrollY - LONG(sy * s);
            // Rounds up so that a partly visible last pixel is included, without reading past the
            // bitmap. In the same example an area 100 wide needs ceil(101 / 3) = 34 pixels, drawn
            // 102 wide.
            LONG sw = std::min(LONG(std::ceil((area.right + offsetX) / s)), r->bitmapWidth - sx);
            LONG sh = std::min(LONG(std::ceil((area.bottom + offsetY) / s)), r->bitmapHeight - sy);
            int saved = SaveDC(dc);
            // Whole stretched pixels can reach beyond the image area, so the clip keeps them off
            // the background strips.
            IntersectClipRect(dc, area.left, area.top, area.right, area.bottom);
            StretchBlt(dc, -offsetX, -offsetY, LONG(std::lround(sw * s)), LONG(std::lround(sh * s)), r->memoryDC, sx,
                       sy, sw, sh, SRCCOPY);
            RestoreDC(dc, saved);
        }
    } else {
        fillBackground(dc, area);
    }
    // Comes last so that figures lie over the image. It also runs when mode bit 1 has switched the
    // image off.
    drawOverView(dc, index, area);
    EndPaint(window, &ps);
}

LRESULT CALLBACK viewProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE: {
        // Zeroed memory leaves the bitmap and the two heap pointers null, so WM_NCDESTROY can
        // clean up a view that never showed an image. Allocation must match the free() there.
        auto* r = static_cast<tagMDIIMG*>(calloc(1, sizeof(tagMDIIMG)));
        if (r == nullptr)
            return -1;
        r->window = window;
        r->gridView = r->frame = GetParent(window);
        r->windowDC = GetDC(window);
        r->memoryDC = CreateCompatibleDC(r->windowDC);
        r->scaleX = r->scaleY = 1.0;
        r->value158 = 180;
        r->kind = KPX_RECORD_VIEWPORT;
        r->value170 = 1;
        SetWindowLongPtr(window, GWLP_USERDATA, LONG_PTR(r));
        return 0;
    }
    case WM_NCDESTROY: {
        tagMDIIMG* r = recordOf(window);
        if (r != nullptr) {
            // The memory DC goes first, because a bitmap still selected into it could not be
            // deleted.
            DeleteDC(r->memoryDC);
            if (r->bitmap != nullptr)
                DeleteObject(r->bitmap);
            ReleaseDC(window, r->windowDC);
            free(r->heapBlock);
            free(r->sourceLut);
            free(r);
            // Clears the link, so recordOf no longer returns the freed record.
            SetWindowLongPtr(window, GWLP_USERDATA, 0);
        }
        break;
    }
    // Reports the erasing as done; paintView covers the whole client area itself.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: paintView(window); return 0;
    case WM_LBUTTONDOWN:
        // A click moves the focus to this view unless the mouse is marked as taken.
        if (OwnHost* host = ownHost(); host != nullptr && mouGetContext() != KPX_MOUSE_TAKEN)
            viewSetFocus(host->indexOf(window));
        return 0;
    default: break;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

LRESULT CALLBACK monitorProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SIZE:
        if (OwnHost* host = ownHost(); host != nullptr && window == g_ownMonitor) {
            // The views get their new size first, because a fitted zoom is worked out from it when
            // the views are updated.
            host->layout();
            invalidateViews(KPX_NO_BUFFER, KPX_INVALIDATE_ZOOM);
            updateViews(KPX_NO_BUFFER);
        }
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(window, &ps);
        // WS_CLIPCHILDREN keeps this fill off the view windows, so it shows in the gaps where the
        // frames follow.
        FillRect(dc, &ps.rcPaint, GetSysColorBrush(COLOR_BTNFACE));
        if (OwnHost* host = ownHost(); host != nullptr && window == g_ownMonitor)
            host->paintFrames(dc);
        EndPaint(window, &ps);
        return 0;
    }
    case WM_DESTROY:
        if (window == g_ownMonitor) {
            // The handle is cleared before closeMonitor runs, so nothing called from there finds
            // the dying window. If another host has taken over, ownHost() is null and the monitor
            // stays open.
            g_ownMonitor = nullptr;
            if (ownHost() != nullptr)
                closeMonitor();
        }
        return 0;
    default: break;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

bool registerClasses()
{
    // The static makes registration happen once, on the first call. A failure is remembered too
    // and not tried again.
    static const bool registered = [] {
        WNDCLASS wc{};
        wc.hInstance = OwnHost::instance();
        wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
        wc.lpfnWndProc = monitorProc;
        wc.lpszClassName = kMonitorClass;
        bool ok = RegisterClass(&wc) != 0;
        wc.lpfnWndProc = viewProc;
        wc.lpszClassName = kViewClass;
        // Each view keeps its window DC in its record for its whole life.
        wc.style = CS_DBLCLKS | CS_OWNDC;
        return ok && RegisterClass(&wc) != 0;
    }();
    return registered;
}

}  // namespace

HWND ownMonitorWindow()
{
    return g_ownMonitor;
}

// The classes must exist before the constructor creates the window. Null means failure, and a
// returned host has no views until setGrid is called.
std::unique_ptr<MonitorHost> makeOwnHost()
{
    if (!registerClasses())
        return nullptr;
    auto host = std::make_unique<OwnHost>();
    if (!host->valid())
        return nullptr;
    return host;
}

}  // namespace kpx
