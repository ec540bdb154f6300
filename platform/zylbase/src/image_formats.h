#pragma once
// The image file formats the engine loads: what docIsImageFile accepts and
// what the image file filter offers.
#include <cstddef>

namespace zylbase_image_formats {

struct ImageFormat {
    const char* description;
    const char* extensions[2];  // with the dot; the second may be null
};

inline constexpr ImageFormat kImageFormats[] = {
    {"TIFF images", {".tif", ".tiff"}},   {"PNG images", {".png", nullptr}},
    {"JPEG images", {".jpg", ".jpeg"}},   {"Windows bitmaps", {".bmp", nullptr}},
    {"GIF images", {".gif", nullptr}},    {"Portable grey maps", {".pgm", nullptr}},
    {"Portable pixel maps", {".ppm", nullptr}},
};

// TRUE when the path ends in one of the extensions (case ignored) after a
// name of at least one character.
bool isImageFileName(const char* path);

}  // namespace zylbase_image_formats
