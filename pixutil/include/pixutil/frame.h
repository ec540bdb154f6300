#pragma once
// The image utility library's frame: language-relative resource ids, the
// library's texts, the messages it reports through, the busy-buffer check,
// resource utilities and the information texts of demonstrations.
//
// Arguments that take "an id or a text" follow the resource convention: a
// value below 0x10000 is a string id (MAKEINTRESOURCE), anything else a
// text pointer (Linux never maps the lowest 64 KiB, so no text lives there).
#include <windows.h>

extern "C" {

// `baseId` plus the offset of the application's language: 10000 German (0),
// 16000 French (2), 19000 Japanese (4), 22000 Chinese (5), 13000 any other.
UINT bmpxGetLangResId(UINT baseId);

// The text of `baseId` in the current language, in a buffer shared by all
// calls (valid until the next call; at most 499 characters); empty when the
// library has no such text.
LPCSTR bmpxLoadString(UINT baseId);

// ---- messages -----------------------------------------------------------
// Each answers the id of the button the user pressed (IDOK, ...).

// A line argument of BMPX_NO_LINE leaves the place of the report out of the
// caption.
#define BMPX_NO_LINE 0xFFFFFFFFu

// Shows the text through the utility library's message output; the owner
// is the one the utility library chooses (`owner` is not used).
int bmpxMessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT style);
// The language text of `baseId`, captioned "Information" followed by
// ": L<line>" unless the line is BMPX_NO_LINE; style 0 means
// MB_ICONINFORMATION.
int bmpxErrorMessage(UINT baseId, DWORD line, UINT style);
// The same with the language text taken as a printf format for the
// arguments in order: a %s takes a text pointer (null shows as nothing), a
// %d, %u, %x or %c the argument's low 32 bits (%lld and %llu all of it).
// Arguments are pointer-sized so that texts pass whole; the message is cut
// to 699 characters.
int bmpxFormatErrorMessage(UINT baseId, DWORD_PTR argument, DWORD line, UINT style);
int bmpxFormatErrorMessage2(UINT baseId, DWORD_PTR argument1, DWORD_PTR argument2, DWORD line, UINT style);
int bmpxFormatErrorMessage3(UINT baseId, DWORD_PTR argument1, DWORD_PTR argument2, DWORD_PTR argument3, DWORD line,
                            UINT style);
int bmpxFormatErrorMessage4(UINT baseId, DWORD_PTR argument1, DWORD_PTR argument2, DWORD_PTR argument3,
                            DWORD_PTR argument4, DWORD line, UINT style);
// "The function '<name>' was called with invalid parameters." as an
// information; 0 without a message for a null name.
int bmpxInvalidParamMessage(LPCSTR functionName, DWORD line);
// "There was a general exception error in the function '<name>'."; 0
// without a message for a null name.
int bmpxGeneralExceptionMessage(LPCSTR functionName, DWORD line);
// "Out of memory."
int bmpxNoMem(DWORD line);

// 1 when none of the `count` image buffers that follow (DWORD values,
// tested by their low 16 bits) is busy, or count is 0. At the first busy
// one, tells the user that the function cannot run because of it (naming
// the whole value) and answers 0 without looking at the rest.
DWORD bmpxCheckBusyImageBuffers(DWORD count, ...);

// TRUE when the low 8 bits of `buffer` name a buffer the display cycles
// through (1 to opGetCycleCount()).
BOOL imgIsVisible(DWORD buffer);

// ---- resources ----------------------------------------------------------

// Fills `buffer` (of `size` bytes) from an id or a text: a text is copied
// (cut to size - 1 characters), a string id is loaded from `instance`
// without a language offset. TRUE when the buffer ends up not empty; FALSE
// (buffer untouched) when the id or text, the buffer or the size is 0 or an
// id comes without an instance.
BOOL bmpxConvertResourceString(HINSTANCE instance, LPCSTR idOrText, LPSTR buffer, UINT size);
// A copy of a resource's bytes in a movable global memory block, which the
// caller frees; null when an argument is null, the resource is missing or
// memory runs out.
HGLOBAL bmpxLoadResourceToBuffer(HINSTANCE instance, LPCSTR type, LPCSTR name);
// Loads the TIFF file image that a resource holds into the image buffer
// (low 16 bits) through the base library; the base library's result, 0
// when the resource could not be copied. `loadFlags` is accepted for the
// callers' sake.
BOOL imgLoadTIFFromResource(DWORD buffer, HINSTANCE instance, LPCSTR type, LPCSTR name, DWORD loadFlags);

// ---- information texts of demonstrations --------------------------------

// The rectangle information texts show in, in client coordinates of the
// main frame: the bottom sixth of the frame's screen rectangle, less a
// sixth of its width on either side. 1, with the rectangle stored when
// `rect` is not null; 0 without a main frame.
DWORD bmpxCalcDemoInfoRect(RECT* rect);
// Shows a text in the utility library's message window in the information
// rectangle (computed at the first call and kept). `caption` and
// `buttonText` are ids or texts of `instance` (the application's name when
// the caption comes out empty). Without `fromResource`, `text` is an id or
// a text, shown as it is. With it, `text` is the heading and the data is
// the resource `name` of `type` in `instance`, or `name` itself as a text
// when the instance or type is null. The message window's answer; 0 when
// the text cannot be had.
int bmpxShowInfoText(HINSTANCE instance, LPCSTR type, LPCSTR name, LPCSTR text, BOOL fromResource, LPCSTR caption,
                     DWORD value1, DWORD value2, LPCSTR buttonText);
// Restores the active image window when it is minimised; 1, or 0 without
// action while view 0's monitor is in mode 2.
DWORD bmpxRestoreImageForDemo(void);

}  // extern "C"
