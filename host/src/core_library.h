#pragma once
// The application core, loaded by name from the program's folder, and the
// entry points the host calls.
#include <string>

#include "zylmain/app.h"
#include "zylmain/documents.h"

namespace host {

struct CoreLibrary {
    HMODULE module = nullptr;
    decltype(&::mainInit) mainInit = nullptr;
    decltype(&::mainExit) mainExit = nullptr;
    decltype(&::docEnum) docEnum = nullptr;
    decltype(&::docGetTitle) docGetTitle = nullptr;
    decltype(&::docGetType) docGetType = nullptr;
    decltype(&::docGetPathName) docGetPathName = nullptr;
    decltype(&::docSetPathName) docSetPathName = nullptr;
    decltype(&::docGetActive) docGetActive = nullptr;
    decltype(&::docActivate) docActivate = nullptr;
    decltype(&::docSave) docSave = nullptr;
    decltype(&::docClose) docClose = nullptr;
    decltype(&::docCloseAll) docCloseAll = nullptr;
};

// Loads "zylmain" and binds its entry points. False with the reason in
// `error` when the library or one of the entry points is missing.
bool loadCore(CoreLibrary& core, std::string& error);

}  // namespace host
