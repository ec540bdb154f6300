#pragma once
// Kernel services: modules, global memory, time, the last error and the
// debug output.
#include "win/types.h"

// ---- last error --------------------------------------------------------
#define ERROR_SUCCESS 0L
#define NO_ERROR 0L
#define ERROR_INVALID_FUNCTION 1L
#define ERROR_FILE_NOT_FOUND 2L
#define ERROR_PATH_NOT_FOUND 3L
#define ERROR_ACCESS_DENIED 5L
#define ERROR_INVALID_HANDLE 6L
#define ERROR_NOT_ENOUGH_MEMORY 8L
#define ERROR_INVALID_DATA 13L
#define ERROR_OUTOFMEMORY 14L
#define ERROR_NO_MORE_FILES 18L
#define ERROR_SHARING_VIOLATION 32L
#define ERROR_HANDLE_EOF 38L
#define ERROR_NOT_SUPPORTED 50L
#define ERROR_FILE_EXISTS 80L
#define ERROR_INVALID_PARAMETER 87L
#define ERROR_BUFFER_OVERFLOW 111L
#define ERROR_INSUFFICIENT_BUFFER 122L
#define ERROR_MOD_NOT_FOUND 126L
#define ERROR_PROC_NOT_FOUND 127L
#define ERROR_NEGATIVE_SEEK 131L
#define ERROR_DIR_NOT_EMPTY 145L
#define ERROR_BAD_EXE_FORMAT 193L
#define ERROR_ALREADY_EXISTS 183L
#define ERROR_MORE_DATA 234L
#define ERROR_NO_MORE_ITEMS 259L
#define ERROR_NO_UNICODE_TRANSLATION 1113L
#define ERROR_DLL_INIT_FAILED 1114L
#define ERROR_RESOURCE_DATA_NOT_FOUND 1812L
#define ERROR_RESOURCE_TYPE_NOT_FOUND 1813L
#define ERROR_RESOURCE_NAME_NOT_FOUND 1814L
#define ERROR_RESOURCE_LANG_NOT_FOUND 1815L

DWORD GetLastError();
void SetLastError(DWORD code);
// Maps an errno value to the nearest Windows error code.
DWORD winErrorFromErrno(int err);

// number * numerator / denominator through a 64-bit product, rounded to the
// nearest integer (halves away from zero); -1 when the denominator is 0 or
// the result does not fit in an int.
int MulDiv(int number, int numerator, int denominator);

// ---- modules -----------------------------------------------------------
// A Windows module name ("zylfile.dll", "ARCHIVE.DLX", "Dicom") maps, in any
// case and with any extension, to lib<name>.so in the program's own library
// folder. Nothing is ever loaded from the search path.
#define DLL_PROCESS_DETACH 0
#define DLL_PROCESS_ATTACH 1

HMODULE LoadLibrary(LPCSTR moduleName);
HMODULE LoadLibraryA(LPCSTR moduleName);
// With LOAD_LIBRARY_AS_DATAFILE the library is not loaded: only its
// resources are served (its code does not run and GetProcAddress finds
// nothing). Other flags load it as LoadLibrary does.
#define LOAD_LIBRARY_AS_DATAFILE 0x00000002
HMODULE LoadLibraryEx(LPCSTR moduleName, HANDLE file, DWORD flags);
HMODULE LoadLibraryExA(LPCSTR moduleName, HANDLE file, DWORD flags);
BOOL FreeLibrary(HMODULE module);
FARPROC GetProcAddress(HMODULE module, LPCSTR procName);
// NULL gives the main program. A name finds an already loaded module only.
HMODULE GetModuleHandle(LPCSTR moduleName);
HMODULE GetModuleHandleA(LPCSTR moduleName);
DWORD GetModuleFileName(HMODULE module, LPSTR fileName, DWORD size);
DWORD GetModuleFileNameA(HMODULE module, LPSTR fileName, DWORD size);

// The folder that holds the program's libraries (the program's own folder).
const char* winLibraryFolder();
// The module that contains the given code or data address.
HMODULE winModuleFromAddress(const void* address);
// The path of a module's file, or an empty string for an unknown handle.
const char* winModulePath(HMODULE module);

using DllEntryProc = BOOL (*)(HINSTANCE instance, DWORD reason, LPVOID reserved);
namespace orv_win_detail {
struct DllEntryRegistrar {
    DllEntryRegistrar(DllEntryProc entry, const void* anchor);
    ~DllEntryRegistrar();
    DllEntryProc entry;
    HINSTANCE instance;
};
}  // namespace orv_win_detail

