#pragma once
// The pictures the archive record reader hands out: the picture of an
// image buffer and the decompressed thumbnail of a record.
#include <windows.h>

// A packed DIB of the buffer's image (the caller frees it), with
// `reduced` fitted into 256 x 192 pixels; null when the buffer holds none.
HGLOBAL repReaderPictureOfBuffer(WORD buffer, bool reduced);
// The picture of a stored compressed thumbnail (the block stays the
// caller's), through the image file library; null when that library is
// missing or the data cannot be read.
HGLOBAL repReaderDecompressThumbnail(HGLOBAL data);
