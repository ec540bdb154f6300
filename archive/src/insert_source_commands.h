#pragma once
// The commands that fill the insert source and file its items.
#include "hosa/records.h"

class CArcDoc;

// 3464: the images of the open image windows chosen in dialog 111.
LRESULT CALLBACK arcCmdInsertFromDocuments(tagHOSACMD* command);
// 3465: image files chosen in the previewing file dialog, or the file a
// macro names (its dialog only with the dialog flag).
LRESULT CALLBACK arcCmdInsertFromFiles(tagHOSACMD* command);

// Files the pending items of the insert source into the archive (direct:
// without the record dialog) and resets the source: true when records were
// made.
bool arcInsertPendingItems(CArcDoc* archive, bool direct);
