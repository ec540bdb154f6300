#pragma once
// The sources installed for the source manager: shared libraries exporting
// "DS_Entry" in the folder "twain-sources" beside the program's libraries,
// each asked for its identity once the manager opens.
#include <twain/twain.h>
#include <win/types.h>

#include <string>
#include <vector>

namespace twainmanager {

struct InstalledSource {
    std::string path;
    TW_IDENTITY identity{};  // Id given by the manager: position in the list + 1
};

// The folder the sources are taken from.
std::string sourceFolder();
// The sources of that folder, by file name. A library that does not load,
// lacks "DS_Entry" or does not tell its identity is left out.
std::vector<InstalledSource> findSources();

// The source chosen as default (the manager's "twain.ini" in the
// configuration folder); empty when none was chosen.
std::string defaultSourceName();
void setDefaultSourceName(const char* productName);

// Lets the user choose among `sources` in a modal dialog owned by `parent`,
// starting at `initial`. The index chosen, or -1 when cancelled.
int chooseSource(HWND parent, const std::vector<InstalledSource>& sources, int initial);

}  // namespace twainmanager
