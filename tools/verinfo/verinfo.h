#pragma once
// verinfo: prints the version information of one file on standard output.
//
// Version blocks come from the system's version functions, except for
// virtual device drivers (".vxd", found through the LE header) and the
// system's tool files (".zxt", whose version sits in a header of their own).
#include "win/kernel.h"
#include "win/version.h"

#include <string>
#include <string_view>

// The program: returns 0 when the usage line, a tool version or a report was
// printed, -1 when the file cannot be opened or its version data not read.
int verinfoMain(int argc, char** argv);

// Prints the whole report for one file; nonzero when it was printed.
// `argument` is the path as typed (used in the messages), `fullPath` the one
// that is read.
BOOL PrintVersionReport(const std::string& ownPath, const std::string& fullPath,
                        const std::string& argument, bool verbose);

// The file version of the program itself (both outputs optional, 0 when the
// file has none); TRUE when it was found.
BOOL GetOwnVersion(const char* path, DWORD* versionMS, DWORD* versionLS);

// One string value of the translation (language id low, code page high),
// "not contained in file" when the block has none.
void PrintStringValue(const void* block, DWORD translation, const char* name);

// Copies text and converts the 29 Western characters that differ between
// Windows-1252 and code page 850 to their code page 850 bytes.
std::string AnsiToOem850(std::string_view text);

// Prints "ToolVersion: a.b.c.d" for a ".zxt" tool file with a valid header;
// FALSE (and nothing printed) for every other file.
BOOL PrintToolVersion(const char* path);

// The extension of a path from its last ".", or FALSE when it has none.
BOOL GetExtension(const char* path, std::string* extension);
// True when the path's extension is `wanted` (".vxd"), case ignored.
bool HasExtension(const char* path, const char* wanted);

// The version block of a file: from the LE header for ".vxd" files, from the
// system's version functions for all others.
DWORD VersionInfoSize(const char* path, DWORD* handle);
BOOL LoadVersionInfo(const char* path, DWORD handle, DWORD size, void* block);

// Virtual device drivers.
BOOL IsVxdFile(const char* path);
DWORD VxdVersionInfoSize(const char* path);
BOOL LoadVxdVersionInfo(const char* path, DWORD size, void* block);
// Reads the version resource of a virtual device driver. With a buffer of at
// least the data's length the data is copied and the result is TRUE; else
// *size becomes the data's length and the last error says why (122 when only
// the buffer was missing or short, 11 for a file that is not an LE driver,
// 1812 when it has no version resource).
BOOL ReadVxdVersionResource(const char* path, DWORD* size, void* buffer);
