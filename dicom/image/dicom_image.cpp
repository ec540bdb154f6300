// Decoding the pixel data of uncompressed DICOM images.
#include "image/dicom_image.h"

#include "data/DicomFile.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace dicom_image {

// Turns uncompressed DICOM pixel data into a plain grey or RGB buffer and finds the range of
// values to show. DicomReadImageFile opens and reads the file, then passes the data set to
// DicomDecodePixels, which checks the format before it copies anything. DicomDisplayRange works
// afterwards on the same data set and the decoded pixels, so it has to apply the same shift for
// signed values as the decoder did.
constexpr DicomTag kSamplesPerPixel = 0x00280002, kPhotometric = 0x00280004, kPlanarConfiguration = 0x00280006,
                   kRows = 0x00280010, kColumns = 0x00280011, kBitsAllocated = 0x00280100,
                   kBitsStored = 0x00280101, kPixelRepresentation = 0x00280103, kWindowCenter = 0x00281050,
                   kWindowWidth = 0x00281051, kRescaleIntercept = 0x00281052, kRescaleSlope = 0x00281053;

bool fail(std::string& error, const char* why) {
    error = why;
    return false;
}

// One grey value as the buffer keeps it.
uint16_t greyValue(uint32_t raw, unsigned bitsStored, bool isSigned) {
    // 12 bits stored give the mask 0xFFF. 32 bits need their own case, because shifting a 32-bit
    // value by 32 is undefined.
    const uint32_t mask = bitsStored >= 32 ? 0xFFFFFFFFu : (1u << bitsStored) - 1;
    raw &= mask;
    // With 12 bits, -2048 (0x800) becomes 0, -1 (0xFFF) becomes 2047 and 0 becomes 2048.
    if (isSigned) raw = (raw + (1u << (bitsStored - 1))) & mask;  // two's complement shifted to 0 upwards
    return uint16_t(raw);
}

}  // namespace dicom_image

bool DicomDecodePixels(const CDicomDataSet& set, DicomImagePixels& out, std::string& error) {
    using namespace dicom_image;
    const unsigned rows = set.GetUS(kRows), columns = set.GetUS(kColumns);
    uint16_t samples = 1;
    set.GetUS(samples, kSamplesPerPixel);
    const unsigned allocated = set.GetUS(kBitsAllocated);
    uint16_t stored = uint16_t(allocated);
    set.GetUS(stored, kBitsStored);
    const bool isSigned = set.GetUS(kPixelRepresentation) == 1;
    const std::string photometric = set.GetString(kPhotometric, dicomvr::CS);
    if (rows == 0 || columns == 0) return fail(error, "no image size");
    if (allocated != 8 && allocated != 16) return fail(error, "bits allocated other than 8 or 16");
    // greyValue relies on this: with 0 bits stored its shift by bitsStored - 1 would wrap around.
    if (stored == 0 || stored > allocated) return fail(error, "bits stored out of range");
    const bool rgb = samples == 3 && photometric == "RGB";
    const bool grey = samples == 1 && (photometric == "MONOCHROME1" || photometric == "MONOCHROME2" ||
                                       photometric.empty());
    if (!rgb && !grey) return fail(error, "neither monochrome nor RGB");
    if (rgb && allocated != 8) return fail(error, "RGB of more than 8 bits");

    CDicomPtr<CDicomElement> pixels = set.GetElement(kDicomPixelDataTag);
    if (!pixels) return fail(error, "no pixel data");
    if (pixels->HasItems() || pixels->Length() == kDicomUndefinedLength)
        return fail(error, "encapsulated pixel data");
    const size_t bytes = allocated / 8;
    const size_t count = size_t(rows) * columns;
    // A 512 x 512 grey image of 16 bits needs 524288 bytes. A longer value passes, and what
    // follows the first frame is ignored.
    const size_t needed = count * samples * bytes;
    const std::vector<uint8_t>& value = pixels->Value();
    if (value.size() < needed) return fail(error, "pixel data shorter than the image");

    out.width = int(columns);
    out.height = int(rows);
    out.bytesPerPixel = rgb ? 3 : int(bytes);
    out.data.assign(count * out.bytesPerPixel, 0);
    if (rgb) {
        const bool planar = set.GetUS(kPlanarConfiguration) == 1;
        // Planar data holds all red values, then all green, then all blue. In an image of 4
        // pixels, the green of pixel 1 is at 1 * 4 + 1 = 5 when planar and at 1 * 3 + 1 = 4 when
        // interleaved.
        for (size_t i = 0; i < count; ++i)
            for (size_t c = 0; c < 3; ++c)
                out.data[i * 3 + c] = planar ? value[c * count + i] : value[i * 3 + c];
        return true;
    }
    for (size_t i = 0; i < count; ++i) {
        uint32_t raw = bytes == 1 ? value[i] : uint32_t(value[2 * i] | (value[2 * i + 1] << 8));
        uint16_t v = greyValue(raw, stored, isSigned);
        if (bytes == 1) {
            out.data[i] = uint8_t(v);
        } else {
            out.data[2 * i] = uint8_t(v & 0xFF);
            out.data[2 * i + 1] = uint8_t(v >> 8);
        }
    }
    return true;
}

