#pragma once
// Shortening a text with an ellipsis so that it fits a width in the
// device context's font.
#include <windows.h>

#include <cstddef>

namespace zylgal {

// When `text` is wider than `width`, it is made to end in "..." and loses
// characters before the dots until it fits or only the dots are left. The
// result always fits the caller's buffer of `size` bytes (terminator
// included). Returns the width last measured.
int fitText(HDC dc, char* text, size_t size, int width);

}  // namespace zylgal
