// The workbench's TIFF files: every kind of image buffer, stacks as pages,
// the calibration in the resolution tags and every other property (and
// what the tags cannot say: the kind, the lookup table, the display map,
// the frames' Z positions) in one private tag. Foreign TIFF files load as
// the kind their pixels fit.
#include "tiff_files.h"

#include "zylbase/image_files.h"
#include "zylbase/file_option_sets.h"
#include "zylbase/image_properties.h"

#include <imgkit/tiff_memory.h>
#include <kpx/kpx.h>

#include <tiffio.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace zylbase {

namespace {

// ---- the private tag --------------------------------------------------------

TIFFExtendProc gParentExtender = nullptr;

// Runs for each TIFF handle as it is opened, because libtiff refuses to set or get a tag it has
// not been told of. The two TIFF_VARIABLE2 counts and the pass-count flag fix the calling
// convention: the tag is set and read with a uint32_t count followed by a pointer, so the variadic
// calls below must pass exactly those types.
void extendTags(TIFF* tiff)
{
    // Static, so the table outlives the handles that merge it.
    static const TIFFFieldInfo kFields[] = {{TIF_TAG_PROPERTIES, TIFF_VARIABLE2, TIFF_VARIABLE2, TIFF_UNDEFINED,
                                             FIELD_CUSTOM, 1, 1, const_cast<char*>("OrvantixProperties")}};
    TIFFMergeFieldInfo(tiff, kFields, 1);
    // libtiff holds a single extender, so the one that was installed before must be called from
    // here or its tags would be unknown again.
    if (gParentExtender != nullptr)
        gParentExtender(tiff);
}

// The tag is known to every handle opened after the library loads.
const bool gTagsRegistered = (gParentExtender = TIFFSetTagExtender(&extendTags), true);

// Entries of the private tag: a name, a KPX property kind and the value.
// Names starting with '#' are the file's own entries, not properties.
struct Entry {
    std::string name;
    // Stored as one byte in the file, so a kind has to lie in 0 to 255 to survive a round trip.
    int kind;
    std::vector<uint8_t> value;
};

// Marks the tag's data as this format; decodeEntries yields no entries and hasOwnProperties says
// false without it.
const char kMagic[4] = {'O', 'R', 'V', 'P'};

// Packs the entries one after another behind the magic: a length byte and the name, a kind byte, a
// 4-byte length and the value. An entry "#map" with 4 bytes of value takes 1 + 4 + 1 + 4 + 4 = 14
// bytes. decodeEntries walks the same layout, so the two must change together, and files already
// written keep the old form.
std::vector<uint8_t> encodeEntries(const std::vector<Entry>& entries)
{
    std::vector<uint8_t> out(kMagic, kMagic + 4);
    // Lowest byte first whatever the machine, as decodeEntries puts it together: 768 becomes 0, 3,
    // 0, 0.
    auto put32 = [&out](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out.push_back(uint8_t(v >> (8 * i)));
    };
    for (const Entry& e : entries) {
        out.push_back(uint8_t(e.name.size()));
        out.insert(out.end(), e.name.begin(), e.name.end());
        out.push_back(uint8_t(e.kind));
        put32(uint32_t(e.value.size()));
        out.insert(out.end(), e.value.begin(), e.value.end());
    }
    return out;
}

// Untrusted: every length is checked against what is left.
std::vector<Entry> decodeEntries(const uint8_t* data, uint32_t size)
{
    // Damaged data does not fail the call: reading stops at the first entry that does not fit, and
    // the entries before it are returned.
    std::vector<Entry> entries;
    if (data == nullptr || size < 4 || std::memcmp(data, kMagic, 4) != 0)
        return entries;
    uint32_t at = 4;
    while (at < size) {
        uint32_t nameLength = data[at++];
        // Five more bytes must follow the name, the kind and the 4-byte length. The first test has
        // to come first: it keeps the unsigned subtraction in the second from wrapping round to a
        // huge number.
        if (nameLength > size - at || size - at - nameLength < 5)
            break;
        Entry e;
        e.name.assign(reinterpret_cast<const char*>(data + at), nameLength);
        at += nameLength;
        e.kind = data[at++];
        uint32_t length = uint32_t(data[at]) | uint32_t(data[at + 1]) << 8 | uint32_t(data[at + 2]) << 16 |
                          uint32_t(data[at + 3]) << 24;
        at += 4;
        // Compared with what is left rather than as at + length > size, since that sum could
        // overflow 32 bits.
        if (length > size - at)
            break;
        e.value.assign(data + at, data + at + length);
        at += length;
        entries.push_back(std::move(e));
    }
    return entries;
}

// The callback privateData hands to kpxEnumProperties; user carries the address of the entry list.
// The value's bytes are copied, so the entry does not depend on data once the call returns.
BOOL collectTiffProperty(LPCSTR name, int kind, const void* data, int size, LPARAM user)
{
    auto* entries = reinterpret_cast<std::vector<Entry>*>(user);
    const auto* bytes = static_cast<const uint8_t*>(data);
    entries->push_back({name, kind, std::vector<uint8_t>(bytes, bytes + size)});
    return TRUE;
}

// Copies the values as they lie in memory, so T must be a plain type without pointers. The readers
// copy the bytes back with memcpy into the same types, which makes the size and order of these
// types part of the file format.
template <typename T>
std::vector<uint8_t> bytesOf(const T* values, size_t count)
{
    const auto* p = reinterpret_cast<const uint8_t*>(values);
    return std::vector<uint8_t>(p, p + sizeof(T) * count);
}

// ---- layouts ------------------------------------------------------------------

// How a buffer's pixels are stored: samples, bits a sample, photometric.
struct Layout {
    int samples;
    int bits;
    uint16_t photometric;
};

// RGB gives three 8-bit samples even when the buffer keeps 4 bytes a pixel. Other kinds become one
// sample as wide as the pixel, so a 2-byte image is written with 16 bits. A binary image of 1 byte
// a pixel thus looks like 8-bit grey in the file, and only the "#kind" entry tells them apart.
Layout layoutOf(int type, int bytes)
{
    if (type == KPX_TYPE_RGB)
        return {3, 8, PHOTOMETRIC_RGB};
    if (type == KPX_TYPE_PALETTE && bytes == 1)
        return {1, 8, PHOTOMETRIC_PALETTE};
    return {1, 8 * bytes, PHOTOMETRIC_MINISBLACK};
}

bool greyRamp(const BYTE* lut)
{
    return lutIsGray(lut) != FALSE;
}

// ---- writing ------------------------------------------------------------------

uint16_t schemeOf(int compression, const Layout& layout)
{
    switch (compression) {
    case TIF_COMPRESSION_JPEG:
        // JPEG holds 8-bit grey and RGB samples; other pages go lossless.
        return layout.bits == 8 && layout.photometric != PHOTOMETRIC_PALETTE ? COMPRESSION_JPEG
                                                                              : COMPRESSION_ADOBE_DEFLATE;
    case TIF_COMPRESSION_PACKBITS: return COMPRESSION_PACKBITS;
    case TIF_COMPRESSION_LOSSLESS: return COMPRESSION_ADOBE_DEFLATE;
    default: return COMPRESSION_NONE;
    }
}

// Turns the pixel size into pixels per centimetre, the tag's unit. With a scale of 0.5 and
// exponent -6 a pixel is 0.5e-6 m, so the resolution is 0.01 / 0.5e-6 = 20000, from which
// readCalibration gets 1e4 / 20000 = 0.5 micrometres again.
void writeCalibration(TIFF* tiff, WORD buffer)
{
    double sx = imgGetScaleX(buffer), sy = imgGetScaleY(buffer);
    KPXUNIT unit{KPX_UNIT_PIXEL, 0, 1};
    imgGetUnit(buffer, 22, &unit);
    // The scales are divisors below, so zero or negative ones count as uncalibrated.
    if (unit.kind == KPX_UNIT_METRE && sx > 0 && sy > 0) {
        double metre = std::pow(10.0, unit.exponent);
        TIFFSetField(tiff, TIFFTAG_RESOLUTIONUNIT, RESUNIT_CENTIMETER);
        TIFFSetField(tiff, TIFFTAG_XRESOLUTION, float(0.01 / (sx * metre)));
        TIFFSetField(tiff, TIFFTAG_YRESOLUTION, float(0.01 / (sy * metre)));
    } else {
        // RESUNIT_NONE is what makes readCalibration leave the buffer uncalibrated; the 1.0 values
        // only state square pixels.
        TIFFSetField(tiff, TIFFTAG_RESOLUTIONUNIT, RESUNIT_NONE);
        TIFFSetField(tiff, TIFFTAG_XRESOLUTION, 1.0f);
        TIFFSetField(tiff, TIFFTAG_YRESOLUTION, 1.0f);
    }
}

// The private tag's entries of a buffer: its properties and the image's
// kind, pixel size, table, display map and frame positions.
std::vector<uint8_t> privateData(WORD buffer)
{
    std::vector<Entry> entries;
    kpxEnumProperties(buffer, &collectTiffProperty, reinterpret_cast<LPARAM>(&entries));
    // The kind and the bytes a pixel, in the order privateKind reads them.
    int kind[2] = {bmpGetType(buffer), bmpGetDimension(buffer, nullptr, nullptr)};
    entries.push_back({"#kind", KPX_PROP_BINARY, bytesOf(kind, 2)});
    BYTE lut[768];
    // A grey ramp is left out, so the file holds a table only when it says something.
    if (bmpReadLUT(buffer, 0, 256, lut) == 256 && !greyRamp(lut))
        entries.push_back({"#lut", KPX_PROP_BINARY, bytesOf(lut, 768)});
    WORD map[2];
    if (bmpGetDisplayMap(buffer, &map[0], &map[1]))
        entries.push_back({"#map", KPX_PROP_BINARY, bytesOf(map, 2)});
    int frames = bmpGetFrameCount(buffer);
    std::vector<double> positions(size_t(std::max(frames, 1)));
    // Stored only for a stack, and only when a position came back for each frame; a partial list
    // is dropped.
    if (frames > 1 && bmpGetZOffsetArrayFromStack(buffer, positions.data(), nullptr, 1) == frames)
        entries.push_back({"#z", KPX_PROP_BINARY, bytesOf(positions.data(), positions.size())});
    return encodeEntries(entries);
}

// Writes the buffer's current frame as one page; writeTiff selects the frame beforehand. The
// properties are empty for all pages but the first.
bool writeFrame(TIFF* tiff, WORD buffer, int compression, const std::vector<uint8_t>& properties, int page, int pages)
{
    WORD width = 0, height = 0;
    int bytes = bmpGetDimension(buffer, &width, &height);
    int type = bmpGetType(buffer);
    Layout layout = layoutOf(type, bytes);
    uint16_t scheme = schemeOf(compression, layout);
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, uint32_t(width));
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, uint32_t(height));
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, uint16_t(layout.samples));
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, uint16_t(layout.bits));
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, layout.photometric);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    // The compression goes before the predictor and the JPEG quality, because libtiff knows those
    // two tags only once the codec they belong to is chosen.
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, scheme);
    if (scheme == COMPRESSION_ADOBE_DEFLATE)
        TIFFSetField(tiff, TIFFTAG_PREDICTOR, PREDICTOR_HORIZONTAL);
    if (scheme == COMPRESSION_JPEG)
        TIFFSetField(tiff, TIFFTAG_JPEGQUALITY, tifGetJpegQuality());
    if (pages > 1) {
        TIFFSetField(tiff, TIFFTAG_SUBFILETYPE, FILETYPE_PAGE);
        TIFFSetField(tiff, TIFFTAG_PAGENUMBER, uint16_t(page), uint16_t(pages));
    }
    writeCalibration(tiff, buffer);
    LPCSTR name = imgGetName(buffer);
    if (name != nullptr && name[0] != '\0')
        TIFFSetField(tiff, TIFFTAG_IMAGEDESCRIPTION, name);
    BYTE lut[768];
    if (layout.photometric == PHOTOMETRIC_PALETTE && bmpReadLUT(buffer, 0, 256, lut) == 256) {
        // The tag wants all reds, then all greens, then all blues as 16-bit values, while the
        // lookup table holds R, G, B triples of bytes. Multiplying by 257 spreads a byte over the
        // full range, 255 to 65535, and taking the high byte on reading gives the same byte back.
        std::vector<uint16_t> map(768);
        for (int i = 0; i < 256; ++i)
            for (int c = 0; c < 3; ++c)
                map[size_t(c * 256 + i)] = uint16_t(lut[3 * i + c] * 257);
        TIFFSetField(tiff, TIFFTAG_COLORMAP, map.data(), map.data() + 256, map.data() + 512);
    }
    if (!properties.empty())
        TIFFSetField(tiff, TIF_TAG_PROPERTIES, uint32_t(properties.size()), properties.data());
    // The default strip size is worked out from the width, samples and bits, so it is asked for
    // after these are set.
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tiff, 0));
    std::vector<uint8_t> row(size_t(width) * size_t(std::max(bytes, 3)) + 16), line(size_t(width) * 4 + 16);
    for (int y = 0; y < height; ++y) {
        // Colour rows in R, G, B order (flag 1); a 4-byte RGB pixel's pad is dropped.
        bmpReadRow(buffer, 0, y, width, row.data(), type == KPX_TYPE_RGB ? 1 : 0);
        const uint8_t* out = row.data();
        if (type == KPX_TYPE_RGB && bytes == 4) {
            // Moves each pixel from offset 4x to 3x, as the page was declared with three samples.
            for (int x = 0; x < width; ++x)
                std::memcpy(&line[size_t(3 * x)], &row[size_t(4 * x)], 3);
            out = line.data();
        }
        if (TIFFWriteScanline(tiff, const_cast<uint8_t*>(out), uint32_t(y), 0) < 0)
            return false;
    }
    // Ends this page and leaves the handle with a fresh directory, which is why each page sets its
    // tags anew.
    return TIFFWriteDirectory(tiff) != 0;
}

