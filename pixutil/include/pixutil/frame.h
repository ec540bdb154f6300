#pragma once
// The image utility library's frame: language-relative resource ids and
// the library's texts.
#include <windows.h>

extern "C" {

// `baseId` plus the offset of the application's language: 10000 German (0),
// 16000 French (2), 19000 Japanese (4), 22000 Chinese (5), 13000 any other.
UINT bmpxGetLangResId(UINT baseId);

// The text of `baseId` in the current language, in a buffer shared by all
// calls (valid until the next call; at most 499 characters); empty when the
// library has no such text.
LPCSTR bmpxLoadString(UINT baseId);

}  // extern "C"
