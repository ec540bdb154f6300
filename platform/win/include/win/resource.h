#pragma once
// Resources of a module: the standard binary resource data that the build
// embeds in every library and program (ELF section ".rsrc"), served the way
// Windows serves a PE file's resources. Menus and dialogs come back as the
// standard binary template bytes; strings are UTF-8.
#include "win/types.h"

// Predefined resource types.
#define RT_CURSOR MAKEINTRESOURCE(1)
#define RT_BITMAP MAKEINTRESOURCE(2)
#define RT_ICON MAKEINTRESOURCE(3)
#define RT_MENU MAKEINTRESOURCE(4)
#define RT_DIALOG MAKEINTRESOURCE(5)
#define RT_STRING MAKEINTRESOURCE(6)
#define RT_FONTDIR MAKEINTRESOURCE(7)
#define RT_FONT MAKEINTRESOURCE(8)
#define RT_ACCELERATOR MAKEINTRESOURCE(9)
#define RT_RCDATA MAKEINTRESOURCE(10)
#define RT_MESSAGETABLE MAKEINTRESOURCE(11)
#define RT_GROUP_CURSOR MAKEINTRESOURCE(12)
#define RT_GROUP_ICON MAKEINTRESOURCE(14)
#define RT_VERSION MAKEINTRESOURCE(16)
#define RT_DLGINCLUDE MAKEINTRESOURCE(17)
#define RT_ANICURSOR MAKEINTRESOURCE(21)
#define RT_ANIICON MAKEINTRESOURCE(22)
#define RT_HTML MAKEINTRESOURCE(23)
#define RT_MANIFEST MAKEINTRESOURCE(24)
#define RT_TOOLBAR MAKEINTRESOURCE(241)

// Languages (the ones the libraries' resources use) for FindResourceEx.
#define LANG_NEUTRAL 0x00
#define LANG_CHINESE 0x04
#define LANG_GERMAN 0x07
#define LANG_ENGLISH 0x09
#define LANG_FRENCH 0x0c
#define LANG_JAPANESE 0x11
#define SUBLANG_NEUTRAL 0x00
#define SUBLANG_DEFAULT 0x01
#define SUBLANG_SYS_DEFAULT 0x02
#define SUBLANG_ENGLISH_US 0x01
#define SUBLANG_GERMAN 0x01
#define SUBLANG_FRENCH 0x01

// Finds a resource of the module (NULL: the program). Names and types are
// strings or MAKEINTRESOURCE numbers; a string "#123" means number 123.
// FindResource prefers the neutral language, then US English, then any.
HRSRC FindResource(HMODULE module, LPCSTR name, LPCSTR type);
HRSRC FindResourceA(HMODULE module, LPCSTR name, LPCSTR type);
HRSRC FindResourceEx(HMODULE module, LPCSTR type, LPCSTR name, WORD language);
HRSRC FindResourceExA(HMODULE module, LPCSTR type, LPCSTR name, WORD language);
// The resource's bytes stay valid as long as the process runs; they are
// read-only. FreeResource does nothing and returns FALSE, as on Windows.
HGLOBAL LoadResource(HMODULE module, HRSRC resource);
LPVOID LockResource(HGLOBAL resourceData);
DWORD SizeofResource(HMODULE module, HRSRC resource);
BOOL FreeResource(HGLOBAL resourceData);
// Calls `callback` once for each name of a resource of the type (in the
// order of the module's resources) until it answers FALSE. A number comes
// as MAKEINTRESOURCE(n); a string name is valid during the call only.
// FALSE with ERROR_RESOURCE_TYPE_NOT_FOUND when the module has none.
using ENUMRESNAMEPROC = BOOL (*)(HMODULE module, LPCSTR type, LPSTR name, LONG_PTR param);
BOOL EnumResourceNames(HMODULE module, LPCSTR type, ENUMRESNAMEPROC callback, LONG_PTR param);
BOOL EnumResourceNamesA(HMODULE module, LPCSTR type, ENUMRESNAMEPROC callback, LONG_PTR param);

// Copies string `id` of the module's string tables into the buffer as UTF-8,
// cut to bufferMax - 1 bytes (never inside a character) and terminated.
// Returns the number of bytes copied without the terminator, 0 when the
// string does not exist or is empty.
int LoadString(HINSTANCE instance, UINT id, LPSTR buffer, int bufferMax);
int LoadStringA(HINSTANCE instance, UINT id, LPSTR buffer, int bufferMax);
