#pragma once
// The engine's monitor and its views (kpx/views.h, kpx/monitors.h), and
// the hosts that give the views their windows and records.
#include "kpx/viewport_record.h"
#include "kpx/views.h"

#include <map>
#include <memory>
#include <vector>

namespace kpx {

struct ViewState {
    double fixedZoom = 1.0;  // the zoom while property 3 is clear
    POINT scroll{0, 0};      // the image pixel at the top-left corner
    std::map<int, LONG> properties{{KPX_VIEW_SYNCHRONISED, 0},
                                   {KPX_VIEW_AUTOMATIC_ZOOM, 1},
                                   {KPX_VIEW_BITMAP_PRESENT, 1},
                                   {KPX_VIEW_LOCKED, 0}};
    int mode = 47;
    UINT pending = 0;  // invalidation flags not yet brought up to date

    bool automaticZoom() const { return properties.at(KPX_VIEW_AUTOMATIC_ZOOM) != 0; }
    LONG property(int id) const
    {
        auto p = properties.find(id);
        return p != properties.end() ? p->second : 0;
    }
};

// Where the views live: the engine's own monitor window or the viewport
// library's window. Views are addressed by their index (from 1).
class MonitorHost {
public:
    virtual ~MonitorHost() = default;
    // The viewport record of a view; null when it has none.
    virtual tagMDIIMG* record(int index) = 0;
    // Makes the grid columns × rows (the host's windows follow).
    virtual bool setGrid(int columns, int rows) = 0;
    virtual void setLink(int index, WORD buffer) = 0;
    virtual void setFocus(int index) = 0;
    // Applies a zoom (0.0: automatic) to the view's scales; true when the
    // display bitmap must be rendered anew.
    virtual bool applyZoom(int index, double zoom) = 0;
    // The view's zoom as shown.
    virtual double zoom(int index) = 0;
    // The views that follow the view's zoom and scroll.
    virtual std::vector<int> followers(int index) = 0;
    // Paints the view anew (at once with `now`).
    virtual void repaint(int index, bool now) = 0;
    // Sets the displayed scroll position of the view from its scroll point.
    virtual void placeScroll(int index, POINT scroll, double zoom) = 0;
};

struct Monitor {
    int columns = 0;
    int rows = 0;
    int focus = 0;
    std::vector<ViewState> views;  // view n at n - 1
    std::map<int, LONG> properties{{10, 0xC0C0C0}, {11, 0xFFFFFF}};
    std::unique_ptr<MonitorHost> host;

    // The grid viewMaximize replaced.
    struct Replaced {
        int columns = 0;
        int rows = 0;
        int focus = 0;
        std::vector<ViewState> views;
        std::vector<WORD> buffers;
    };
    bool hasReplaced = false;
    Replaced replaced;

    int count() const { return int(views.size()); }
};

// The one monitor (its grid is empty until a window exists).
Monitor& theMonitor();
// The monitor with a window, the engine's own made when there is none;
// null when it cannot be made.
Monitor* openMonitor();
// Forgets every view and the host (the host's window is gone).
void closeMonitor();
// Puts the viewport library in the place of the engine's own window.
void hostViewportLibrary(std::unique_ptr<MonitorHost> host, int columns, int rows);

// The index of a view id (0: the focused view); 0 when there is none.
int viewIndex(int view);
ViewState* viewState(int index);
WORD bufferOfView(int index);

// Brings the grid to columns × rows (the host's windows, the table).
bool layoutGrid(Monitor& monitor, int columns, int rows);
// Shows a buffer in a view (the host's link) and brings the view up to date.
bool showBuffer(int index, WORD buffer);
// Marks views as changed: every view of `buffer` (KPX_NO_BUFFER: every
// view) gets `flags`.
void invalidateViews(WORD buffer, UINT flags);
// Brings the changed views of `buffer` (KPX_NO_BUFFER: every view) up to
// date; false when a display bitmap could not be made.
bool updateViews(WORD buffer);
// Brings one view up to date; false when its display bitmap could not be
// made.
bool updateView(int index);

// Draws what lies over the image of view `index` (the overlays of its
// buffer and, for the focused view, the mouse tools' figures) on `dc`,
// clipped to `area` (display pixels of the view's client area).
void drawOverView(HDC dc, int index, const RECT& area);

// The largest zoom at which the view's whole image fits its window, rounded
// down to 3 decimals, within 0.01 and 1.0 (1.0 without an image).
double fittingZoom(int index);

// The image pixel under a client point of a view, limited to the image.
POINT imagePointOfView(int index, POINT client);
// The client point of an image point (the centre of the pixel's square).
POINT clientPointOfView(int index, double x, double y);

// The window of the engine's own monitor (null when there is none).
HWND ownMonitorWindow();
// A monitor host over the engine's own windows.
std::unique_ptr<MonitorHost> makeOwnHost();
// The viewport library ("multiview") when it is loaded, else null.
HMODULE viewportLibrary();
// A monitor host over the viewport library's functions in `module`, with
// the library's grid; null when the module does not export them or has no
// viewport window.
std::unique_ptr<MonitorHost> makeViewportLibraryHost(HMODULE module, int* columns, int* rows);

}  // namespace kpx
