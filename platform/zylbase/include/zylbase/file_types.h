#pragma once
// The host's file types: what each module registers (extension,
// description, kind of document, directions), the filter strings of the
// file dialogs made from them, the folders the dialogs remember per type,
// and loading the files a dialog chose.
#include <windows.h>

// Flags of tagSYSFILETYPE and of the masks that select types.
//
// A type's flags name its directions (bits 24 to 26) and its category (the
// low 16 bits but bit 6: 0x1 the base library's image files, 0x80 spectra,
// 0x800 image databases, 0x2000 reports); a group carries SYSFT_GROUP and
// bit 6. A mask selects the types that have every direction bit of the
// mask and, when the mask names categories, one of them; groups only when
// the mask has bit 6. Other bits of a mask are not looked at.
#define SYSFT_IMAGE 0x00000001
#define SYSFT_WITHGROUPS 0x00000040
#define SYSFT_ALWAYS 0x00000080  // the spectra's category
#define SYSFT_LOAD 0x01000000
#define SYSFT_SAVE 0x02000000
#define SYSFT_STORE 0x04000000   // record images of an image database may be stored in it
#define SYSFT_GROUP 0x20000000
// Document kinds (the record's wKind; a type's group in the table).
#define SYSFT_KIND_IMAGE 0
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

// What the table tells of a type. The texts stay valid while the type is
// registered (for good for the base library's own image types).
struct tagSYSFILETYPEINFO {
    WORD wType;
    WORD wKind;             // its group, the document type its files open as: 0 images, 2 tables,
                            // 3 diagrams, 4 spectra, 12 image databases, 13 reports
    DWORD dwFlags;
    LPCSTR pszName;         // "TIFF" for an image type, the description for a registered one
    LPCSTR pszExtension;    // the first of its extensions (".tif"); "" for a group
    LPCSTR pszDescription;  // "TIFF images"
};

extern "C" {

// The table holds the types the modules register and, after them, the
// base library's own image types (group 0):
//   14 TIFF (.tif, .tiff), 32 JPEG (.jpg, .jpeg), 85 PNG, 86 BMP: loaded,
//      saved, and offered for the image database's record images;
//   87 GIF: loaded and saved; 88 PGM, 89 PPM: loaded;
//   saved by the image file library only: 90 TGA, 91 WPG, 92 RAS, 93 PICT
//      (.pct), 94 PCX, 95 PSD, 96 WMF, 97 EPS, 98 CMP, 99 JP2, 100 J2K,
//      101 EMF, 102 CMW, 103 XWD, 104 SGI.
// and the base library's own document types, which name only their group:
//   10 tables (.zfs), 12 Excel worksheets (.xls), 11 Lotus worksheets
//      (.wk3): group 2; 13 diagrams (.zfd, .dgm): group 3.
// A registered type's id or extension comes first in every look-up.

// What the table holds of a type, when it matches `flags` (a mask as
// above; 0: any type); NULL otherwise.
const tagSYSFILETYPEINFO* sysGetFileTypeInfo(WORD type, DWORD flags);
// The ids of the types the mask selects, in table order, into `types` (at
// most `size`); how many the mask selects.
int sysGetFileTypeArray(DWORD mask, WORD* types, int size);
// The same into `entries` as numbers, the entries after the last type set
// to -1.
int sysEnumFileTypes(DWORD mask, int* entries, int size);

// The first type in table order (groups aside) whose files open as the
// document type `mdiType` (the record's kind: 13 reports); 0 when none.
WORD sysGetFirstFileTypeOfMDI(WORD mdiType);

// Registers a file type (`group` -1) or a group of types (`group` the kind).
// A type id registered again replaces the earlier one. FALSE for a record
// whose strings are missing (a group needs only its description). A string
// of several lines ("name\ndescription\n.ext") gives the description its
// second line and the extension its third.
BOOL sysRegisterFileType(const tagSYSFILETYPE* type, int group);
// Forgets one registered type; FALSE when it is not registered.
BOOL sysUnregisterFileType(WORD type);
// Forgets every type of a module's instance (at the module's end).
void sysUnregisterFileTypes(HINSTANCE instance);

// The filter of a file dialog for the types of a mask (types, not groups),
// in the file dialog's form "Description (*.ext)|*.ext|...||": first, for
// loading, the group the mask selects with all the types' extensions, then
// each type in table order, then all files. Allocated with malloc; the
// caller frees it. NULL when no type matches.
LPSTR sysGetGroupFilterString(DWORD flags);
// The 1-based index of the file's type (by extension, case ignored) in the
// filter of the mask `flags`; 0 when none.
int sysGetFilterIndexOfFile(DWORD flags, LPCSTR path);
// The file type id of a path by its extension, or of a type's name (an
// image type's "TIFF"; case ignored); 0 when no type has it.
WORD sysGetFileType(LPCSTR path);
// The document type code a file opens as: 0 for an image file, else the
// kind of its file type (4 spectra, 12 image databases, the group of the
// base library's own document types: 2 tables, 3 diagrams), 11 for a file
// of no known type. `flags` and `reserved` are accepted for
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

// The structure size an open dialog's OPENFILENAME carries (afx/commdlg.h:
// the record as this system's file dialogs know it).
DWORD dlgGetOpenFileNameSize(void);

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
