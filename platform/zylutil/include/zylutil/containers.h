#pragma once
// Containers: one structured-storage (compound) file that holds files as
// streams and folders as storages, with the summary and document-summary
// property sets of its root. A handle lives from ctrOpenCreate or ctrOpen to
// ctrClose; it has a current storage (the root at first) that ctrMD, ctrCD
// and ctrCDUP move through. Entry names are compared without regard to case.
// A container made by ctrOpenCreate is written to (the add, storage and
// property functions); one opened by ctrOpen is read (the walk and the
// extraction functions); the other functions give FALSE on it.
//
// A container read from outside is outside input: entry names that are no
// plain file names (separators, "..", ".", control characters, empty) are
// refused by the extraction functions, and nothing is ever written outside
// the target folder.
#include <windows.h>

#include "com/property_set.h"

struct tagCONTAINER;
using HCONTAINER = tagCONTAINER*;

extern "C" {

// Creates a new container file (an existing file of that name is replaced
// when the container is closed). `mode` is 0. Null on failure.
HCONTAINER ctrOpenCreate(LPCSTR path, DWORD mode);
// Opens an existing container for reading. Null when the file is missing
// or is no container.
HCONTAINER ctrOpen(LPCSTR path);

// Adds the file as a stream named after the file (without its folder) to
// the current storage. `flags` is 0. TRUE when it was added whole.
BOOL ctrAddFile(HCONTAINER container, LPCSTR path, DWORD flags);
// Adds the files and sub-folders of the folder (its path may end in a
// separator, "/" or "\") to the current storage as streams and storages.
// TRUE when every entry was added; a missing folder adds nothing and gives
// FALSE.
BOOL ctrAddTree(HCONTAINER container, LPCSTR folder);
// Makes a sub-storage of the current storage (TRUE also when it exists).
BOOL ctrMD(HCONTAINER container, LPCSTR name);
// Enters a sub-storage of the current storage. FALSE when there is none.
BOOL ctrCD(HCONTAINER container, LPCSTR name);
// Goes back to the parent storage. FALSE at the root.
BOOL ctrCDUP(HCONTAINER container);

// Writes one property into the root's property set of that format id
// (FMTID_SummaryInformation or FMTID_DocSummaryInformation); a property of
// the same id is replaced. Value types: VT_LPSTR, VT_I4, VT_FILETIME.
BOOL ctrWriteProperty(HCONTAINER container, const FMTID& format, DWORD id, const PROPVARIANT* value);

// The first or next entry of the root storage as a find record: the
// attributes (FILE_ATTRIBUTE_DIRECTORY for a storage, FILE_ATTRIBUTE_NORMAL
// for a stream), the size of a stream, its name in cFileName (the property
// set streams' names begin with the character 5). FALSE when there is none.
BOOL ctrGetFirst(HCONTAINER container, WIN32_FIND_DATA* entry);
BOOL ctrGetNext(HCONTAINER container, WIN32_FIND_DATA* entry);

// Writes the root's stream `name` as a file of that name into the folder.
// TRUE on success.
BOOL ctrExtractFile(HCONTAINER container, LPCSTR folder, LPCSTR name);
// Writes the root's storage `name` as a folder of that name, with its
// whole tree, into the folder. TRUE on success.
BOOL ctrExtractTree(HCONTAINER container, LPCSTR folder, LPCSTR name);

// Closes the container. A container made by ctrOpenCreate is written out
// here: beside the target under a unique name, then renamed over it, so a
// failure leaves an earlier file of that name as it was. TRUE on success.
BOOL ctrClose(HCONTAINER container);
// Drops a container without writing it: one made by ctrOpenCreate leaves
// no file behind and an earlier file of its name as it was.
void ctrAbandon(HCONTAINER container);

}  // extern "C"
