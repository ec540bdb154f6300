#pragma once
// The places the file chooser offers in its row: the home folder, the
// folders files were last chosen in (kept in the configuration folder), and
// the mounted volumes a user keeps files on (read from /proc/self/mounts).
#include <string>
#include <vector>

struct AfxMountEntry {
    std::string device;
    std::string mountPoint;
    std::string type;
};

// The lines of a mount table ("device mount-point type options dump pass",
// octal escapes such as \040 for a blank); malformed lines are passed over.
std::vector<AfxMountEntry> AfxParseMountTable(const std::string& text);
// A volume of files: a block device (not a loop device) or a network
// file system, mounted outside the system's own folders.
bool AfxIsFileVolume(const AfxMountEntry& entry);

struct AfxFilePlace {
    std::string label;
    std::string path;
};
// Home, then the recent folders that still exist, then the volumes.
std::vector<AfxFilePlace> AfxFilePlaces();
// Puts a folder first among the recent folders.
void AfxRememberFolder(const std::string& folder);
