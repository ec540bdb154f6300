// Line networks: detection from a line image, nearest-item queries, new
// straight segments and the pixel lists that draw items.
#include "blob_sets.h"
#include "kpx/networks.h"
#include "work_image.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <map>
#include <mutex>
#include <new>
#include <set>

namespace kpx {

namespace networks_local {

// Turns a line image into a graph of blobs joined by line segments, and answers queries on that
// graph. Detection splits the line pixels by how many runs of neighbours surround them, groups
// each kind, and ties every segment to the blobs it touches. The finished network goes into a
// table keyed by the address of its public record, and the exported functions look a handle up
// there before using it. Segments can later be added or removed at the end of the list, and each
// such change must update the line lists of the blobs and then publish again.
struct Network {
    KPXNETWORK record{};  // first: a handle is the record's address
    // Not owned here: the blob set is handed to registerBlobSet during detection and given up
    // through releaseBlobSet when the network is destroyed.
    BlobSet* blobs = nullptr;
    std::vector<KPXLINE> lines;
    // Runs parallel to `lines`: entry i holds the pixels of line i in raster order, so both
    // vectors must grow and shrink together.
    std::vector<std::vector<POINT>> linePixels;
    // Lines below this number came from the image and cannot be deleted; those from it upward were
    // added by lns_AddStraightLine.
    int detectedLines = 0;

