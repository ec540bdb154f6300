#pragma once
// Serialised read and read-modify-write access to one profile file; the
// profile calls and the registry share it.
#include <functional>

#include "kernel/ini_document.h"

namespace orv_win_detail {

// Loads the named profile file (see profileLocation); false with the last
// error set when it exists but cannot be read.
bool readProfile(const char* fileName, const std::function<void(const IniDocument&)>& reader);
// Loads, lets the editor change the document and saves it atomically when
// the editor answers true. A missing file is created only by a change; the
// configuration folder is created when needed. False with the last error
// set when the file cannot be read or written.
bool editProfile(const char* fileName, const std::function<bool(IniDocument&)>& editor);

}  // namespace orv_win_detail
