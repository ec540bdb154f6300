#pragma once
// The host's file types: what each module registers (extension,
// description, kind of document, directions), the filter strings of the
// file dialogs made from them, the folders the dialogs remember per type,
// and loading the files a dialog chose.
#include <windows.h>

// Flags of tagSYSFILETYPE and of the filter requests. Bits 20 to 23 of a
// filter request name the kind of document (4 spectra).
#define SYSFT_ALWAYS 0x00000080
#define SYSFT_LOAD 0x01000000
#define SYSFT_SAVE 0x02000000
#define SYSFT_GROUP 0x20000000
#define SYSFT_KIND_SHIFT 20
#define SYSFT_KIND_SPECTRUM 4

// A module's callbacks for its file types (kept by the module, referenced
// by the registration): open a file of a type into a document, and keep
// the recent folders of the dialogs.
typedef DWORD(CALLBACK* SYSOPENFILEPROC)(LPCSTR path, WORD slot, DWORD fileType);
struct tagSYSFILETYPE;
typedef DWORD(CALLBACK* SYSRECENTDIRPROC)(const tagSYSFILETYPE* type, LPSTR paths, DWORD mode);
struct tagSYSFILECALLBACKS {
    SYSOPENFILEPROC pfnOpenFile;
    void* reserved1;
    SYSRECENTDIRPROC pfnRecentDirs;
    void* reserved2[3];
};

// The registration record (zero-filled first). Handles and pointers are
// pointer-sized; the order of the fields is the record's.
struct tagSYSFILETYPE {
    WORD wType;    // the host's file-type id
    WORD wKind;    // the kind of document (4 spectra)
    DWORD dwFlags;  // SYSFT_*
    DWORD dwExtensionID;    // string id of the extension (".msa"), 0 for a group
    DWORD dwDescriptionID;  // string id of the description
    HINSTANCE hInstance;    // where the two strings are
    tagSYSFILECALLBACKS* pCallbacks;  // types registered for loading only
    DWORD reserved[2];
};

extern "C" {

// Registers a file type (`group` -1) or a group of types (`group` the kind).
// A type id registered again replaces the earlier one. FALSE for a record
// whose strings are missing (a group needs only its description).
BOOL sysRegisterFileType(const tagSYSFILETYPE* type, int group);
// Forgets every type of a module's instance (at the module's end).
void sysUnregisterFileTypes(HINSTANCE instance);

// The filter of a file dialog for the registered types of a kind and a
// direction (`flags`: SYSFT_LOAD or SYSFT_SAVE with the kind in bits 20 to
// 23), in the file dialog's form "Description (*.ext)|*.ext|...||": first
// the group of that kind with all its extensions (loading only), then each
// type in registration order, then all files. Allocated with malloc; the
// caller frees it. NULL when no type matches.
LPSTR sysGetGroupFilterString(DWORD flags);
// The 1-based index of the file's type (by extension, case ignored) in the
// filter of `flags`; 0 when none.
int sysGetFilterIndexOfFile(DWORD flags, LPCSTR path);
// The file type id of a path by its extension (case ignored); 0 when no
// type has it.
WORD sysGetFileType(LPCSTR path);
// The document type code a file opens as: 0 for an image file, else the
// kind of its registered file type (4 spectra, 12 image databases), 11 for
// a file of no registered type. `flags` and `reserved` are accepted for
// the callers' sake.
WORD sysFileToMDIType(int flags, LPCSTR path, DWORD reserved);
// Asked before a module saves a file: 5, the module saves the file itself
// (the base library has no writers of its own for the modules' types).
DWORD sysSaveFileType(LPCSTR path, HWND window, DWORD subDoc, DWORD flags, DWORD reserved);

// The folder the dialogs of a file type use (remembered in the user
// profile, section "FileDialogs"); the current folder when none is kept.
// Its length.
DWORD sysGetDlgDir(WORD fileType, DWORD flags, LPSTR folder, DWORD size);
BOOL sysSetDlgDir(WORD fileType, DWORD flags, LPCSTR folder);
// While disabled, sysSetDlgDir keeps the folders as they are (loads and
// saves that no user chose do not move the dialogs' folders); the previous
// state.
BOOL sysDisableSetDlgDir(BOOL disable);
// Makes a folder fit for a file dialog in place: "\" become "/", no
// trailing "/" (but the root). The text.
LPSTR sysMakeCommdlgDir(LPSTR folder);

// Loads the files that an open dialog chose (its buffer form: one full
// path, or the folder and then each name, each ended by '\0', then a final
// '\0') as documents, in order. 1 when every file loaded, 0 otherwise.
int dlgLoadFiles(LPCSTR buffer, DWORD flags);

// A multiple-file load may name the slot a spectrum file goes to: TRUE with
// the slot number while one is named.
BOOL vurGetMultiLoadBuffer(WORD* number);
// Names the slot (0: none) for the loads that follow; the previous value.
WORD sysSetMultiLoadBuffer(WORD number);

}  // extern "C"
