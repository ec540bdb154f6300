#pragma once
// Version information of files: the VERSIONINFO resource of our own ELF
// libraries and programs (in their .rsrc section) and of Windows PE files.
#include "win/types.h"

#define VS_FFI_SIGNATURE 0xFEEF04BDL
#define VS_FFI_STRUCVERSION 0x00010000L

struct VS_FIXEDFILEINFO {
    DWORD dwSignature;
    DWORD dwStrucVersion;
    DWORD dwFileVersionMS;
    DWORD dwFileVersionLS;
    DWORD dwProductVersionMS;
    DWORD dwProductVersionLS;
    DWORD dwFileFlagsMask;
    DWORD dwFileFlags;
    DWORD dwFileOS;
    DWORD dwFileType;
    DWORD dwFileSubtype;
    DWORD dwFileDateMS;
    DWORD dwFileDateLS;
};

// Size of the block that GetFileVersionInfo fills for the file, 0 when the
// file has no version resource (GetLastError says why).
DWORD GetFileVersionInfoSize(LPCSTR fileName, LPDWORD handle);
DWORD GetFileVersionInfoSizeA(LPCSTR fileName, LPDWORD handle);
BOOL GetFileVersionInfo(LPCSTR fileName, DWORD handle, DWORD size, LPVOID data);
BOOL GetFileVersionInfoA(LPCSTR fileName, DWORD handle, DWORD size, LPVOID data);
// "\\" gives the VS_FIXEDFILEINFO, "\\VarFileInfo\\Translation" the
// language/code-page pairs, "\\StringFileInfo\\040904E4\\ProductName" a
// string value, returned as UTF-8 text inside the block.
BOOL VerQueryValue(LPCVOID block, LPCSTR subBlock, LPVOID* buffer, PUINT length);
BOOL VerQueryValueA(LPCVOID block, LPCSTR subBlock, LPVOID* buffer, PUINT length);
DWORD VerLanguageName(DWORD language, LPSTR buffer, DWORD size);
DWORD VerLanguageNameA(DWORD language, LPSTR buffer, DWORD size);
