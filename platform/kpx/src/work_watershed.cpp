// Regional minima of work images and the watershed flooded from markers.
#include "blob_sets.h"
#include "kpx/morphology.h"
#include "work_image.h"

#include <algorithm>
#include <new>
#include <functional>
#include <queue>
#include <tuple>

namespace kpx {

namespace work_watershed_local {

// Finds the regional minima of an image and floods an image from marker blobs until basins meet in
// lines. wi_GetMin hands the minima out as a registered blob set, and wi_WaterShed takes a blob
// set as its markers, so the result of the first can feed the second. Both work on row-major
// arrays, index y * w + x, with eight-connected neighbours. The label array drives the flood: 0 is
// unlabelled, a positive number a basin, -1 a line.
constexpr int kEightX[8] = {-1, 0, 1, -1, 1, -1, 0, 1};
constexpr int kEightY[8] = {-1, -1, -1, 0, 0, 1, 1, 1};

// The regional minima: plateaus of equal values (eight-connected) none of
// whose pixels has a lower neighbour, in raster order of their first pixel.
std::unique_ptr<BlobSet> regionalMinima(const std::vector<uint32_t>& v, int w, int h)
{
    auto set = std::make_unique<BlobSet>();
    std::vector<uint8_t> seen(v.size(), 0);
    std::vector<POINT> plateau;
    std::vector<size_t> stack;
    for (size_t start = 0; start < v.size(); ++start) {
        if (seen[start])
            continue;
        // The plateau is followed to its end even after a lower neighbour turns up. Stopping early
        // would leave some of its pixels unseen, and a later start there could take the remainder
        // for a minimum.
        uint32_t level = v[start];
        bool minimum = true;
        plateau.clear();
        stack.assign(1, start);
        seen[start] = 1;
        while (!stack.empty()) {
            size_t i = stack.back();
            stack.pop_back();
            int x = int(i % size_t(w)), y = int(i / size_t(w));
            plateau.push_back({x, y});
            for (int k = 0; k < 8; ++k) {
                int nx = x + kEightX[k], ny = y + kEightY[k];
                if (nx < 0 || ny < 0 || nx >= w || ny >= h)
                    continue;
                size_t j = size_t(ny) * size_t(w) + size_t(nx);
                if (v[j] < level)
                    minimum = false;
                else if (v[j] == level && !seen[j]) {
                    // Marked when pushed, not when popped, so that a pixel with several neighbours
                    // in the plateau enters the stack once.
                    seen[j] = 1;
                    stack.push_back(j);
                }
            }
        }
        if (!minimum)
            continue;
        // The stack visits pixels in no useful order; sorting brings them into raster order, by y
        // and then x.
        std::sort(plateau.begin(), plateau.end(),
                  [](const POINT& a, const POINT& b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
        KPXBLOB blob{};
        blob.position = centralPixel(plateau);
        // blobs and pixels grow together: entry k of one belongs to entry k of the other.
        set->blobs.push_back(blob);
        set->pixels.push_back(plateau);
    }
    set->publish();
    return set;
}

// Floods from the markers (label i + 1 for blob i): the pixel of lowest
// value first, equal values in the order they were reached; a pixel whose
// labelled neighbours belong to two basins becomes a line (label -1).
// Pixels where `floodable` is 0 stay unlabelled (0).
std::vector<int> flood(const std::vector<uint32_t>& v, const std::vector<uint8_t>& floodable, int w, int h,
                       const KPXBLOBSET& markers)
{
    std::vector<int> label(v.size(), 0);
    std::vector<uint8_t> queued(v.size(), 0);
    // (value, order reached, index), smallest first.
    using Entry = std::tuple<uint32_t, uint64_t, size_t>;
    // The order number is unique, so equal values leave first in, first out, and the index never
    // decides. Without it, ties would follow the index and basins would grow unevenly over flat
    // areas.
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> queue;
    uint64_t order = 0;
    auto reach = [&](int x, int y) {
        for (int k = 0; k < 8; ++k) {
            int nx = x + kEightX[k], ny = y + kEightY[k];
            if (nx < 0 || ny < 0 || nx >= w || ny >= h)
                continue;
            size_t j = size_t(ny) * size_t(w) + size_t(nx);
            // A pixel enters the queue at most once; its basin is settled when it is popped, since
            // more neighbours may have been labelled by then.
            if (label[j] == 0 && !queued[j] && floodable[j]) {
                queued[j] = 1;
                queue.emplace(v[j], order++, j);
            }
        }
    };
    for (int b = 0; b < markers.count; ++b)
        for (int p = 0; p < markers.blobs[b].pixelCount; ++p) {
            const POINT& q = markers.blobs[b].pixels[p];
            size_t i = size_t(q.y) * size_t(w) + size_t(q.x);
            if (floodable[i])
                label[i] = b + 1;
        }
    // Runs after all markers are labelled, so that no marker pixel is queued as a neighbour of
    // another.
    for (size_t i = 0; i < v.size(); ++i)
        if (label[i] > 0)
            reach(int(i % size_t(w)), int(i / size_t(w)));
    while (!queue.empty()) {
        size_t i = std::get<2>(queue.top());
        queue.pop();
        int x = int(i % size_t(w)), y = int(i / size_t(w));
        int basin = 0;
        for (int k = 0; k < 8 && basin != -1; ++k) {
            int nx = x + kEightX[k], ny = y + kEightY[k];
            if (nx < 0 || ny < 0 || nx >= w || ny >= h)
                continue;
            int l = label[size_t(ny) * size_t(w) + size_t(nx)];
            // Lines and unlabelled neighbours don't count: labels 2, -1, 2 give basin 2, while 2
            // and 3 give -1.
            if (l > 0)
                basin = basin == 0 || basin == l ? l : -1;
        }
        label[i] = basin;
        // Line pixels don't spread, which keeps the basins on either side apart.
        if (basin > 0)
            reach(x, y);
    }
    return label;
}

}  // namespace work_watershed_local

}  // namespace kpx

extern "C" HKPXBLOBS wi_GetMin(HKPXIMG image)
{
    kpx::EngineImage* record = nullptr;
    kpx::ChannelGrid grid;
    if (!kpx::workGrid(image, &record, &grid))
        return nullptr;
    try {
        auto set = kpx::work_watershed_local::regionalMinima(kpx::valuesOf(grid, grid.width, grid.height), grid.width,
                                                               grid.height);
        return kpx::registerBlobSet(std::move(set));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

extern "C" BOOL wi_WaterShed(HKPXIMG flood, HKPXIMG mask, HKPXIMG lines, HKPXBLOBS markers)
{
    kpx::EngineImage *from = nullptr, *m = nullptr;
    kpx::ChannelGrid in, maskGrid;
    kpx::WorkTarget to;
    if (markers == nullptr || !kpx::workGrid(flood, &from, &in) || !kpx::workTarget(lines, nullptr, &to) ||
        (mask != nullptr && !kpx::workGrid(mask, &m, &maskGrid)))
        return FALSE;
    // Only the area common to the flooded image and the target is worked on.
    int w = std::min(in.width, to.grid.width), h = std::min(in.height, to.grid.height);
    for (int b = 0; b < markers->count; ++b)
        for (int p = 0; p < markers->blobs[b].pixelCount; ++p) {
            const POINT& q = markers->blobs[b].pixels[p];
            // flood() indexes its labels with marker positions unchecked, so one pixel outside the
            // common area refuses the call before anything is written.
            if (q.x < 0 || q.y < 0 || q.x >= w || q.y >= h)
                return FALSE;
        }
    try {
        std::vector<uint8_t> floodable(size_t(w) * size_t(h), 1);
        // Pixels beyond a smaller mask count as masked out; without a mask every pixel can be
        // flooded.
        if (mask != nullptr)
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    floodable[size_t(y) * size_t(w) + size_t(x)] =
                        x < maskGrid.width && y < maskGrid.height && maskGrid.get(x, y) != 0;
        std::vector<int> label =
            kpx::work_watershed_local::flood(kpx::valuesOf(in, w, h), floodable, w, h, *markers);
        std::vector<uint32_t> out(label.size());
        // Basins and pixels the flood never reached both become 0; only lines are drawn.
        for (size_t i = 0; i < label.size(); ++i)
            out[i] = label[i] == -1 ? to.largest : 0;
        kpx::writeThrough(to, out, w, h);
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
    return TRUE;
}
