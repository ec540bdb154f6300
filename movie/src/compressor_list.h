#pragma once
// The installed compressors that fit an image, opened for query while a
// dialog lists them.
#include "amv_library.h"

#include <string>
#include <vector>

namespace avimaker {

class CompressorList {
public:
    CompressorList(DWORD bytesPerPixel, DWORD imageType);
    ~CompressorList();
    CompressorList(const CompressorList&) = delete;
    CompressorList& operator=(const CompressorList&) = delete;

    size_t size() const { return entries_.size(); }
    DWORD code(size_t i) const { return entries_[i].code; }
    HIC handle(size_t i) const { return entries_[i].handle; }
    const std::string& description(size_t i) const { return entries_[i].description; }
    // The entry of a code; -1 when it is not listed.
    int find(DWORD code) const;
    // The compressor's description, "Unknown compressor" or "No compression".
    std::string descriptionOf(DWORD code) const;

private:
    struct Entry {
        DWORD code;
        HIC handle;
        std::string description;
    };
    std::vector<Entry> entries_;
};

}  // namespace avimaker
