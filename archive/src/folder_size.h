#pragma once
// The size of the files in a folder and its subfolders.
#include <string>

class CArcFolderSize {
public:
    // A missing trailing separator is added.
    explicit CArcFolderSize(std::string folder);
    virtual ~CArcFolderSize() = default;
    // Megabytes (bytes / 1048576); an unreadable folder counts 0.
    double GetSizeMB() const;

private:
    std::string folder_;
};
