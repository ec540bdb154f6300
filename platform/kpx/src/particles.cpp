// Particle detections linked to buffers: detection, keys, queries,
// parameters and copies of particle pixels.
#include "buffer.h"
#include "channels.h"
#include "kpx/particles.h"
#include "kpx/properties.h"
#include "little_endian.h"
#include "particle_border.h"
#include "particle_outline.h"
#include "particle_shapes.h"

#include <win/kernel.h>

#include <algorithm>
#include <atomic>
#include <cfloat>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <new>

// Finds connected groups of selected pixels in a buffer, keeps them per buffer as a detection, and
// serves queries, edits and pixel copies through keys. A detection goes from selection to
// findParticles, which calls grow for each unclaimed pixel, and install stores the result under a
// new serial. Later calls pass a key of buffer, serial and particle number, which particleOf
// resolves; a newer detection on the same buffer makes older keys fail. One mutex guards the
// stored detections, and install and the lookup helpers expect the caller to hold it.
struct KPXDTC__ {
    DWORD flags = 0;
    int minimumArea = 0;
    int maximumArea = 0;
};

namespace kpx {

namespace particles_local {

// A run of pixels of one row: x from `left` to `right` (inclusive).
struct Run {
    // Both ends count, so a run holds right - left + 1 pixels and a single pixel has left equal to
    // right.
    int y, left, right;
};

// A particle from grow has at least one run, since its seed belongs to it. Code that reads
// runs.front() or divides by the pixel count relies on that.
struct Particle {
    DWORD number = 0;
    std::vector<Run> runs;  // in raster order
    // Inclusive like the runs: right and bottom name the last column and row, so the height is
    // bottom - top + 1.
    RECT bounds{};
    int area = 0;
    std::vector<uint8_t> outline;
    // Blocks orvDeleteParticle alone; a new detection or orvReleaseLink still discards a locked
    // particle.
    bool locked = false;
};

struct Detection {
    // Compared with the serial in a key, so keys from a replaced detection of the same buffer no
    // longer resolve.
    DWORD serial = 0;
    int width = 0;
    int height = 0;
    std::vector<Particle> particles;
    // Counts up and is not lowered by a deletion, so a deleted particle's key cannot come to mean
    // a later one.
    DWORD nextNumber = 1;
};

// Guards the map and everything in it. It is not recursive: a function that holds it must not call
// an exported one that takes it again. Pointers from detectionOf and particleOf are meant for use
// while it is held.
std::mutex lock;
std::atomic<DWORD> serials{0};
std::atomic<int> useRanges{1};

// Built at the first call, so it does not depend on the order in which static objects are
// initialised.
std::map<int, Detection>& detections()
{
    static std::map<int, Detection> all;
    return all;
}

// The low byte alone picks the detection, so 0x0103 and 0x0003 share one. Keys store this reduced
// number.
int numberOf(WORD image) { return image & 0xFF; }

Detection* detectionOf(WORD image)
{
    auto it = detections().find(numberOf(image));
    return it == detections().end() ? nullptr : &it->second;
}

// Checks the serial before the number, since numbers start again at 1 in each detection. The
// result points into the particle vector, so adding or erasing particles there can invalidate it.
// `owner` is set only on success.
Particle* particleOf(const PARTICLEKEY* key, Detection** owner = nullptr)
{
    if (key == nullptr)
        return nullptr;
    Detection* d = detectionOf(key->buffer);
    if (d == nullptr || d->serial != key->detection)
        return nullptr;
    for (Particle& p : d->particles)
        if (p.number == key->particle) {
            if (owner != nullptr)
                *owner = d;
            return &p;
        }
    return nullptr;
}

PARTICLEKEY keyOf(WORD image, const Detection& d, const Particle& p)
{
    return PARTICLEKEY{d.serial, p.number, WORD(numberOf(image)), 0};
}

// Which pixels of an image a threshold selects.
std::vector<uint8_t> selection(Buffer& b, const KPXTHRESHOLD* threshold)
{
    ChannelLayout layout = channelLayoutOf(b.type, b.bytesPerPixel);
    std::vector<uint8_t> on(size_t(b.width) * size_t(b.height), 0);
    for (int y = 0; y < b.height; ++y)
        for (int x = 0; x < b.width; ++x) {
            const uint8_t* px = b.pixel(x, y);
            bool all = true;
            // A layout without channels still gets one pass, on the whole pixel value. Otherwise
            // each channel must pass the test by itself: without a threshold, channels 0, 5, 9
            // leave the pixel unselected because the first is 0. Both threshold limits are
            // included.
            for (int c = 0; c < std::max(layout.count, 1) && all; ++c) {
                double v = layout.count == 0 ? b.value(x, y)
                                             : double(readLittle(px + layout.offsets[c], layout.bytes));
                all = threshold == nullptr ? v != 0 : (v >= threshold->low && v <= threshold->high);
            }
            on[size_t(y) * size_t(b.width) + size_t(x)] = all ? 1 : 0;
        }
    return on;
}

// Clockwise from straight up. Even directions are the four side neighbours and odd ones the
// diagonals, so stepping by 2 gives four-connectivity. The order matches the chain codes of the
// outline tracer, whose directions 4 and 6 are used below.
constexpr int kStepX[8] = {0, 1, 1, 1, 0, -1, -1, -1};
constexpr int kStepY[8] = {-1, -1, 0, 1, 1, 1, 0, -1};

// The particle grown from `seed` over selected pixels (marked in `taken`),
// with its holes filled unless the parameters keep them.
Particle grow(const std::vector<uint8_t>& on, std::vector<uint8_t>* taken, int w, int h, POINT seed,
              const KPXDTC__& params)
{
    bool eight = (params.flags & KPX_DTC_EIGHT) != 0;
    std::vector<POINT> pixels;
    std::vector<POINT> stack{seed};
    (*taken)[size_t(seed.y) * size_t(w) + size_t(seed.x)] = 1;
    // Pixels are marked as taken when pushed, not when popped, so none enters the stack twice. An
    // explicit stack keeps a large particle from exhausting the call stack through recursion.
    while (!stack.empty()) {
        POINT p = stack.back();
        stack.pop_back();
        pixels.push_back(p);
        for (int d = 0; d < 8; d += eight ? 1 : 2) {
            int nx = p.x + kStepX[d], ny = p.y + kStepY[d];
            // The index may wrap for a neighbour off the image; it is used only after the range
            // tests in the next condition have passed.
            size_t j = size_t(ny) * size_t(w) + size_t(nx);
            if (nx >= 0 && ny >= 0 && nx < w && ny < h && on[j] && !(*taken)[j]) {
                (*taken)[j] = 1;
                stack.push_back({nx, ny});
            }
        }
    }
    Particle part;
    part.bounds = {seed.x, seed.y, seed.x, seed.y};
    for (const POINT& p : pixels) {
        part.bounds.left = std::min(part.bounds.left, p.x);
        part.bounds.right = std::max(part.bounds.right, p.x);
        part.bounds.top = std::min(part.bounds.top, p.y);
        part.bounds.bottom = std::max(part.bounds.bottom, p.y);
    }
    // Within the bounds: 1 particle, 2 background reached from outside
    // (through the background's own connectivity, the other of the
    // particle's), 0 holes.
    int bw = int(part.bounds.right - part.bounds.left + 1), bh = int(part.bounds.bottom - part.bounds.top + 1);
    std::vector<uint8_t> cell(size_t(bw) * size_t(bh), 0);
    for (const POINT& p : pixels)
        cell[size_t(p.y - part.bounds.top) * size_t(bw) + size_t(p.x - part.bounds.left)] = 1;
    std::vector<POINT> open;
    // Background on the frame of the bounds is open to the outside, so the flood starts from
    // there. Whatever it can't reach is enclosed by the particle.
    for (int y = 0; y < bh; ++y)
        for (int x = 0; x < bw; ++x)
            if ((x == 0 || y == 0 || x == bw - 1 || y == bh - 1) && cell[size_t(y) * size_t(bw) + size_t(x)] == 0) {
                cell[size_t(y) * size_t(bw) + size_t(x)] = 2;
                open.push_back({x, y});
            }
    while (!open.empty()) {
        POINT p = open.back();
        open.pop_back();
        // The step is the reverse of the particle's. Four pixels touching at their corners round a
        // centre form one eight-connected particle; the background moves sideways only, can't slip
        // out between the corners, and the centre stays 0 as a hole.
        for (int d = 0; d < 8; d += eight ? 2 : 1) {
            int nx = p.x + kStepX[d], ny = p.y + kStepY[d];
            if (nx >= 0 && ny >= 0 && nx < bw && ny < bh && cell[size_t(ny) * size_t(bw) + size_t(nx)] == 0) {
                cell[size_t(ny) * size_t(bw) + size_t(nx)] = 2;
                open.push_back({nx, ny});
            }
        }
    }
    bool keepHoles = (params.flags & KPX_DTC_HOLES) != 0;
    // Answers for image coordinates, and false beyond the bounds, because the tracer asks about
    // neighbours one pixel outside them. Enclosed pixels count as particle unless holes are kept,
    // so runs, area and outline all agree on what is filled.
    auto inParticle = [&](int x, int y) {
        if (x < part.bounds.left || x > part.bounds.right || y < part.bounds.top || y > part.bounds.bottom)
            return false;
        uint8_t c = cell[size_t(y - part.bounds.top) * size_t(bw) + size_t(x - part.bounds.left)];
        return c == 1 || (c == 0 && !keepHoles);
    };
    for (int y = 0; y < bh; ++y) {
        int x = 0;
        while (x < bw) {
            if (!inParticle(part.bounds.left + x, part.bounds.top + y)) {
                ++x;
                continue;
            }
            int from = x;
            while (x < bw && inParticle(part.bounds.left + x, part.bounds.top + y))
                ++x;
            // x stands one past the run here. With bounds starting at column 10, from = 2 and x =
            // 5 give the run 12 to 14 and add 3 to the area.
            part.runs.push_back({int(part.bounds.top) + y, int(part.bounds.left) + from, int(part.bounds.left) + x - 1});
            part.area += x - from;
        }
    }
    // Pixels in filled holes belong to this particle, not to one of their own.
    for (const Run& r : part.runs)
        for (int x = r.left; x <= r.right; ++x)
            (*taken)[size_t(r.y) * size_t(w) + size_t(x)] = 1;
    // Outline: the outer chain, then one round each hole.
    std::vector<POINT> holeStarts;
    if (keepHoles) {
        // Each hole is flooded once from its first pixel in raster order, so it yields one start
        // however many pixels it has.
        std::vector<uint8_t> seen(cell.size(), 0);
        for (int y = 0; y < bh; ++y)
            for (int x = 0; x < bw; ++x) {
                size_t i = size_t(y) * size_t(bw) + size_t(x);
                if (cell[i] != 0 || seen[i])
                    continue;
                holeStarts.push_back({int(part.bounds.left) + x, int(part.bounds.top) + y});
                std::vector<POINT> fill{{x, y}};
                seen[i] = 1;
                while (!fill.empty()) {
                    POINT p = fill.back();
                    fill.pop_back();
                    // Uses the same connectivity as the outside flood. With the other one, holes
                    // that touch only in ways the background cannot cross would be joined and lose
                    // a chain.
                    for (int d = 0; d < 8; d += eight ? 2 : 1) {
                        int nx = p.x + kStepX[d], ny = p.y + kStepY[d];
                        size_t j = size_t(ny) * size_t(bw) + size_t(nx);
                        if (nx >= 0 && ny >= 0 && nx < bw && ny < bh && cell[j] == 0 && !seen[j]) {
                            seen[j] = 1;
                            fill.push_back({nx, ny});
                        }
                    }
                }
            }
    }
    // The block opens with the number of holes as four bytes, then the outer chain, then one chain
    // per hole. outlinePixels relies on this when it reads count + 1 chains.
    part.outline.resize(4);
    writeLittle(part.outline.data(), 4, uint32_t(holeStarts.size()));
    // The leftmost pixel of the top row has nothing of the particle to its left, which is the
    // outside neighbour that direction 6 promises to the tracer.
    POINT reference{part.runs.front().left, part.runs.front().y};
    appendChain(inParticle, reference, 6, &part.outline);
    // The pixel above a hole's first pixel belongs to the particle: were it background, the flood
    // would have joined the two and the hole would start higher. Direction 4 points down from it
    // into the hole.
    for (const POINT& hole : holeStarts)
        appendChain(inParticle, POINT{hole.x, hole.y - 1}, 4, &part.outline);
    return part;
}

// Every particle of the selected pixels within the parameters' size range.
std::vector<Particle> findParticles(const std::vector<uint8_t>& on, int w, int h, const KPXDTC__& params)
{
    std::vector<Particle> found;
    std::vector<uint8_t> taken(on.size(), 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            size_t i = size_t(y) * size_t(w) + size_t(x);
            // Raster order meets an enclosing particle before anything inside its holes, as its
            // top row lies higher. With holes filled, grow has therefore already claimed the inner
            // pixels when the scan gets to them.
            if (!on[i] || taken[i])
                continue;
            Particle p = grow(on, &taken, w, h, POINT{x, y}, params);
            // The area includes filled holes. A particle outside the size range is dropped, but
            // its pixels stay taken, so it isn't grown again from its other pixels.
            if (p.area >= params.minimumArea && p.area <= params.maximumArea)
                found.push_back(std::move(p));
        }
    return found;
}

// Replaces whatever detection the buffer had. The new serial makes its old keys stale, and
// particles are numbered from 1 in the order given. The caller holds the lock.
void install(WORD image, int w, int h, std::vector<Particle> particles)
{
    Detection d;
    d.serial = ++serials;
    d.width = w;
    d.height = h;
    for (Particle& p : particles)
        p.number = d.nextNumber++;
    d.particles = std::move(particles);
    detections()[numberOf(image)] = std::move(d);
}

// Writes a particle's pixels (moved by dx, dy) from the source or as a value.
bool copyPixels(const Particle& p, WORD source, WORD destination, int dx, int dy, LONG value)
{
    // Failure is decided before the first pixel is written. Pixels that fall off the destination,
    // or that the source doesn't have, are skipped without making the copy fail.
    Buffer* to = find(destination);
    if (to == nullptr)
        return false;
    const Buffer* from = nullptr;
    // A value of -1 means copy from the source; any other value is written as it is and the source
    // is not looked up. Raw pixel bytes are copied, so type and pixel size have to match.
    if (value == -1) {
        from = find(source);
        if (from == nullptr || from->type != to->type || from->bytesPerPixel != to->bytesPerPixel)
            return false;
    }
    ChannelLayout layout = channelLayoutOf(to->type, to->bytesPerPixel);
    for (const Run& r : p.runs)
        for (int x = r.left; x <= r.right; ++x) {
            int tx = x + dx, ty = r.y + dy;
            if (tx < 0 || ty < 0 || tx >= to->width || ty >= to->height)
                continue;
            if (from != nullptr) {
                if (x < from->width && r.y < from->height)
                    std::copy_n(from->pixel(x, r.y), to->bytesPerPixel, to->pixel(tx, ty));
                continue;
            }
            // Without channels the value fills the whole pixel in one pass; otherwise each channel
            // gets its own part of it.
            for (int c = 0; c < std::max(layout.count, 1); ++c)
                writeLittle(to->pixel(tx, ty) + (layout.count == 0 ? 0 : layout.offsets[c]),
                            layout.count == 0 ? to->bytesPerPixel : layout.bytes,
                            layout.count == 0 ? uint32_t(value) : channelValueOf(layout, c, uint32_t(value)));
        }
    return true;
}

double scaleOf(WORD calibration, const char* name)
{
    double v = 1.0;
    int kind = 0;
    // Falls back to 1.0, which leaves coordinates in pixels, when there is no calibration or the
    // property is absent, of another kind or size, or not above zero. Writing the test as !(v >
    // 0.0) also turns away a NaN.
    if (calibration == 0xFFFF || kpxGetProperty(calibration, name, &kind, &v, sizeof v) != int(sizeof v) ||
        kind != KPX_PROP_DOUBLE || !(v > 0.0))
        return 1.0;
    return v;
}

// Whether two particles share a pixel.
bool overlap(const Particle& a, const Particle& b)
{
    // Disjoint bounds settle most distant pairs without comparing runs pair by pair.
    if (a.bounds.right < b.bounds.left || b.bounds.right < a.bounds.left || a.bounds.bottom < b.bounds.top ||
        b.bounds.bottom < a.bounds.top)
        return false;
    for (const Run& r : a.runs)
        for (const Run& s : b.runs)
            if (r.y == s.y && r.left <= s.right && s.left <= r.right)
                return true;
    return false;
}

// The vertices of a polygon block; false when the block is not one.
bool readFigure(HGLOBAL figure, std::vector<POINT>* vertices)
{
    if (figure == nullptr)
        return false;
    SIZE_T size = GlobalSize(figure);
    const uint8_t* bytes = static_cast<const uint8_t*>(GlobalLock(figure));
    if (bytes == nullptr)
        return false;
    // The block holds a four-byte count followed by eight bytes per vertex, so 3 vertices need 28
    // bytes. Testing the size first keeps size - 4 from wrapping, and dividing instead of
    // multiplying keeps a huge count from overflowing. Extra bytes at the end are accepted.
    bool ok = size >= 4;
    uint32_t count = ok ? readLittle(bytes, 4) : 0;
    ok = ok && count <= (size - 4) / 8;
    for (uint32_t i = 0; ok && i < count; ++i)
        vertices->push_back(
            {LONG(int32_t(readLittle(bytes + 4 + 8 * i, 4))), LONG(int32_t(readLittle(bytes + 8 + 8 * i, 4)))});
    GlobalUnlock(figure);
    return ok;
}

// The pixels of a closed figure within the image: its outline's digital
// lines and the pixel centres inside it (even-odd rule), row by row.
std::vector<uint8_t> figurePixels(const std::vector<POINT>& v, int w, int h)
{
    std::vector<uint8_t> on(size_t(w) * size_t(h), 0);
    size_t n = v.size();
    for (size_t i = 0; i < n; ++i) {
        POINT a = v[i], b = v[(i + 1) % n];
        double dx = double(b.x) - a.x, dy = double(b.y) - a.y;
        // Only the part of the line near the image is walked.
        double from = 0.0, to = 1.0;
        // Narrows the range from..to of the line parameter t by one side of the image, and reports
        // whether anything is left. A line parallel to that side (p = 0) is either kept whole or
        // dropped.
        auto clip = [&](double p, double q) {  // keeps p·t ≤ q
            if (p == 0.0)
                return q >= 0.0;
            double t = q / p;
            if (p < 0.0)
                from = std::max(from, t);
            else
                to = std::min(to, t);
            return from <= to;
        };
        // The limits are one pixel wider than the image, so rounding can't lose an edge pixel; the
        // test before each write discards the surplus. From (-10, 0) to (10, 0), from becomes 0.45
        // and the walk starts at step 9, x = -1, instead of at step 0.
        if (!clip(-dx, a.x + 1.0) || !clip(dx, w - a.x) || !clip(-dy, a.y + 1.0) || !clip(dy, h - a.y))
            continue;
        double steps = std::max(std::fabs(dx), std::fabs(dy));
        for (double s = std::ceil(from * steps); s <= std::floor(to * steps); ++s) {
            // Two equal vertices give zero steps: the loop runs once and marks that point without
            // dividing by zero. A figure of one vertex therefore selects one pixel.
            double t = steps == 0.0 ? 0.0 : s / steps;
            int64_t x = int64_t(std::floor(a.x + dx * t + 0.5)), y = int64_t(std::floor(a.y + dy * t + 0.5));
            if (x >= 0 && y >= 0 && x < w && y < h)
                on[size_t(y) * size_t(w) + size_t(x)] = 1;
        }
    }
    std::vector<double> crossings;
    for (int y = 0; y < h; ++y) {
        crossings.clear();
        for (size_t i = 0, j = n - 1; i < n; j = i++) {
            double yi = v[i].y, yj = v[j].y, xi = v[i].x, xj = v[j].x;
            // Counts an edge when exactly one end lies below the row, so a vertex shared by two
            // edges isn't counted twice when the figure passes through it. Horizontal edges fail
            // the test, which keeps yj - yi from being zero.
            if ((yi > y) != (yj > y))
                crossings.push_back((xj - xi) * (y - yi) / (yj - yi) + xi);
        }
        std::sort(crossings.begin(), crossings.end());
        for (size_t k = 0; k + 1 < crossings.size(); k += 2) {
            double left = std::max(std::ceil(crossings[k]), 0.0);
            // The right crossing is left out: crossings at 2.0 and 5.0 fill 2 to 4, and pixel 5
            // comes from the outline walk above. Clamping to the image keeps the loop short for
            // figures that reach far outside.
            double right = std::min(std::ceil(crossings[k + 1]) - 1.0, double(w - 1));
            for (double x = left; x <= right; ++x)
                on[size_t(y) * size_t(w) + size_t(x)] = 1;
        }
    }
    return on;
}

BOOL setLocked(const PARTICLEKEY* key, bool locked)
{
    std::lock_guard<std::mutex> hold(lock);
    Particle* p = particleOf(key);
    if (p == nullptr)
        return FALSE;
    p->locked = locked;
    return TRUE;
}

}  // namespace particles_local

}  // namespace kpx

