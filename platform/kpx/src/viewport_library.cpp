// The views as viewports of the viewport library's window: its functions
// bound by name when it announces its window (dspNotifyMVP code 3).
#include "view_table.h"

#include <win/kernel.h>

namespace kpx {

namespace {

// Adapts the viewport library's exported functions to the MonitorHost interface, so the engine's
// views can live in that library's window. makeViewportLibraryHost creates the host, binds the
// functions by name and reads the grid; only a host that passed both steps is handed out. The
// other methods call the bound pointers without checking them. The viewport records belong to the
// library and are fetched anew by index for each use.
template <class Function>
bool bind(HMODULE module, const char* name, Function* function)
{
    *function = reinterpret_cast<Function>(GetProcAddress(module, name));
    // The cast is unchecked: the pointer type passed in must match the exported function's real
    // signature and calling convention.
    return *function != nullptr;
}

class ViewportLibraryHost : public MonitorHost {
public:
    // False when the module lacks one of the functions.
    bool bindTo(HMODULE module)
    {
        // The chain stops at the first missing name and leaves later pointers null, so after a
        // false return the host must not be used.
        return bind(module, "mvpGetViewport", &getViewport_) && bind(module, "mvpSetGrid", &setGrid_) &&
               bind(module, "mvpSetLinkIndex", &setLinkIndex_) &&
               bind(module, "mvpSetActiveViewport", &setActiveViewport_) && bind(module, "mvpSetZoom", &setZoom_) &&
               bind(module, "mvpGetZoom", &getZoom_) &&
               bind(module, "mvpInitSyncronisation", &initSynchronisation_) &&
               bind(module, "mvpGetSyncronizedHWND", &synchronisedWindow_) &&
               bind(module, "mvpExitSyncronisation", &exitSynchronisation_) && bind(module, "mvpGetGrid", &getGrid_);
    }

    // The library's grid; false while it has no viewport.
    bool readGrid(int* columns, int* rows)
    {
        DWORD c = 0;
        DWORD r = 0;
        getGrid_(&c, &r);  // TRUE only for a single viewport
        *columns = int(c);
        *rows = int(r);
        // Both counts must be at least 1 and the first viewport must have a record. The two
        // outputs are written even when this fails.
        return c >= 1 && r >= 1 && getViewport_(1) != nullptr;
    }

    tagMDIIMG* record(int index) override { return getViewport_(index); }
    bool setGrid(int columns, int rows) override
    {
        // The library's own answer is not passed on; the result is true in either case.
        setGrid_(columns, rows);
        return true;
    }
    void setLink(int index, WORD buffer) override { setLinkIndex_(index, buffer); }
    void setFocus(int index) override { setActiveViewport_(index); }
    // The viewport takes the zoom, then lays its scroll bars out for the
    // displayed size that follows from it.
    bool applyZoom(int index, double zoom) override
    {
        const bool render = setZoom_(index, zoom) != FALSE;
        tagMDIIMG* r = record(index);
        RECT client{};
        // A WM_SIZE with the unchanged client size makes the window lay itself out again.
        // GetClientRect gives left and top as 0, so right and bottom are the width and height.
        if (r != nullptr && IsWindow(r->window) && GetClientRect(r->window, &client))
            SendMessage(r->window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right, client.bottom));
        return render;
    }
    double zoom(int index) override { return getZoom_(index); }

    std::vector<int> followers(int index) override
    {
        std::vector<int> out;
        tagMDIIMG* source = record(index);
        // A successful start must be paired with exitSynchronisation_ below; nothing may return
        // from between the two.
        if (source == nullptr || !initSynchronisation_(source->window, TRUE, nullptr))
            return out;
        // The library hands out one window per call and null at the end. Each is matched against
        // the records to find its view index, and a window without a view is passed over.
        while (HWND window = synchronisedWindow_()) {
            for (int i = 1; i <= theMonitor().count(); ++i) {
                tagMDIIMG* r = record(i);
                if (i != index && r != nullptr && r->window == window)
                    out.push_back(i);
            }
        }
        exitSynchronisation_();
        return out;
    }

    void repaint(int index, bool now) override
    {
        tagMDIIMG* r = record(index);
        if (r == nullptr || !IsWindow(r->window))
            return;
        // FALSE leaves the background unerased, which avoids flicker. UpdateWindow then paints at
        // once instead of waiting for the message loop.
        InvalidateRect(r->window, nullptr, FALSE);
        if (now)
            UpdateWindow(r->window);
    }

    // The viewport keeps its scroll position in displayed pixels.
    void placeScroll(int index, POINT scroll, double zoom) override
    {
        if (tagMDIIMG* r = record(index)) {
            // Image pixel 15 at zoom 0.5 lies at displayed pixel 7.5 and is stored as 7, as the
            // cast drops the fraction.
            r->scrollX = LONG(scroll.x * zoom);
            r->scrollY = LONG(scroll.y * zoom);
        }
    }

private:
    using SynchronisationProc = BOOL (*)(HWND source, HWND other);
    // Set by bindTo and valid only while the module stays loaded; this class holds no reference
    // that would keep it so.
    tagMDIIMG* (*getViewport_)(int) = nullptr;
    BOOL (*setGrid_)(int, int) = nullptr;
    BOOL (*setLinkIndex_)(int, WORD) = nullptr;
    BOOL (*setActiveViewport_)(int) = nullptr;
    BOOL (*setZoom_)(int, double) = nullptr;
    double (*getZoom_)(int) = nullptr;
    BOOL (*initSynchronisation_)(HWND, BOOL, SynchronisationProc) = nullptr;
    HWND (*synchronisedWindow_)() = nullptr;
    void (*exitSynchronisation_)() = nullptr;
    BOOL (*getGrid_)(DWORD*, DWORD*) = nullptr;
};

}  // namespace

HMODULE viewportLibrary()
{
    // Looks the module up without loading it or raising its reference count, so the result must
    // not be freed.
    return GetModuleHandle("multiview");
}

std::unique_ptr<MonitorHost> makeViewportLibraryHost(HMODULE module, int* columns, int* rows)
{
    if (module == nullptr)
        return nullptr;
    auto host = std::make_unique<ViewportLibraryHost>();
    // The order matters: readGrid calls pointers that bindTo has to set first.
    if (!host->bindTo(module) || !host->readGrid(columns, rows))
        return nullptr;
    return host;
}

}  // namespace kpx
