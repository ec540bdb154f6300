#pragma once
// The directory browser of the volume dialog, which tells whether the
// directory the user looks at holds the volume that is wanted.
#include <windows.h>

#include <string>

// Runs the browser (template 135) from *directory; 1 on OK with the chosen
// directory in *directory, and *found telling whether the browser saw the
// wanted volume (name and label; an empty label wants none) there.
int arcBrowseVolumeDirectory(HWND parent, std::string* directory, const std::string& wantedName,
                             const std::string& wantedLabel, bool* found);
// True when directory holds the marker of wantedLabel; otherwise, when it
// holds another valid marker, otherName receives that volume's name.
bool arcCheckVolumeMarker(const std::string& directory, const std::string& wantedLabel, std::string* otherName);
