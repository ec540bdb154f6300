#pragma once
// Independent readers for the interop tests: each one turns an image file
// into R, G, B pixels through an outside tool (Pillow, ImageMagick,
// wmf2gd, emf2svg-conv, ghostscript), by way of a PPM file.
#include <imgkit/imgkit.h>

#include <filesystem>
#include <string>
#include <vector>

namespace kittest {

struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;
};

// The pixels of a bitmap as shown, top row first.
Pixels pixelsOf(const KITBITMAP& bitmap);

// Reads a binary PPM (P6, maxval 255) or PGM (P5); empty on failure.
Pixels readPnm(const std::filesystem::path& path);

// Decodes `file` with the named reader: "pillow", "magick", "wmf2gd" (at
// the picture's size in pixels), "emf2svg", "ghostscript" (at `dpi`). Test
// failures name the tool.
struct DecodeHints {
    int dpi = 72;
    int width = 0;
    int height = 0;
};
Pixels decodeWith(const std::string& reader, const std::filesystem::path& file, const DecodeHints& hints = {});

// Runs Pillow's Image.save on the RGB pixels to write a file of `format`
// with the given extra arguments (Python keyword syntax), from a numpy
// array expression.
void writeWithPillow(const std::string& pythonImageExpression, const std::filesystem::path& out,
                     const std::string& saveArguments = "");

// Runs a Python script with numpy as np and the pixels as `image` (height ×
// width × 3, uint8, R, G, B); the script's answer is what it writes to
// sys.stdout.buffer. A failed script fails the test.
std::string numpyOn(const std::string& script, const Pixels& pixels);

}  // namespace kittest
