/*
 * Gives the other headers the words they declare things with: fixed-width integers, pointer
 * aliases, handle types, macros that pack and split words, and small geometry and time records.
 * WPARAM, LPARAM and LRESULT are pointer-sized, so a message can carry a pointer or a handle,
 * while LONG and DWORD stay at 32 bits and cannot on a 64-bit build. The packing macros join two
 * 16-bit halves into one value, and LOWORD and HIWORD take them apart again without a sign.
 */
#pragma once
// Windows fixed-width types, handles and small records.
//
// Widths are Windows' own: LONG and DWORD are 32 bits even on 64-bit Linux.
// Handles are pointer-sized. Text is UTF-8 (char); WCHAR is UTF-16.

#include <cstddef>
#include <cstdint>

using BOOL = int32_t;
using BOOLEAN = uint8_t;
using BYTE = uint8_t;
using CHAR = char;
using UCHAR = unsigned char;
using WCHAR = char16_t;
using TCHAR = char;
using SHORT = int16_t;
using USHORT = uint16_t;
using WORD = uint16_t;
using INT = int32_t;
using UINT = uint32_t;
using LONG = int32_t;
using ULONG = uint32_t;
using DWORD = uint32_t;
using LONGLONG = int64_t;
using ULONGLONG = uint64_t;
using DWORDLONG = uint64_t;
using FLOAT = float;
using INT_PTR = intptr_t;
using UINT_PTR = uintptr_t;
using LONG_PTR = intptr_t;
using ULONG_PTR = uintptr_t;
using DWORD_PTR = uintptr_t;
using SIZE_T = size_t;
using WPARAM = UINT_PTR;
using LPARAM = LONG_PTR;
using LRESULT = LONG_PTR;
using ATOM = WORD;
using COLORREF = DWORD;
using LCID = DWORD;
using LANGID = WORD;
using HRESULT = LONG;

using VOID = void;
using PVOID = void*;
using LPVOID = void*;
using LPCVOID = const void*;
using LPSTR = char*;
using LPCSTR = const char*;
using LPTSTR = char*;
using LPCTSTR = const char*;
using LPWSTR = WCHAR*;
using LPCWSTR = const WCHAR*;
using LPBYTE = BYTE*;
using PBYTE = BYTE*;
using LPWORD = WORD*;
using LPDWORD = DWORD*;
using PDWORD = DWORD*;
using LPLONG = LONG*;
using LPBOOL = BOOL*;
using LPINT = INT*;
using PUINT = UINT*;

// Each handle type points to a struct of its own that is never defined, so the compiler refuses an
// HDC where an HWND is wanted. The handles that are plain void*, such as HGDIOBJ, accept any of
// them, but going back needs a cast.
#define DECLARE_ORV_HANDLE(name) \
    struct name##__;             \
    using name = name##__*
using HANDLE = void*;
DECLARE_ORV_HANDLE(HINSTANCE);
using HMODULE = HINSTANCE;
DECLARE_ORV_HANDLE(HWND);
DECLARE_ORV_HANDLE(HDC);
DECLARE_ORV_HANDLE(HMENU);
DECLARE_ORV_HANDLE(HICON);
using HCURSOR = HICON;
DECLARE_ORV_HANDLE(HACCEL);
DECLARE_ORV_HANDLE(HKEY);
DECLARE_ORV_HANDLE(HRSRC);
using HGDIOBJ = void*;
DECLARE_ORV_HANDLE(HBITMAP);
DECLARE_ORV_HANDLE(HBRUSH);
DECLARE_ORV_HANDLE(HPEN);
DECLARE_ORV_HANDLE(HFONT);
DECLARE_ORV_HANDLE(HPALETTE);
DECLARE_ORV_HANDLE(HRGN);
using HGLOBAL = HANDLE;
using HLOCAL = HANDLE;
#undef DECLARE_ORV_HANDLE

// void(*)() converts to any function type without a cast warning.
using FARPROC = void (*)();

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif
// All bits set and therefore not null: a test against null does not catch it.
#define INVALID_HANDLE_VALUE (reinterpret_cast<HANDLE>(static_cast<intptr_t>(-1)))
#define MAX_PATH 260
#define WINAPI
#define CALLBACK
#define APIENTRY

