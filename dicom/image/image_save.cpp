// The base library's saver hands ".dcm" files to this export (bound by
// name), which writes the current frame of an image buffer as a Secondary
// Capture image in a Part 10 file: grey of one or two bytes a pixel, or
// RGB, with the calibration as Pixel Spacing.
#include "image/dicom_image.h"

#include "data/DicomFile.h"

#include <kpx/buffers.h>
#include <zylbase/image_properties.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>

namespace dicom_image_save {

constexpr const char* kSecondaryCapture = "1.2.840.10008.5.1.4.1.1.7";
constexpr DicomTag kSopClassUid = 0x00080016, kSopInstanceUid = 0x00080018, kModality = 0x00080060,
                   kConversionType = 0x00080064, kSeriesDescription = 0x0008103E, kPatientName = 0x00100010,
                   kPatientId = 0x00100020, kStudyUid = 0x0020000D, kSeriesUid = 0x0020000E,
                   kInstanceNumber = 0x00200013, kSamplesPerPixel = 0x00280002, kPhotometric = 0x00280004,
                   kPlanarConfiguration = 0x00280006, kRows = 0x00280010, kColumns = 0x00280011,
                   kPixelSpacing = 0x00280030, kBitsAllocated = 0x00280100, kBitsStored = 0x00280101,
                   kHighBit = 0x00280102, kPixelRepresentation = 0x00280103;

// A new UID from 128 random bits, as DICOM derives UIDs from UUIDs
// ("2.25." and the number in decimal).
std::string newUid() {
    std::random_device random;
    unsigned __int128 value = 0;
    for (int i = 0; i < 4; ++i) value = (value << 32) | random();
    std::string digits;
    do {
        digits.insert(digits.begin(), char('0' + int(value % 10)));
        value /= 10;
    } while (value != 0);
    return "2.25." + digits;
}

// A pixel's size in millimetres along an axis (22 X, 23 Y), 0 when the
// image is not calibrated in lengths.
double pixelMillimetres(WORD buffer, UINT axis) {
    KPXUNIT unit{};
    if (!imgGetUnit(buffer, axis, &unit) || unit.kind != KPX_UNIT_METRE) return 0.0;
    const double scale = axis == 22 ? imgGetScaleX(buffer) : imgGetScaleY(buffer);
    const double millimetres = scale * std::pow(10.0, unit.exponent + 3);
    return std::isfinite(millimetres) && millimetres > 0 ? millimetres : 0.0;
}

std::string decimalString(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.10g", value);
    return text;
}

// The current frame's pixels, rows top-down: grey values little-endian,
// colour pixels R, G, B.
bool readPixels(WORD buffer, DicomImagePixels& out) {
    WORD width = 0, height = 0;
    const int bytes = bmpGetDimension(buffer, &width, &height);
    const int type = bmpGetType(buffer);
    const bool rgb = type == KPX_TYPE_RGB;
    if (width == 0 || height == 0 || (rgb ? bytes != 3 : (bytes != 1 && bytes != 2) || type == KPX_TYPE_HSI))
        return false;
    out.width = width;
    out.height = height;
    out.bytesPerPixel = bytes;
    const size_t rowBytes = size_t(width) * size_t(bytes);
    out.data.assign(rowBytes * height, 0);
    for (int y = 0; y < height; ++y)
        if (bmpReadRow(buffer, 0, y, width, out.data.data() + rowBytes * size_t(y), rgb ? 1 : 0) != width)
            return false;
    return true;
}

CDicomDataSet imageDataSet(WORD buffer, DicomImagePixels& pixels, const std::string& sopInstanceUid) {
    const bool rgb = pixels.bytesPerPixel == 3;
    const uint16_t bits = pixels.bytesPerPixel == 2 ? 16 : 8;
    CDicomDataSet set;
    set.InsertString(kSopClassUid, dicomvr::UI, kSecondaryCapture);
    set.InsertString(kSopInstanceUid, dicomvr::UI, sopInstanceUid);
    set.InsertString(kModality, dicomvr::CS, "OT");
    set.InsertString(kConversionType, dicomvr::CS, "WSD");
    LPCSTR name = imgGetName(buffer);
    set.InsertString(kSeriesDescription, dicomvr::LO, name != nullptr ? name : "");
    set.InsertString(kPatientName, dicomvr::PN, "");
    set.InsertString(kPatientId, dicomvr::LO, "");
    set.InsertString(kStudyUid, dicomvr::UI, newUid());
    set.InsertString(kSeriesUid, dicomvr::UI, newUid());
    set.InsertString(kInstanceNumber, dicomvr::IS, "1");
    set.InsertUS(kSamplesPerPixel, rgb ? 3 : 1);
    set.InsertString(kPhotometric, dicomvr::CS, rgb ? "RGB" : "MONOCHROME2");
    if (rgb) set.InsertUS(kPlanarConfiguration, 0);
    set.InsertUS(kRows, uint16_t(pixels.height));
    set.InsertUS(kColumns, uint16_t(pixels.width));
    const double across = pixelMillimetres(buffer, 22), down = pixelMillimetres(buffer, 23);
    if (across > 0 && down > 0) set.InsertString(kPixelSpacing, dicomvr::DS, decimalString(down) + "\\" + decimalString(across));
    set.InsertUS(kBitsAllocated, bits);
    set.InsertUS(kBitsStored, bits);
    set.InsertUS(kHighBit, uint16_t(bits - 1));
    set.InsertUS(kPixelRepresentation, 0);
    if (pixels.data.size() % 2 != 0) pixels.data.push_back(0);  // values have even lengths
    const uint32_t length = uint32_t(pixels.data.size());
    set.InsertValue(kDicomPixelDataTag, bits == 16 ? dicomvr::OW : dicomvr::OB, length, std::move(pixels.data));
    return set;
}

}  // namespace dicom_image_save

extern "C" BOOL DicomSaveImage(WORD buffer, LPCSTR path) {
    namespace local = dicom_image_save;
    DicomImagePixels pixels;
    if (path == nullptr || !local::readPixels(buffer, pixels)) return FALSE;
    const std::string instance = local::newUid();
    const CDicomDataSet set = local::imageDataSet(buffer, pixels, instance);
    CDicomFileStream file(local::kSecondaryCapture, instance, tsExplicitLittle);
    file.open(path, std::ios::out | std::ios::binary | std::ios::trunc);
    if (!file.is_open()) return FALSE;
    const bool written = file.WriteDataSet(set);
    file.close();
    if (!written || file.fail()) {
        std::remove(path);
        return FALSE;
    }
    return TRUE;
}
