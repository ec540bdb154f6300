// The base library's loader hands DICOM Part 10 files to this export (bound
// by name), which puts the first frame into an image buffer; an image of
// two bytes a pixel is shown through its window, or its range of values.
#include "image/dicom_image.h"

#include "data/DicomDataSet.h"

#include <kpx/buffers.h>
#include <kpx/lut.h>
#include <zylbase/image_files.h>

extern "C" BOOL DicomLoadImage(WORD buffer, LPCSTR path) {
    CDicomDataSet set;
    DicomImagePixels pixels;
    std::string error;
    if (!DicomReadImageFile(path, set, pixels, error)) {
        imgSetFileProblem(("the DICOM reader does not take it (" + error + ")").c_str());
        return FALSE;
    }
    const bool rgb = pixels.bytesPerPixel == 3;
    if (!bmpCreate(buffer, pixels.width, pixels.height, pixels.bytesPerPixel * 8, rgb ? KPX_TYPE_RGB : KPX_TYPE_MONO)) {
        imgSetFileProblem("the image is too large for an image buffer");
        return FALSE;
    }
    const size_t rowBytes = size_t(pixels.width) * pixels.bytesPerPixel;
    for (int y = 0; y < pixels.height; ++y)
        if (bmpWriteRow(buffer, 0, y, pixels.width, pixels.data.data() + rowBytes * y, rgb ? 1 : 0) != pixels.width)
            return FALSE;
    uint16_t low = 0, high = 0;
    if (DicomDisplayRange(set, pixels, low, high)) bmpSetDisplayMap(buffer, low, high, 0);
    return TRUE;
}
