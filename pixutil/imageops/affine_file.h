#pragma once
// Loading and saving transformation files through the utility library's
// parameter-file dialog.
#include <pixutil/affine.h>
#include <windows.h>

namespace pixutil {

// dlgDoFileIO's result for the record's file in the given mode (zylutil
// file_io.h) with the owner: the start name is `fileName` or, when null,
// the record's own; after a load or save both name the file used. 0 for a
// null record.
int affinTrafoFileIO(HWND owner, WORD mode, char* fileName, tagBMPX_AFFINTRAFO* trafo);

}  // namespace pixutil
