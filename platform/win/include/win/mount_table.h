#pragma once
// Fields of the kernel's mount tables (/proc/self/mounts, mountinfo).
#include <string>

// A field with its octal escapes (\ooo, as the kernel writes blanks,
// tabs and backslashes in mount points) decoded.
std::string winUnescapeMountField(const std::string& field);
