#pragma once
// The spectrum document as the slot table sees it: the document is reset
// to an untitled one when its slot is emptied or replaced, and its title
// and path follow the active slot.
#include <windows.h>

class CFile;

// Resets the document to an untitled new document through its template
// (nothing while the spectrum window does not exist).
void vurResetDocument();
// Gives the document a title and a path name (not added to the recent
// files; an empty path empties it).
void vurSetDocumentTitle(const char* title, const char* path);
// Sets the document's path name from a text with the path-name operation
// (recent files only for native extensions and when asked).
void vurSetDocumentPath(const char* path, BOOL addToRecent);
// Reads a spectrum file into the slot by the file's extension (the
// module's six readable types); 0 for another extension or after a
// failure the reader reported.
BOOL vurReadSpectrumFile(CFile& file, WORD index);
