#pragma once
// Locks that hold across processes, kept as open-file-description byte-range
// locks on a lock file beside the database ("<database>-lock"). The kernel
// drops them when the file is closed or the process ends, so a crashed
// process never leaves a record locked.
//
// Byte 0 marks the database as open: shared for shared opens, exclusive for
// exclusive ones. Each record being edited holds one byte further on.
#include <cstdint>
#include <string>

namespace dao {

class LockFile {
public:
    // Opens (creating when needed) the lock file of the database file.
    // Returns false when it cannot be opened (for example a read-only
    // medium); then no locks are kept.
    bool open(const std::string& databasePath);
    // The same at the first record lock: a linked file's records are read
    // far more often than edited, and an open need not pay for its lock file.
    void openAtFirstLock(const std::string& databasePath) { pathToOpen_ = databasePath; }
    ~LockFile();

    bool isOpen() const { return fd_ >= 0; }
    // Gives up every lock held through this file.
    void close();
    // Byte 0; false when another holder conflicts.
    bool lockDatabase(bool exclusive);
    // The record's byte; false when another holder has it.
    bool lockRecord(const std::string& table, int64_t rowid);
    void unlockRecord(const std::string& table, int64_t rowid);

private:
    int fd_ = -1;
    std::string pathToOpen_;
};

}  // namespace dao
