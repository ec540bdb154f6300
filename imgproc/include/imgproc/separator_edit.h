#pragma once
// The separator's line editor: the lines the separator finds between
// touching particles, corrected with the mouse before they are written.
#include <windows.h>

extern "C" {

// The separation line editor on the source's separator lines (parameters
// stored under `name`, else the default set, else the built-in defaults):
// 1 the edited lines were written into the destination in the record's
// output mode, 2 cancelled, 0 it could not start or write.
unsigned int imgSep_Edit(WORD source, WORD destination, const char* name);

}  // extern "C"
