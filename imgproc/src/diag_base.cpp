// The diagram window base: fields, the mapping between real values and
// pixels, the hit test and the mouse drag of cursors.
#include "imgproc/diag_base.h"

#include <kpx/arrays.h>
#include <zylutil/messages.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>

namespace diag_base_local {

// Lower limit of the scale in pixels a unit, so that realFromWin can divide by it; also the
// smallest step between the ends of a range.
constexpr double kTinyScale = 2.220446049250313e-16;
// Width given to an empty or reversed range.
constexpr double kTinySpan = 1.1920928955078125e-7;

// Layout of Field::type: the low four bits hold the kind of data, 0x30 the cursor axes and the top
// bit the centred cells. A data field has a kind, a cursor field has axes, and a field not yet set
// has neither.
constexpr DWORD kKindMask = 0x0F;
constexpr DWORD kIntegers = 1;
constexpr DWORD kDoubles = 2;
constexpr DWORD kAxesMask = 0x30;
constexpr DWORD kAxisX = 0x10;
constexpr DWORD kAxisY = 0x20;
constexpr DWORD kCentred = 0x80000000u;

// Adds 0.5 and truncates toward zero.
long roundPixel(double value)
{
    // 2.5 gives 3, but -2.5 gives -2 and -0.7 gives 0.
    return long(value + 0.5);
}

tagRECT_DBL unitRange()
{
    return tagRECT_DBL{0.0, 0.0, 1.0, 1.0};
}

// Limits the value to lo..hi (lo wins when the interval is empty).
double clampTo(double value, double lo, double hi)
{
    return std::max(lo, std::min(value, hi));
}

// Only the right and bottom ends move, so the origin of the mapping stays where the caller put it.
void ensureOrder(tagRECT_DBL& range)
{
    if (range.left >= range.right)
        range.right = range.left + kTinySpan;
    if (range.top >= range.bottom)
        range.bottom = range.top + kTinySpan;
}

}  // namespace diag_base_local

// One entry of the diagram, either a data curve or a draggable cursor. The data and the cursor
// variables stay with the caller and are read through the pointers at each use, so they must
// outlive the field.
struct CDiagBase::Field {
    CRect rect;
    DWORD type = 0;
    int id = 0;
    // The interval of real values that is spread over rect; limits is the full interval, which
    // also bounds a drag.
    tagRECT_DBL range = diag_base_local::unitRange();
    tagRECT_DBL limits = diag_base_local::unitRange();
    // Data fields.
    const void* values = nullptr;
    // Count minus one; -1 means no data, and CheckDataBeforePaint then refuses the field.
    long lastIndex = -1;
    UINT mode = 0;
    // Depends on the data and the horizontal range, whereas rows also depends on the vertical one.
    // A change must clear whatever depends on it, or an old curve is drawn.
    std::vector<double> resampled;  // one value a pixel column
    std::vector<LONG> rows;         // one row a pixel column; empty: to compute
    // Cursor fields.
    double* x = nullptr;
    // Read here but never written: a drag only reports the new value to fieldOnCursorMove, and the
    // derived class has to store it.
    double* y = nullptr;
    HCURSOR cursor = nullptr;
    tagVEC2 extent{0.0, 0.0};
    // Grab zone in pixels relative to the cursor position, with right and bottom exclusive. Along
    // an axis that the cursor lacks, it holds window coordinates.
    CRect hit;
    // Reverses the hit test on this axis, so that the zone outside hit grabs the cursor.
    bool invertX = false;
    bool invertY = false;
    bool active = false;

    // Drops everything, caches included, except the place and the id by which callers find the
    // field.
    void reset()
    {
        const CRect keepRect = rect;
        const int keepId = id;
        *this = Field{};
        rect = keepRect;
        id = keepId;
    }
    DWORD kind() const { return type & diag_base_local::kKindMask; }
    DWORD axes() const { return type & diag_base_local::kAxesMask; }
    bool centred() const { return (type & diag_base_local::kCentred) != 0; }
};

