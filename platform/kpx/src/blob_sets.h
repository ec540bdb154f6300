#pragma once
// Blob sets (kpx/blobs.h): the record behind a set, with the storage of its
// blobs' pixel and segment lists.
#include "kpx/blobs.h"

#include <memory>
#include <vector>

namespace kpx {

struct BlobSet {
    KPXBLOBSET set{};  // first: a handle is the record's address
    std::vector<KPXBLOB> blobs;
    std::vector<std::vector<POINT>> pixels;
    std::vector<std::vector<DWORD>> lines;
    double scaleX = 1.0;
    double scaleY = 1.0;
    bool ownedByNetwork = false;

    // Points the public records at the storage (after the lists are filled).
    void publish();
};

// Registers a set made by the engine and returns its handle.
HKPXBLOBS registerBlobSet(std::unique_ptr<BlobSet> set);
// The record of a live handle, else null.
BlobSet* liveBlobSet(HKPXBLOBS handle);
// Drops a set (for networks, which own theirs).
void releaseBlobSet(HKPXBLOBS handle);

// The pixel of `pixels` nearest the mean of them (the first of equals).
POINT centralPixel(const std::vector<POINT>& pixels);

}  // namespace kpx
