#pragma once
// Small parameter files loaded and saved through the caller's callback:
// the utility library finds the file (asking the user, or taking the name
// given), opens it with the file layer (zylutil/file_layer.h) and lets the
// callback read or write through the open handle.
#include <windows.h>

// Mode word of the record and of dlgDoFileIO.
#define DLGFIO_ASK 0x0010          // the user chooses the file (and loading or saving)
#define DLGFIO_LOAD 0x0020         // loading is allowed
#define DLGFIO_SAVE 0x0040         // saving is allowed
#define DLGFIO_DEFAULTNAME 0x0200  // the caller applied the default-name rule
#define DLGFIO_TITLE 0x0400        // the record's title is given
#define DLGFIO_NAMED 0x0800        // the named file, without asking
// What the callback is asked to do.
#define DLGFIO_READ 0x0010
#define DLGFIO_WRITE 0x0100
// Results of dlgDoFileIO.
#define DLGFIO_LOADED 4
#define DLGFIO_SAVED 8

struct tagDLGFILEIO;
// Reads (DLGFIO_READ) or writes (DLGFIO_WRITE) the file through
// record->hFile: the bytes handled, -1 for a short read or write, -2 for a
// file of another kind or version, 0 for nothing done.
typedef int(CALLBACK* DLGFILEIOPROC)(DWORD operation, tagDLGFILEIO* record);

// The file-dialog record, zero-filled by the caller (field order of the
// product line; pointer-sized fields).
struct tagDLGFILEIO {
    DWORD dwIdentifier;        // the caller's kind of file; the callback checks it
    WORD wVersion;
    WORD wReserved;
    WORD wFlags;               // the mode word
    char szFileName[MAX_PATH]; // the start name; the full path of the file used afterwards
    char szFolder[MAX_PATH];   // the name's folder when it came with one; that of the file used afterwards
    int hFile;                 // the open file (file layer handle) while the callback runs, else -1
    void* pData;               // the caller's object
    LPCSTR pszSubfolder;       // where a name without folder lives: this folder of the configuration folder
    LPCSTR pszDefExt;          // default extension, without its dot
    LPCSTR pszTitle;           // the dialog's title (with DLGFIO_TITLE)
};

extern "C" {

// Loads or saves one file for the caller. The file: szFileName in the
// folder szFolder when that is given, else in the configuration folder's
// subfolder pszSubfolder (made when a file is saved there); a name without
// extension gets the default one. With DLGFIO_DEFAULTNAME a file whose base
// name is "default" (any case) gets '$' as the first character of its
// extension ("default.$rs" for "crs"). With DLGFIO_ASK the parameter-file
// dialog (zylutil/param_files.h) lists the files of the default extension
// in that folder, owned by `parent` and titled pszTitle (DLGFIO_TITLE); the
// user picks or types a name and loads (offered with DLGFIO_LOAD) or saves
// (DLGFIO_SAVE) it, or deletes files; a load or save the callback refuses
// beeps and leaves the dialog open. With DLGFIO_NAMED the file is loaded
// (DLGFIO_LOAD) or saved (DLGFIO_SAVE) without asking, and a file missing
// for a load is no error worth a message. The callback runs on the open
// file; a result above 0 counts as done, and the record's szFileName and
// szFolder then name the file used. A save that fails leaves no file
// behind. DLGFIO_LOADED or DLGFIO_SAVED when done; 0 when the user closed
// the dialog, the file did not open (the file layer says so, but for a
// missing named load) or the callback failed; -1 for a missing record or
// callback.
int dlgDoFileIO(HWND parent, tagDLGFILEIO* record, DLGFILEIOPROC callback);

}  // extern "C"
