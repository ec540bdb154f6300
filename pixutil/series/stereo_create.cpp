// Making a stereo image from two grey images.
#include <kpx/buffers.h>
#include <kpx/lut.h>
#include <kpx/programmes.h>
#include <zylbase/colour_conversions.h>
#include <zylbase/image_buffers.h>
#include <zylbase/image_properties.h>

#include <array>
#include <string>
#include <vector>

#include "pixutil/frame.h"
#include "pixutil/stereo.h"
#include "stereo_ids.h"
#include "work_image.h"

namespace {

constexpr int kPackedType = 0x600;
constexpr int kRgbType = 0x200;
// The arithmetic unit's table the packing step routes through.
constexpr int kQuarterTable = 0xFC;

using Table = std::array<BYTE, 256>;

// An engine buffer owned for one call.
class OwnedImage {
public:
    explicit OwnedImage(WORD number = 0xFFFF) : m_number(number) {}
    ~OwnedImage() {
        if (m_number != 0xFFFF) imgFree(m_number);
    }
    OwnedImage(const OwnedImage&) = delete;
    OwnedImage& operator=(const OwnedImage&) = delete;
    WORD get() const { return m_number; }
    bool valid() const { return m_number != 0xFFFF; }

private:
    WORD m_number;
};

// A grey copy of an input of more than one byte per pixel.
bool convertToGrey(WORD input, OwnedImage& copy) { return copy.valid() && bmpxConvertToGrayScale(input, copy.get()); }

// The packed image's colour table: the first input's half in its channel,
// the second's in its own (channel numbers as bmpxCreateStereoImage's).
std::vector<BYTE> packedColourTable(DWORD firstChannel, DWORD secondChannel) {
    const auto offset = [](DWORD channel) { return channel == 1 ? 0 : channel == 2 ? 1 : 2; };
    std::vector<BYTE> rgb(3 * 256, 0);
    for (int i = 0; i < 256; ++i) {
        rgb[3 * i + offset(firstChannel)] = BYTE(i & 0xF0);
        rgb[3 * i + offset(secondChannel)] = BYTE((i & 0x0F) * 16);
    }
    return rgb;
}

// The arithmetic unit as the packing step sets it, given back as found.
class PackingUnitSettings {
public:
    PackingUnitSettings()
        : m_mapZero(aluSetMapReg(0, 0)),
          m_subSampling(bmpSetSubSampling(0)),
          m_plane1(aluSetMask(1, 0xFFFF)),
          m_plane2(aluSetMask(2, 0xFFFF)),
          m_plane3(aluSetMask(4, 0xFFFF)),
          m_format(aluSetFormat(0)),
          m_shifter0(aluSetShifter(0, 0)),
          m_shifter1(aluSetShifter(1, 0)),
          m_mapOne(aluSetMapReg(1, 0)) {}
    ~PackingUnitSettings() {
        aluSetMapReg(1, m_mapOne < 0 ? 0 : m_mapOne);
        aluSetShifter(1, m_shifter1 < 0 ? 0 : m_shifter1);
        aluSetShifter(0, m_shifter0 < 0 ? 0 : m_shifter0);
        aluSetFormat(m_format < 0 ? 0 : m_format);
        aluSetMask(4, WORD(m_plane3));
        aluSetMask(2, WORD(m_plane2));
        aluSetMask(1, WORD(m_plane1));
        bmpSetSubSampling(m_subSampling);
        aluSetMapReg(0, m_mapZero < 0 ? 0 : m_mapZero);
    }
    PackingUnitSettings(const PackingUnitSettings&) = delete;
    PackingUnitSettings& operator=(const PackingUnitSettings&) = delete;

private:
    int m_mapZero, m_subSampling, m_plane1, m_plane2, m_plane3, m_format, m_shifter0, m_shifter1, m_mapOne;
};

// High four bits from the first input, low four from the second.
bool makePacked(WORD first, WORD second, WORD image, const std::vector<BYTE>& colours) {
    Table highHalf{};
    for (int i = 0; i < 256; ++i) highHalf[i] = BYTE(i & 0xF0);
    if (!imgMap(first, image, highHalf.data())) return false;
    if (!bmpSetType(image, kPackedType) || !bmpWriteLUT(image, 0, 256, colours.data())) return false;

    Table quarter{};
    for (int i = 0; i < 256; ++i) quarter[i] = BYTE(i / 16);
    bool packed = false;
    {
        const PackingUnitSettings unit;
        packed = aluSetMapReg(1, kQuarterTable) >= 0 && aluSetMapLUT(kQuarterTable, quarter.data()) &&
                 aluSetMask(1, 0x0F) >= 0 && aluDo(second, KPX_ALU_MAP, image, 0, 0);
    }
    return packed && bmpWriteLUT(image, 0, 256, colours.data());
}

// Byte offset of a channel number in an engine pixel (blue, green, red).
int engineOffset(DWORD channel) { return channel == 1 ? 2 : channel == 2 ? 1 : 0; }

bool makeRgb(WORD first, WORD second, WORD image, int width, int height, DWORD firstChannel, DWORD secondChannel) {
    if (!bmpSetType(image, kRgbType)) return false;
    std::vector<BYTE> a(width), b(width), rgb(3 * size_t(width));
    for (int y = 0; y < height; ++y) {
        if (bmpReadRow(first, 0, y, width, a.data(), 0) != width ||
            bmpReadRow(second, 0, y, width, b.data(), 0) != width ||
            bmpReadRow(image, 0, y, width, rgb.data(), 0) != width)
            return false;
        for (int x = 0; x < width; ++x) {
            rgb[3 * x + engineOffset(firstChannel)] = a[x];
            rgb[3 * x + engineOffset(secondChannel)] = b[x];
        }
        if (bmpWriteRow(image, 0, y, width, rgb.data(), 0) != width) return false;
    }
    return true;
}

// The first input's name up to its first "[" (blanks before it dropped),
// then " Stereo".
std::string stereoName(WORD first) {
    const char* raw = imgGetName(first);
    std::string name = raw ? raw : "";
    name = name.substr(0, name.find('['));
    while (!name.empty() && name.back() == ' ') name.pop_back();
    return name + " " + bmpxLoadString(pixutil::kStereoNameSuffix);
}

}  // namespace

