#pragma once
// The size of the files in a folder and its subfolders.
#include <cstdint>
#include <string>

class CArcFolderSize {
public:
    // A missing trailing separator is added.
    explicit CArcFolderSize(std::string folder);
    virtual ~CArcFolderSize() = default;
    // Megabytes (bytes / 1048576) of every file below the folder, links not
    // followed; kUnreadable when the folder or one of its subfolders cannot
    // be listed, so that a full but unreadable folder never looks empty.
    double GetSizeMB() const;
    static constexpr double kUnreadable = -1.0;
    // The same in bytes: false when a folder cannot be listed.
    bool GetSizeBytes(uint64_t* bytes) const;

private:
    std::string folder_;
};
