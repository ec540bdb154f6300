#pragma once
// Tagged parameter files: one parameter set a file, ini text that other
// tools read.
//
// A set is stored as <set>.<extension> in the folder named by the
// descriptor's section (normally "Process") inside the configuration
// folder; a null or empty set name is the descriptor's default set. A set
// name with a folder part ('/' or '\') is the file's own path, the
// extension added unless it already ends with it.
//
// Inside, each tag is a section "[Tag index]" ("[Tag]" for a tag opened
// with index -1), and each key is the key's name followed by its index in
// decimal ("Color2", "Low2_3"; index -1: the name alone), in the order
// written. 32-bit values are decimal, doubles the shortest text that reads
// back to the same double, strings UTF-8 with '\', line feed and carriage
// return escaped as \\, \n and \r. Readers match sections and keys without
// regard to ASCII case, take the first of equal names, trim blanks around
// names and values, and skip lines starting with ';' or '#'.
#include <windows.h>

typedef struct tagPARAMIO* HPARAMIO;
typedef BOOL (*PARAMFILEPROC)(HPARAMIO io, void* slot);

// The descriptor of one kind of parameter file (field order of the
// product line; pointer-sized fields).
typedef struct tagPARAMFILE_DESC {
    PARAMFILEPROC writer;   // null when the descriptor only lists files
    PARAMFILEPROC reader;
    void* slot;             // handed to reader and writer
    LPCSTR name;            // the caller's descriptor name (may be null)
    LPCSTR section;         // folder of the sets in the configuration folder
    LPCSTR extension;       // file extension without the dot
    LPCSTR prefix;
    LPCSTR defaultSet;      // the set of a null name
    UINT_PTR reserved1;
    DWORD flag;
    UINT_PTR reserved2;
} PARAMFILE_DESC;

// A tag opened in a file being read or written.
typedef struct tagPT_TAG {
    HPARAMIO io;
    int section;  // index of its section in the file, -1 when not open
} PT_TAG;

// io_File operations and their success results.
#define IO_DIALOG 0x00
#define IO_LOAD 0x20
#define IO_SAVE 0x40
#define IO_LOADED 4
#define IO_SAVED 8

// Bounds of what a file may hold: larger files are not read.
#define IO_MAX_FILE_SIZE (16u << 20)
#define IO_MAX_NAME 1024

extern "C" {

// IO_LOAD: reads the set's file and runs the reader (IO_LOADED on success,
// 0 when the file is missing, unreadable or the reader fails). IO_SAVE:
// runs the writer and replaces the set's file with its output at once
// (IO_SAVED on success; 0 and the file untouched when the writer fails or
// the file cannot be written). IO_DIALOG, the interactive parameter-file
// dialog, lists the sets of the kind to load (IO_LOADED), save (IO_SAVED) or
// delete; closed otherwise (2).
int io_File(PARAMFILE_DESC* desc, int operation, LPCSTR name);
// As io_File; the path of the set's file goes into the buffer (when given).
int io_FileEx(PARAMFILE_DESC* desc, int operation, LPCSTR name, LPSTR path, UINT size);
// The names of the sets of the descriptor's kind, sorted, each
// zero-terminated, with a second zero at the end; release it with
// io_FreeListOfFiles. NULL for a bad descriptor or no memory.
LPSTR io_GetListOfFiles(const PARAMFILE_DESC* desc);
void io_FreeListOfFiles(LPSTR list);
// The path of a set's file; FALSE for a bad descriptor or name, or a buffer
// too small.
BOOL io_GetFilePath(const PARAMFILE_DESC* desc, LPCSTR name, LPSTR path, UINT size);
// Removes a set's file; FALSE when it could not be removed.
BOOL io_DeleteFile(const PARAMFILE_DESC* desc, LPCSTR name);

// Opens a tag: while writing, appends its section (replacing one of that
// name); while reading, finds it (FALSE when the file has none). The
// instance is not used.
BOOL pt_InitTag(PT_TAG* tag, HPARAMIO io, LPCSTR name, int index, HINSTANCE instance);
// Keyed values of the open tag. A read fails when the key is missing or its
// text is not a whole value of the kind (32-bit values: decimal within the
// range of LONG or DWORD; doubles: a number, inf or nan). A string longer
// than the buffer is cut to size - 1 bytes.
BOOL pt_WriteLONG(PT_TAG* tag, LPCSTR key, int index, LONG value);
BOOL pt_ReadLONG(PT_TAG* tag, LPCSTR key, int index, LONG* value);
BOOL pt_WriteDOUBLE(PT_TAG* tag, LPCSTR key, int index, double value);
BOOL pt_ReadDOUBLE(PT_TAG* tag, LPCSTR key, int index, double* value);
BOOL pt_WriteStr(PT_TAG* tag, LPCSTR key, int index, LPCSTR value);
BOOL pt_ReadStr(PT_TAG* tag, LPCSTR key, int index, LPSTR buffer, UINT size);

// Runs the reader of the descriptor over ini text held in memory
// (IO_LOADED or 0), as a load of a file with that text does.
int io_ReadText(PARAMFILE_DESC* desc, const char* text, size_t size);

}  // extern "C"
