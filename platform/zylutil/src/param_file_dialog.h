#pragma once
// The interactive parameter-file dialog: the sets of one kind in one
// folder, with a name field and buttons to load, save and delete. io_File
// (IO_DIALOG) and dlgDoFileIO show it.
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace param_file_dialog {

struct Listing {
    std::string folder;     // where the sets lie
    std::string extension;  // of their files, without the dot
    std::string title;
    std::string name;       // the set shown at the start
    // Loads or saves the named set: IO_LOADED or IO_SAVED when done (the
    // dialog then ends with it), 0 when not (the dialog stays). Null: the
    // button is disabled.
    std::function<int(const std::string& name)> load;
    std::function<int(const std::string& name)> save;
    // Removes the named set; false when it could not be removed.
    std::function<bool(const std::string& name)> remove;
};

// The base names of the files in `folder` ending in ".extension" (without
// regard to ASCII case), sorted.
std::vector<std::string> setNames(const std::string& folder, const std::string& extension);

// Runs the dialog, owned by `owner`: IO_LOADED or IO_SAVED with the name of
// the set in `chosen`, 2 when the user closed it, 0 when it could not be
// shown.
int run(HWND owner, const Listing& listing, std::string* chosen);

}  // namespace param_file_dialog