#define LOBYTE(w) (static_cast<BYTE>(static_cast<DWORD_PTR>(w) & 0xff))
#define HIBYTE(w) (static_cast<BYTE>((static_cast<DWORD_PTR>(w) >> 8) & 0xff))
#define LOWORD(l) (static_cast<WORD>(static_cast<DWORD_PTR>(l) & 0xffff))
#define HIWORD(l) (static_cast<WORD>((static_cast<DWORD_PTR>(l) >> 16) & 0xffff))
#define MAKEWORD(a, b) (static_cast<WORD>((static_cast<BYTE>(a)) | (static_cast<WORD>(static_cast<BYTE>(b)) << 8)))
// Both halves are cut to 16 bits first, so a negative low half cannot spill into the high one:
// MAKELONG(-1, 2) is 0x0002FFFF.
#define MAKELONG(a, b) (static_cast<LONG>(static_cast<WORD>(a) | (static_cast<DWORD>(static_cast<WORD>(b)) << 16)))
// The step through DWORD stops a set top bit from being sign-extended into the upper 32 bits of a
// 64-bit WPARAM.
#define MAKEWPARAM(l, h) (static_cast<WPARAM>(static_cast<DWORD>(MAKELONG(l, h))))
#define MAKELPARAM(l, h) (static_cast<LPARAM>(static_cast<DWORD>(MAKELONG(l, h))))
#define MAKELRESULT(l, h) (static_cast<LRESULT>(static_cast<DWORD>(MAKELONG(l, h))))
// Red sits in the lowest byte: RGB(255, 128, 0) is 0x000080FF, not 0xFF8000.
#define RGB(r, g, b) \
    (static_cast<COLORREF>(static_cast<BYTE>(r) | (static_cast<WORD>(static_cast<BYTE>(g)) << 8) | (static_cast<DWORD>(static_cast<BYTE>(b)) << 16)))
#define GetRValue(rgb) (LOBYTE(rgb))
#define GetGValue(rgb) (LOBYTE(static_cast<WORD>(rgb) >> 8))
#define GetBValue(rgb) (LOBYTE((rgb) >> 16))
#define MAKELANGID(p, s) ((static_cast<WORD>(s) << 10) | static_cast<WORD>(p))
#define PRIMARYLANGID(lgid) (static_cast<WORD>(lgid) & 0x3ff)
#define SUBLANGID(lgid) (static_cast<WORD>(lgid) >> 10)

// Resource ids: a small integer passed where a name is expected.
#define MAKEINTRESOURCE(i) (reinterpret_cast<LPSTR>(static_cast<ULONG_PTR>(static_cast<WORD>(i))))
#define MAKEINTRESOURCEA MAKEINTRESOURCE
// True when the pointer's value is below 65536, which means an id and not a string; test it before
// reading the name.
#define IS_INTRESOURCE(p) ((reinterpret_cast<ULONG_PTR>(p) >> 16) == 0)

struct POINT {
    LONG x;
    LONG y;
};
using LPPOINT = POINT*;
struct POINTS {
    SHORT x;
    SHORT y;
};
struct SIZE {
    LONG cx;
    LONG cy;
};
using LPSIZE = SIZE*;
// The right and bottom edges lie just outside the area, so the width is right - left.
struct RECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};
using LPRECT = RECT*;
using LPCRECT = const RECT*;

struct FILETIME {
    DWORD dwLowDateTime;
    DWORD dwHighDateTime;
};
using LPFILETIME = FILETIME*;
struct SYSTEMTIME {
    WORD wYear;
    WORD wMonth;
    WORD wDayOfWeek;
    WORD wDay;
    WORD wHour;
    WORD wMinute;
    WORD wSecond;
    WORD wMilliseconds;
};
using LPSYSTEMTIME = SYSTEMTIME*;

union LARGE_INTEGER {
    struct {
        DWORD LowPart;
        LONG HighPart;
    };
    LONGLONG QuadPart;
};
union ULARGE_INTEGER {
    struct {
        DWORD LowPart;
        DWORD HighPart;
    };
    ULONGLONG QuadPart;
};

struct SECURITY_ATTRIBUTES {
    DWORD nLength;
    LPVOID lpSecurityDescriptor;
    BOOL bInheritHandle;
};
using LPSECURITY_ATTRIBUTES = SECURITY_ATTRIBUTES*;
