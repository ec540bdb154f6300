#pragma once
// The host's send event: the host asks the modules which of their windows
// have files to send (listing), then has the module of each window the
// user ticked prepare copies of those files (preparing). The record below
// travels as the event's argument.
#include <windows.h>

#define MH_SENDFILES 14056

// Request flags: list the module's windows (both bits), prepare the
// current entry's files.
#define HOSASEND_LIST 0x1
#define HOSASEND_PREPARE 0x2
#define HOSASEND_ALLWINDOWS 0x4
// Document windows are wanted (with listing and describing), the module is
// asked to describe the format it sends its windows in (pszFormat), and the
// host accepts RTF documents.
#define HOSASEND_DOCUMENTS 0x8
#define HOSASEND_DESCRIBE 0x10
#define HOSASEND_RTF 0x20

// Entry flags: the module prepares the entry's files itself.
#define HOSASENDENTRY_BYMODULE 0x2
// An entry of the report module.
#define HOSASENDENTRY_REPORT 0x4

// The number of file groups, by the document type their files open as (0
// images, 1 texts, 2 tables, 3 diagrams, 4 spectra); texts have no target
// extension.
#define HOSASEND_GROUPS 5

// One candidate window of the send dialog.
struct tagHOSASENDENTRY {
    HWND hWindow;
    UINT nFiles;
    char szTitle[MAX_PATH];    // the dialog's first column
    char szDetails[MAX_PATH];  // its second column
    WORD wFlags;               // HOSASENDENTRY_*
    int nRow;                  // the row in the dialog's list
};

// The host's list of send entries; grown with HOSASendAddEntry.
struct tagHOSASENDLIST {
    UINT nCount;
    UINT nCapacity;
    tagHOSASENDENTRY* pEntries;
};

struct tagHOSASENDREQ {
    DWORD nFlags;                 // HOSASEND_*
    HWND hListView;               // the host's list of candidates (may be null)
    tagHOSASENDLIST* pEntries;    // listing: the module appends its windows
    int* pRow;                    // listing: the next row number
    char szExtensions[HOSASEND_GROUPS][MAX_PATH];  // target extension per file group; "" keeps the type
    tagHOSASENDENTRY* pCurrent;   // preparing: the entry whose files are made
    char* pFileNames;             // preparing: the module's buffer of full paths, MAX_PATH bytes each;
                                  // the host frees it with HOSASendFreeFileNames
    UINT* pFileCount;             // preparing: the number of paths in pFileNames
    BOOL bDocuments;              // attached documents too
    DWORD nSaveFormat;            // the image save format (an image file type)
    WORD nOption101;              // image save option 101 (the JPEG quality)
    DWORD nOption102;             // image save option 102 (the JPEG compression mode)
    BOOL bTo8Bits;                // colour images converted to 8 bits
    const char* pszFormat;        // describing: the module's text of the format it sends in
};

extern "C" {

// Appends a copy of entry to the list; FALSE when memory runs out.
BOOL HOSASendAddEntry(tagHOSASENDLIST* list, const tagHOSASENDENTRY* entry);
// Frees the entries of a list and empties it.
void HOSASendFreeList(tagHOSASENDLIST* list);
// A buffer for count paths (MAX_PATH bytes each, zeroed) that the host
// frees with HOSASendFreeFileNames; null when memory runs out.
char* HOSASendAllocFileNames(UINT count);
void HOSASendFreeFileNames(char* names);

}  // extern "C"
