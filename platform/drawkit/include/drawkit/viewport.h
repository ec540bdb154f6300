#pragma once
// The viewport: shows a model in a window. It maps the model's logical
// units to device pixels (a logical and a device extent per axis at 100 %,
// a magnification, the virtual origin, insets for the rulers and a scroll
// position), paints the page with its grid, components and border, the
// rulers and their corner box, and paints through an off-screen bitmap
// while buffering is on. The grid, page-border, page-extent and layout
// steps are virtual so that a program can replace them.
#include "drawkit/measure.h"
#include "drawkit/model.h"

#include <windows.h>

#include <map>

// Ruler kinds.
enum : int { OD_RULER_HORIZONTAL = 1, OD_RULER_VERTICAL = 2 };

// One ruler: shown or not, its colour and settings by number. Settings
// 300 (the longest tick spacing in logical units) and 301 (the smallest
// distance in pixels between two drawn ticks) steer its scale.
class CODRuler {
public:
    explicit CODRuler(int kind) : m_kind(kind) {}
    int GetKind() const { return m_kind; }
    BOOL IsVisible() const { return m_visible; }
    void SetVisible(BOOL visible) { m_visible = visible != 0; }
    COLORREF GetColour() const { return m_colour; }
    void SetColour(COLORREF colour) { m_colour = colour; }
    // Colour setting 21 is the ruler's colour; other numbers are kept.
    void SetSetting(int setting, long value);
    long GetSetting(int setting, long defaultValue = 0) const;

private:
    int m_kind;
    bool m_visible = false;  // until the viewport shows it and makes room
    COLORREF m_colour = RGB(192, 192, 192);
    std::map<int, long> m_settings;
};

// The viewport is one of its model's views: every change it is told of
// draws the window again. The model must outlive it or be replaced first.
class CODViewport : public CODModelView {
public:
    // Device grid spacings outside these bounds are not drawn.
    static constexpr int kMinGridPixels = 4;
    static constexpr int kMaxGridPixels = 2000;
    // Room the off-screen bitmap keeps beyond the window, per axis.
    static constexpr int kBufferSlack = 100;

    CODViewport();
    ~CODViewport() override;
    CODViewport(const CODViewport&) = delete;
    CODViewport& operator=(const CODViewport&) = delete;

    // ---- window and model ----
    void Attach(HWND window);
    HWND GetWindow() const { return m_window; }
    void SetModel(CODModel* model);
    void OnModelUpdate(CODModel* model, int hint, CODComponent* component) override;
    CODModel* GetModel() const { return m_model; }
    const CODUnitConverter& GetUnitConverter() const { return m_converter; }

    // ---- mapping ----
    // The logical length that spans `device` pixels at 100 %, per axis.
    void SetExtentX(LONG logical, LONG device);
    void SetExtentY(LONG logical, LONG device);
    SIZE GetLogicalExtent() const { return m_logExtent; }
    SIZE GetDeviceExtent() const { return m_devExtent; }
    // Magnification in percent per axis: the scale factor is 100 divided
    // by it (0.5 is 200 %). Percentages below 1 are taken as 1.
    void SetMagnification(int x, int y);
    void SetScaleFactors(float x, float y);
    float GetScaleX() const { return m_scaleX; }
    float GetScaleY() const { return m_scaleY; }
    virtual void GetMagnification(POINT* magnification) const;
    void SetMapMode(int mode) { m_mapMode = mode; }
    int GetMapMode() const { return m_mapMode; }
    void SetVirtualSize(SIZE size) { m_virtualSize = size; }
    SIZE GetVirtualSize() const { return m_virtualSize; }
    void SetVirtualOrigin(POINT origin) { m_virtualOrigin = origin; }
    POINT GetVirtualOrigin() const { return m_virtualOrigin; }
    // Pixels kept free around the drawing area (the rulers' room).
    void SetInsets(const RECT& insets) { m_insets = insets; }
    RECT GetInsets() const { return m_insets; }
    // The scroll position in pixels.
    void SetScrollPosition(POINT position) { m_scroll = position; }
    POINT GetScrollPosition() const { return m_scroll; }
    // The client size of the window (set by the window's owner).
    void SetClientSize(SIZE size) { m_client = size; }
    SIZE GetClientSize() const { return m_client; }
    // The whole model's size in pixels at the present magnification.
    SIZE GetVirtualPixels() const;

    // Device pixels of the window <-> logical units.
    POINT DeviceToLogical(POINT device) const;
    POINT LogicalToDevice(POINT logical) const;
    SIZE LogicalToDeviceSize(SIZE logical) const;
    // Sets the context's mapping to the viewport's.
    virtual void PrepareDC(HDC dc);

    // ---- page ----
    void SetPageVisible(BOOL visible) { m_pageVisible = visible != 0; }
    BOOL IsPageVisible() const { return m_pageVisible; }
    SIZE GetPageSize() const { return m_pageSize; }
    void SetPageSize(SIZE size) { m_pageSize = size; }
    // The kit's own: the model's page extent.
    virtual void UpdatePageExtent();
    // The kit's own: the page extent, the rulers' room and the scroll
    // range follow the mapping.
    virtual void UpdateLayout();

