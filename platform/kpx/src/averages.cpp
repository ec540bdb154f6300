// Averages of rows, columns and lines.
#include "buffer.h"
#include "kpx/averages.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace kpx {

// Averages pixel values along image rows, columns, free lines and rectangles. Rows and columns go
// through lineAverage(), which cuts the averaged band to the image. The digital-line path takes
// its points from digitalLinePoint() and averages whole pixels beside them, while the interpolated
// and rectangle paths sample at fractional positions through meanAcross(). Each sampler leaves out
// points outside the image and divides by the number it used. Output arrays belong to the caller
// and must be large enough, since several of these functions are given no capacity.
POINT digitalLinePoint(int x0, int y0, int dx, int dy, int s, int steps)
{
    // A single-point line has no steps to divide by.
    if (steps == 0)
        return POINT{x0, y0};
    // Multiplying as double avoids integer overflow. lround takes halves away from zero, so with
    // dy = 2 and 4 steps, step 1 is offset by 0.5 and lands on 1; with dy = -2 it lands on -1.
    return POINT{x0 + LONG(std::lround(double(dx) * s / steps)), y0 + LONG(std::lround(double(dy) * s / steps))};
}

namespace {

// Mean along one axis: for each position along the other axis, the mean over
// `width` lines centred on `line`. `across` true averages rows (one value per
// column), false averages columns (one value per row).
int lineAverage(WORD reference, int line, int width, double* values, bool across)
{
    Buffer* buffer = find(reference);
    if (buffer == nullptr || values == nullptr || width < 1)
        return -1;
    int lines = across ? buffer->height : buffer->width;
    int length = across ? buffer->width : buffer->height;
    if (line < 0 || line >= lines)
        return -1;
    int first = std::max(0, line - (width - 1) / 2);
    int last = std::min(lines - 1, line + width / 2);
    for (int i = 0; i < length; ++i) {
        double sum = 0.0;
        for (int k = first; k <= last; ++k)
            sum += across ? buffer->value(i, k) : buffer->value(k, i);
        values[i] = sum / (last - first + 1);
    }
    return length;
}

bool averagePointInside(const Buffer* buffer, int x, int y)
{
    return x >= 0 && y >= 0 && x < buffer->width && y < buffer->height;
}

// The image bilinearly interpolated at (x, y); false outside the image.
bool interpolatedValue(Buffer* buffer, double x, double y, double* value)
{
    // Written as a negated conjunction so that NaN coordinates are refused too; every comparison
    // with NaN is false.
    if (!(x >= 0.0 && y >= 0.0 && x <= buffer->width - 1 && y <= buffer->height - 1))
        return false;
    int x0 = std::min(int(x), buffer->width - 1);
    int y0 = std::min(int(y), buffer->height - 1);
    // On the last column x0 + 1 would lie outside. There fx is 0, so repeating the column changes
    // nothing.
    int x1 = std::min(x0 + 1, buffer->width - 1);
    int y1 = std::min(y0 + 1, buffer->height - 1);
    double fx = x - x0;
    double fy = y - y0;
    double top = buffer->value(x0, y0) * (1 - fx) + buffer->value(x1, y0) * fx;
    double bottom = buffer->value(x0, y1) * (1 - fx) + buffer->value(x1, y1) * fx;
    *value = top * (1 - fy) + bottom * fy;
    return true;
}

// The mean of `lines` interpolated points one pixel apart on the unit
// normal (nx, ny), centred on (cx, cy); 0 when none of them is inside.
double meanAcross(Buffer* buffer, double cx, double cy, double nx, double ny, int lines)
{
    double sum = 0.0;
    int used = 0;
    for (int line = 0; line < lines; ++line) {
        // Offsets are symmetric about the centre: 3 lines give -1, 0, 1 and 4 lines give -1.5,
        // -0.5, 0.5, 1.5.
        double offset = line - (lines - 1) / 2.0;
        double v = 0;
        if (interpolatedValue(buffer, cx + offset * nx, cy + offset * ny, &v)) {
            sum += v;
            ++used;
        }
    }
    return used > 0 ? sum / used : 0.0;
}

// The centre line of a rectangle given by its four corners: from the
// middle of side 3-0 to the middle of side 1-2.
struct RectAxis {
    double x0, y0, x1, y1;
    double length() const { return std::hypot(x1 - x0, y1 - y0); }
};

// Needs four corners in order around the rectangle. Corners (0,0), (10,0), (10,4), (0,4) give the
// axis (0,2) to (10,2), of length 10.
RectAxis rectAxis(const POINT* rect)
{
    return RectAxis{(rect[0].x + rect[3].x) / 2.0, (rect[0].y + rect[3].y) / 2.0, (rect[1].x + rect[2].x) / 2.0,
                    (rect[1].y + rect[2].y) / 2.0};
}

}  // namespace

}  // namespace kpx

// On success writes one mean per image column, so `values` needs room for the image width; -1 on
// refusal.
extern "C" int bmpGetRowAverage(WORD buffer, int row, int rows, double* values)
{
    return kpx::lineAverage(buffer, row, rows, values, true);
}

extern "C" int bmpGetColAverage(WORD buffer, int column, int columns, double* values)
{
    return kpx::lineAverage(buffer, column, columns, values, false);
}

