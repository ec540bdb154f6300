#pragma once
// Copying an image file, converted to the target's format when the
// extensions differ.
#include <string>

// A plain copy that overwrites the target when both names end in the same
// extension (compared exactly) and flags bit 0 is clear; otherwise the
// source is loaded and saved under the target's name, whose extension
// decides the format (an image of more than one byte a sample goes
// through its display map when the format takes only one). True on success.
bool arcCopyImageFile(const std::string& source, const std::string& target, unsigned flags);
