#pragma once
// Recording macro lines: while recording is on, libraries add the lines
// that repeat what the user did. The lines are kept in the recording's
// text (and shown in the recorder's window once there is one).
#include <windows.h>

// Value types of recType2String.
#define REC_TYPE_BOOL 2
#define REC_TYPE_WORD 4
#define REC_TYPE_TEXT 12
#define REC_TYPE_COLOR 14

extern "C" {

// Recording on or off (off at start).
BOOL recIsEnabled(void);
void recEnable(BOOL on);
// Appends a printf-formatted line while recording is on; the characters
// added (0 while off).
int recPrintf(LPCSTR format, ...);
// A string of a library (a macro name); its length, 0 when missing.
int recLoadString(HINSTANCE instance, UINT id, LPSTR buffer, int size);
// A value as the macro language writes it: text as it is, a boolean as 0
// or 1, a word or colour index as a number. FALSE for an unknown type or a
// buffer that is too small.
BOOL recType2String(int type, const void* value, LPSTR buffer, int size);
// The text recorded so far; its length. Without a buffer only the length.
DWORD recGetRecordedText(LPSTR buffer, DWORD size);
void recClearRecordedText(void);

}  // extern "C"
