#pragma once
// The separator's dialog and line editor: the lines the separator finds
// between touching particles, previewed in red while the parameters are
// set, and corrected with the mouse before they are written.
#include <windows.h>

extern "C" {

// The caller's hook after every preview of the separator's dialog: an 8-bit
// image of the lines (254 on a line, 255 elsewhere), the object value 255,
// and an 80-byte buffer for a zero-terminated result text to show (empty:
// none).
typedef void(CALLBACK* SEP_RESULT_HOOK)(WORD image, LONG objectValue, char* text, int size);

// Installs the hook for the whole library (null removes it).
void imgSep_SetResultHook(SEP_RESULT_HOOK hook);

// The separator's dialog on the source (8- or 16-bit grey; a colour source
// is previewed on a grey copy), with the parameter set `name` (null: the
// default set). `showExecute` offers Execute; `offerEdit` offers the line
// editor, which writes into `destination`. 0 when it cannot run (also while
// another filter dialog runs), else 1 (OK), 2 (Cancel), 7 (Execute), or
// after editing 11 (lines written) or the editor's result.
int fltDefineSeparator(const char* name, WORD source, WORD destination, DWORD showExecute, DWORD offerEdit);

// The separation line editor on the source's separator lines (parameters
// stored under `name`, else the default set, else the built-in defaults):
// 1 the edited lines were written into the destination in the record's
// output mode, 2 cancelled, 0 it could not start or write.
unsigned int imgSep_Edit(WORD source, WORD destination, const char* name);

}  // extern "C"
