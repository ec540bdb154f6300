#pragma once
// Loading the images of an archive's records into the host's image buffers.
#include <windows.h>

class CArcDoc;

// Loads the images of the archive's selected records, in selection order,
// into consecutive image buffers from startBuffer on (0: the image
// manager's destination buffer). With the profile switch "SkipImageBuffers"
// on, each image goes into the first free buffer from its place on instead.
// Records without image file are skipped. The number of images loaded, or
// -1 when a step failed (the failure was reported); the images recordset
// is back on the current record either way.
int arcLoadSelectedRecordImages(CArcDoc* archive, WORD startBuffer);

extern "C" {
// Loads the image file of record recordId of the active archive into an
// image buffer (0: the image manager's destination buffer). 0 on success;
// -1 without an active archive, without such a record or its image file,
// or when loading fails.
int dbLoadImage(WORD imageBuffer, int recordId);
}