// Demands the detect flag, exactly one of the two connectivities and a size range with 0 <=
// minimum <= maximum. The caller owns the result and gives it back through dtcDestroy; null means
// refused or out of memory.
extern "C" HKPXDTC dtcCreate(DWORD flags, int minimumArea, int maximumArea, DWORD reserved)
{
    DWORD connectivity = flags & (KPX_DTC_EIGHT | KPX_DTC_FOUR);
    if (reserved != 0 || (flags & ~DWORD(KPX_DTC_EIGHT | KPX_DTC_FOUR | KPX_DTC_HOLES | KPX_DTC_DETECT)) != 0 ||
        (flags & KPX_DTC_DETECT) == 0 || (connectivity != KPX_DTC_EIGHT && connectivity != KPX_DTC_FOUR) ||
        minimumArea < 0 || maximumArea < minimumArea)
        return nullptr;
    return new (std::nothrow) KPXDTC__{flags, minimumArea, maximumArea};
}

extern "C" BOOL dtcDestroy(HKPXDTC parameters)
{
    if (parameters == nullptr)
        return FALSE;
    delete parameters;
    return TRUE;
}

// Returns the number of particles kept, or -1 on failure, which leaves the earlier detection in
// place. Finding nothing is a success that still replaces that detection with an empty one.
extern "C" int orvDetect(WORD image, const KPXTHRESHOLD* threshold, HKPXDTC parameters, DWORD flags)
{
    namespace local = kpx::particles_local;
    kpx::Buffer* b = kpx::find(image);
    if (b == nullptr || flags != 0 || parameters == nullptr)
        return -1;
    try {
        auto particles = local::findParticles(local::selection(*b, threshold), b->width, b->height, *parameters);
        // Taken after the long work of selecting and growing, so other calls wait only while the
        // result is stored.
        std::lock_guard<std::mutex> hold(local::lock);
        int count = int(particles.size());
        local::install(image, b->width, b->height, std::move(particles));
        return count;
    } catch (const std::bad_alloc&) {
        return -1;
    }
}

