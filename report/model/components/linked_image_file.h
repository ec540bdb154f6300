#pragma once
// The file of an image that a database link names by a path inside its
// record's documents folder. The path comes with the image file, so it is
// outside input: only a relative path that stays inside the folder is
// taken.
#include <string>

// The folder joined with the image path (backslashes read as separators);
// error 1025 with text 2504 for an empty or absolute path, a drive, any
// ".." part, or a path that leads out of the folder through links.
std::string repLinkedImageFile(const std::string& folder, std::string imagePath);
