// DICOM images as the base library's loader hands them to the DICOM
// library: a Part 10 file whose pixel data becomes a grey or RGB image,
// shown through the window its texts give.
#include "image/dicom_image.h"

#include "data/DicomDataSet.h"
#include "fuzz_support.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = orvfuzz::writeScratchFile("input.dcm", data, size);
    CDicomDataSet dataSet;
    DicomImagePixels pixels;
    std::string error;
    if (DicomReadImageFile(path.c_str(), dataSet, pixels, error)) {
        const size_t expected = size_t(pixels.width) * pixels.height * pixels.bytesPerPixel;
        if (pixels.data.size() != expected) __builtin_trap();
        uint16_t low = 0, high = 0;
        if (DicomDisplayRange(dataSet, pixels, low, high) && low >= high) __builtin_trap();
    }
    return 0;
}
