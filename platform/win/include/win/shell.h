#pragma once
// Opening a file with the program the desktop chooses for it (its movie
// player, image viewer, browser): the desktop's own "xdg-open".
#include "win/types.h"

// Errors of ShellExecute (its result is above 32 when the program started).
#define SE_ERR_FNF 2
#define SE_ERR_NOASSOC 31

// `operation` "open" (or null) hands `file` to xdg-open, which starts the
// desktop's program for it and is not waited for. The other arguments are
// taken as on Windows and not needed here. Returns a value above 32 when
// xdg-open started; SE_ERR_FNF when the file does not exist; SE_ERR_NOASSOC
// when there is no xdg-open or the operation is another.
HINSTANCE ShellExecute(HWND owner, LPCSTR operation, LPCSTR file, LPCSTR parameters, LPCSTR directory, int showCommand);
HINSTANCE ShellExecuteA(HWND owner, LPCSTR operation, LPCSTR file, LPCSTR parameters, LPCSTR directory,
                        int showCommand);