// ---- reading ------------------------------------------------------------------

struct Page {
    // A missing size stays 0, which readTiff and tiffPageInfo refuse.
    uint32_t width = 0, height = 0;
    uint16_t bits = 1, samples = 1, photometric = PHOTOMETRIC_MINISBLACK, planar = PLANARCONFIG_CONTIG,
             format = SAMPLEFORMAT_UINT;
    bool tiled = false;
};

// Describes the handle's current directory. libtiff writes through these pointers without knowing
// their types, so the fields must keep the widths of their tags: 32 bits for the size, 16 for the
// others.
Page describePage(TIFF* tiff)
{
    Page p;
    TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &p.width);
    TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &p.height);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_BITSPERSAMPLE, &p.bits);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &p.samples);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_PLANARCONFIG, &p.planar);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLEFORMAT, &p.format);
    // libtiff has no default for this tag, so a page without it is taken as RGB from three samples
    // up and as grey below that.
    if (!TIFFGetField(tiff, TIFFTAG_PHOTOMETRIC, &p.photometric))
        p.photometric = p.samples >= 3 ? PHOTOMETRIC_RGB : PHOTOMETRIC_MINISBLACK;
    p.tiled = TIFFIsTiled(tiff) != 0;
    return p;
}

// The kind and pixel size a foreign page loads as.
struct Target {
    int type = 0;
    int bytes = 0;
};

