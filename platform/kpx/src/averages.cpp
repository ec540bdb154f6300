// Averages of rows, columns and lines.
#include "buffer.h"
#include "kpx/averages.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace kpx {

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

}  // namespace

}  // namespace kpx

extern "C" int bmpGetRowAverage(WORD buffer, int row, int rows, double* values)
{
    return kpx::lineAverage(buffer, row, rows, values, true);
}

extern "C" int bmpGetColAverage(WORD buffer, int column, int columns, double* values)
{
    return kpx::lineAverage(buffer, column, columns, values, false);
}

extern "C" int bmpGetLinesAverage(WORD reference, int x0, int y0, int x1, int y1, int lines,
                                  int mode, double* values, POINT* positions)
{
    kpx::Buffer* buffer = kpx::find(reference);
    if (buffer == nullptr || lines < 1 || !kpx::averagePointInside(buffer, x0, y0) || !kpx::averagePointInside(buffer, x1, y1) ||
        ((mode & 1) != 0 && values == nullptr) || ((mode & 2) != 0 && positions == nullptr))
        return 0;
    int dx = x1 - x0;
    int dy = y1 - y0;
    int steps = std::max(std::abs(dx), std::abs(dy));
    // Parallel lines are offset across the line's main direction.
    bool mostlyHorizontal = std::abs(dx) >= std::abs(dy);
    for (int s = 0; s <= steps; ++s) {
        int x = x0;
        int y = y0;
        if (steps > 0) {
            // Rounded to the nearest pixel, halves away from the start.
            x += int(std::lround(double(dx) * s / steps));
            y += int(std::lround(double(dy) * s / steps));
        }
        if ((mode & 2) != 0)
            positions[s] = POINT{x, y};
        if ((mode & 1) == 0)
            continue;
        double sum = 0.0;
        int count = 0;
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
