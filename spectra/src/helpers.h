#pragma once
// Small services of the whole module: its message boxes and strings, files
// beside the module, its version, dates of a slot, number texts and text
// trimming, parking a window, the status read-out.
#include <windows.h>

#include <string>

#include "slot_types.h"

// Message boxes titled "Spectrum"; a null owner means the application's
// active frame child. The button pressed.
int vurWarning(HWND owner, UINT stringId, UINT flags);
// The module string with the text put in its "%s", or followed by " '", the
// text and "'" when it has none.
int vurWarningText(HWND owner, UINT stringId, const char* text, UINT flags);
int vurMathErrorWarning(HWND owner, WORD code);
int vurProtectedWarning(HWND owner, WORD number);

// A module string in one of 16 buffers of 256 characters used in turn (it
// stays valid for the next 15 calls); "NIL" when the string does not exist.
const char* vurLoadString(UINT id);
// The same as a string of its own.
std::string vurString(UINT id);
char* vurModulePath(char* out, const char* fileName);
DWORD vurGetModuleVersion();
const char* vurGetCopyright();

void vurStampDate(WORD number);
void vurStampTime(WORD number);
void vurCopyDateTime(tagSPCSLOT& target, const tagSPCSLOT& source);
void vurFileTimeText(const char* path, char* out);

char* vurFormatNumber(char* out, double value, DWORD decimals);
char* vurFormatNumberEx(char* out, const char* format, double value);
// The number printed with the format and given a decimal part the way
// vurFormatNumberEx does, with a point as separator.
std::string vurWithDecimalPart(const char* format, double value);
void vurSetDlgItemNumber(HWND dialog, int control, double value, DWORD decimals);
void vurTrimZeros(char* text);
void vurTrimRight(char* text);
BOOL vurIsBlank(const char* text);
char* vurGetExtension(const char* path, char* out);
DWORD vurNextPowerOfTwo(DWORD v);
void vurParkWindow(HWND window, int showCode);
void vurShowReadout(const char* text);
// Splits an exponent number text ("1.50e+003") for drawing: the text keeps
// its mantissa followed by "*10" (within textSize), the exponent goes to
// `exponent` as "%1d" ("3"). False, and both unchanged, when the text has
// no 'e' (the exponent is then emptied).
bool vurFormatExponent(char* text, size_t textSize, char* exponent, size_t exponentSize);

// Copies a text into a fixed field: at most size - 1 bytes, never a UTF-8
// character cut in half, NUL-terminated.
void vurCopyText(char* field, size_t size, const char* text);
template <size_t N>
void vurCopyText(char (&field)[N], const char* text) {
    vurCopyText(field, N, text);
}