// Colour pages of 8 or 16 bits a sample read row by row; other colour
// pages go through libtiff's RGBA reader.
bool rgbRowByRow(const Page& p)
{
    return !p.tiled && (p.planar == PLANARCONFIG_CONTIG || p.samples == 1) && p.photometric == PHOTOMETRIC_RGB &&
           (p.bits == 8 || p.bits == 16);
}

Target targetOf(const Page& p)
{
    // Pages read through their scanlines: stripped, unsigned, and with the samples of a pixel side
    // by side. What is not simple falls through to RGB, so a tiled 8-bit grey page loads as
    // colour.
    bool simple = !p.tiled && (p.planar == PLANARCONFIG_CONTIG || p.samples == 1) && p.format == SAMPLEFORMAT_UINT;
    bool grey = p.photometric == PHOTOMETRIC_MINISBLACK || p.photometric == PHOTOMETRIC_MINISWHITE;
    if (simple && p.samples == 1 && grey && p.bits == 1)
        return {KPX_TYPE_BINARY, 1};
    if (simple && p.samples == 1 && grey && (p.bits == 8 || p.bits == 4 || p.bits == 2))
        return {KPX_TYPE_MONO, 1};
    if (simple && p.samples == 1 && grey && p.bits == 16)
        return {KPX_TYPE_MONO, 2};
    if (simple && p.samples == 1 && grey && p.bits == 32)
        return {KPX_TYPE_FFT, 4};
    if (simple && p.samples == 1 && p.photometric == PHOTOMETRIC_PALETTE && p.bits <= 8)
        return {KPX_TYPE_PALETTE, 1};
    return {KPX_TYPE_RGB, 3};
}

