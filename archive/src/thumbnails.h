#pragma once
// Thumbnails: the memory codecs of the image file library, bound by name,
// and the lookup of a record's thumbnail row.
#include <windows.h>

#include "zyldb.h"

// The compressed blob of a thumbnail DIB, or 0 (no image file library).
HGLOBAL arcCompressThumbnail(HGLOBAL dib, int flag, int quality);
// The DIB of a blob, or 0.
HGLOBAL arcDecompressThumbnail(HGLOBAL blob);
void arcFreeCompression();
// Finds the thumbnail row of a record; false on a database error.
bool arcFindThumbnailRow(HDBRECORDSET recordset, int32_t recordId, bool* found);
// The kind of view the active archive window shows (1 gallery, 2 form,
// 3 sheet); the gallery while there is no archive window.
int arcGetViewKind();
