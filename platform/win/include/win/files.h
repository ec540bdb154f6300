#pragma once
// Files, folders and paths.
//
// Paths are POSIX paths. A '\' in a path given to these calls is read as a
// folder separator, since stored paths may come from files written on
// Windows; paths returned use '/'.
//
// Attributes: FILE_ATTRIBUTE_READONLY of a file is its write permission
// bits (none set = read-only), so other programs see it too; the calls here
// treat a read-only file as Windows does (no writing, truncating, deleting
// or overwriting), whatever the user's privileges. HIDDEN, SYSTEM and
// ARCHIVE (and READONLY of a folder, which Windows does not enforce) are
// kept in the extended attribute "user.orvantix.attributes" of the file,
// which survives copies with attributes, renames and archiving on Linux; a
// name starting with '.' is always reported hidden as well.
#include "win/types.h"

using HFILE = int;
using PLONG = LONG*;
using PLARGE_INTEGER = LARGE_INTEGER*;
using PULARGE_INTEGER = ULARGE_INTEGER*;

#define HFILE_ERROR (-1)

#define GENERIC_READ 0x80000000u
#define GENERIC_WRITE 0x40000000u
#define GENERIC_ALL 0x10000000u

#define FILE_SHARE_READ 0x00000001
#define FILE_SHARE_WRITE 0x00000002
#define FILE_SHARE_DELETE 0x00000004

#define CREATE_NEW 1
#define CREATE_ALWAYS 2
#define OPEN_EXISTING 3
#define OPEN_ALWAYS 4
#define TRUNCATE_EXISTING 5

#define FILE_ATTRIBUTE_READONLY 0x00000001
#define FILE_ATTRIBUTE_HIDDEN 0x00000002
#define FILE_ATTRIBUTE_SYSTEM 0x00000004
#define FILE_ATTRIBUTE_DIRECTORY 0x00000010
#define FILE_ATTRIBUTE_ARCHIVE 0x00000020
#define FILE_ATTRIBUTE_NORMAL 0x00000080
#define FILE_ATTRIBUTE_TEMPORARY 0x00000100
#define INVALID_FILE_ATTRIBUTES (static_cast<DWORD>(-1))

#define FILE_FLAG_BACKUP_SEMANTICS 0x02000000
#define FILE_FLAG_SEQUENTIAL_SCAN 0x08000000
#define FILE_FLAG_RANDOM_ACCESS 0x10000000
#define FILE_FLAG_WRITE_THROUGH 0x80000000

#define FILE_BEGIN 0
#define FILE_CURRENT 1
#define FILE_END 2
#define INVALID_FILE_SIZE (static_cast<DWORD>(0xFFFFFFFF))
#define INVALID_SET_FILE_POINTER (static_cast<DWORD>(-1))

#define SEM_FAILCRITICALERRORS 0x0001
#define SEM_NOGPFAULTERRORBOX 0x0002
#define SEM_NOOPENFILEERRORBOX 0x8000

struct WIN32_FIND_DATA {
    DWORD dwFileAttributes;
    FILETIME ftCreationTime;
    FILETIME ftLastAccessTime;
    FILETIME ftLastWriteTime;
    DWORD nFileSizeHigh;
    DWORD nFileSizeLow;
    DWORD dwReserved0;
    DWORD dwReserved1;
    CHAR cFileName[MAX_PATH];
    CHAR cAlternateFileName[14];
};
using WIN32_FIND_DATAA = WIN32_FIND_DATA;
using LPWIN32_FIND_DATA = WIN32_FIND_DATA*;

// ---- open files --------------------------------------------------------
// Share modes are accepted but not enforced. FILE_FLAG_BACKUP_SEMANTICS is
// needed to open a folder. The attributes of a new file are applied.
HANDLE CreateFile(LPCSTR fileName, DWORD access, DWORD shareMode, LPSECURITY_ATTRIBUTES security,
                  DWORD creationDisposition, DWORD flagsAndAttributes, HANDLE templateFile);
// Synchronous only: the overlapped argument must be null.
BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD toRead, LPDWORD read, LPVOID overlapped);
BOOL WriteFile(HANDLE file, LPCVOID buffer, DWORD toWrite, LPDWORD written, LPVOID overlapped);
DWORD SetFilePointer(HANDLE file, LONG distance, PLONG distanceHigh, DWORD moveMethod);
BOOL SetFilePointerEx(HANDLE file, LARGE_INTEGER distance, PLARGE_INTEGER newPosition, DWORD moveMethod);
DWORD GetFileSize(HANDLE file, LPDWORD sizeHigh);
BOOL GetFileSizeEx(HANDLE file, PLARGE_INTEGER size);
// The creation time is the file's birth time where the file system keeps
// one, else its last-write time; SetFileTime cannot change it.
BOOL GetFileTime(HANDLE file, LPFILETIME creation, LPFILETIME lastAccess, LPFILETIME lastWrite);
BOOL SetFileTime(HANDLE file, const FILETIME* creation, const FILETIME* lastAccess, const FILETIME* lastWrite);
BOOL FlushFileBuffers(HANDLE file);
// Closes any handle of the kernel part (files, find handles).
BOOL CloseHandle(HANDLE object);