// Decides how far a stack reaches. The buffer has one size and one kind for all its frames, so a
// smaller preview page, for example, ends the stack.
bool samePage(const Page& a, const Page& b)
{
    return a.width == b.width && a.height == b.height && a.bits == b.bits && a.samples == b.samples &&
           a.photometric == b.photometric;
}

// An R, G, B row into an RGB buffer of 3 or 4 bytes a pixel.
void writeColourRow(WORD buffer, int y, int width, const uint8_t* rgb, int bytes)
{
    if (bytes == 3) {
        bmpWriteRow(buffer, 0, y, width, rgb, 1);
        return;
    }
    std::vector<uint8_t> padded(size_t(width) * 4, 0);
    for (int x = 0; x < width; ++x)
        std::memcpy(&padded[size_t(4 * x)], rgb + 3 * x, 3);
    bmpWriteRow(buffer, 0, y, width, padded.data(), 1);
}

// One page's pixels into the current frame of the buffer.
bool readPageInto(TIFF* tiff, const Page& p, const Target& t, WORD buffer)
{
    int width = int(p.width), height = int(p.height);
    if (t.type == KPX_TYPE_RGB && !rgbRowByRow(p)) {
        std::vector<uint32_t> rgba(size_t(width) * size_t(height));
        if (!TIFFReadRGBAImageOriented(tiff, p.width, p.height, rgba.data(), ORIENTATION_TOPLEFT, 0))
            return false;
        std::vector<uint8_t> row(size_t(width) * 3);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                uint32_t v = rgba[size_t(y) * size_t(width) + size_t(x)];
                row[size_t(3 * x)] = uint8_t(TIFFGetR(v));
                row[size_t(3 * x + 1)] = uint8_t(TIFFGetG(v));
                row[size_t(3 * x + 2)] = uint8_t(TIFFGetB(v));
            }
            writeColourRow(buffer, y, width, row.data(), t.bytes);
        }
        return true;
    }
    // Makes sure a decoded line holds all the samples the loops below index. The sum rounds up to
    // whole bytes, so 10 pixels of 1 bit need (10 + 7) / 8 = 2, and it is done in 64 bits so that
    // it cannot overflow.
    tmsize_t lineBytes = TIFFScanlineSize(tiff);
    if (lineBytes <= 0 || uint64_t(lineBytes) < (uint64_t(width) * p.samples * p.bits + 7) / 8)
        return false;
    // Such pages store white as 0, so their values are turned over; this also keeps them off the
    // direct read, which has no step for it.
    bool whiteIsZero = p.photometric == PHOTOMETRIC_MINISWHITE;
    // Rows stored as the buffer keeps them are read straight into it.
    if (t.type != KPX_TYPE_RGB && t.bytes > 1 && !whiteIsZero && p.samples == 1 &&
        uint64_t(lineBytes) == uint64_t(width) * uint64_t(t.bytes)) {
        LPBYTE* rows = bmpAllocRowPointers(buffer);
        bool ok = rows != nullptr;
        for (int y = 0; ok && y < height; ++y)
            ok = TIFFReadScanline(tiff, rows[y], uint32_t(y), 0) >= 0;
        // Freed after a failed read as well, as ok does not say whether the pointers were
        // allocated.
        if (rows != nullptr)
            bmpFreeRowPointers(rows);
        return ok;
    }
    std::vector<uint8_t> line(size_t(lineBytes), 0), row(size_t(width) * size_t(std::max(t.bytes, 3)), 0);
    for (int y = 0; y < height; ++y) {
        if (TIFFReadScanline(tiff, line.data(), uint32_t(y), 0) < 0)
            return false;
        if (t.type == KPX_TYPE_RGB) {
            for (int x = 0; x < width; ++x)
                for (int c = 0; c < 3; ++c) {
                    // Steps by the page's own sample count, so samples beyond the third, such as
                    // alpha, are passed over: with 4 samples, green of pixel 2 is sample 9. From
                    // 16-bit samples the high byte is kept.
                    size_t s = size_t(x) * p.samples + size_t(c);
                    row[size_t(3 * x + c)] = p.bits == 16 ? uint8_t(reinterpret_cast<uint16_t*>(line.data())[s] >> 8)
                                                          : line[s];
                }
            writeColourRow(buffer, y, width, row.data(), t.bytes);
            continue;
        }
        if (t.bytes > 1) {
            std::memcpy(row.data(), line.data(), size_t(width) * size_t(t.bytes));
            if (whiteIsZero && t.bytes == 2)
                for (int x = 0; x < width; ++x)
                    reinterpret_cast<uint16_t*>(row.data())[x] ^= 0xFFFF;
        } else {
            int levels = (1 << p.bits) - 1;
            for (int x = 0; x < width; ++x) {
                // Small samples are packed with the leftmost pixel in the highest bits. For 4
                // bits, pixel 3 starts at bit 12: byte 1, shifted right by 8 - 4 - 4 = 0 and
                // masked with 15.
                size_t bit = size_t(x) * p.bits;
                int v = p.bits == 8 ? line[size_t(x)] : (line[bit / 8] >> (8 - p.bits - bit % 8)) & levels;
                // Palette values are indices into the colour table, so they are neither stretched
                // nor inverted.
                if (t.type == KPX_TYPE_PALETTE) {
                    row[size_t(x)] = uint8_t(v);
                    continue;
                }
                // A 2-bit value of 2 becomes 2 * 255 / 3 = 170; an 8-bit value is unchanged.
                v = v * 255 / levels;  // 1-bit: 0 or 255; 2- and 4-bit stretched
                row[size_t(x)] = uint8_t(whiteIsZero ? 255 - v : v);
            }
        }
        bmpWriteRow(buffer, 0, y, width, row.data(), 0);
    }
    return true;
}

