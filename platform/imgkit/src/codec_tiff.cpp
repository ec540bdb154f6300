// TIFF through libtiff: grey, palette and RGB pages natively, every other
// kind through libtiff's RGBA reader; pages whose one strip is a JPEG 2000
// code stream (compression 34712) through the JPEG 2000 reader.
#include "codecs.h"
#include "color_res.h"
#include "imgkit/tiff_memory.h"

#include <tiffio.h>

#include <algorithm>
#include <memory>

namespace imgkit {

namespace {

constexpr uint16_t kCompressionJpeg2000 = 34712;

// Lets the handle close the file on any way out of a function.
struct TiffCloser {
    void operator()(TIFF* tiff) const { tiffCloseMemory(tiff); }
};
using TiffHandle = std::unique_ptr<TIFF, TiffCloser>;

bool recogniseTiff(const uint8_t* d, size_t n)
{
    // Either byte order, with version number 42. BigTIFF has 43 and is not matched.
    return n >= 4 && ((d[0] == 'I' && d[1] == 'I' && d[2] == 42 && d[3] == 0) ||
                      (d[0] == 'M' && d[1] == 'M' && d[2] == 0 && d[3] == 42));
}

const char* compressionName(uint16_t compression)
{
    switch (compression) {
    case COMPRESSION_NONE: return "Uncompressed";
    case COMPRESSION_LZW: return "LZW";
    case COMPRESSION_PACKBITS: return "PackBits";
    case COMPRESSION_JPEG: case COMPRESSION_OJPEG: return "JPEG";
    case COMPRESSION_CCITTFAX3: return "CCITT G3";
    case COMPRESSION_CCITTFAX4: return "CCITT G4";
    case COMPRESSION_CCITTRLE: return "CCITT RLE";
    case COMPRESSION_ADOBE_DEFLATE: case COMPRESSION_DEFLATE: return "Deflate";
    case kCompressionJpeg2000: return "JPEG 2000";
    // The name is for the file information only; an unlisted scheme may still be decoded by
    // libtiff.
    default: return "Compressed";
    }
}

bool lossy(uint16_t compression)
{
    return compression == COMPRESSION_JPEG || compression == COMPRESSION_OJPEG ||
           compression == kCompressionJpeg2000;
}

int dotsPerInch(TIFF* tiff, ttag_t tag)
{
    float value = 0;
    uint16_t unit = RESUNIT_INCH;
    // 0 stands for no usable resolution. The test is written as !(value > 0) so that it catches a
    // NaN as well, and the upper bound keeps the result within int.
    if (!TIFFGetField(tiff, tag, &value) || !(value > 0) || value > 1e6f)
        return 0;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_RESOLUTIONUNIT, &unit);
    // 118.11 dots per centimetre times 2.54, plus 0.5 for rounding, gives 300. Any unit other than
    // centimetres is taken as inches.
    return int(unit == RESUNIT_CENTIMETER ? value * 2.54f + 0.5f : value + 0.5f);
}

// Sample `index` of a scanline of `bits`-bit samples, as 8 bits (16-bit
// samples keep their high byte).
uint8_t sampleOf(const Bytes& line, size_t index, int bits)
{
    if (bits == 16)
        return uint8_t((line[2 * index] | line[2 * index + 1] << 8) >> 8);  // native little-endian
    if (bits == 8)
        return line[index];
    // Samples are packed from the high bit down. For 2-bit sample 5 the bit offset is 10, so byte
    // 1 is shifted right by 8 - 2 - 2 = 4 and masked with 3. The depth must divide 8, or a sample
    // could span two bytes. The value is not scaled, as it serves as a palette index.
    return uint8_t((line[index * size_t(bits) / 8] >> (8 - bits - (index * size_t(bits)) % 8)) & ((1 << bits) - 1));
}

// Contiguous strips of 1 (grey, palette) or 3 (RGB) used channels.
void readScanlines(TIFF* tiff, int bits, int samples, Raster& page)
{
    int channels = page.rgb ? 3 : 1;
    tmsize_t lineBytes = TIFFScanlineSize(tiff);
    // Makes sure that a scanline holds all the samples sampleOf will ask for, since that function
    // tests no bounds. Ten 4-bit samples need 5 bytes.
    uint64_t needed = (uint64_t(page.width) * uint64_t(samples) * uint64_t(bits) + 7) / 8;
    if (lineBytes <= 0 || uint64_t(lineBytes) < needed)
        fail(KIT_ERR_BAD_DATA);
    Bytes line(size_t(lineBytes), 0);
    for (int y = 0; y < page.height; ++y) {
        // Rows are read in ascending order because compressed strips are decoded in sequence.
        if (TIFFReadScanline(tiff, line.data(), uint32_t(y), 0) < 0)
            fail(KIT_ERR_BAD_DATA);
        uint8_t* out = page.row(y);
        // Steps by samples but copies only the first channels of each pixel, so extra samples such
        // as alpha are passed over.
        for (int x = 0; x < page.width; ++x)
            for (int c = 0; c < channels; ++c)
                out[channels * x + c] = sampleOf(line, size_t(x) * size_t(samples) + size_t(c), bits);
    }
}

// Grey or palette pages of up to 16 bits.
void readIndexed(TIFF* tiff, int width, int height, uint16_t bits, uint16_t samples, uint16_t photometric,
                 Raster& page)
{
    page.allocate(width, height, false);
    if (photometric == PHOTOMETRIC_PALETTE) {
        // The three arrays belong to libtiff and must not be freed here.
        uint16_t *red, *green, *blue;
        if (bits > 8 || !TIFFGetField(tiff, TIFFTAG_COLORMAP, &red, &green, &blue))
            fail(KIT_ERR_BAD_DATA);
        // One entry for each value a sample can take. The map has 16-bit colours, of which the
        // high byte is kept.
        page.palette.resize(size_t(1) << bits);
        for (size_t i = 0; i < page.palette.size(); ++i)
            page.palette[i] = makeColor(red[i] >> 8, green[i] >> 8, blue[i] >> 8);
    } else {
        // 16-bit samples arrive as their high byte, so they need 256 entries like 8-bit ones;
        // 4-bit samples need 16.
        page.setGrayPalette(bits >= 8 ? 256 : 1 << bits);
        // Turning the palette round makes index 0 white and leaves the pixels as stored.
        if (photometric == PHOTOMETRIC_MINISWHITE)
            std::reverse(page.palette.begin(), page.palette.end());
    }
    readScanlines(tiff, bits, samples, page);
}

void readRgba(TIFF* tiff, int width, int height, Raster& page)
{
    // Comes before the buffer is allocated, counting 4 bytes a pixel for the RGBA copy.
    checkImageSize(width, height, 4);
    std::vector<uint32_t> pixels(size_t(width) * size_t(height));
    // The top-left orientation puts the rows in page order, so pixel i of the buffer is pixel i of
    // the page. The last argument, 0, lets libtiff carry on after a decoding error where it can.
    if (!TIFFReadRGBAImageOriented(tiff, uint32_t(width), uint32_t(height), pixels.data(), ORIENTATION_TOPLEFT, 0))
        fail(KIT_ERR_BAD_DATA);
    page.allocate(width, height, true);
    // Relies on page rows lying one after another without padding. Alpha is dropped.
    for (size_t i = 0; i < pixels.size(); ++i) {
        page.pixels[3 * i] = uint8_t(TIFFGetR(pixels[i]));
        page.pixels[3 * i + 1] = uint8_t(TIFFGetG(pixels[i]));
        page.pixels[3 * i + 2] = uint8_t(TIFFGetB(pixels[i]));
    }
}

void readJpeg2000Strip(TIFF* tiff, Raster* page)
{
    // The code stream is handed on in one piece, so an image split into several strips is refused.
    if (TIFFNumberOfStrips(tiff) != 1)
        fail(KIT_ERR_BAD_DATA);
    uint64_t* counts = nullptr;
    // The size comes from the file, so it is tested against the memory limit before the buffer is
    // made. The array belongs to libtiff.
    if (!TIFFGetField(tiff, TIFFTAG_STRIPBYTECOUNTS, &counts) || counts[0] == 0 || counts[0] > kitGetMemoryLimit())
        fail(KIT_ERR_BAD_DATA);
    Bytes strip(size_t(counts[0]), 0);
    // A raw read returns the stored bytes without passing them through a libtiff decoder.
    if (TIFFReadRawStrip(tiff, 0, strip.data(), tmsize_t(strip.size())) != tmsize_t(strip.size()))
        fail(KIT_ERR_BAD_DATA);
    // Takes the details of the inner stream and is then dropped, so the caller's info keeps what
    // readTiff set from the tags.
    KITFILEINFO inner{};
    readJpeg2000(strip.data(), strip.size(), inner, page);
}

void readTiff(const Bytes& data, int pageNumber, KITFILEINFO& info, Raster* page)
{
    TiffHandle tiff(tiffOpenMemory(data.data(), data.size()));
    if (!tiff)
        fail(KIT_ERR_BAD_DATA);
    // Stored before the page is looked up, as the test below needs it. Page numbers start at 1 and
    // libtiff directories at 0.
    info.totalPages = int(std::min<tdir_t>(TIFFNumberOfDirectories(tiff.get()), 65535));
    if (pageNumber > info.totalPages || !TIFFSetDirectory(tiff.get(), tdir_t(pageNumber - 1)))
        fail(KIT_ERR_NO_PAGE);
    uint32_t width = 0, height = 0;
    // These values stand for tags that are absent and have no default in libtiff.
    uint16_t bits = 1, samples = 1, photometric = PHOTOMETRIC_MINISBLACK, compression = COMPRESSION_NONE,
             planar = PLANARCONFIG_CONTIG, extra = 0;
    uint16_t* extraTypes = nullptr;
    TIFFGetField(tiff.get(), TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tiff.get(), TIFFTAG_IMAGELENGTH, &height);
    TIFFGetFieldDefaulted(tiff.get(), TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetFieldDefaulted(tiff.get(), TIFFTAG_SAMPLESPERPIXEL, &samples);
    TIFFGetFieldDefaulted(tiff.get(), TIFFTAG_COMPRESSION, &compression);
    TIFFGetFieldDefaulted(tiff.get(), TIFFTAG_PLANARCONFIG, &planar);
    TIFFGetFieldDefaulted(tiff.get(), TIFFTAG_EXTRASAMPLES, &extra, &extraTypes);
    // The tag has no default, so the sample count decides: three or more are taken as RGB, fewer
    // as grey.
    if (!TIFFGetField(tiff.get(), TIFFTAG_PHOTOMETRIC, &photometric))
        photometric = samples >= 3 ? PHOTOMETRIC_RGB : PHOTOMETRIC_MINISBLACK;
    if (width == 0 || height == 0 || width > 65535 || height > 65535 || samples == 0)
        fail(KIT_ERR_BAD_DATA);
    // The depth counts extra samples too: four samples of 8 bits are reported as 32.
    describe(info, KIT_FMT_TIFF, int(width), int(height), int(bits) * int(samples), compressionName(compression));
    if (!lossy(compression))
        info.flags |= KIT_INFO_LOSSLESS;
    if (extra > 0)
        info.flags |= KIT_INFO_HAS_ALPHA;
    // Must follow describe, which is given the plain TIFF format.
    if (compression == kCompressionJpeg2000)
        info.format = KIT_FMT_TIFF_J2K;
    info.xResolution = dotsPerInch(tiff.get(), TIFFTAG_XRESOLUTION);
    info.yResolution = dotsPerInch(tiff.get(), TIFFTAG_YRESOLUTION);
    if (page == nullptr)
        return;
    // Must come before the choice below, whose branches all have libtiff decode the pixels.
    if (compression == kCompressionJpeg2000) {
        readJpeg2000Strip(tiff.get(), page);
        return;
    }
    // With one sample per pixel the two planar layouts are the same.
    bool contiguous = planar == PLANARCONFIG_CONTIG || samples == 1;
    bool simple = contiguous && !TIFFIsTiled(tiff.get());
    bool grey = photometric == PHOTOMETRIC_MINISBLACK || photometric == PHOTOMETRIC_MINISWHITE;
    // One sample apart from the extras, at 1, 2, 4, 8 or 16 bits, the depths sampleOf can unpack.
    // Grey with alpha qualifies, as 2 - 1 = 1.
    if (simple && samples - extra == 1 && bits <= 16 && (bits == 16 || 8 % bits == 0) &&
        (grey || (photometric == PHOTOMETRIC_PALETTE && bits <= 8))) {
        readIndexed(tiff.get(), int(width), int(height), bits, samples, photometric, *page);
    } else if (simple && photometric == PHOTOMETRIC_RGB && samples >= 3 && (bits == 8 || bits == 16)) {
        // Further samples are allowed here, since readScanlines takes just the first three.
        page->allocate(int(width), int(height), true);
        readScanlines(tiff.get(), bits, samples, *page);
    } else {
        // Takes what is left, such as tiled pages, separate planes and other colour models, and
        // leaves the conversion to libtiff.
        readRgba(tiff.get(), int(width), int(height), *page);
    }
}

void setResolution(TIFF* tiff, const SaveImage& image)
{
    TIFFSetField(tiff, TIFFTAG_XRESOLUTION, float(image.xResolution()));
    TIFFSetField(tiff, TIFFTAG_YRESOLUTION, float(image.yResolution()));
    TIFFSetField(tiff, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
}

// Photometric interpretation of an image of up to 8 bits: black-is-zero
// for an ascending grey ramp, white-is-zero for a 1-bit white-black one,
// else a palette.
uint16_t photometricOf(const SaveImage& image)
{
    if (image.bits() == 24)
        return PHOTOMETRIC_RGB;
    // The ramp is tried first, so a 1-bit black-white palette is black-is-zero and only the
    // reverse order reaches the test below.
    if (image.grayRamp())
        return PHOTOMETRIC_MINISBLACK;
    const RGBQUAD* p = image.bitmap.palette;
    if (image.bits() == 1 && p[0].rgbRed == 255 && p[0].rgbGreen == 255 && p[0].rgbBlue == 255 && p[1].rgbRed == 0 &&
        p[1].rgbGreen == 0 && p[1].rgbBlue == 0)
        return PHOTOMETRIC_MINISWHITE;
    return PHOTOMETRIC_PALETTE;
}

uint16_t compressionOf(int format)
{
    switch (format) {
    case KIT_FMT_TIFF_LZW: return COMPRESSION_LZW;
    case KIT_FMT_TIFF_PACKBITS: return COMPRESSION_PACKBITS;
    case KIT_FMT_TIFF_JPEG: return COMPRESSION_JPEG;
    // Both formats are stored as Group 4, which writeTiff allows for 1-bit images only.
    case KIT_FMT_TIFF_G4: case KIT_FMT_CMP_BINARY: return COMPRESSION_CCITTFAX4;
    case KIT_FMT_TIFF_J2K: return kCompressionJpeg2000;
    // Plain KIT_FMT_TIFF ends here and is written uncompressed.
    default: return COMPRESSION_NONE;
    }
}

void writeTiff(const SaveImage& image, const SaveRequest& request, Writer& out)
{
    uint16_t compression = compressionOf(request.format);
    uint16_t photometric = photometricOf(image);
    bool expand = false;  // palette pages that JPEG cannot store go as RGB
    if (compression == COMPRESSION_CCITTFAX4 && image.bits() != 1)
        fail(KIT_ERR_UNSUPPORTED);
    // JPEG has no palette and no white-is-zero form here, so such images are turned into RGB
    // samples.
    if (compression == COMPRESSION_JPEG && photometric != PHOTOMETRIC_MINISBLACK && photometric != PHOTOMETRIC_RGB)
        expand = true;
    // JPEG needs 8-bit samples, so a 1-bit or 4-bit image is expanded even when it is a grey ramp.
    if (compression == COMPRESSION_JPEG && image.bits() < 8)
        expand = true;
    // A JPEG 2000 strip holds grey or RGB samples, as its writer makes them.
    if (compression == kCompressionJpeg2000)
        expand = !(photometric == PHOTOMETRIC_MINISBLACK);
    // Declared before the handle so that it is destroyed after it; closing the file may still
    // write to this buffer.
    Bytes encoded;
    TiffHandle tiff(tiffCreateMemory(encoded));
    if (!tiff)
        fail(KIT_ERR_NOMEM);
    TIFF* t = tiff.get();
    // The bits per pixel in the file, which can differ from the image: a 4-bit palette saved as
    // JPEG gives 24, and a 1-bit black-white ramp saved as JPEG 2000 gives 8.
    int bits = expand ? 24 : compression == kCompressionJpeg2000 ? 8 : image.bits();
    TIFFSetField(t, TIFFTAG_IMAGEWIDTH, uint32_t(image.width()));
    TIFFSetField(t, TIFFTAG_IMAGELENGTH, uint32_t(image.height()));
    // 24 bits are described as three samples of 8; otherwise there is one sample with the full
    // depth.
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, uint16_t(bits == 24 ? 8 : bits));
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, uint16_t(bits == 24 ? 3 : 1));
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, expand ? PHOTOMETRIC_RGB : photometric);
    TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(t, TIFFTAG_COMPRESSION, compression);
    setResolution(t, image);
    // Has to follow the compression tag, because libtiff knows the quality setting only once the
    // JPEG codec is chosen.
    if (compression == COMPRESSION_JPEG)
        TIFFSetField(t, TIFFTAG_JPEGQUALITY, jpegQualityOf(request.qualityFactor));
    if (!expand && photometric == PHOTOMETRIC_PALETTE) {
        int n = 1 << bits;
        std::vector<uint16_t> map(size_t(n) * 3);
        for (int i = 0; i < n; ++i) {
            // The factor 257 spreads 8 bits over 16: 255 becomes 65535 and 128 becomes 32896,
            // whose high byte is 128 again, so readIndexed gets the same colour back.
            map[size_t(i)] = uint16_t(image.bitmap.palette[i].rgbRed * 257);
            map[size_t(n + i)] = uint16_t(image.bitmap.palette[i].rgbGreen * 257);
            map[size_t(2 * n + i)] = uint16_t(image.bitmap.palette[i].rgbBlue * 257);
        }
        TIFFSetField(t, TIFFTAG_COLORMAP, map.data(), map.data() + n, map.data() + 2 * n);
    }
    if (compression == kCompressionJpeg2000) {
        // Puts the whole image into one strip, which readJpeg2000Strip requires.
        TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, uint32_t(image.height()));
        Bytes stream = writeJpeg2000(image, true, request.qualityFactor);
        // The stream is already compressed, so it is written raw, past the libtiff encoders.
        if (TIFFWriteRawStrip(t, 0, stream.data(), tmsize_t(stream.size())) < 0)
            fail(KIT_ERR_WRITE);
    } else {
        // Asked for only after the size, depth and compression are set, because libtiff works out
        // the strip height from them.
        TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(t, 0));
        // Three bytes a pixel is the widest case, so the buffer serves both branches.
        Bytes line(size_t(image.width()) * 3 + 4);
        for (int y = 0; y < image.height(); ++y) {
            const uint8_t* in = image.row(y);
            uint8_t* o = line.data();
            if (bits == 24) {
                for (int x = 0; x < image.width(); ++x) {
                    // The lookup resolves the palette of expanded images and gives 24-bit pixels
                    // in the red-first order of TIFF.
                    RGBQUAD c = image.color(in, x);
                    o[3 * x] = c.rgbRed;
                    o[3 * x + 1] = c.rgbGreen;
                    o[3 * x + 2] = c.rgbBlue;
                }
            } else {
                // Packed pixels are copied in whole bytes: 10 pixels of 1 bit take (10 + 7) / 8 =
                // 2. The copy matters because libtiff may change the buffer it is given while
                // encoding.
                std::memcpy(o, in, size_t((image.width() * bits + 7) / 8));
            }
            if (TIFFWriteScanline(t, o, uint32_t(y), 0) < 0)
                fail(KIT_ERR_WRITE);
        }
    }
    if (!TIFFWriteDirectory(t))
        fail(KIT_ERR_WRITE);
    // Closes the file so that all output is in encoded before it is copied; the handle is then
    // empty and does not close it again.
    tiff.reset();
    out.bytes(encoded.data(), encoded.size());
}

// A format added here also needs a case in compressionOf, or it is written uncompressed.
const int kTiffFormats[] = {KIT_FMT_TIFF,       KIT_FMT_TIFF_LZW,   KIT_FMT_TIFF_PACKBITS, KIT_FMT_TIFF_JPEG,
                            KIT_FMT_TIFF_G4,    KIT_FMT_CMP_BINARY, KIT_FMT_TIFF_J2K,      0};

}  // namespace

const Codec kTiffCodec = {"TIFF", &recogniseTiff, &readTiff, kTiffFormats, kBits1 | kBits4 | kBits8 | kBits24,
                          &writeTiff};

}  // namespace imgkit