    // Refreshes the raw pointers and counts that callers read through the record. Growing `lines`
    // may move its storage, so this has to follow every change to the lines or their pixels, or
    // the record would point at freed memory.
    void publish()
    {
        for (size_t i = 0; i < lines.size(); ++i) {
            lines[i].pixelCount = int(linePixels[i].size());
            lines[i].pixels = linePixels[i].data();
        }
        record.lineCount = int(lines.size());
        record.lines = lines.data();
        blobs->publish();
    }
};

// Guards the handle table while it is searched, extended or reduced.
std::mutex tableLock;
// The map owns the networks through unique_ptr, so a record keeps its address, and with it the
// handle stays valid, however the map is rearranged.
std::map<HKPXNET, std::unique_ptr<Network>>& table()
{
    static std::map<HKPXNET, std::unique_ptr<Network>> networks;
    return networks;
}

// The handle serves only as a search key and is not dereferenced, so null or an unknown value
// gives null rather than a bad read.
Network* liveNetwork(HKPXNET handle)
{
    std::lock_guard<std::mutex> hold(tableLock);
    auto it = table().find(handle);
    return it == table().end() ? nullptr : it->second.get();
}

// Neighbours in the order N, NE, E, SE, S, SW, W, NW.
constexpr int kRoundX[8] = {0, 1, 1, 1, 0, -1, -1, -1};
// Entry k pairs with kRoundX[k]. The circular order matters to runsAround, which takes (k + 7) % 8
// as the neighbour just before k.
constexpr int kRoundY[8] = {-1, -1, 0, 1, 1, 1, 0, -1};

struct LineImage {
    int width = 0, height = 0;
    std::vector<uint8_t> on;
    // Coordinates outside the image count as off, so callers can probe all eight neighbours of a
    // border pixel without their own bounds checks.
    bool at(int x, int y) const
    {
        return x >= 0 && y >= 0 && x < width && y < height && on[size_t(y) * size_t(width) + size_t(x)] != 0;
    }
};

// Separate runs of line pixels among the eight neighbours walked round.
int runsAround(const LineImage& image, int x, int y)
{
    // A run is counted where a set neighbour follows an unset one. With only N and E set the
    // result is 2; with N and NE set it is 1; with none or all eight set there is no such change
    // and it is 0.
    int runs = 0;
    for (int k = 0; k < 8; ++k)
        if (image.at(x + kRoundX[k], y + kRoundY[k]) && !image.at(x + kRoundX[(k + 7) % 8], y + kRoundY[(k + 7) % 8]))
            ++runs;
    return runs;
}

// Groups the pixels with `member` set: `linked(a, b)` says whether two
// eight-adjacent members join. Group numbers (from 0, in raster order of the
// groups' first pixels) per pixel, -1 elsewhere; the pixels of each group in
// raster order.
template <class Linked>
std::vector<int> group(const LineImage& image, const std::vector<uint8_t>& member, Linked linked,
                       std::vector<std::vector<POINT>>* groups)
{
    int w = image.width, h = image.height;
    std::vector<int> number(member.size(), -1);
    std::vector<POINT> stack;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            size_t i = size_t(y) * size_t(w) + size_t(x);
            if (!member[i] || number[i] >= 0)
                continue;
            // Numbers continue from the current size of `groups`, so the list must start empty for
            // the numbers to begin at 0.
            int g = int(groups->size());
            groups->emplace_back();
            number[i] = g;
            // An explicit stack replaces recursion, so a long line cannot exhaust the call stack.
            // A pixel is numbered when it is pushed, which keeps it from being pushed twice.
            stack.assign(1, POINT{x, y});
            while (!stack.empty()) {
                POINT p = stack.back();
                stack.pop_back();
                groups->back().push_back(p);
                for (int k = 0; k < 8; ++k) {
                    int nx = p.x + kRoundX[k], ny = p.y + kRoundY[k];
                    if (nx < 0 || ny < 0 || nx >= w || ny >= h)
                        continue;
                    size_t j = size_t(ny) * size_t(w) + size_t(nx);
                    if (member[j] && number[j] < 0 && linked(p.x, p.y, nx, ny)) {
                        number[j] = g;
                        stack.push_back({nx, ny});
                    }
                }
            }
            // The flood fill visits pixels in stack order, so they are sorted to deliver the
            // raster order promised above.
            std::sort(groups->back().begin(), groups->back().end(),
                      [](const POINT& a, const POINT& b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
        }
    return number;
}

// Adds segment `line` to the line lists of its end blobs.
void attach(Network& n, int line)
{
    const KPXLINE& l = n.lines[size_t(line)];
    // An end of -1 has no blob and is skipped. A segment with the same blob at both ends is
    // entered twice in that blob's list, once plain and once with the KPX_LINE_OTHER_IS_FIRST bit.
    if (l.first >= 0)
        n.blobs->lines[size_t(l.first)].push_back(DWORD(line));
    if (l.second >= 0)
        n.blobs->lines[size_t(l.second)].push_back(DWORD(line) | KPX_LINE_OTHER_IS_FIRST);
}

// Pixels with exactly two runs around them are line pixels; ends (one run), junctions (three or
// more), isolated pixels and solid interiors (none) become blob pixels. In a horizontal row of
// five pixels, the outer two form blobs 0 and 1 and the middle three form one segment joining
// them.
std::unique_ptr<Network> detect(const LineImage& image)
{
    int w = image.width, h = image.height;
    std::vector<uint8_t> blobPixel(image.on.size(), 0), linePixel(image.on.size(), 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (image.at(x, y))
                (runsAround(image, x, y) == 2 ? linePixel : blobPixel)[size_t(y) * size_t(w) + size_t(x)] = 1;
    auto n = std::make_unique<Network>();
    auto blobs = std::make_unique<BlobSet>();
    // Blob pixels join across any of the eight directions, and the returned numbers are kept
    // because the segments find their end blobs through them. The numbers returned for segments
    // are not needed.
    std::vector<int> blobOf = group(image, blobPixel, [](int, int, int, int) { return true; }, &blobs->pixels);
    std::vector<std::vector<POINT>> segments;
    // Diagonal neighbours join only across a corner free of line pixels.
    group(image, linePixel,
          [&](int x, int y, int nx, int ny) { return x == nx || y == ny || (!image.at(nx, y) && !image.at(x, ny)); },
          &segments);
    for (const auto& pixels : blobs->pixels) {
        KPXBLOB b{};
        b.position = centralPixel(pixels);
        blobs->blobs.push_back(b);
    }
    // Every blob needs a line list, even an empty one, before attach indexes into them.
    blobs->lines.resize(blobs->blobs.size());
    // The raw pointer is taken before ownership moves to registerBlobSet further down, since
    // `blobs` is null after that.
    n->blobs = blobs.get();
    for (auto& pixels : segments) {
        // Both ends start at -1. The search goes through the segment's pixels in raster order and
        // takes the first two different blobs it meets, so `first` is not necessarily the lower
        // number.
        KPXLINE line{-1, -1, 0, 0, nullptr};
        for (const POINT& p : pixels)
            for (int k = 0; k < 8 && line.second < 0; ++k) {
                int nx = p.x + kRoundX[k], ny = p.y + kRoundY[k];
                if (nx < 0 || ny < 0 || nx >= w || ny >= h)
                    continue;
                int b = blobOf[size_t(ny) * size_t(w) + size_t(nx)];
                if (b < 0 || b == line.first)
                    continue;
                (line.first < 0 ? line.first : line.second) = b;
            }
        // A segment touching a single blob is a loop back to it, so both ends name that blob. A
        // closed curve touching none keeps -1 at both ends.
        if (line.second < 0)
            line.second = line.first;
        n->lines.push_back(line);
        n->linePixels.push_back(std::move(pixels));
        attach(*n, int(n->lines.size()) - 1);
    }
    n->detectedLines = int(n->lines.size());
    n->blobs->ownedByNetwork = true;
    n->record.width = w;
    n->record.height = h;
    n->record.blobs = registerBlobSet(std::move(blobs));
    n->publish();
    return n;
}

// A `require` of 0 asks for nothing and accepts every line.
bool holdsAll(DWORD flags, DWORD require) { return (flags & require) == require; }

// The scaled distance from (x, y) to the nearest pixel of a segment.
double nearestPixel(const Network& n, size_t line, double x, double y)
{
    // Squared distances are compared and the root is taken once at the end. Pixel positions are
    // scaled but (x, y) is not, so the caller passes scaled coordinates. A segment without pixels
    // gives infinity.
    double best = std::numeric_limits<double>::infinity();
    for (const POINT& p : n.linePixels[line]) {
        double dx = p.x * n.record.scaleX - x, dy = p.y * n.record.scaleY - y;
        best = std::min(best, dx * dx + dy * dy);
    }
    return std::sqrt(best);
}

// The four-connected digital line from a to b.
std::vector<POINT> digitalLine(POINT a, POINT b)
{
    // From (0,0) to (2,1), dx is 2 and dy is 1: the error goes 0, 1, -1, 0 and the points are
    // (0,0), (1,0), (1,1), (2,1). One coordinate changes per step, which keeps the line
    // four-connected, and equal ends give a single point.
    std::vector<POINT> points{a};
    int dx = std::abs(int(b.x - a.x)), dy = std::abs(int(b.y - a.y));
    int sx = b.x > a.x ? 1 : -1, sy = b.y > a.y ? 1 : -1;
    int error = 0;  // (steps in x × dy - steps in y × dx), kept near 0
    POINT p = a;
    while (p.x != b.x || p.y != b.y) {
        // Step the way that keeps the point nearer the true line.
        if (std::abs(error + dy) <= std::abs(error - dx) && p.x != b.x) {
            p.x += sx;
            error += dy;
        } else if (p.y != b.y) {
            p.y += sy;
            error -= dx;
        } else {
            p.x += sx;
            error += dy;
        }
        points.push_back(p);
    }
    return points;
}

// Points of a vector as a set, for the ring queries.
std::set<std::pair<LONG, LONG>> pointSet(const POINT* points, int count)
{
    // Pairs are stored as (y, x) so that the set's own ordering is raster order; duplicate points
    // collapse into one.
    std::set<std::pair<LONG, LONG>> s;
    for (int i = 0; i < count; ++i)
        s.insert({points[i].y, points[i].x});
    return s;
}

// The points four-adjacent to `inside` that are in neither `inside` nor
// `exclude`, within the image.
std::set<std::pair<LONG, LONG>> ring(const std::set<std::pair<LONG, LONG>>& inside,
                                     const std::set<std::pair<LONG, LONG>>& exclude, int width, int height)
{
    static constexpr int kFourX[4] = {0, -1, 1, 0};
    static constexpr int kFourY[4] = {-1, 0, 0, 1};
    std::set<std::pair<LONG, LONG>> out;
    // Around the single point (5,5), away from the border, this gives the four direct neighbours.
    // Applied again to those four with the point excluded, it gives the eight points two steps
    // away.
    for (auto [y, x] : inside)
        for (int k = 0; k < 4; ++k) {
            LONG nx = x + kFourX[k], ny = y + kFourY[k];
            if (nx >= 0 && ny >= 0 && nx < width && ny < height && !inside.count({ny, nx}) && !exclude.count({ny, nx}))
                out.insert({ny, nx});
        }
    return out;
}

// The caller owns the result and releases it with mvec_Free. Null means out of memory; an empty
// list still yields a vector, with count 0 and room for one point.
HKPXMVEC makeVector(const std::vector<POINT>& points)
{
    auto v = new (std::nothrow) KPXMINIVEC;
    if (v == nullptr)
        return nullptr;
    v->count = int(points.size());
    v->points = new (std::nothrow) POINT[points.empty() ? 1 : points.size()];
    if (v->points == nullptr) {
        delete v;
        return nullptr;
    }
    std::copy(points.begin(), points.end(), v->points);
    return v;
}

HKPXMVEC vectorOfSet(const std::set<std::pair<LONG, LONG>>& s)
{
    std::vector<POINT> points;
    for (auto [y, x] : s)
        points.push_back({x, y});
    return makeVector(points);
}

// The inner (1) or outer (2) ring of a vector in the network's image.
HKPXMVEC rings(HKPXNET network, HKPXMVEC vector, int which)
{
    Network* n = liveNetwork(network);
    if (n == nullptr || vector == nullptr)
        return nullptr;
    try {
        auto points = pointSet(vector->points, vector->count);
        // The outer ring is built from the inner one, so the inner ring is computed in both cases.
        // The original points are excluded there because they also border the inner ring.
        auto inner = ring(points, {}, n->record.width, n->record.height);
        return vectorOfSet(which == 1 ? inner : ring(inner, points, n->record.width, n->record.height));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

// A vector of the pixels of item `index` of `lists` (null for a bad index).
HKPXMVEC vectorOfItem(const std::vector<std::vector<POINT>>& lists, int index)
{
    if (index < 0 || index >= int(lists.size()))
        return nullptr;
    try {
        return makeVector(lists[size_t(index)]);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

}  // namespace networks_local

}  // namespace kpx

// Any nonzero value in the image counts as a line pixel. Returns null when the image gives no grid
// or memory runs out; otherwise the caller ends the network with net_Destroy.
extern "C" HKPXNET net_Detect(HKPXIMG lineImage)
{
    namespace net = kpx::networks_local;
    kpx::EngineImage* image = nullptr;
    kpx::ChannelGrid grid;
    if (!kpx::workGrid(lineImage, &image, &grid))
        return nullptr;
    try {
        net::LineImage lines;
        lines.width = grid.width;
        lines.height = grid.height;
        lines.on.resize(size_t(grid.width) * size_t(grid.height));
        for (int y = 0; y < grid.height; ++y)
            for (int x = 0; x < grid.width; ++x)
                lines.on[size_t(y) * size_t(grid.width) + size_t(x)] = grid.get(x, y) != 0;
        auto network = net::detect(lines);
        network->record.scaleX = image->scaleX;
        network->record.scaleY = image->scaleY;
        network->blobs->scaleX = image->scaleX;
        network->blobs->scaleY = image->scaleY;
        // The handle is read before the unique_ptr is moved into the table; the move leaves the
        // record where it is.
        HKPXNET handle = &network->record;
        std::lock_guard<std::mutex> hold(net::tableLock);
        net::table()[handle] = std::move(network);
        return handle;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

extern "C" BOOL net_Destroy(HKPXNET network)
{
    namespace net = kpx::networks_local;
    // Declared outside the locked block so that the network is freed after the lock is released,
    // and still exists while its blob set is given up.
    std::unique_ptr<net::Network> gone;
    {
        std::lock_guard<std::mutex> hold(net::tableLock);
        auto it = net::table().find(network);
        if (it == net::table().end())
            return FALSE;
        gone = std::move(it->second);
        net::table().erase(it);
    }
    kpx::releaseBlobSet(gone->record.blobs);
    return TRUE;
}

// Returns the number of the nearest line holding all `require` flags, or -1, in which case
// `distance` is left unwritten. On equal distances the lower number wins.
extern "C" int lns_NearestLine(HKPXNET network, double x, double y, DWORD mode, DWORD require, double* distance)
{
    namespace net = kpx::networks_local;
    net::Network* n = net::liveNetwork(network);
    if (n == nullptr || mode != KPX_LNS_NEAREST)
        return -1;
    int nearest = -1;
    double best = std::numeric_limits<double>::infinity();
    for (size_t i = 0; i < n->lines.size(); ++i) {
        if (!net::holdsAll(n->lines[i].flags, require) || n->linePixels[i].empty())
            continue;
        double d = net::nearestPixel(*n, i, x, y);
        if (d < best) {
            best = d;
            nearest = int(i);
        }
    }
    if (nearest >= 0 && distance != nullptr)
        *distance = best;
    return nearest;
}

// Returns how many lines match, which may exceed `capacity`; only the first `capacity` numbers are
// written. Passing capacity 0 with null `lines` therefore just counts them.
extern "C" int lns_CatchLines(HKPXNET network, double x, double y, double radius, DWORD mode, DWORD require,
                              int* lines, int capacity)
{
    namespace net = kpx::networks_local;
    net::Network* n = net::liveNetwork(network);
    if (n == nullptr || mode != KPX_LNS_CATCH || capacity < 0 || (capacity > 0 && lines == nullptr))
        return -1;
    int found = 0;
    for (size_t i = 0; i < n->lines.size(); ++i) {
        if (!net::holdsAll(n->lines[i].flags, require) || n->linePixels[i].empty() ||
            !(net::nearestPixel(*n, i, x, y) <= radius))
            continue;
        if (found < capacity)
            lines[found] = int(i);
        ++found;
    }
    return found;
}

extern "C" int lns_AddStraightLine(HKPXNET network, int from, int to, POINT fromPoint, POINT toPoint)
{
    namespace net = kpx::networks_local;
    net::Network* n = net::liveNetwork(network);
    if (n == nullptr)
        return -1;
    int blobCount = int(n->blobs->blobs.size());
    // -1 is a valid blob number here and means a free end, placed at the given point. A real blob
    // number overrides that point with the blob's own position.
    if (from < -1 || to < -1 || from >= blobCount || to >= blobCount)
        return -1;
    POINT a = from >= 0 ? n->blobs->blobs[size_t(from)].position : fromPoint;
    POINT b = to >= 0 ? n->blobs->blobs[size_t(to)].position : toPoint;
    auto inside = [&](POINT p) { return p.x >= 0 && p.y >= 0 && p.x < n->record.width && p.y < n->record.height; };
    if (!inside(a) || !inside(b))
        return -1;
    try {
        // The drawn line runs between blob positions, so pixels belonging to either end blob are
        // taken out. If nothing remains, the line still exists but the distance queries skip it.
        std::set<std::pair<LONG, LONG>> ends;
        for (int blob : {from, to})
            if (blob >= 0)
                for (const POINT& p : n->blobs->pixels[size_t(blob)])
                    ends.insert({p.y, p.x});
        std::vector<POINT> pixels;
        for (const POINT& p : net::digitalLine(a, b))
            if (!ends.count({p.y, p.x}))
                pixels.push_back(p);
        std::sort(pixels.begin(), pixels.end(),
                  [](const POINT& p, const POINT& q) { return p.y != q.y ? p.y < q.y : p.x < q.x; });
        n->lines.push_back({from, to, 0, 0, nullptr});
        n->linePixels.push_back(std::move(pixels));
        net::attach(*n, int(n->lines.size()) - 1);
        n->publish();
    } catch (const std::bad_alloc&) {
        return -1;
    }
    return int(n->lines.size()) - 1;
}

// Only the last line can go, and only if it was added later, so the numbers of the other lines
// stay valid in the blobs' lists and with callers.
extern "C" BOOL lin_Delete(HKPXNET network, int line)
{
    namespace net = kpx::networks_local;
    net::Network* n = net::liveNetwork(network);
    if (n == nullptr || line < n->detectedLines || line != int(n->lines.size()) - 1)
        return FALSE;
    // Masking with KPX_LINE_NUMBER drops the direction bit, so both entries of a line that starts
    // and ends at the same blob are removed.
    for (auto& list : n->blobs->lines)
        list.erase(std::remove_if(list.begin(), list.end(),
                                  [&](DWORD entry) { return int(entry & KPX_LINE_NUMBER) == line; }),
                   list.end());
    n->lines.pop_back();
    n->linePixels.pop_back();
    n->publish();
    return TRUE;
}

extern "C" HKPXMVEC lin_GetMiniVec(HKPXNET network, int line)
{
    namespace net = kpx::networks_local;
    net::Network* n = net::liveNetwork(network);
    return n == nullptr ? nullptr : net::vectorOfItem(n->linePixels, line);
}

extern "C" HKPXMVEC bobs_GetMiniVec(HKPXNET network, int blob)
{
    namespace net = kpx::networks_local;
    net::Network* n = net::liveNetwork(network);
    return n == nullptr ? nullptr : net::vectorOfItem(n->blobs->pixels, blob);
}

extern "C" HKPXMVEC mvec_InnerPoints(HKPXNET network, HKPXMVEC vector)
{
    return kpx::networks_local::rings(network, vector, 1);
}

extern "C" HKPXMVEC mvec_OuterPoints(HKPXNET network, HKPXMVEC vector)
{
    return kpx::networks_local::rings(network, vector, 2);
}

// Matches makeVector: the point array is released with delete[] before the struct that holds it.
extern "C" BOOL mvec_Free(HKPXMVEC vector)
{
    namespace net = kpx::networks_local;
    if (vector == nullptr)
        return FALSE;
    delete[] vector->points;
    delete vector;
    return TRUE;
}
