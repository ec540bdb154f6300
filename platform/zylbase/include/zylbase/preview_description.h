#pragma once
// The description lines beside a file preview: name and value pairs and
// separator lines, kept in a list that belongs to the preview's record.
#include <windows.h>

typedef struct tagPREVIEWDESC* HPREVIEWDESC;

extern "C" {

// Frees the list and empties the handle (nothing for an empty one).
void PreviewDeleteDescription(HPREVIEWDESC* list);
// Appends a line with a name and a value (null reads as empty); FALSE
// without a handle.
BOOL PreviewAddDescriptionValue(HPREVIEWDESC* list, LPCSTR name, LPCSTR value);
// Appends a separator line; FALSE without a handle.
BOOL PreviewAddDescriptionLine(HPREVIEWDESC* list);
// The lines as text, each ended by a line feed: "name<TAB>value", or "-"
// for a separator; cut to the buffer, NUL-terminated. The full length.
DWORD PreviewGetDescriptionText(HPREVIEWDESC list, LPSTR buffer, DWORD size);

}  // extern "C"