// Bit 1 of `mode` asks for values, bit 2 for positions; with neither, only the point count is
// returned. That count is max(|dx|, |dy|) + 1, and the arrays must hold that many entries.
extern "C" int bmpGetLinesAverage(WORD reference, int x0, int y0, int x1, int y1, int lines,
                                  int mode, double* values, POINT* positions)
{
    kpx::Buffer* buffer = kpx::find(reference);
    // Both ends must be inside, which keeps every point between them inside as well.
    if (buffer == nullptr || lines < 1 || !kpx::averagePointInside(buffer, x0, y0) || !kpx::averagePointInside(buffer, x1, y1) ||
        ((mode & 1) != 0 && values == nullptr) || ((mode & 2) != 0 && positions == nullptr))
        return 0;
    int dx = x1 - x0;
    int dy = y1 - y0;
    int steps = std::max(std::abs(dx), std::abs(dy));
    // Parallel lines are offset across the line's main direction.
    bool mostlyHorizontal = std::abs(dx) >= std::abs(dy);
    for (int s = 0; s <= steps; ++s) {
        POINT p = kpx::digitalLinePoint(x0, y0, dx, dy, s, steps);
        int x = int(p.x);
        int y = int(p.y);
        if ((mode & 2) != 0)
            positions[s] = POINT{x, y};
        if ((mode & 1) == 0)
            continue;
        double sum = 0.0;
        int count = 0;
        // The range always contains k = 0, so `count` is at least 1 at the division below. Four
        // lines give k = -1 to 2.
        for (int k = -(lines - 1) / 2; k <= lines / 2; ++k) {
            int px = mostlyHorizontal ? x : x + k;
            int py = mostlyHorizontal ? y + k : y;
            if (kpx::averagePointInside(buffer, px, py)) {
                sum += buffer->value(px, py);
                ++count;
            }
        }
        values[s] = sum / count;  // the centre pixel is always inside
    }
    return steps + 1;
}

// The ends may lie outside the image; a position with no sample inside gets 0. The spacing follows
// from `count`, not from the pixel grid.
extern "C" int bmpGetInterpolatedLinesAverage(WORD reference, const POINT* start, const POINT* end, int lines,
                                              int mode, double* values, int count)
{
    kpx::Buffer* buffer = kpx::find(reference);
    if (buffer == nullptr || start == nullptr || end == nullptr || lines < 1 || count < 1 ||
        ((mode & 1) != 0 && values == nullptr))
        return 0;
    double dx = double(end->x - start->x);
    double dy = double(end->y - start->y);
    double length = std::hypot(dx, dy);
    if (length == 0.0 && count > 1)
        return 0;
    // The unit normal of the line (any for a single point).
    double nx = length > 0 ? -dy / length : 0.0;
    double ny = length > 0 ? dx / length : 1.0;
    for (int k = 0; k < count; ++k) {
        // Both ends are included: a count of 5 gives t = 0, 0.25, 0.5, 0.75 and 1. A count of 1
        // samples the start only.
        double t = count > 1 ? double(k) / (count - 1) : 0.0;
        if ((mode & 1) != 0)
            values[k] = kpx::meanAcross(buffer, start->x + t * dx, start->y + t * dy, nx, ny, lines);
    }
    return count;
}

extern "C" int bmpGetRectAverageSize(const POINT* rect)
{
    if (rect == nullptr)
        return 0;
    // Points are one pixel apart, so a length of 10.4 gives 11 points, the last 0.4 short of the
    // axis end.
    return int(std::lround(kpx::rectAxis(rect).length())) + 1;
}

extern "C" int bmpGetRectAverage(WORD reference, DWORD /*flags*/, int lines, const POINT* rect, POINT* positions,
                                 double* values, int capacity, int* count)
{
    // Cleared before the checks, so a refused call reports 0 points.
    if (count != nullptr)
        *count = 0;
    kpx::Buffer* buffer = kpx::find(reference);
    if (buffer == nullptr || rect == nullptr || values == nullptr || capacity < 1 || lines == 0 || lines < -1)
        return -1;
    const kpx::RectAxis axis = kpx::rectAxis(rect);
    const double length = axis.length();
    // A `lines` of -1 spans the rectangle's own side 0-3: corners 4 pixels apart give 5 lines.
    if (lines == -1)
        lines = int(std::lround(std::hypot(double(rect[3].x - rect[0].x), double(rect[3].y - rect[0].y)))) + 1;
    // Positions one pixel apart along the axis; across it, the normal.
    const int n = std::min(bmpGetRectAverageSize(rect), capacity);
    // A rectangle without length has one position; the substitute direction (1, 0) makes its
    // samples run vertically.
    const double ux = length > 0 ? (axis.x1 - axis.x0) / length : 1.0;
    const double uy = length > 0 ? (axis.y1 - axis.y0) / length : 0.0;
    for (int k = 0; k < n; ++k) {
        const double cx = axis.x0 + k * ux;
        const double cy = axis.y0 + k * uy;
        values[k] = kpx::meanAcross(buffer, cx, cy, -uy, ux, lines);
        // Only the reported position is rounded; the mean was taken at the unrounded one.
        if (positions != nullptr)
            positions[k] = POINT{LONG(std::lround(cx)), LONG(std::lround(cy))};
    }
    if (count != nullptr)
        *count = n;
    return n;
}

// Works on coordinates alone, without a buffer. From (0,0) to (4,2) it gives (0,0), (1,1), (2,1),
// (3,2), (4,2); a smaller `count` keeps the first points.
extern "C" int matGetLine(int x0, int y0, int x1, int y1, POINT* points, int count)
{
    if (points == nullptr || count < 1)
        return 0;
    int dx = x1 - x0;
    int dy = y1 - y0;
    int steps = std::max(std::abs(dx), std::abs(dy));
    int n = std::min(count, steps + 1);
    for (int s = 0; s < n; ++s)
        points[s] = kpx::digitalLinePoint(x0, y0, dx, dy, s, steps);
    return n;
}
