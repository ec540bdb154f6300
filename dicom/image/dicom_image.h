#pragma once
// Pixel data of a Part 10 file turned into an image the engine can hold:
// grey of one or two bytes a pixel, or RGB.

#include <cstdint>
#include <string>
#include <vector>

class CDicomDataSet;

struct DicomImagePixels {
    int width = 0;
    int height = 0;
    int bytesPerPixel = 0;  // 1 or 2 grey, 3 RGB (R, G, B a pixel)
    std::vector<uint8_t> data;  // rows top-down, little-endian 16-bit values
};

// Decodes the first frame of an uncompressed image. Grey values are the
// stored values; values beyond the bits stored are masked off; signed
// values are shifted up by half the stored range, so that the smallest
// value becomes 0 and the order of the values is kept. False (and `error`
// saying why) for encapsulated or missing pixel data, pixel data shorter
// than rows × columns × samples × bytes, or a kind the engine cannot hold.
bool DicomDecodePixels(const CDicomDataSet& dataSet, DicomImagePixels& out, std::string& error);

// The values of decoded grey pixels of two bytes shown as black and as
// white: the data set's first window (Window Center and Window Width, in
// the values Rescale Slope and Rescale Intercept make of the stored ones)
// when it has one, else the smallest and largest value of the pixels.
// False for pixels of another kind.
bool DicomDisplayRange(const CDicomDataSet& dataSet, const DicomImagePixels& pixels, uint16_t& low, uint16_t& high);

// Reads a Part 10 file in one of the uncompressed transfer syntaxes and
// decodes its pixels; false for any other file.
bool DicomReadImageFile(const char* path, CDicomDataSet& dataSet, DicomImagePixels& out, std::string& error);
