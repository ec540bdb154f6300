#pragma once
// Profile (ini) files with the Windows rules, and the configuration folder.
//
// Section and key names compare without regard to case (of ASCII letters;
// other letters must match exactly); the first matching section and, within
// it, the first matching key win. A value enclosed in a pair of like quotes
// is returned without them; lines starting with ';' are comments; names and
// values are trimmed of blanks. Files are UTF-8 text.
// A file name without a folder names a file in the configuration folder.
// Every write replaces the file atomically (a temporary file renamed over
// it), so a crash never leaves a half-written profile. Nothing is cached:
// each call reads the file afresh.
#include "win/types.h"

// The configuration folder: $ORVANTIX_HOME when set, else
// $XDG_CONFIG_HOME/orvantix, else ~/.config/orvantix. The environment is
// read on every call; the text stays valid until the thread's next call.
// The folder is created when a profile is first written into it.
const char* winConfigFolder();

// A missing key gives the default (trailing blanks removed). A null section
// gives the section names and a null key the key names of the section, each
// zero-terminated, with a second zero at the end. A value longer than the
// buffer is cut and the result is size - 1; a cut list ends in two zeros
// and the result is size - 2. A missing key leaves ERROR_FILE_NOT_FOUND as
// the last error (also for GetPrivateProfileInt), as on Windows.
DWORD GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, DWORD size,
                              LPCSTR fileName);
// The decimal (or 0x hexadecimal) number at the start of the value, with an
// optional sign; 0 when the value does not start with one; the default when
// the key is missing or empty.
UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, INT defaultValue, LPCSTR fileName);
// The "key=value" lines of the section (list rules as above).
DWORD GetPrivateProfileSection(LPCSTR section, LPSTR buffer, DWORD size, LPCSTR fileName);
DWORD GetPrivateProfileSectionNames(LPSTR buffer, DWORD size, LPCSTR fileName);
// A null value deletes the key, a null key the whole section (every
// occurrence of it). All three null: flush; there is no cache, and the call
// answers FALSE as Windows does after a flush. Names and values holding a
// line break, keys holding '=' and sections holding ']' are refused
// (ERROR_INVALID_PARAMETER): they would change other lines of the file.
BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR fileName);
// Replaces the entries of the section by the "key=value" lines of a list of
// zero-terminated strings ending in a second zero; a null list deletes it.
BOOL WritePrivateProfileSection(LPCSTR section, LPCSTR lines, LPCSTR fileName);

// The same on "win.ini" in the configuration folder.
DWORD GetProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, DWORD size);
UINT GetProfileInt(LPCSTR section, LPCSTR key, INT defaultValue);
BOOL WriteProfileString(LPCSTR section, LPCSTR key, LPCSTR value);
