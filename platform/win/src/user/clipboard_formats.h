#pragma once
// Clipboard formats that hold drawing objects or records with handles
// inside, and the formats the clipboard offers by converting another:
// a device-independent bitmap (CF_DIB) from a bitmap (CF_BITMAP) and back.
#include <windows.h>

namespace orv_user {

// The format that `format` can be made from; 0 when none.
UINT clipboardSourceFormat(UINT format);
// `format` made from the data of its source format; null when it fails.
// The caller owns the result (the clipboard keeps it with its formats).
HANDLE clipboardConvert(UINT format, HANDLE source);
// Frees what a CF_METAFILEPICT block holds (its metafile), not the block.
void clipboardReleaseMetafilePict(HANDLE block);

}  // namespace orv_user
