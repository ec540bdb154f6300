#pragma once
// The image file formats the engine loads (the imaging kit's readers, the
// workbench's own TIFF and DICOM files): what docIsImageFile accepts, what
// the image file filters offer, which of them imgSave writes, and the image
// types of the file-type table.
#include <cstddef>

#include <windows.h>

namespace zylbase_image_formats {

struct ImageFormat {
    WORD type;  // its number in the file-type table
    const char* name;
    const char* description;
    const char* extensions[3];  // with the dot; the first is the one a save adds; unused ones null
    bool written;               // imgSave writes files of this format
    bool stored;                // the image database keeps images in it
};

inline constexpr ImageFormat kImageFormats[] = {
    {14, "TIFF", "TIFF images", {".tif", ".tiff", nullptr}, true, true},
    {32, "JPEG", "JPEG images", {".jpg", ".jpeg", ".jpe"}, true, true},
    {85, "PNG", "PNG images", {".png", nullptr, nullptr}, true, true},
    {86, "BMP", "Windows bitmaps", {".bmp", nullptr, nullptr}, true, true},
    {99, "JP2", "JPEG 2000 images", {".jp2", ".j2k", nullptr}, true, false},
    {87, "GIF", "GIF images", {".gif", nullptr, nullptr}, true, false},
    {105, "DICOM", "DICOM files", {".dcm", nullptr, nullptr}, false, false},
    {90, "TGA", "Targa images", {".tga", nullptr, nullptr}, true, false},
    {94, "PCX", "PCX images", {".pcx", nullptr, nullptr}, true, false},
    {95, "PSD", "Photoshop images", {".psd", nullptr, nullptr}, true, false},
    {92, "RAS", "Sun raster images", {".ras", nullptr, nullptr}, true, false},
    {104, "SGI", "SGI images", {".sgi", nullptr, nullptr}, true, false},
    {103, "XWD", "X window dumps", {".xwd", nullptr, nullptr}, true, false},
    {93, "PICT", "Macintosh pictures", {".pct", ".pict", nullptr}, true, false},
    {91, "WPG", "WordPerfect graphics", {".wpg", nullptr, nullptr}, true, false},
    {96, "WMF", "Windows metafiles", {".wmf", nullptr, nullptr}, true, false},
    {101, "EMF", "Enhanced metafiles", {".emf", nullptr, nullptr}, true, false},
    {106, "PCD", "Photo CD images", {".pcd", nullptr, nullptr}, false, false},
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
