// The debug output: where a debugger would show it on the original platform,
// here the standard error stream.
#include "win/kernel.h"

#include <cstdio>

void OutputDebugString(LPCSTR text) {
    if (!text) return;
    std::fputs(text, stderr);
    std::fflush(stderr);
}

void OutputDebugStringA(LPCSTR text) { OutputDebugString(text); }