    // ---- editing switches ----
    void SetGridVisible(BOOL on) { m_grid = on != 0; }
    BOOL IsGridVisible() const { return m_grid; }
    void SetSnapToGrid(BOOL on) { m_snap = on != 0; }
    BOOL IsSnapToGrid() const { return m_snap; }
    void SetAngleSnap(BOOL on) { m_angleSnap = on != 0; }
    BOOL IsAngleSnap() const { return m_angleSnap; }
    void SetGridSpacing(const CODMeasure& x, const CODMeasure& y) { m_gridX = x, m_gridY = y; }
    CODMeasure GetGridSpacingX() const { return m_gridX; }
    CODMeasure GetGridSpacingY() const { return m_gridY; }
    COLORREF GetGridColour() const { return m_gridColour; }
    void SetGridColour(COLORREF colour) { m_gridColour = colour; }
    // The point moved to the nearest grid crossing while snapping is on.
    POINT SnapToGrid(POINT logical) const;

    // ---- rulers ----
    // The thickness of each ruler (0.18 inch at first).
    void SetRulerThickness(const CODMeasure& thickness) { m_rulerThickness = thickness; }
    CODMeasure GetRulerThickness() const { return m_rulerThickness; }
    int GetRulerPixels() const;
    CODRuler& GetHorizontalRuler() { return m_hRuler; }
    CODRuler& GetVerticalRuler() { return m_vRuler; }
    // Shows or hides the rulers; the insets make room for those shown.
    void ShowRulers(BOOL horizontal, BOOL vertical);

    // ---- selection ----
    // The set whose handles the viewport draws (its controller's); null for none.
    void SetSelection(const CODComponentSet* selection) { m_selection = selection; }
    const CODComponentSet* GetSelection() const { return m_selection; }

    // ---- painting ----
    void SetBuffered(BOOL on);
    BOOL IsBuffered() const { return m_buffered; }
    BOOL HasBuffer() const { return m_memory != nullptr; }
    // The next paint renders the bitmap anew.
    void SetBufferDirty() { m_dirty = true; }
    // The whole window is drawn again.
    void Redraw();
    // The part of the page (logical units) is drawn again.
    void Invalidate(const RECT& logical);
    // Paints the window's area (device pixels) on the window's context:
    // from the off-screen bitmap while buffering is on, else directly.
    void Paint(HDC windowDC, const RECT& area);
    // Draws the whole view (background, page, rulers) on a context: the
    // off-screen bitmap or a window's. A printer's context gets the page
    // and its components only.
    void Draw(HDC dc);

    static BOOL IsPrinterDC(HDC dc);

    // ---- scrolling into view ----
    // Scrolls the window by the least that shows the set's bounds (their
    // top left corner when they are larger than the window), through the
    // window's scroll messages as its scroll bars would; TRUE when the
    // scroll position changed.
    virtual BOOL ScrollToComponents(const CODComponentSet& set);

protected:
    // The kit's grid step: nothing of its own.
    virtual void DrawGrid(HDC dc, const RECT& logical);
    // The kit's page-border step: an outline around the page.
    virtual void DrawPageBorder(HDC dc, const RECT& logical);
    // The desk, the page, the components, the grid and the border.
    void DrawPageContents(HDC dc, const RECT& logical);
    void DrawRulers(HDC dc);
    // Black squares on the corners and edge middles of the selection's bounds.
    void DrawSelectionHandles(HDC dc);

private:
    static void resetMapping(HDC dc);
    bool ensureBuffer();
    void releaseBuffer();
    RECT drawingArea() const;

    HWND m_window = nullptr;
    CODModel* m_model = nullptr;
    const CODComponentSet* m_selection = nullptr;
    CODUnitConverter m_converter;
    SIZE m_logExtent{1, 1};
    SIZE m_devExtent{1, 1};
    float m_scaleX = 1, m_scaleY = 1;
    int m_mapMode = MM_ANISOTROPIC;
    SIZE m_virtualSize{0, 0};
    POINT m_virtualOrigin{0, 0};
    RECT m_insets{0, 0, 0, 0};
    POINT m_scroll{0, 0};
    SIZE m_client{0, 0};
    SIZE m_pageSize{0, 0};
    bool m_pageVisible = true;
    bool m_grid = false, m_snap = false, m_angleSnap = false;
    CODMeasure m_gridX{5, OD_MILLIMETER}, m_gridY{5, OD_MILLIMETER};
    COLORREF m_gridColour = RGB(0, 0, 0);
    CODMeasure m_rulerThickness{0.18f, OD_INCH};
    CODRuler m_hRuler{OD_RULER_HORIZONTAL}, m_vRuler{OD_RULER_VERTICAL};
    bool m_buffered = true;
    bool m_dirty = true;
    HDC m_memory = nullptr;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_oldBitmap = nullptr;
    SIZE m_bufferSize{0, 0};
};
