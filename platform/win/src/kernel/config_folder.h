#pragma once
// Where profile files live: the configuration folder and the rule that maps
// a profile file name to a path.
#include <filesystem>

namespace orv_win_detail {

struct ProfileLocation {
    std::filesystem::path path;
    bool inConfigFolder = false;  // the folder is created on first write
};

// A null or empty name is "win.ini". A name without a folder (neither '/'
// nor '\') is a file in the configuration folder; other names are paths,
// with '\' read as a folder separator.
ProfileLocation profileLocation(const char* fileName);

// Creates the configuration folder when it is missing; false with errno set
// when that fails.
bool ensureConfigFolder();

}  // namespace orv_win_detail