void readCalibration(TIFF* tiff, WORD buffer)
{
    float xres = 0, yres = 0;
    // The TIFF default when the tag is missing.
    uint16_t unit = RESUNIT_INCH;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_RESOLUTIONUNIT, &unit);
    // Written as !(x > 0) so that a NaN is refused along with zero and negative values, before the
    // divisions below.
    if (unit == RESUNIT_NONE || !TIFFGetField(tiff, TIFFTAG_XRESOLUTION, &xres) ||
        !TIFFGetField(tiff, TIFFTAG_YRESOLUTION, &yres) || !(xres > 0) || !(yres > 0))
        return;  // uncalibrated
    // Pixel sizes in micrometres.
    double perUnit = unit == RESUNIT_CENTIMETER ? 1e4 : 25400.0;
    imgSetUnitX(buffer, KPX_UNIT_METRE, -6, 1);
    imgSetUnitY(buffer, KPX_UNIT_METRE, -6, 1);
    imgSetScaleX(buffer, perUnit / xres);
    imgSetScaleY(buffer, perUnit / yres);
}

// Restores what the private tag holds; properties it names replace those
// the tags gave.
void readPrivate(TIFF* tiff, WORD buffer)
{
    uint32_t size = 0;
    const uint8_t* data = nullptr;
    if (!TIFFGetField(tiff, TIF_TAG_PROPERTIES, &size, &data))
        return;
    // A '#' entry with an unknown name or the wrong size matches no branch and is skipped. "#kind"
    // passes by here too, since privateKind has used it before the buffer was made.
    for (const Entry& e : decodeEntries(data, size)) {
        if (e.name == "#lut" && e.value.size() == 768) {
            bmpWriteLUT(buffer, 0, 256, e.value.data());
        } else if (e.name == "#map" && e.value.size() == 4) {
            WORD map[2];
            std::memcpy(map, e.value.data(), 4);
            bmpSetDisplayMap(buffer, map[0], map[1], 0);
        } else if (e.name == "#z") {
            int frames = bmpGetFrameCount(buffer);
            // Bounded by both the frames and the stored values, because a stack may have been
            // loaded with fewer pages than were saved.
            for (int f = 0; f < frames && size_t(f + 1) * sizeof(double) <= e.value.size(); ++f) {
                double z;
                std::memcpy(&z, e.value.data() + size_t(f) * sizeof z, sizeof z);
                bmpSetFrameProp(buffer, f, 3, &z);
            }
        } else if (!e.name.empty() && e.name[0] != '#' && e.value.size() < (1u << 24)) {
            kpxSetProperty(buffer, e.name.c_str(), e.kind, e.value.data(), int(e.value.size()));
        }
    }
}

