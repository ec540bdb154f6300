#pragma once
// The image file formats the engine loads (the imaging kit's readers, the
// workbench's own TIFF and DICOM files): what docIsImageFile accepts, what
// the image file filters offer, and which of them imgSave writes.
#include <cstddef>

namespace zylbase_image_formats {

struct ImageFormat {
    const char* description;
    const char* extensions[3];  // with the dot; the first is the one a save adds; unused ones null
    bool written;               // imgSave writes files of this format
};

inline constexpr ImageFormat kImageFormats[] = {
    {"TIFF images", {".tif", ".tiff", nullptr}, true},
    {"PNG images", {".png", nullptr, nullptr}, true},
    {"JPEG images", {".jpg", ".jpeg", ".jpe"}, true},
    {"JPEG 2000 images", {".jp2", ".j2k", nullptr}, true},
    {"Windows bitmaps", {".bmp", nullptr, nullptr}, true},
    {"GIF images", {".gif", nullptr, nullptr}, true},
    {"DICOM files", {".dcm", nullptr, nullptr}, false},
    {"Targa images", {".tga", nullptr, nullptr}, true},
    {"PCX images", {".pcx", nullptr, nullptr}, true},
    {"Photoshop images", {".psd", nullptr, nullptr}, true},
    {"Sun raster images", {".ras", nullptr, nullptr}, true},
    {"SGI images", {".sgi", nullptr, nullptr}, true},
    {"X window dumps", {".xwd", nullptr, nullptr}, true},
    {"Macintosh pictures", {".pct", ".pict", nullptr}, true},
    {"WordPerfect graphics", {".wpg", nullptr, nullptr}, true},
    {"Windows metafiles", {".wmf", nullptr, nullptr}, true},
    {"Enhanced metafiles", {".emf", nullptr, nullptr}, true},
    {"Photo CD images", {".pcd", nullptr, nullptr}, false},
};

// The format whose extension the path ends in (case ignored) after a name
// of at least one character; null when none.
const ImageFormat* formatOfFileName(const char* path);

// The formats imgSave writes, in the order of the save filter
// (SYSFF_IMAGE_SAVE_FILES): the one at a 1-based index (null outside), and
// the index of one (0 for a format not written).
const ImageFormat* writtenFormat(int index);
int indexOfWritten(const ImageFormat* format);

// TRUE for a DICOM Part 10 file: "DICM" after the 128-byte preamble,
// whatever the file's name.
bool isDicomFile(const char* path);

}  // namespace zylbase_image_formats
