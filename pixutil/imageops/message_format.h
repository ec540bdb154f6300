#pragma once
// printf-style formatting of the library's message texts with
// pointer-sized arguments: the texts decide at run time what each argument
// is, so each conversion takes its argument at the type it names.
#include <windows.h>

#include <cstddef>

namespace pixutil {

// Formats `format` with `arguments` (taken in order; missing ones count as
// 0) into `out`, cut to `size` - 1 characters and terminated. A %s takes a
// text pointer (null: nothing), %d, %i, %u, %x, %X, %o and %c the low 32
// bits, and with "ll" the whole value; %p a pointer. Flags, width and
// precision are kept; a conversion of any other kind stays as written.
void formatMessage(const char* format, const DWORD_PTR* arguments, size_t count, char* out, size_t size);

}  // namespace pixutil