extern "C" BOOL bmpxCreateStereoImage(DWORD firstRef, DWORD secondRef, DWORD destinationRef, DWORD secondChannel,
                                      DWORD firstChannel, DWORD flags) {
    const WORD original = WORD(firstRef & 0xFF);
    WORD first = original;
    WORD second = WORD(secondRef & 0xFF);
    const WORD destination = WORD(destinationRef & 0xFF);
    WORD width = 0, height = 0, width2 = 0, height2 = 0;
    const int type = bmpGetType(first);
    const int pixelSize = bmpGetDimension(first, &width, &height);
    // The pixel size too: one kind spans one- and two-byte grey images.
    const int pixelSize2 = bmpGetDimension(second, &width2, &height2);
    if (type == 0 || bmpGetType(second) != type || pixelSize2 != pixelSize || width != width2 || height != height2)
        return FALSE;
    if (imgIsBusy(destination)) return FALSE;

    const std::string name = stereoName(first);
    // None of the work images may take the number of a free destination.
    OwnedImage greyFirst(pixelSize > 1 ? pixutil::allocWorkImage(16, 16, 1, destination) : 0xFFFF);
    OwnedImage greySecond(pixelSize > 1 ? pixutil::allocWorkImage(16, 16, 1, destination) : 0xFFFF);
    if (pixelSize > 1) {
        if (!convertToGrey(first, greyFirst) || !convertToGrey(second, greySecond)) return FALSE;
        first = greyFirst.get();
        second = greySecond.get();
    }

    const bool packed = (flags & BMPX_STEREO_PACKED) != 0;
    OwnedImage made(pixutil::allocWorkImage(width, height, packed ? 1 : 3, destination));
    if (!made.valid()) return FALSE;
    imgCopyProps(original, made.get());
    const bool done = packed ? makePacked(first, second, made.get(), packedColourTable(firstChannel, secondChannel))
                             : makeRgb(first, second, made.get(), width, height, firstChannel, secondChannel);
    if (!done) return FALSE;
    if (!imgCopy(made.get(), destination)) return FALSE;
    imgSetInstance(destination, 0);
    imgSetName(destination, name.c_str());
    imgShowProps(destination, TRUE);
    return TRUE;
}
