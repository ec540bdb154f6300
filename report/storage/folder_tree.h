#pragma once
// The bytes below a folder, for the disk-space check before a report is
// copied. Symbolic links are neither followed nor counted.
#include <cstdint>
#include <string>

// Counts the bytes of the files below a folder.
class CZylFolderSize {
public:
    uint64_t GetSize(const std::string& folder);
    // false when a folder of the tree could not be listed: the size is then
    // not known (and counted as 0).
    bool IsComplete() const { return m_complete; }

private:
    bool Scan(int folderFd);
    uint64_t m_total = 0;
    bool m_complete = true;
};
