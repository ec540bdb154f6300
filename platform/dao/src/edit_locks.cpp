/*
 * Maps database and record locks to one-byte locks on the lock file, asked for without waiting: a
 * conflicting holder makes the call return false at once. With no lock file open, both lock calls
 * report success and hold nothing.
 */
#include "edit_locks.h"

#include <fcntl.h>
#include <unistd.h>

#include <cctype>

namespace dao {
namespace {

// Records of one table share a 2^32-byte window chosen by the table name.
off_t recordOffset(const std::string& table, int64_t rowid) {
    // The lower-cased name is hashed, so Orders and ORDERS share a window, picked by 20 bits of
    // the hash. Adding 2^40 keeps records clear of byte 0; rowid 5 lies five bytes into its
    // window.
    uint64_t hash = 1469598103934665603ull;
    for (char c : table) {
        hash ^= static_cast<unsigned char>(std::tolower(static_cast<unsigned char>(c)));
        hash *= 1099511628211ull;
    }
    return static_cast<off_t>((1ull << 40) + ((hash & 0xFFFFF) << 32) + (static_cast<uint64_t>(rowid) & 0xFFFFFFFF));
}

bool setLock(int fd, short type, off_t offset) {
    struct flock fl {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = offset;
    fl.l_len = 1;
    return fcntl(fd, F_OFD_SETLK, &fl) == 0;
}

}  // namespace

bool LockFile::open(const std::string& databasePath) {
    fd_ = ::open((databasePath + "-lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    return fd_ >= 0;
}

LockFile::~LockFile() { close(); }

void LockFile::close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    pathToOpen_.clear();
}

bool LockFile::lockDatabase(bool exclusive) { return fd_ < 0 || setLock(fd_, exclusive ? F_WRLCK : F_RDLCK, 0); }

bool LockFile::lockRecord(const std::string& table, int64_t rowid) {
    if (fd_ < 0 && !pathToOpen_.empty()) {
        // Tried once only: the path is cleared even when the open fails.
        open(pathToOpen_);
        pathToOpen_.clear();
    }
    return fd_ < 0 || setLock(fd_, F_WRLCK, recordOffset(table, rowid));
}

void LockFile::unlockRecord(const std::string& table, int64_t rowid) {
    if (fd_ >= 0) setLock(fd_, F_UNLCK, recordOffset(table, rowid));
}

}  // namespace dao
