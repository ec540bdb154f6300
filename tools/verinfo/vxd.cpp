// Virtual device drivers keep their version resource outside the resource
// table: the LE header names its file offset and length. Every offset and
// length read from the file is checked against the file's size before use.
#include "le_bytes.h"
#include "verinfo.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

constexpr DWORD kErrorBadFormat = 11;
constexpr uint64_t kLeOffsetField = 0x3C;     // in the MZ header
constexpr uint64_t kResourceOffsetField = 0xB8;  // in the LE header
constexpr uint64_t kResourceLengthField = 0xBC;
constexpr uint64_t kResourceHeaderSize = 12;  // data length at +8
constexpr uint64_t kDataLengthField = 8;

// A read-only view of a whole file; the last error is set when it fails.
class FileView {
public:
    explicit FileView(const char* path) {
        fd_ = ::open(path, O_RDONLY | O_CLOEXEC);
        struct stat info {};
        if (fd_ < 0 || ::fstat(fd_, &info) != 0) {
            SetLastError(winErrorFromErrno(errno));
            return;
        }
        size_ = static_cast<uint64_t>(info.st_size);
        void* data = size_ ? ::mmap(nullptr, size_, PROT_READ, MAP_PRIVATE, fd_, 0) : MAP_FAILED;
        if (data == MAP_FAILED) {
            // An empty file cannot be mapped, as on the system whose format this is.
            SetLastError(size_ ? winErrorFromErrno(errno) : kErrorBadFormat);
            return;
        }
        data_ = static_cast<const unsigned char*>(data);
    }
    ~FileView() {
        if (data_) ::munmap(const_cast<unsigned char*>(data_), size_);
        if (fd_ >= 0) ::close(fd_);
    }
    FileView(const FileView&) = delete;
    FileView& operator=(const FileView&) = delete;

    bool valid() const { return data_ != nullptr; }
    // The bytes [offset, offset + length) when they lie inside the file.
    const unsigned char* at(uint64_t offset, uint64_t length) const {
        if (offset > size_ || length > size_ - offset) return nullptr;
        return data_ + offset;
    }

private:
    int fd_ = -1;
    uint64_t size_ = 0;
    const unsigned char* data_ = nullptr;
};

// The LE header of an "MZ" file, or nullptr when the file is not one.
const unsigned char* leHeader(const FileView& file) {
    const unsigned char* mz = file.at(0, kLeOffsetField + 4);
    if (!mz || mz[0] != 'M' || mz[1] != 'Z') return nullptr;
    const unsigned char* le = file.at(readDword(mz + kLeOffsetField), kResourceLengthField + 4);
    if (!le || std::memcmp(le, "LE\0\0", 4) != 0) return nullptr;
    return le;
}

}  // namespace

BOOL IsVxdFile(const char* path) { return HasExtension(path, ".vxd"); }

BOOL ReadVxdVersionResource(const char* path, DWORD* size, void* buffer) {
    FileView file(path);
    if (!file.valid()) return FALSE;
    const unsigned char* le = leHeader(file);
    if (!le) {
        SetLastError(kErrorBadFormat);
        return FALSE;
    }
    const DWORD resourceOffset = readDword(le + kResourceOffsetField);
    if (readDword(le + kResourceLengthField) == 0) {
        *size = 0;
        SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
        return FALSE;
    }
    const unsigned char* header = file.at(resourceOffset, kResourceHeaderSize);
    const DWORD dataLength = header ? readDword(header + kDataLengthField) : 0;
    const unsigned char* data = header ? file.at(resourceOffset + kResourceHeaderSize, dataLength) : nullptr;
    // The version functions take a block's size from its root's length, so
    // that length must lie inside the data as well.
    if (!data || (dataLength > 0 && (dataLength < 2 || readWord(data) > dataLength))) {
        *size = 0;
        SetLastError(kErrorBadFormat);
        return FALSE;
    }
    if (buffer && *size >= dataLength) {
        std::memset(buffer, 0, *size);
        std::memcpy(buffer, data, dataLength);
        *size = dataLength;
        SetLastError(ERROR_SUCCESS);
        return TRUE;
    }
    *size = dataLength;
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
}

DWORD VxdVersionInfoSize(const char* path) {
    DWORD size = 0;
    ReadVxdVersionResource(path, &size, nullptr);
    if (GetLastError() != ERROR_INSUFFICIENT_BUFFER) return 0;
    SetLastError(ERROR_SUCCESS);
    return size;
}

BOOL LoadVxdVersionInfo(const char* path, DWORD size, void* block) {
    return ReadVxdVersionResource(path, &size, block);
}
