#pragma once
// A whole file mapped read-only.
#include <string>

#include "byte_reader.h"
#include "win/types.h"

namespace orv_win_res {

class MappedFile {
public:
    MappedFile() = default;
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;
    ~MappedFile();

    // False with the Windows error in `error` when the file cannot be read.
    bool open(const std::string& path, DWORD& error);
    Bytes bytes() const { return {static_cast<const uint8_t*>(address_), size_}; }

private:
    void* address_ = nullptr;
    size_t size_ = 0;
};

}  // namespace orv_win_res
