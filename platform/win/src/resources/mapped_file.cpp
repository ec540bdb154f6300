/*
 * Maps a regular file for reading and unmaps it in the destructor. The descriptor is closed on
 * each path, as a mapping outlives it.
 */
#include "mapped_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "win/kernel.h"

namespace orv_win_res {

MappedFile::~MappedFile() {
    if (address_) munmap(address_, size_);
}

bool MappedFile::open(const std::string& path, DWORD& error) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = winErrorFromErrno(errno);
        return false;
    }
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        // Opening a directory read-only succeeds, so it is only caught here.
        error = S_ISDIR(st.st_mode) ? ERROR_ACCESS_DENIED : winErrorFromErrno(errno ? errno : EINVAL);
        ::close(fd);
        return false;
    }
    size_ = static_cast<size_t>(st.st_size);
    if (size_ == 0) {
        ::close(fd);
        return true;  // an empty file has no bytes to map
    }
    void* p = mmap(nullptr, size_, PROT_READ, MAP_PRIVATE, fd, 0);
    // Saved at once because close may change errno.
    int mapError = errno;
    ::close(fd);
    if (p == MAP_FAILED) {
        // bytes() must not pair a null address with a nonzero size.
        size_ = 0;
        error = winErrorFromErrno(mapError);
        return false;
    }
    address_ = p;
    return true;
}

}  // namespace orv_win_res