// Declares a library's entry function. It is called with DLL_PROCESS_ATTACH
// when the library is loaded (linked or through LoadLibrary) and with
// DLL_PROCESS_DETACH when it is unloaded, with the library's own handle.
#define DLL_ENTRY_POINT(fn)                                                        \
    namespace {                                                                    \
    const orv_win_detail::DllEntryRegistrar orvDllEntryRegistrar_(                 \
        fn, reinterpret_cast<const void*>(&orvDllEntryRegistrar_));                \
    }

// ---- debug output --------------------------------------------------------
// Diagnostic text for developers; it goes to the standard error stream as
// given (callers end their lines with "\n").
void OutputDebugString(LPCSTR text);
void OutputDebugStringA(LPCSTR text);

// ---- global memory -----------------------------------------------------
#define GMEM_FIXED 0x0000
#define GMEM_MOVEABLE 0x0002
#define GMEM_ZEROINIT 0x0040
#define GMEM_MODIFY 0x0080
#define GMEM_SHARE 0x2000
#define GMEM_DDESHARE 0x2000
#define GHND (GMEM_MOVEABLE | GMEM_ZEROINIT)
#define GPTR (GMEM_FIXED | GMEM_ZEROINIT)
#define GMEM_INVALID_HANDLE 0x8000
#define GMEM_LOCKCOUNT 0x00FF

HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes);
HGLOBAL GlobalReAlloc(HGLOBAL mem, SIZE_T bytes, UINT flags);
LPVOID GlobalLock(HGLOBAL mem);
BOOL GlobalUnlock(HGLOBAL mem);
SIZE_T GlobalSize(HGLOBAL mem);
UINT GlobalFlags(HGLOBAL mem);
HGLOBAL GlobalHandle(LPCVOID pointer);
// NULL on success, the handle itself on failure.
HGLOBAL GlobalFree(HGLOBAL mem);

// ---- time --------------------------------------------------------------
DWORD GetTickCount();
ULONGLONG GetTickCount64();
void Sleep(DWORD milliseconds);
void GetLocalTime(LPSYSTEMTIME time);

// Dates in the user's forms: win.ini [intl] "sShortDate" (default
// "dd.MM.yyyy") and "sLongDate" (default "d. MMMM yyyy"), or in a picture of
// "d", "dd", "M", "MM", "MMM", "y", "yy", "yyyy" and 'quoted' text. The
// length written with the terminator; with size 0 the length needed; 0 when
// the date is no date or the buffer is too short.
#define LOCALE_USER_DEFAULT 0x0400
#define DATE_SHORTDATE 0x00000001
#define DATE_LONGDATE 0x00000002
int GetDateFormat(LCID locale, DWORD flags, const SYSTEMTIME* date, LPCSTR picture, LPSTR text, int size);
inline int GetDateFormatA(LCID locale, DWORD flags, const SYSTEMTIME* date, LPCSTR picture, LPSTR text, int size) {
    return GetDateFormat(locale, flags, date, picture, text, size);
}
void GetSystemTime(LPSYSTEMTIME time);
void GetSystemTimeAsFileTime(LPFILETIME time);
BOOL SystemTimeToFileTime(const SYSTEMTIME* system, LPFILETIME file);
BOOL FileTimeToSystemTime(const FILETIME* file, LPSYSTEMTIME system);
BOOL FileTimeToLocalFileTime(const FILETIME* file, LPFILETIME local);
BOOL LocalFileTimeToFileTime(const FILETIME* local, LPFILETIME file);
LONG CompareFileTime(const FILETIME* a, const FILETIME* b);
// Calendar arithmetic (proleptic Gregorian): days since 1970-01-01.
int64_t winDaysFromCivil(int year, int month, int day);
void winCivilFromDays(int64_t days, int& year, int& month, int& day);
int winDaysInMonth(int year, int month);

// Automation dates: days since 1899-12-30 as a double whose fraction is the
// time of day; before that day the fraction still counts forward from
// midnight (-1.25 is 1899-12-29 06:00). Years 100 to 9999; milliseconds are
// ignored one way and rounded to the nearest second the other.
INT SystemTimeToVariantTime(const SYSTEMTIME* time, double* variantTime);
INT VariantTimeToSystemTime(double variantTime, LPSYSTEMTIME time);

// Seconds since 1970 (UTC) to and from 100-ns intervals since 1601.
FILETIME winFileTimeFromUnix(int64_t seconds, int64_t nanoseconds = 0);
int64_t winUnixFromFileTime(const FILETIME& file);