// Replaces the buffer's detection with the single particle that covers the point. A background
// point, or a particle outside the size range, returns FALSE and keeps the previous detection.
extern "C" BOOL orvScanParticleFromPoint(WORD image, int x, int y, DWORD flags, HKPXDTC parameters, PARTICLEKEY* key)
{
    namespace local = kpx::particles_local;
    kpx::Buffer* b = kpx::find(image);
    if (b == nullptr || flags != 0 || parameters == nullptr || x < 0 || y < 0 || x >= b->width ||
        y >= b->height)
        return FALSE;
    try {
        // With no threshold, a pixel is selected when all its channels are nonzero.
        auto on = local::selection(*b, nullptr);
        if (!on[size_t(y) * size_t(b->width) + size_t(x)])
            return FALSE;
        std::vector<uint8_t> taken(on.size(), 0);
        // The particle's first pixel in raster order names it, as in a full
        // detection.
        local::Particle p = local::grow(on, &taken, b->width, b->height, POINT{x, y}, *parameters);
        if (p.area < parameters->minimumArea || p.area > parameters->maximumArea)
            return FALSE;
        std::lock_guard<std::mutex> hold(local::lock);
        std::vector<local::Particle> one;
        one.push_back(std::move(p));
        local::install(image, b->width, b->height, std::move(one));
        if (key != nullptr) {
            const local::Detection& d = *local::detectionOf(image);
            *key = local::keyOf(image, d, d.particles.front());
        }
        return TRUE;
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
}

// Gives the buffer an empty detection for particles to be added to. An existing one is kept with
// its keys.
extern "C" BOOL orvPrepareDetect(WORD image, DWORD flags)
{
    namespace local = kpx::particles_local;
    kpx::Buffer* b = kpx::find(image);
    if (b == nullptr || flags != 0)
        return FALSE;
    std::lock_guard<std::mutex> hold(local::lock);
    if (local::detectionOf(image) == nullptr)
        local::install(image, b->width, b->height, {});
    return TRUE;
}

extern "C" BOOL orvReleaseLink(WORD image)
{
    namespace local = kpx::particles_local;
    std::lock_guard<std::mutex> hold(local::lock);
    local::detections().erase(local::numberOf(image));
    return TRUE;
}

extern "C" int orvGetParticleCount(WORD image)
{
    namespace local = kpx::particles_local;
    std::lock_guard<std::mutex> hold(local::lock);
    const local::Detection* d = local::detectionOf(image);
    return d == nullptr ? 0 : int(d->particles.size());
}

// The two images must be equal in size because runs are stored as image coordinates. Overlaps
// aren't checked, and the copies get new numbers in the target and start unlocked.
extern "C" BOOL orvAppendParticles(WORD from, WORD to, int mode)
{
    namespace local = kpx::particles_local;
    kpx::Buffer* target = kpx::find(to);
    std::lock_guard<std::mutex> hold(local::lock);
    const local::Detection* source = local::detectionOf(from);
    if (mode != 1 || source == nullptr || target == nullptr || source->width != target->width ||
        source->height != target->height)
        return FALSE;
    try {
        // Copied before the target is touched: with `from` equal to `to`, appending to the vector
        // while reading it would invalidate the elements being read.
        std::vector<local::Particle> copies = source->particles;
        if (local::detectionOf(to) == nullptr)
            local::install(to, target->width, target->height, {});
        local::Detection& d = *local::detectionOf(to);
        for (local::Particle& p : copies) {
            p.number = d.nextNumber++;
            p.locked = false;
            d.particles.push_back(std::move(p));
        }
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
    return TRUE;
}

extern "C" BOOL orvAddParticleByKey(WORD image, const PARTICLEKEY* key, PARTICLEKEY* newKey, DWORD addMode)
{
    namespace local = kpx::particles_local;
    kpx::Buffer* target = kpx::find(image);
    std::lock_guard<std::mutex> hold(local::lock);
    local::Detection* owner = nullptr;
    const local::Particle* p = local::particleOf(key, &owner);
    if (target == nullptr || p == nullptr || (addMode & ~DWORD(0x1F)) != 0 || owner->width != target->width ||
        owner->height != target->height)
        return FALSE;
    try {
        // Copied first, since the key may name a particle of this same detection and push_back can
        // move the vector that `p` points into.
        local::Particle copy = *p;
        if (local::detectionOf(image) == nullptr)
            local::install(image, target->width, target->height, {});
        local::Detection& d = *local::detectionOf(image);
        // Returns before anything is added. A copy put back into its own detection overlaps the
        // original, so it's refused in this mode.
        if ((addMode & KPX_ADD_NO_OVERLAP) != 0)
            for (const local::Particle& there : d.particles)
                if (local::overlap(there, copy))
                    return FALSE;
        copy.number = d.nextNumber++;
        copy.locked = false;
        d.particles.push_back(std::move(copy));
        if (newKey != nullptr)
            *newKey = local::keyOf(image, d, d.particles.back());
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
    return TRUE;
}

// Turns a polygon into pixels and runs them through the same growing as a detection, so the added
// particles have runs, area and outline like detected ones. Parts of the figure outside the image
// are cut off.
extern "C" BOOL orvAddParticleEx(WORD image, HGLOBAL figure, PARTICLEKEY* newKey, DWORD addMode)
{
    namespace local = kpx::particles_local;
    kpx::Buffer* target = kpx::find(image);
    if (target == nullptr || (addMode & ~DWORD(0x1F)) != 0)
        return FALSE;
    std::vector<POINT> vertices;
    if (!local::readFigure(figure, &vertices) || vertices.empty())
        return FALSE;
    try {
        std::vector<uint8_t> on = local::figurePixels(vertices, target->width, target->height);
        // Eight-connected, with holes filled and no size limit in practice. The empty centre that
        // the even-odd rule leaves in a self-crossing star is thus filled again.
        KPXDTC__ filled{KPX_DTC_DETECT | KPX_DTC_EIGHT, 0, 0x7FFFFFFF};
        std::vector<local::Particle> found = local::findParticles(on, target->width, target->height, filled);
        if (found.empty())
            return FALSE;
        std::lock_guard<std::mutex> hold(local::lock);
        if (local::detectionOf(image) == nullptr)
            local::install(image, target->width, target->height, {});
        local::Detection& d = *local::detectionOf(image);
        // Tests all new pieces before adding the first, so an overlap adds none of them.
        if ((addMode & KPX_ADD_NO_OVERLAP) != 0)
            for (const local::Particle& there : d.particles)
                for (const local::Particle& p : found)
                    if (local::overlap(there, p))
                        return FALSE;
        // A figure cut by the image's edge can fall into several particles. Each is added, and the
        // returned key names the first in raster order.
        size_t first = d.particles.size();
        for (local::Particle& p : found) {
            p.number = d.nextNumber++;
            d.particles.push_back(std::move(p));
        }
        if (newKey != nullptr)
            *newKey = local::keyOf(image, d, d.particles[first]);
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
    return TRUE;
}

extern "C" BOOL orvAddParticle(WORD image, HGLOBAL figure, PARTICLEKEY* key)
{
    return orvAddParticleEx(image, figure, key, 0);
}

extern "C" BOOL orvDeleteParticle(const PARTICLEKEY* key, DWORD flags, WORD image)
{
    namespace local = kpx::particles_local;
    std::lock_guard<std::mutex> hold(local::lock);
    local::Detection* d = nullptr;
    local::Particle* p = local::particleOf(key, &d);
    // A null key has already given a null particle, so the tests stop before key->buffer is read.
    // The image has to be the one the key belongs to, and a locked particle is refused.
    if (flags != 0 || p == nullptr || local::numberOf(image) != key->buffer || p->locked)
        return FALSE;
    // Subtracting the vector's start turns the pointer into an index. The order of the remaining
    // particles is kept, and their numbers stay as they were.
    d->particles.erase(d->particles.begin() + (p - d->particles.data()));
    return TRUE;
}

// Returns how many times the callback ran, including the call that stopped the enumeration by
// returning zero, or -1 for bad arguments or a missing detection. An empty detection gives 0.
extern "C" int orvEnumParticlesEx(WORD image, KPXPARTICLEPROC proc, LPVOID user, DWORD flags, DWORD reserved1,
                                  DWORD reserved2)
{
    namespace local = kpx::particles_local;
    std::vector<KPXPARTICLEINFO> infos;
    {
        std::lock_guard<std::mutex> hold(local::lock);
        const local::Detection* d = local::detectionOf(image);
        if (d == nullptr || proc == nullptr || flags != 0 || reserved1 != 0 || reserved2 != 0)
            return -1;
        for (const local::Particle& p : d->particles) {
            KPXPARTICLEINFO info{};
            info.key = local::keyOf(image, *d, p);
            // The leftmost pixel of the top row, which is also where the outer outline chain
            // starts.
            info.reference = {p.runs.front().left, p.runs.front().y};
            info.bounds = p.bounds;
            info.rowCount = int(p.bounds.bottom - p.bounds.top + 1);
            info.area = p.area;
            infos.push_back(info);
        }
    }
    // The callback runs outside the lock: it may ask about the particles.
    int calls = 0;
    // Works on the copies made above, so the callback may add or delete particles without
    // disturbing the loop. A key it receives may no longer resolve if an earlier call deleted that
    // particle.
    for (const KPXPARTICLEINFO& info : infos) {
        ++calls;
        if (!proc(&info, user))
            break;
    }
    return calls;
}

extern "C" BOOL orvFindParticle(WORD image, int x, int y, PARTICLEKEY* key)
{
    namespace local = kpx::particles_local;
    std::lock_guard<std::mutex> hold(local::lock);
    const local::Detection* d = local::detectionOf(image);
    if (d == nullptr)
        return FALSE;
    // Particles can overlap after additions; the one stored first wins.
    for (const local::Particle& p : d->particles)
        for (const local::Run& r : p.runs)
            if (r.y == y && x >= r.left && x <= r.right) {
                if (key != nullptr)
                    *key = local::keyOf(image, *d, p);
                return TRUE;
            }
    return FALSE;
}

// Returns the previous setting, with any nonzero argument stored as 1.
extern "C" int orvUseRangesInGetPartInfo(int use)
{
    return kpx::particles_local::useRanges.exchange(use != 0 ? 1 : 0);
}

extern "C" BOOL orvLockParticleKey(const PARTICLEKEY* key)
{
    return kpx::particles_local::setLocked(key, true);
}

extern "C" BOOL orvUnlockParticleKey(const PARTICLEKEY* key)
{
    return kpx::particles_local::setLocked(key, false);
}

// The rectangle is inclusive: a particle of one pixel has left equal to right and top equal to
// bottom.
extern "C" BOOL orvGetParticleBoundingRect(const PARTICLEKEY* key, RECT* rect)
{
    namespace local = kpx::particles_local;
    std::lock_guard<std::mutex> hold(local::lock);
    const local::Particle* p = local::particleOf(key);
    if (p == nullptr || rect == nullptr)
        return FALSE;
    *rect = p->bounds;
    return TRUE;
}

extern "C" BOOL orvGetDetectionBoundingRect(WORD image, RECT* rect)
{
    namespace local = kpx::particles_local;
    std::lock_guard<std::mutex> hold(local::lock);
    const local::Detection* d = local::detectionOf(image);
    if (d == nullptr || d->particles.empty() || rect == nullptr)
        return FALSE;
    // Starts from a real particle rather than zeros, which would pull the union towards the
    // origin. This is why an empty detection returns FALSE.
    RECT r = d->particles.front().bounds;
    for (const local::Particle& p : d->particles) {
        r.left = std::min(r.left, p.bounds.left);
        r.top = std::min(r.top, p.bounds.top);
        r.right = std::max(r.right, p.bounds.right);
        r.bottom = std::max(r.bottom, p.bounds.bottom);
    }
    *rect = r;
    return TRUE;
}

// Hands out the stored particle's own bytes, not a copy. The pointer outlives the lock but not the
// particle, so the caller must not free it or use it after the particle is deleted or its
// detection replaced.
extern "C" const BYTE* orvGetParticleOutline(const PARTICLEKEY* key, DWORD* size)
{
    namespace local = kpx::particles_local;
    std::lock_guard<std::mutex> hold(local::lock);
    const local::Particle* p = local::particleOf(key);
    if (p == nullptr)
        return nullptr;
    if (size != nullptr)
        *size = DWORD(p->outline.size());
    return p->outline.data();
}

extern "C" double orvComputeParticleParamEx(const PARTICLEKEY* key, int parameter, WORD calibration)
{
    namespace local = kpx::particles_local;
    std::lock_guard<std::mutex> hold(local::lock);
    const local::Particle* p = local::particleOf(key);
    if (p == nullptr)
        return DBL_MAX;
    // The two axes are scaled separately, so with unequal scales the orientation is the angle in
    // calibrated units and not the one seen in pixels.
    double sx = local::scaleOf(calibration, KPX_PROPERTY_SCALE_X);
    double sy = local::scaleOf(calibration, KPX_PROPERTY_SCALE_Y);
    // Moments of the pixel centres in calibrated units.
    double n = 0, mx = 0, my = 0;
    for (const local::Run& r : p->runs)
        for (int x = r.left; x <= r.right; ++x) {
            n += 1;
            // Half a pixel is added to reach the centre: a particle made of pixel (0, 0) alone has
            // its centre at 0.5, 0.5 when the scale is 1.
            mx += (x + 0.5) * sx;
            my += (r.y + 0.5) * sy;
        }
    mx /= n;
    my /= n;
    switch (parameter) {
    case KPX_PARAM_CENTRE_X: return mx;
    case KPX_PARAM_CENTRE_Y: return my;
    case KPX_PARAM_ORIENTATION: {
        // A second pass is needed because these moments are taken about the mean found by the
        // first.
        double mxx = 0, myy = 0, mxy = 0;
        for (const local::Run& r : p->runs)
            for (int x = r.left; x <= r.right; ++x) {
                double dx = (x + 0.5) * sx - mx, dy = (r.y + 0.5) * sy - my;
                mxx += dx * dx;
                myy += dy * dy;
                mxy += dx * dy;
            }
        // Image y runs downwards: counter-clockwise on screen is -y.
        double a = 0.5 * std::atan2(-2.0 * mxy, mxx - myy) * 180.0 / M_PI;
        return a < 0 ? a + 180.0 : (a >= 180.0 ? a - 180.0 : a);
    }
    // The same value as for an unknown key, so a caller can't tell the two failures apart.
    default: return DBL_MAX;
    }
}

namespace kpx {

bool particleCells(const PARTICLEKEY* key, std::vector<double>* edges)
{
    namespace local = particles_local;
    std::lock_guard<std::mutex> hold(local::lock);
    const local::Particle* p = local::particleOf(key);
    if (p == nullptr)
        return false;
    // Inclusive pixel ends become edges by adding 1: a run from 2 to 4 on row 7 gives 2, 7, 5, 8.
    for (const local::Run& r : p->runs)
        edges->insert(edges->end(), {double(r.left), double(r.y), double(r.right + 1), double(r.y + 1)});
    return true;
}

}  // namespace kpx

extern "C" BOOL orvCopyParticlePixels(const PARTICLEKEY* key, WORD source, WORD destination, int dx, int dy,
                                      LONG value)
{
    namespace local = kpx::particles_local;
    std::lock_guard<std::mutex> hold(local::lock);
    const local::Particle* p = local::particleOf(key);
    return p != nullptr && local::copyPixels(*p, source, destination, dx, dy, value) ? TRUE : FALSE;
}

// The conditions that make copyPixels fail are the same for each particle, so a failure shows at
// the first one. An empty detection returns TRUE without looking at the buffers.
extern "C" BOOL orvCopyDetectionPixels(WORD detection, WORD source, WORD destination, int dx, int dy, LONG value)
{
    namespace local = kpx::particles_local;
    std::lock_guard<std::mutex> hold(local::lock);
    const local::Detection* d = local::detectionOf(detection);
    if (d == nullptr)
        return FALSE;
    for (const local::Particle& p : d->particles)
        if (!local::copyPixels(p, source, destination, dx, dy, value))
            return FALSE;
    return TRUE;
}

extern "C" BOOL orvCheckBorderInfo(const KPXBORDER* border)
{
    return border != nullptr && kpx::usableBorder(*border) ? TRUE : FALSE;
}

extern "C" BOOL orvCopyDetectionPixelsEx(WORD detection, WORD source, WORD destination, int dx, int dy, LONG value,
                                         const KPXBORDER* border)
{
    namespace local = kpx::particles_local;
    if (border != nullptr && !kpx::usableBorder(*border))
        return FALSE;
    // Handed over before the lock is taken, because the plain copy takes the same mutex itself.
    if (border == nullptr || border->width == 0)
        return orvCopyDetectionPixels(detection, source, destination, dx, dy, value);
    std::lock_guard<std::mutex> hold(local::lock);
    const local::Detection* d = local::detectionOf(detection);
    kpx::Buffer* to = kpx::find(destination);
    kpx::Buffer* from = value == -1 ? kpx::find(source) : nullptr;
    if (d == nullptr || to == nullptr || (value == -1 && (from == nullptr || from->type != to->type ||
                                                          from->bytesPerPixel != to->bytesPerPixel)))
        return FALSE;
    kpx::ChannelLayout layout = kpx::channelLayoutOf(to->type, to->bytesPerPixel);
    // Blending works channel by channel, so a layout without channels can't have a soft border.
    if (layout.count == 0)
        return FALSE;
    try {
        // The shape is drawn in destination coordinates, after the shift. All particles go into
        // one mask, so the border follows their union and none appears between particles that
        // touch.
        std::vector<uint8_t> shape(size_t(to->width) * size_t(to->height), 0);
        for (const local::Particle& p : d->particles)
            for (const local::Run& r : p.runs)
                for (int x = r.left; x <= r.right; ++x) {
                    int tx = x + dx, ty = r.y + dy;
                    if (tx >= 0 && ty >= 0 && tx < to->width && ty < to->height)
                        shape[size_t(ty) * size_t(to->width) + size_t(tx)] = 1;
                }
        std::vector<double> weights = kpx::borderWeights(shape, to->width, to->height, *border);
        for (int y = 0; y < to->height; ++y)
            for (int x = 0; x < to->width; ++x) {
                double w = weights[size_t(y) * size_t(to->width) + size_t(x)];
                int sx = x - dx, sy = y - dy;
                // Weight 0 leaves the destination pixel untouched. When copying from a source,
                // pixels whose origin lies outside it are skipped too, which can happen for
                // shifted shapes and for borders that spread outward.
                if (w <= 0.0 || (from != nullptr && (sx < 0 || sy < 0 || sx >= from->width || sy >= from->height)))
                    continue;
                for (int c = 0; c < layout.count; ++c) {
                    uint8_t* at = to->pixel(x, y) + layout.offsets[c];
                    double copied = from != nullptr ? double(kpx::readLittle(from->pixel(sx, sy) + layout.offsets[c],
                                                                             layout.bytes))
                                                    : double(kpx::channelValueOf(layout, c, uint32_t(value)));
                    // Mixes old and copied values by weight and rounds to the nearest whole
                    // number: old 100, copied 200 and weight 0.25 give 125. With weights between 0
                    // and 1 the result stays between the two, so it fits the channel.
                    double mixed = double(kpx::readLittle(at, layout.bytes)) * (1.0 - w) + copied * w;
                    kpx::writeLittle(at, layout.bytes, uint32_t(std::floor(mixed + 0.5)));
                }
            }
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
    return TRUE;
}