bool DicomDisplayRange(const CDicomDataSet& set, const DicomImagePixels& pixels, uint16_t& low, uint16_t& high) {
    using namespace dicom_image;
    if (pixels.bytesPerPixel != 2 || pixels.data.empty()) return false;
    std::string centreText, widthText;
    const bool window = set.GetStringValue(centreText, kWindowCenter, 0, dicomvr::DS) &&
                        set.GetStringValue(widthText, kWindowWidth, 0, dicomvr::DS);
    const double centre = window ? std::strtod(centreText.c_str(), nullptr) : 0.0;
    const double width = window ? std::strtod(widthText.c_str(), nullptr) : 0.0;
    // strtod makes 0 of text that is no number, so an unreadable width fails here and the pixels'
    // own range is used instead.
    if (window && std::isfinite(centre) && std::isfinite(width) && width >= 1.0) {
        std::string slopeText, interceptText;
        double slope = set.GetStringValue(slopeText, kRescaleSlope, 0, dicomvr::DS) ? std::strtod(slopeText.c_str(), nullptr)
                                                                                    : 1.0;
        const double intercept =
            set.GetStringValue(interceptText, kRescaleIntercept, 0, dicomvr::DS) ? std::strtod(interceptText.c_str(), nullptr)
                                                                                 : 0.0;
        // The slope is a divisor below, so zero or a non-finite value counts as no scaling.
        if (!std::isfinite(slope) || slope == 0.0) slope = 1.0;
        uint16_t stored = set.GetUS(kBitsAllocated);
        set.GetUS(stored, kBitsStored);
        // Signed values were shifted up by half the stored range.
        const double shift = set.GetUS(kPixelRepresentation) == 1 && stored > 0 ? std::ldexp(1.0, stored - 1) : 0.0;
        // The linear window of the standard: below c - 0.5 - (w - 1) / 2 black,
        // above c - 0.5 + (w - 1) / 2 white.
        double first = ((centre - 0.5 - (width - 1) / 2) - intercept) / slope + shift;
        // Centre 40, width 400, slope 1 and intercept -1024 give -160 to 239 in rescaled values,
        // which is 864 to 1263 in unsigned stored ones.
        double last = ((centre - 0.5 + (width - 1) / 2) - intercept) / slope + shift;
        // A negative slope reverses the two ends.
        if (first > last) std::swap(first, last);
        // Stopping at 65534 leaves room for high to be at least low + 1, which also keeps the
        // bounds of the next clamp in order.
        low = uint16_t(std::clamp(std::round(first), 0.0, 65534.0));
        high = uint16_t(std::clamp(std::round(last), double(low) + 1, 65535.0));
        return true;
    }
    // Starting from the opposite extremes lets the first pixel replace both.
    low = 0xFFFF;
    high = 0;
    for (size_t i = 0; i + 1 < pixels.data.size(); i += 2) {
        const uint16_t v = uint16_t(pixels.data[i] | (pixels.data[i + 1] << 8));
        low = std::min(low, v);
        high = std::max(high, v);
    }
    // The range must not be empty: a constant 500 becomes 500 to 501, and a constant 65535 becomes
    // 65534 to 65535.
    if (high <= low) {  // one value throughout
        if (low < 0xFFFF)
            high = uint16_t(low + 1);
        else
            low = 0xFFFE;
    }
    return true;
}

bool DicomReadImageFile(const char* path, CDicomDataSet& set, DicomImagePixels& out, std::string& error) {
    if (path == nullptr) return dicom_image::fail(error, "no path");
    CDicomFileStream file;
    // Text mode would translate line ends on Windows and damage the pixel bytes.
    file.open(path, std::ios::in | std::ios::binary);
    if (!file.is_open()) return dicom_image::fail(error, "cannot open the file");
    if (!IsPart10File(file)) return dicom_image::fail(error, "not a DICOM Part 10 file");
    if (!file.ReadDataSet(set)) return dicom_image::fail(error, "unreadable or compressed data set");
    return DicomDecodePixels(set, out, error);
}