// The feature of the current page that the reader lacks, in words for the
// user; empty when it reads the page.
std::string unsupportedFeature(TIFF* tiff, const Page& page, const Target& target)
{
    uint16_t compression = COMPRESSION_NONE;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_COMPRESSION, &compression);
    if (!TIFFIsCODECConfigured(compression)) {
        // libtiff can know a codec by name without having it built in; a scheme it does not know
        // at all is given by its number.
        const TIFFCodec* codec = TIFFFindCODEC(compression);
        return "the TIFF compression " + (codec != nullptr ? std::string(codec->name) : std::to_string(compression)) +
               " is not supported";
    }
    switch (page.format) {
    case SAMPLEFORMAT_IEEEFP: return "TIFF images of floating-point samples are not supported";
    case SAMPLEFORMAT_INT: return "TIFF images of signed samples are not supported";
    case SAMPLEFORMAT_COMPLEXINT:
    case SAMPLEFORMAT_COMPLEXIEEEFP: return "TIFF images of complex samples are not supported";
    default: break;
    }
    char why[1024] = {};
    // Only pages that go through the RGBA reader are put to its test; the others are read by rows.
    if (target.type != KPX_TYPE_RGB || rgbRowByRow(page) || TIFFRGBAImageOK(tiff, why))
        return {};
    // libtiff says "Sorry, can not handle images with ...".
    const std::string said = why, apology = "Sorry, can not handle ";
    // Here rfind from position 0 tests whether the text starts with the apology, which is then cut
    // off to fit the new sentence.
    return "the TIFF reader cannot handle " + (said.rfind(apology, 0) == 0 ? said.substr(apology.size()) : said);
}

