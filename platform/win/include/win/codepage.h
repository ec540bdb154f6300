#pragma once
// Text conversion between 8-bit code pages and UTF-16.
//
// Supported code pages: CP_UTF8, Windows-1252 (which is also CP_ACP here)
// and the DOS Latin-1 code page 850. The buffer rules are Windows': a
// length of -1 means "zero-terminated, terminator included"; an output size
// of 0 asks for the size needed; a short output buffer fails with
// ERROR_INSUFFICIENT_BUFFER. Characters an 8-bit code page cannot hold
// become the default character ("?" unless given) and set the used-default
// flag; no best-fit substitutes are made. Invalid UTF-8 and unpaired
// surrogates become U+FFFD, or fail with ERROR_NO_UNICODE_TRANSLATION when
// MB_ERR_INVALID_CHARS / WC_ERR_INVALID_CHARS is given.
#include <string>
#include <string_view>

#include "win/types.h"

#define CP_ACP 0
#define CP_UTF8 65001

#define MB_PRECOMPOSED 0x00000001
#define MB_ERR_INVALID_CHARS 0x00000008
#define WC_ERR_INVALID_CHARS 0x00000080
#define WC_COMPOSITECHECK 0x00000200
#define WC_NO_BEST_FIT_CHARS 0x00000400

// The ANSI code page: 1252.
UINT GetACP();

int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR text, int length, LPWSTR wide, int wideSize);
int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR wide, int length, LPSTR text, int size,
                        LPCSTR defaultChar, LPBOOL usedDefault);

// Conversions for the rest of the system (invalid input is replaced, not
// refused; an unsupported code page gives an empty text).
std::string winUtf8FromCodePage(UINT codePage, std::string_view text);
std::string winCodePageFromUtf8(UINT codePage, std::string_view utf8, bool* usedDefault = nullptr);
std::u16string winUtf16FromUtf8(std::string_view utf8);
std::string winUtf8FromUtf16(std::u16string_view utf16);
