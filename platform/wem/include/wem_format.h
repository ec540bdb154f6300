#pragma once
// WEM's formatting: the standard library's printf formats, and the flag
// ',' for numbers in the German form.
#include <windows.h>

extern "C" {

// Formats like snprintf into `buffer` (`size` bytes, always ended with
// '\0'; a longer text is cut). A conversion with the flag ',' (such as
// "%,0.2f" or "%,d") writes its number in the German form: a decimal comma
// and a '.' between groups of three digits of the whole part. The length
// of the whole text, as snprintf gives it (without the grouping and the
// decimal comma cut); -1 for a format it cannot read.
int WEM_sprintf(LPSTR buffer, size_t size, LPCSTR format, ...);

}  // extern "C"