BEGIN_MESSAGE_MAP(CDiagBase, CWnd)
    ON_WM_PAINT()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CDiagBase::CDiagBase() = default;

// DrawDiaDC has put the previous bitmap back after each paint, so m_bitmap is not selected
// anywhere when it is deleted.
CDiagBase::~CDiagBase()
{
    m_fields.clear();
    m_memoryDC.DeleteDC();
    m_bitmap.DeleteObject();
}

// Returns 0 when the window or its drawing buffer cannot be made. The size is taken once here, and
// the buffer keeps it.
int CDiagBase::Create(CWnd* parent, const CRect& rect, UINT id)
{
    LPCSTR className = AfxRegisterWndClass(CS_GLOBALCLASS | CS_PARENTDC | CS_HREDRAW | CS_VREDRAW);
    if (className == nullptr || !CreateEx(WS_EX_CLIENTEDGE, className, "", WS_CHILD | WS_VISIBLE, rect, parent, id))
        return 0;
    // Above the placeholder frame the page lays it over.
    ::SetWindowPos(m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // The sunken edge takes part of rect, so the drawing size must come from the client area.
    CRect client;
    GetClientRect(&client);
    m_width = client.Width();
    m_height = client.Height();
    return AllocatePaintingStuff() ? 1 : 0;
}

bool CDiagBase::AllocatePaintingStuff()
{
    CClientDC window(this);
    // The bitmap is made from the window's DC because a fresh memory DC would give a monochrome
    // one, as would a width or height of zero.
    if (!m_memoryDC.CreateCompatibleDC(&window) ||
        !m_bitmap.CreateCompatibleBitmap(&window, std::max(LONG(1), m_width), std::max(LONG(1), m_height))) {
        OutOfMemoryError();
        return false;
    }
    return true;
}

// The DC remains owned by this object. The diagram bitmap is selected into it only while DrawDiaDC
// runs, so drawing belongs in DrawDiagram.
HDC CDiagBase::GetDiagramHDC(LONG* width, LONG* height) const
{
    if (width != nullptr)
        *width = m_width;
    if (height != nullptr)
        *height = m_height;
    return m_memoryDC.m_hDC;
}

void CDiagBase::ForcePainting()
{
    if (m_hWnd == nullptr)
        return;
    // No erasing is needed, since painting copies the whole client area; UpdateWindow makes it
    // happen before the return.
    InvalidateRect(nullptr, FALSE);
    UpdateWindow();
}

// ---- fields --------------------------------------------------------------

int CDiagBase::SearchSegment(int id) const
{
    // Searching from the end lets the field added last win when an id occurs twice. The index
    // holds only until a field is removed.
    for (int i = int(m_fields.size()) - 1; i >= 0; --i)
        if (m_fields[size_t(i)].id == id)
            return i;
    return -1;
}

int CDiagBase::fieldAdd(CRect& rect, int id)
{
    Field field;
    field.rect = rect;
    field.id = id;
    m_fields.push_back(std::move(field));
    // A new field goes to the back of the order, behind the fields already there.
    m_zOrder.push_back(int(m_fields.size()) - 1);
    return 1;
}

// Pixels a unit. Over 256 pixels, a plain range of 0..255 gives 255 / 255 = 1 and a centred range
// of -0.5..255.5 gives 256 / 256 = 1.
double CDiagBase::zoomOf(const Field& field, UINT axis) const
{
    const double extent = axis == 0 ? field.rect.Width() : field.rect.Height();
    const double usable = field.centred() ? extent : std::max(1.0, extent - 1.0);
    const double span = axis == 0 ? field.range.right - field.range.left : field.range.bottom - field.range.top;
    const double scale = usable / span;
    return scale < diag_base_local::kTinyScale || !std::isfinite(scale) ? diag_base_local::kTinyScale : scale;
}

// The vertical axis points up: range.top falls on the pixel row rect.bottom - 1. Values outside
// the range give pixels outside rect.
int CDiagBase::winFromReal(const Field& field, double value, UINT axis) const
{
    const double origin = axis == 0 ? field.range.left : field.range.top;
    double d = zoomOf(field, axis) * (value - origin);
    if (std::isnan(d))
        d = 0.0;
    // Bounds the offset before it becomes an integer, as the scale can be huge for a narrow range.
    d = std::clamp(d, -32768.0, 32767.0);
    const long n = diag_base_local::roundPixel(d);
    return axis == 0 ? int(field.rect.left + n) : int(field.rect.bottom - n - 1);
}

double CDiagBase::realFromWin(const Field& field, int pixel, UINT axis) const
{
    double d = axis == 0 ? double(pixel - field.rect.left) : double(field.rect.bottom - pixel - 1);
    // Takes the middle of the pixel: on 256 pixels over -0.5..255.5, pixel 0 gives 0.5 - 0.5 = 0.
    if (field.centred())
        d += 0.5;
    const double origin = axis == 0 ? field.range.left : field.range.top;
    return d / zoomOf(field, axis) + origin;
}

void CDiagBase::setDataField(int index, const void* data, bool integers, UINT count, UINT mode, double ymin,
                             double ymax)
{
    // An unknown id is ignored, and so is the field being dragged, whose mapping must not change
    // under the mouse.
    if (index < 0 || index == m_dragged)
        return;
    Field& field = m_fields[size_t(index)];
    field.reset();
    field.type = (integers ? diag_base_local::kIntegers : diag_base_local::kDoubles) |
                 (m_centredCells ? diag_base_local::kCentred : 0);
    // Only the address is kept, so a caller that changes the values must set the field again to
    // drop the cached columns.
    field.values = data;
    field.mode = mode;
    field.lastIndex = long(count) - 1;
    field.limits.left = 0.0;
    field.limits.right = double(count) - 1.0;
    // An empty interval asks for automatic scaling: equal ymin and ymax take the lowest and
    // highest value of the data.
    const bool noInterval = integers ? ymin >= ymax : ymax - diag_base_local::kTinyScale < ymin;
    if (noInterval && data != nullptr && count > 0) {
        double lowest = std::numeric_limits<double>::max();
        double highest = -std::numeric_limits<double>::max();
        for (UINT i = 0; i < count; ++i) {
            const double v = integers ? double(static_cast<const LONG*>(data)[i]) : static_cast<const double*>(data)[i];
            lowest = std::min(lowest, v);
            highest = std::max(highest, v);
        }
        ymin = lowest;
        ymax = highest;
    }
    field.limits.top = ymin;
    field.limits.bottom = ymax;
    // Half a unit on each side gives the end cells their full width: 256 values span -0.5 to
    // 255.5.
    if (field.centred()) {
        field.limits.left -= 0.5;
        field.limits.right += 0.5;
        field.limits.top -= 0.5;
        field.limits.bottom += 0.5;
    }
    field.range = field.limits;
    // Data with equal values leaves top and bottom the same, which would make the scale infinite.
    diag_base_local::ensureOrder(field.range);
}

void CDiagBase::fieldSet(int id, LONG* data, UINT count, UINT mode, LONG ymin, LONG ymax)
{
    setDataField(SearchSegment(id), data, true, count, mode, double(ymin), double(ymax));
}

void CDiagBase::fieldSet(int id, double* data, UINT count, UINT mode, double ymin, double ymax)
{
    setDataField(SearchSegment(id), data, false, count, mode, ymin, ymax);
}

// Sets up or updates a cursor field. When the axes stay the same, empty limits, a zero hit
// rectangle or a null shape keep what an earlier call set.
void CDiagBase::fieldSet(int id, double* x, double* y, const tagRECT_DBL& limits, const tagRECT_DBL& range, CRect& hit,
                         const tagVEC2* extent, HICON cursor, int inactive)
{
    const int index = SearchSegment(id);
    if (index < 0 || index == m_dragged)
        return;
    Field& field = m_fields[size_t(index)];
    field.resampled.clear();
    field.rows.clear();
    const DWORD axes = (x != nullptr ? diag_base_local::kAxisX : 0) | (y != nullptr ? diag_base_local::kAxisY : 0);
    // Other axes, or a former data field, make the old settings meaningless, so the field starts
    // afresh.
    if (field.axes() != axes || field.kind() != 0)
        field.reset();
    field.type = axes | (m_centredCells ? diag_base_local::kCentred : 0);

    if (limits.left < limits.right) {
        field.limits.left = limits.left;
        field.limits.right = limits.right;
    }
    if (limits.top < limits.bottom) {
        field.limits.top = limits.top;
        field.limits.bottom = limits.bottom;
    }
    // The visible range follows the limits unless the caller gives a proper interval of its own.
    field.range = field.limits;
    if (range.left < range.right) {
        field.range.left = range.left;
        field.range.right = range.right;
    }
    if (range.top < range.bottom) {
        field.range.top = range.top;
        field.range.bottom = range.bottom;
    }
    diag_base_local::ensureOrder(field.range);

    if (hit.left != 0 || hit.top != 0 || hit.right != 0 || hit.bottom != 0)
        field.hit = hit;
    // Three pixels to each side of the cursor, seven in all.
    if (field.hit.IsRectNull())
        field.hit = CRect(-3, -3, 4, 4);
    if (axes == 0) {
        field.hit = CRect(field.rect.left - 1, field.rect.top - 1, field.rect.left - 1, field.rect.top - 1);
    } else if (axes == diag_base_local::kAxisX) {
        // A cursor with one axis can be grabbed anywhere along the other. These edges are window
        // coordinates, and SearchCursorSegment leaves the mouse absolute on that axis to match.
        field.hit.top = field.rect.top;
        field.hit.bottom = field.rect.bottom;
    } else if (axes == diag_base_local::kAxisY) {
        field.hit.left = field.rect.left;
        field.hit.right = field.rect.right;
    }

    field.extent = tagVEC2{0.0, 0.0};
    field.invertX = field.invertY = false;
    if (extent != nullptr && axes != 0) {
        if (extent->x != 0.0) {
            // Uses the range set above, so the conversion to pixels must come after it.
            const long n = diag_base_local::roundPixel(extent->x * zoomOf(field, 0));
            if (extent->x > 0) {
                field.hit.right += n;
            } else {
                // A negative extent marks the span before the cursor and reverses the test, so the
                // cursor is grabbed outside that span.
                field.hit.left = n;
                field.hit.right = 0;
                field.invertX = true;
            }
        }
        if (extent->y != 0.0) {
            const long n = diag_base_local::roundPixel(extent->y * zoomOf(field, 1));
            if (extent->y > 0) {
                field.hit.bottom += n;
            } else {
                field.hit.top = n;
                field.hit.bottom = 0;
                field.invertY = true;
            }
        }
        field.extent = *extent;
    }

    field.x = x;
    field.y = y;
    if (cursor != nullptr)
        field.cursor = cursor;
    // Falls back to a system arrow for the cursor's axes; such shared shapes need no release.
    if (field.cursor == nullptr && axes != 0) {
        LPCSTR shape = axes == diag_base_local::kAxisX ? IDC_SIZEWE : axes == diag_base_local::kAxisY ? IDC_SIZENS
                                                                                                       : IDC_SIZEALL;
        field.cursor = ::LoadCursor(nullptr, shape);
    }
    field.active = inactive == 0;
    if (axes == 0) {
        field.cursor = nullptr;
        return;
    }
    // Puts an active cursor first in the hit test, ahead of the data fields.
    if (field.active)
        fieldToTop(id);
}

void CDiagBase::setHorizontalRange(int index, double lo, double hi)
{
    if (index < 0)
        return;
    Field& field = m_fields[size_t(index)];
    // Cursor fields are left alone, and an unchanged range keeps the cached columns.
    if (field.kind() == 0 || (field.range.left == lo && field.range.right == hi))
        return;
    if (lo + diag_base_local::kTinyScale > hi)
        hi = lo + diag_base_local::kTinyScale;
    field.resampled.clear();
    field.rows.clear();
    field.range.left = lo;
    field.range.right = hi;
    // At 100 the tiny step above is lost in rounding and the range is still empty; this opens it
    // by kTinySpan.
    diag_base_local::ensureOrder(field.range);
}

void CDiagBase::setVerticalRange(int index, double lo, double hi)
{
    if (index < 0)
        return;
    Field& field = m_fields[size_t(index)];
    if (field.kind() == 0 || (field.range.top == lo && field.range.bottom == hi))
        return;
    if (lo + diag_base_local::kTinyScale > hi)
        hi = lo + diag_base_local::kTinyScale;
    field.range.top = lo;
    field.range.bottom = hi;
    // The resampled values do not depend on the vertical range, so only the rows are computed
    // again.
    field.rows.clear();
}

void CDiagBase::fieldSetHorizontalRange(int id, LONG lo, LONG hi)
{
    const int index = SearchSegment(id);
    // Whole cells stay visible: 10 to 20 on a centred field shows 9.5 to 20.5. The double version
    // takes its bounds as given.
    const double widen = index >= 0 && m_fields[size_t(index)].centred() ? 0.5 : 0.0;
    setHorizontalRange(index, double(lo) - widen, double(hi) + widen);
    if (m_hWnd != nullptr)
        InvalidateRect(nullptr, TRUE);
}

void CDiagBase::fieldSetHorizontalRange(int id, double lo, double hi)
{
    setHorizontalRange(SearchSegment(id), lo, hi);
    if (m_hWnd != nullptr)
        InvalidateRect(nullptr, TRUE);
}

void CDiagBase::fieldSetVerticalRange(int id, LONG lo, LONG hi)
{
    const int index = SearchSegment(id);
    const double widen = index >= 0 && m_fields[size_t(index)].centred() ? 0.5 : 0.0;
    setVerticalRange(index, double(lo) - widen, double(hi) + widen);
    if (m_hWnd != nullptr)
        InvalidateRect(nullptr, TRUE);
}

void CDiagBase::fieldSetVerticalRange(int id, double lo, double hi)
{
    setVerticalRange(SearchSegment(id), lo, hi);
    if (m_hWnd != nullptr)
        InvalidateRect(nullptr, TRUE);
}

// Fills the two caches on demand, so a paint after a vertical change skips the resampling. False
// means there is nothing to draw.
bool CDiagBase::CheckDataBeforePaint(Field& field)
{
    if (field.kind() == 0 || field.values == nullptr || field.lastIndex < 0)
        return false;
    const long columns = field.rect.Width();
    if (columns <= 0)
        return false;
    if (!field.resampled.empty() && !field.rows.empty())
        return true;
    try {
        if (field.resampled.empty()) {
            // For 256 centred values the range -0.5..255.5 rounds to 0 and 256, and the clamp
            // brings the latter back to 255.
            const long first = std::clamp(diag_base_local::roundPixel(field.range.left), 0L, field.lastIndex);
            const long last = std::clamp(diag_base_local::roundPixel(field.range.right), first, field.lastIndex);
            const long n = last - first + 1;
            std::vector<double> converted;
            const double* source = nullptr;
            // Doubles are read straight from the caller's array; integers need a converted copy
            // for floatZoom.
            if (field.kind() == diag_base_local::kDoubles) {
                source = static_cast<const double*>(field.values) + first;
            } else {
                converted.resize(size_t(n));
                const LONG* values = static_cast<const LONG*>(field.values) + first;
                for (long i = 0; i < n; ++i)
                    converted[size_t(i)] = double(values[i]);
                source = converted.data();
            }
            field.resampled.resize(size_t(columns));
            floatZoom(source, int(n), field.resampled.data(), int(columns), int(field.mode));
        }
        field.rows.resize(size_t(columns));
        const double scale = zoomOf(field, 1);
        for (long i = 0; i < columns; ++i) {
            double d = (field.resampled[size_t(i)] - field.range.top) * scale;
            // Converting a double beyond the range of long is undefined, so the value is bounded
            // first.
            d = std::clamp(std::isnan(d) ? 0.0 : d, -1.0e9, 1.0e9);
            const long row = field.rect.bottom - 1 - diag_base_local::roundPixel(d);
            // Values beyond the vertical range are drawn along the edge of the rectangle.
            field.rows[size_t(i)] = LONG(std::clamp(row, long(field.rect.top), long(field.rect.bottom) - 1));
        }
    } catch (const std::bad_alloc&) {
        // Clears half-filled caches, so that the next paint tries again.
        field.resampled.clear();
        field.rows.clear();
        OutOfMemoryError();
        return false;
    }
    return true;
}

// Hands out the field's own row cache, one row a pixel column. The pointer ends with the next
// change of the field's data or range or with its removal.
int CDiagBase::fieldGetLine(int id, LONG** rows, LONG* count, RECT* rect)
{
    const int index = SearchSegment(id);
    if (index < 0)
        return 0;
    Field& field = m_fields[size_t(index)];
    if (!CheckDataBeforePaint(field)) {
        if (rows != nullptr)
            *rows = nullptr;
        if (count != nullptr)
            *count = 0;
        return 0;
    }
    if (rows != nullptr)
        *rows = field.rows.data();
    if (count != nullptr)
        *count = LONG(field.rows.size());
    if (rect != nullptr)
        *rect = field.rect;
    return 1;
}

int CDiagBase::fieldGetCursor(int id, RECT* rect, POINT* pos, tagVEC2* extent)
{
    const int index = SearchSegment(id);
    if (index < 0)
        return 0;
    const Field& field = m_fields[size_t(index)];
    // The rectangle can be asked of any field, but a position or extent needs a cursor axis.
    if ((pos != nullptr || extent != nullptr) && field.axes() == 0)
        return 0;
    if (rect != nullptr)
        *rect = field.rect;
    if (pos != nullptr) {
        // An axis without a variable reports the rectangle's left or top edge.
        pos->x = field.rect.left;
        pos->y = field.rect.top;
        if (field.x != nullptr)
            pos->x = winFromReal(field, *field.x, 0);
        if (field.y != nullptr)
            pos->y = winFromReal(field, *field.y, 1);
    }
    if (extent != nullptr)
        *extent = field.extent;
    return 1;
}

int CDiagBase::fieldRealToWin(int id, double value, UINT axis)
{
    const int index = SearchSegment(id);
    return index < 0 ? -1 : winFromReal(m_fields[size_t(index)], value, axis);
}

double CDiagBase::fieldGetZoom(int id, UINT axis)
{
    const int index = SearchSegment(id);
    // 0 can only mean an unknown id, as zoomOf never goes below kTinyScale.
    return index < 0 ? 0.0 : zoomOf(m_fields[size_t(index)], axis);
}

void CDiagBase::fieldRemove(int id)
{
    const int index = SearchSegment(id);
    // The field being dragged stays: removing it would leave the drag
    // pointing at another field.
    if (index < 0 || index == m_dragged)
        return;
    m_fields.erase(m_fields.begin() + index);
    m_zOrder.erase(std::remove(m_zOrder.begin(), m_zOrder.end(), index), m_zOrder.end());
    // Entries behind the removed one have moved down by one: removing 1 from the order 2, 1, 0
    // leaves 1, 0.
    for (int& z : m_zOrder)
        if (z > index)
            --z;
    // Keeps a running drag on its field after the shift.
    if (m_dragged > index)
        --m_dragged;
}

void CDiagBase::fieldToTop(int id)
{
    const int index = SearchSegment(id);
    if (index < 0)
        return;
    m_zOrder.erase(std::remove(m_zOrder.begin(), m_zOrder.end(), index), m_zOrder.end());
    m_zOrder.insert(m_zOrder.begin(), index);
}

// Empty hooks, so that a derived class overrides only those it needs.
void CDiagBase::fieldOnSelect(int, CPoint&, CPoint&) {}
void CDiagBase::fieldBeforeSelect(int, CPoint&) {}
void CDiagBase::fieldOnDeselect(int, CPoint&, CPoint&, int) {}

// ---- painting and the mouse -------------------------------------------------

int CDiagBase::DrawDiaDC(CDC* dc)
{
    // DrawDiagram works off-screen and the finished picture is copied in one step, which avoids
    // flicker. The copy must be made while the bitmap is still selected.
    CBitmap* previous = m_memoryDC.SelectObject(&m_bitmap);
    const int result = DrawDiagram();
    dc->BitBlt(0, 0, int(m_width), int(m_height), &m_memoryDC, 0, 0, SRCCOPY);
    m_memoryDC.SelectObject(previous);
    return result;
}

void CDiagBase::OnPaint()
{
    // Created even when there is no buffer: it validates the window, which would otherwise keep
    // getting paint messages.
    CPaintDC dc(this);
    if (m_memoryDC.m_hDC != nullptr)
        DrawDiaDC(&dc);
}

int CDiagBase::SearchCursorSegment(CPoint mouse)
{
    for (int index : m_zOrder) {
        const Field& field = m_fields[size_t(index)];
        // A field without axes ends the search, so cursors behind it in the order cannot be
        // grabbed; fieldSet therefore moves active ones to the front.
        if (field.axes() == 0)
            return -1;
        if (!field.active || !field.rect.PtInRect(mouse))
            continue;
        long mx = mouse.x;
        long my = mouse.y;
        if (field.x != nullptr)
            mx -= winFromReal(field, *field.x, 0);
        if (field.y != nullptr)
            my -= winFromReal(field, *field.y, 1);
        const bool insideX = mx >= field.hit.left && mx < field.hit.right;
        const bool insideY = my >= field.hit.top && my < field.hit.bottom;
        if ((field.invertX ? !insideX : insideX) && (field.invertY ? !insideY : insideY))
            return index;
    }
    return -1;
}

// Starts a drag: lets the derived class prepare, confines the mouse to the permitted range,
// captures it and reports the selection.
void CDiagBase::SelectCursorSegment(int index, CPoint mouse)
{
    // Taken before the hook, which may add or remove fields and so make the index wrong.
    const int id = m_fields[size_t(index)].id;
    fieldBeforeSelect(id, mouse);
    // The derived class may have changed the fields: find the field again.
    index = SearchSegment(id);
    if (index < 0)
        return;
    const Field& field = m_fields[size_t(index)];
    // The clip area starts as the field's rectangle and grows to include a cursor that lies
    // outside it.
    CRect clip = field.rect;
    CPoint position(field.rect.left, field.rect.top);
    if (field.x != nullptr) {
        position.x = winFromReal(field, *field.x, 0);
        clip.left = std::min(clip.left, position.x);
        if (position.x >= clip.right)
            clip.right = position.x + 1;
    }
    if (field.y != nullptr) {
        position.y = winFromReal(field, *field.y, 1);
        clip.top = std::min(clip.top, position.y);
        if (position.y >= clip.bottom)
            clip.bottom = position.y + 1;
    }
    // From here fieldSet and fieldRemove ignore this field, so the hook below cannot pull it away.
    m_dragged = index;
    // Grabbing at pixel 105 a cursor that stands at 100 gives an offset of 5, which keeps it from
    // jumping to the mouse.
    m_grabOffset = CPoint(field.x != nullptr ? mouse.x - position.x : 0, field.y != nullptr ? mouse.y - position.y : 0);

    // The reversed start values mean no limit: an axis the hook leaves alone keeps the clip from
    // above.
    double xmin = 0.0, xmax = -1.0, ymin = 0.0, ymax = -1.0;
    fieldGetCursorLimits(id, &xmin, &xmax, &ymin, &ymax);
    // Looked up again through m_dragged, which fieldRemove keeps right if the hook removed another
    // field.
    const Field& dragged = m_fields[size_t(m_dragged)];
    if (xmin <= xmax) {
        clip.left = winFromReal(dragged, xmin, 0);
        clip.right = winFromReal(dragged, xmax, 0) + 1;
    }
    if (ymin <= ymax) {
        // The largest value has the smallest pixel row, so it becomes the top edge.
        clip.top = winFromReal(dragged, ymax, 1);
        clip.bottom = winFromReal(dragged, ymin, 1) + 1;
    }
    // It is the mouse that is confined, not the cursor line, so the area moves by the grab offset
    // before it is turned into screen coordinates.
    clip.OffsetRect(m_grabOffset);
    ClientToScreen(&clip);
    for (LONG* edge : {&clip.left, &clip.top, &clip.right, &clip.bottom})
        *edge = std::clamp(*edge, LONG(-32768), LONG(32767));
    ::ClipCursor(&clip);
    SetCapture();
    CPoint pixel(mouse.x - m_grabOffset.x, mouse.y - m_grabOffset.y);
    fieldOnSelect(id, pixel, mouse);
    m_moved = false;
}

void CDiagBase::EndDrag()
{
    ::ClipCursor(nullptr);
    // Another window may have taken the capture meanwhile; that one is left alone.
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    m_dragged = -1;
}

void CDiagBase::OnLButtonDown(UINT, CPoint point)
{
    // A second press during a drag must not start another one.
    if (m_dragged < 0) {
        const int hit = SearchCursorSegment(point);
        if (hit >= 0)
            SelectCursorSegment(hit, point);
    }
    Default();
}

void CDiagBase::OnMouseMove(UINT, CPoint point)
{
    if (m_dragged < 0) {
        const int hit = SearchCursorSegment(point);
        // The shape also goes into the window class, because the default cursor handling would
        // otherwise bring back the class's old shape.
        HCURSOR cursor = hit >= 0 ? m_fields[size_t(hit)].cursor : ::LoadCursor(nullptr, IDC_ARROW);
        ::SetClassLongPtr(m_hWnd, GCLP_HCURSOR, LONG_PTR(cursor));
        ::SetCursor(cursor);
    } else {
        const Field& field = m_fields[size_t(m_dragged)];
        const CPoint pixel(point.x - m_grabOffset.x, point.y - m_grabOffset.y);
        // The value is held within the limits, while the pixel passed along is not.
        const double x = diag_base_local::clampTo(realFromWin(field, pixel.x, 0), field.limits.left, field.limits.right);
        const double y = diag_base_local::clampTo(realFromWin(field, pixel.y, 1), field.limits.top, field.limits.bottom);
        CPoint reported = pixel;
        // The handler may change the fields, so the reference must not be used after this call.
        fieldOnCursorMove(field.id, x, y, &reported);
        m_moved = true;
    }
    Default();
}

void CDiagBase::OnLButtonUp(UINT, CPoint point)
{
    if (m_dragged >= 0) {
        const int id = m_fields[size_t(m_dragged)].id;
        // The drag ends before the hook runs, so the hook can set or remove this field again. The
        // id is saved first because this clears m_dragged; the grab offset survives.
        EndDrag();
        CPoint pixel(point.x - m_grabOffset.x, point.y - m_grabOffset.y);
        fieldOnDeselect(id, pixel, point, m_moved ? 1 : 0);
    }
    Default();
}

void CDiagBase::OnDestroy()
{
    // The mouse clip applies to the whole desktop and would outlast the window if it were
    // destroyed during a drag.
    if (m_dragged >= 0)
        EndDrag();
    Default();
}