// The kind the private tag gives, when it gives one that fits the page.
Target privateKind(TIFF* tiff, const Target& fallback, const Page& page)
{
    uint32_t size = 0;
    const uint8_t* data = nullptr;
    if (!TIFFGetField(tiff, TIF_TAG_PROPERTIES, &size, &data))
        return fallback;
    for (const Entry& e : decodeEntries(data, size))
        if (e.name == "#kind" && e.value.size() == 8) {
            int kind[2];
            std::memcpy(kind, e.value.data(), 8);
            // The stored pixel size may be any number, so it is multiplied in 64 bits to keep a
            // huge one from overflowing.
            bool fits = (kind[0] == KPX_TYPE_RGB && page.samples == 3) ||
                        (kind[0] != KPX_TYPE_RGB && page.samples == 1 && std::int64_t(kind[1]) * 8 == page.bits);
            if (fits)
                return {kind[0], kind[1]};
        }
    return fallback;
}

}  // namespace

// Visits the frames in order, so page f is frame f, and stops at the first failure. Writing moves
// the buffer's current frame; it is put back whether or not the pages were written.
bool writeTiff(TIFF* tiff, WORD buffer, int compression, bool withProperties)
{
    int frames = std::max(bmpGetFrameCount(buffer), 1), current = std::max(bmpGetFrame(buffer), 0);
    std::vector<uint8_t> properties = withProperties ? privateData(buffer) : std::vector<uint8_t>{};
    bool ok = true;
    for (int f = 0; f < frames && ok; ++f) {
        bmpSetFrame(buffer, f);
        ok = writeFrame(tiff, buffer, compression, f == 0 ? properties : std::vector<uint8_t>{}, f, frames);
    }
    bmpSetFrame(buffer, current);
    return ok;
}

