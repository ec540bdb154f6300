#pragma once
// The processing tests' bitmaps and their reference values from Python:
// bitmaps of every form the calls take with random values, their values
// seen from the top left, and numpy/scipy run on those values.
#include "kit_images.h"

#include <imgkit/filters.h>

#include <string>
#include <vector>

namespace kittest {

enum class Form { Rgb, Bgr, BgrBottomUp, Gray, Palette };
const char* formName(Form form);

// A width × height bitmap of the form with random values (seeded), smooth
// enough that windows see varied but related values.
KITBITMAP makeFilterBitmap(Form form, int width, int height, unsigned seed);

// The stored values, top row first, a pixel's bytes in storage order (one
// for 8-bit bitmaps).
std::vector<uint8_t> valuesOf(const KITBITMAP& bitmap);
int channelsOf(const KITBITMAP& bitmap);

// Runs a Python script on the values: it finds them as `a`, a numpy array
// of shape (height, width, channels) and dtype int64, with numpy as `np`
// and scipy.ndimage as `ndimage`, and leaves its result in `out` (any
// integer array of the same size), which comes back as bytes.
std::vector<uint8_t> pythonValues(const std::vector<uint8_t>& values, int width, int height, int channels,
                                  const std::string& script);

// How many values differ by more than `tolerance`; the first few are
// reported as test failures.
int countDifferences(const std::vector<uint8_t>& ours, const std::vector<uint8_t>& theirs, int tolerance,
                     int channels, int width);

}  // namespace kittest