// The 16-bit style calls: a file number, HFILE_ERROR on failure.
// _lcreat creates or truncates a file for reading and writing with the
// attributes 0 (normal), 1 (read-only), 2 (hidden) or 4 (system).
HFILE _lcreat(LPCSTR fileName, int attribute);
UINT _lread(HFILE file, LPVOID buffer, UINT bytes);
UINT _lwrite(HFILE file, LPCSTR buffer, UINT bytes);
HFILE _lclose(HFILE file);

// ---- files and folders by name -----------------------------------------
BOOL DeleteFile(LPCSTR fileName);
// Files and folders; fails when the new name exists. Files move across
// file systems too.
BOOL MoveFile(LPCSTR existingName, LPCSTR newName);
// Copies contents, permission bits, attributes and the last-write time.
BOOL CopyFile(LPCSTR existingName, LPCSTR newName, BOOL failIfExists);
BOOL CopyFileA(LPCSTR existingName, LPCSTR newName, BOOL failIfExists);
BOOL CreateDirectory(LPCSTR pathName, LPSECURITY_ATTRIBUTES security);
BOOL RemoveDirectory(LPCSTR pathName);
DWORD GetFileAttributes(LPCSTR fileName);
BOOL SetFileAttributes(LPCSTR fileName, DWORD attributes);

// The kind of storage a path lies on, from the file system of the mount
// that holds it: remote (network file systems), RAM (tmpfs, ramfs), CD-ROM
// (iso9660, udf), removable (a block device the kernel marks removable) or
// fixed; DRIVE_NO_ROOT_DIR when the path does not exist.
#define DRIVE_UNKNOWN 0
#define DRIVE_NO_ROOT_DIR 1
#define DRIVE_REMOVABLE 2
#define DRIVE_FIXED 3
#define DRIVE_REMOTE 4
#define DRIVE_CDROM 5
#define DRIVE_RAMDISK 6
UINT GetDriveType(LPCSTR rootPathName);
UINT GetDriveTypeA(LPCSTR rootPathName);
// Test hook: paths in this folder (and below) report `type`, as if the
// folder were a mount of that kind; DRIVE_UNKNOWN forgets the folder.
void winSetDriveTypeOf(LPCSTR folder, UINT type);
// Test hook: the disk of this folder (and of the paths below it) holds
// `capacity` bytes, of which the files below the folder take their share;
// GetDiskFreeSpaceEx answers what remains (0 when they take more), as if
// the folder were a small drive of its own. WIN_REAL_FREE_SPACE forgets it.
#define WIN_REAL_FREE_SPACE (~0ULL)
void winSetFreeSpaceOf(LPCSTR folder, ULONGLONG capacity);

// Names in one folder that match a pattern with '*' and '?', compared
// without regard to the case of ASCII letters as Windows does ("*.*" matches every name, also
// names without a dot; "." and ".." are listed as on Windows), in
// case-insensitive name order.
HANDLE FindFirstFile(LPCSTR pattern, LPWIN32_FIND_DATA data);
BOOL FindNextFile(HANDLE find, LPWIN32_FIND_DATA data);
BOOL FindClose(HANDLE find);

// ---- paths and folders -------------------------------------------------
// Calls that fill a buffer answer the length without the terminator, or,
// when the buffer is too small, the size needed including it.
// The user's temporary folder, with a trailing '/': $TMPDIR when set, else
// the private folder /tmp/orvantix-<user id> (mode 0700, made when missing),
// as Windows gives each user a temporary folder of his own.
DWORD GetTempPath(DWORD size, LPSTR buffer);
// "<path>/<first three characters of prefix><number in hex>.tmp" (the
// number's low 16 bits, upper-case, unpadded); with a
// unique number of 0 a free number is chosen and the empty file created.
UINT GetTempFileName(LPCSTR pathName, LPCSTR prefix, UINT unique, LPSTR tempFileName);
// There are no short names: the path itself, when it exists.
DWORD GetLongPathName(LPCSTR shortPath, LPSTR longPath, DWORD size);
// Absolute, with "." and ".." resolved by name; filePart (may be null)
// points at the last component in the buffer, null when the path ends in '/'.
DWORD GetFullPathName(LPCSTR fileName, DWORD size, LPSTR buffer, LPSTR* filePart);
DWORD GetCurrentDirectory(DWORD size, LPSTR buffer);
BOOL SetCurrentDirectory(LPCSTR pathName);
// The configuration folder (where "win.ini" lives), created when missing.
UINT GetWindowsDirectory(LPSTR buffer, UINT size);
BOOL GetDiskFreeSpaceEx(LPCSTR directory, PULARGE_INTEGER freeToCaller, PULARGE_INTEGER totalBytes,
                        PULARGE_INTEGER totalFree);
// Kept and returned; there are no system error boxes to suppress.
UINT SetErrorMode(UINT mode);