// Settles everything that can be refused before it makes the buffer: page range, size, kind,
// number of frames and codec. Then it fills the frames, and last come the calibration and the
// private entries, which may replace what the tags gave.
bool readTiff(TIFF* tiff, WORD buffer, int firstPage, int pageCount)
{
    int pages = int(std::min<tdir_t>(TIFFNumberOfDirectories(tiff), 65535));
    if (firstPage < 0 || firstPage >= pages || !TIFFSetDirectory(tiff, tdir_t(firstPage)))
        return false;
    Page first = describePage(tiff);
    // Buffer sizes are WORDs, so 65535 is the largest side.
    if (first.width == 0 || first.height == 0 || first.width > 65535 || first.height > 65535)
        return false;
    Target target = privateKind(tiff, targetOf(first), first);
    // The following pages of the same size and layout are the stack's frames.
    int frames = 1;
    // With 5 pages, firstPage 1 and pageCount 3, last is 4: pages 2 and 3 are compared with page
    // 1, for at most 3 frames.
    int last = pageCount < 0 ? pages : std::min(pages, firstPage + pageCount);
    for (int p = firstPage + 1; p < last; ++p) {
        if (!TIFFSetDirectory(tiff, tdir_t(p)) || !samePage(describePage(tiff), first))
            break;
        ++frames;
    }
    // The scan has moved the handle on, and the next check reads the current directory.
    TIFFSetDirectory(tiff, tdir_t(firstPage));
    const std::string unsupported = unsupportedFeature(tiff, first, target);
    if (!unsupported.empty()) {
        imgSetFileProblem(unsupported.c_str());
        return false;
    }
    if (!bmpCreateStack(buffer, int(first.width), int(first.height), frames, target.bytes * 8, target.type)) {
        imgSetFileProblem("the image is too large for an image buffer");
        return false;
    }
    for (int f = 0; f < frames; ++f) {
        if (!TIFFSetDirectory(tiff, tdir_t(firstPage + f)))
            return false;
        bmpSetFrame(buffer, f);
        if (f == 0 && target.type == KPX_TYPE_PALETTE) {
            uint16_t *red, *green, *blue;
            if (TIFFGetField(tiff, TIFFTAG_COLORMAP, &red, &green, &blue)) {
                BYTE lut[768] = {};
                // The colour map has one entry for each possible value, 16 for a 4-bit page, so
                // reading 256 would run past its end. The rest of the table stays black.
                for (int i = 0; i < (1 << std::min<int>(first.bits, 8)); ++i) {
                    lut[3 * i] = BYTE(red[i] >> 8);
                    lut[3 * i + 1] = BYTE(green[i] >> 8);
                    lut[3 * i + 2] = BYTE(blue[i] >> 8);
                }
                bmpWriteLUT(buffer, 0, 256, lut);
            }
        }
        if (!readPageInto(tiff, describePage(tiff), target, buffer))
            return false;
    }
    bmpSetFrame(buffer, 0);
    // The private tag is written with the first page only, and the loop has left the handle on the
    // last one.
    TIFFSetDirectory(tiff, tdir_t(firstPage));
    readCalibration(tiff, buffer);
    if (target.bytes == 2)
        imgAdjust16BitDispl(buffer, -1.0, -1.0);
    readPrivate(tiff, buffer);  // its display map, when it has one, holds
    return true;
}

// Fills one frame of an existing buffer and touches nothing else: no calibration, table or
// properties. The handle stays on the page.
bool readTiffPageIntoFrame(TIFF* tiff, WORD buffer, int page)
{
    if (page < 0 || !TIFFSetDirectory(tiff, tdir_t(page)))
        return false;
    const Page p = describePage(tiff);
    const Target target = privateKind(tiff, targetOf(p), p);
    WORD width = 0, height = 0;
    const int bytes = bmpGetDimension(buffer, &width, &height);
    if (bmpGetType(buffer) != target.type || bytes != target.bytes || width != p.width || height != p.height)
        return false;
    return readPageInto(tiff, p, target, buffer);
}

// The tag alone is not enough, its data must also start with the magic; the entries after it are
// not checked.
bool hasOwnProperties(TIFF* tiff)
{
    uint32_t size = 0;
    const uint8_t* data = nullptr;
    return TIFFGetField(tiff, TIF_TAG_PROPERTIES, &size, &data) && data != nullptr && size >= 4 &&
           std::memcmp(data, kMagic, 4) == 0;
}

// Selects the page and leaves the handle there, so a caller in the midst of another page must go
// back to it.
bool tiffPageInfo(TIFF* tiff, int page, TiffPageInfo& info)
{
    if (page < 0 || !TIFFSetDirectory(tiff, tdir_t(page)))
        return false;
    const Page p = describePage(tiff);
    if (p.width == 0 || p.height == 0)
        return false;
    // Three samples of 8 bits make 24 bits a pixel. The cast keeps the product of two 16-bit
    // values out of signed arithmetic.
    info = {p.width, p.height, uint32_t(p.bits) * p.samples, p.samples};
    return true;
}

}  // namespace zylbase
