// Blob sets: their table of live handles, freeing and the nearest-blob
// query.
#include "blob_sets.h"

#include <cmath>
#include <limits>
#include <map>
#include <mutex>

namespace kpx {

namespace blob_sets_local {

// Owns registered blob sets in one map, keyed by the address of each set's public record, which
// doubles as its handle. A set is filled, published so that its public records point into its own
// vectors, and then registered. The mutex guards the map only: a pointer from liveBlobSet() is
// used after the lock is gone and lasts until that set is released.
std::mutex tableLock;
std::map<HKPXBLOBS, std::unique_ptr<BlobSet>>& table()
{
    static std::map<HKPXBLOBS, std::unique_ptr<BlobSet>> sets;
    return sets;
}

}  // namespace blob_sets_local

// The pointers go straight into the vectors, so changing a list's size afterwards calls for
// publishing again. A blob without a matching list gets a null pointer and count 0.
void BlobSet::publish()
{
    for (size_t i = 0; i < blobs.size(); ++i) {
        blobs[i].pixelCount = i < pixels.size() ? int(pixels[i].size()) : 0;
        blobs[i].pixels = i < pixels.size() ? pixels[i].data() : nullptr;
        blobs[i].lineCount = i < lines.size() ? int(lines[i].size()) : 0;
        blobs[i].lines = i < lines.size() ? lines[i].data() : nullptr;
    }
    set.count = int(blobs.size());
    set.blobs = blobs.data();
}

HKPXBLOBS registerBlobSet(std::unique_ptr<BlobSet> set)
{
    std::lock_guard<std::mutex> hold(blob_sets_local::tableLock);
    // Taken before the move empties `set`. The record itself stays in place on the heap, so the
    // address remains valid.
    HKPXBLOBS handle = &set->set;
    blob_sets_local::table()[handle] = std::move(set);
    return handle;
}

BlobSet* liveBlobSet(HKPXBLOBS handle)
{
    std::lock_guard<std::mutex> hold(blob_sets_local::tableLock);
    auto it = blob_sets_local::table().find(handle);
    return it == blob_sets_local::table().end() ? nullptr : it->second.get();
}

void releaseBlobSet(HKPXBLOBS handle)
{
    // Declared before the lock and so destroyed after it: the set's storage is freed with the
    // mutex already released.
    std::unique_ptr<BlobSet> gone;
    std::lock_guard<std::mutex> hold(blob_sets_local::tableLock);
    auto it = blob_sets_local::table().find(handle);
    if (it != blob_sets_local::table().end()) {
        gone = std::move(it->second);
        blob_sets_local::table().erase(it);
    }
}

// Needs at least one pixel. The mean may fall outside the blob, as with a ring, but the result is
// always one of its pixels.
POINT centralPixel(const std::vector<POINT>& pixels)
{
    double mx = 0, my = 0;
    for (const POINT& p : pixels) {
        mx += p.x;
        my += p.y;
    }
    mx /= double(pixels.size());
    my /= double(pixels.size());
    POINT best = pixels.front();
    double bestDistance = std::numeric_limits<double>::infinity();
    for (const POINT& p : pixels) {
        double d = (p.x - mx) * (p.x - mx) + (p.y - my) * (p.y - my);
        if (d < bestDistance) {
            bestDistance = d;
            best = p;
        }
    }
    return best;
}

}  // namespace kpx

// Refuses an unknown handle and a set owned by a network, which is dropped through
// releaseBlobSet() instead.
extern "C" BOOL bobs_Free(HKPXBLOBS blobs)
{
    kpx::BlobSet* set = kpx::liveBlobSet(blobs);
    if (set == nullptr || set->ownedByNetwork)
        return FALSE;
    kpx::releaseBlobSet(blobs);
    return TRUE;
}

extern "C" int bobs_NearestBob(HKPXBLOBS blobs, double x, double y, DWORD require, double* distance)
{
    kpx::BlobSet* set = kpx::liveBlobSet(blobs);
    if (set == nullptr)
        return -1;
    int nearest = -1;
    double best = std::numeric_limits<double>::infinity();
    for (size_t i = 0; i < set->blobs.size(); ++i) {
        const KPXBLOB& b = set->blobs[i];
        // Every bit of `require` must be set; 0 admits all blobs.
        if ((b.flags & require) != require)
            continue;
        // x and y are in scaled units: at a scale of 0.5, a blob at 10 is compared as 5.
        double dx = b.position.x * set->scaleX - x, dy = b.position.y * set->scaleY - y;
        double d = std::sqrt(dx * dx + dy * dy);
        if (d < best) {
            best = d;
            nearest = int(i);
        }
    }
    // Without a match the result is -1 and `distance` keeps its old value.
    if (nearest >= 0 && distance != nullptr)
        *distance = best;
    return nearest;
}
