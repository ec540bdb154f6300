#pragma once
// The JPEG block of a report thumbnail, made with the imaging kit.
#include <windows.h>

// The largest thumbnail; larger pictures are reduced to fit, keeping their
// proportions.
inline constexpr int kThumbnailWidth = 256;
inline constexpr int kThumbnailHeight = 192;
// The JPEG quality of thumbnails (1 to 100, as the JPEG library counts).
inline constexpr int kThumbnailQuality = 75;

// The size that a picture of `width` x `height` gets as a thumbnail.
SIZE repThumbnailSize(int width, int height);
// A new memory block holding the packed DIB `picture` (left unchanged) as
// a 24-bit JPEG stream of the thumbnail's size and quality; null when the
// picture cannot be read or encoded.
HGLOBAL repMakeThumbnailJpeg(HGLOBAL picture);
