// Saving image buffers into image files by the format table.
#include "gif_writer.h"
#include "library.h"

#include <kpx/kpx.h>
#include <zylbase/file_settings.h>

#include <cstring>

namespace zylfile {

namespace {

// Saves an image buffer to a file in the format named by the path's extension. cvtSaveImage finds
// the extension's table row, which gives the kit format, a rule for the bits per pixel and the
// source of the quality factor. It then gets a kit bitmap of the buffer and hands it either to the
// own GIF writer or, with the settings the row calls for, to the kit. Each way out records its
// result as the last error. The JPEG 2000 options are built by a function that the TIFF strip code
// shares.
enum class Bits { Dimension, BinaryOrDimension, Colour, BinaryOrColour, Eight };
// Tells where the factor for the kit comes from: fixed at 0, the caller's argument, or the
// settings of the format concerned.
enum class Quality { Zero, Argument, Jpeg, Cmp, Jpeg2000 };

struct SaveFormat {
    const char* extension;
    int format;  // the kit's format; 0 for the own GIF writer
    Bits bits;
    Quality quality;
};

// Tried in this order; the first extension that matches wins.
const SaveFormat kSaveFormats[] = {
    {"gif", 0, Bits::Eight, Quality::Zero},
    {"bmp", KIT_FMT_BMP, Bits::BinaryOrDimension, Quality::Zero},
    {"tga", KIT_FMT_TGA, Bits::Dimension, Quality::Zero},
    {"wpg", KIT_FMT_WPG, Bits::BinaryOrDimension, Quality::Zero},
    {"ras", KIT_FMT_RAS, Bits::BinaryOrDimension, Quality::Zero},
    {"pct", KIT_FMT_PCT, Bits::BinaryOrDimension, Quality::Zero},
    {"pcx", KIT_FMT_PCX, Bits::BinaryOrDimension, Quality::Zero},
    {"psd", KIT_FMT_PSD, Bits::BinaryOrDimension, Quality::Zero},
    {"wmf", KIT_FMT_WMF, Bits::Dimension, Quality::Zero},
    {"eps", KIT_FMT_EPS, Bits::Dimension, Quality::Zero},
    {"jpg", KIT_FMT_JPEG, Bits::Colour, Quality::Jpeg},
    {"png", KIT_FMT_PNG, Bits::Dimension, Quality::Argument},
    {"cmp", KIT_FMT_CMP, Bits::BinaryOrColour, Quality::Cmp},
    {"jp2", KIT_FMT_JP2, Bits::Colour, Quality::Jpeg2000},
    {"j2k", KIT_FMT_J2K, Bits::Colour, Quality::Jpeg2000},
    {"emf", KIT_FMT_EMF, Bits::Dimension, Quality::Argument},
    {"cmw", KIT_FMT_CMW, Bits::Colour, Quality::Zero},
    {"xwd", KIT_FMT_XWD, Bits::BinaryOrDimension, Quality::Zero},
    {"sgi", KIT_FMT_SGI, Bits::Dimension, Quality::Argument},
};

// The rules differ for palette and binary images. A one-channel palette image is saved with 8 bits
// as bmp but 24 as jpg, which has no palette. A binary image gets 1 bit as bmp and 8 as tga or
// jpg.
int bitsFor(Bits rule, int dimension, int type)
{
    bool binary = type == KPX_TYPE_BINARY;
    int dimensionBits = dimension == 1 ? 8 : 24;
    int colourBits = dimension == 3 || type == KPX_TYPE_PALETTE ? 24 : 8;
    switch (rule) {
    case Bits::Dimension: return dimensionBits;
    case Bits::BinaryOrDimension: return binary ? 1 : dimensionBits;
    case Bits::Colour: return colourBits;
    case Bits::BinaryOrColour: return binary ? 1 : colourBits;
    case Bits::Eight: return 8;
    }
    return dimensionBits;
}

// The progression order of a progress control word: bit 11 gives 1, bit 12
// 2, bit 13 3, bit 14 4, else 0.
int progressionOf(DWORD control)
{
    // The lowest set bit wins: 0x1800 has bits 11 and 12 set and gives 1.
    for (int bit = 11; bit <= 14; ++bit)
        if (control & (1u << bit))
            return bit - 10;
    return 0;
}

}  // namespace

KITJ2KOPTIONS jpeg2000Options(BOOL transform, DWORD control, double value, DWORD progress, int passes)
{
    KITJ2KOPTIONS options{};
    // Fields not assigned below keep the kit's defaults, so this call has to stay ahead of the
    // assignments.
    kitGetDefaultJ2KOptions(&options);
    options.colorTransform = transform;
    // Lower bits take precedence: a control of 3 means lossless, not ratio.
    options.compressionControl = (control & 1)   ? KIT_J2K_LOSSLESS
                                 : (control & 2) ? KIT_J2K_RATIO
                                 : (control & 4) ? KIT_J2K_TARGET_SIZE
                                                 : KIT_J2K_QUALITY_FACTOR;
    // One setting value serves three modes: as the ratio itself, as a target size in units of 1024
    // bytes, or as a quality. All are filled in, and compressionControl says which applies.
    options.ratio = value;
    // A value of 20 gives 20480 bytes. Negative values are raised to 0 first, because converting
    // them to an unsigned type is undefined.
    options.targetSize = DWORD(std::max(0.0, value) * 1024);
    options.qualityFactor = options.compressionControl == KIT_J2K_QUALITY_FACTOR ? qualityFactor(int(value)) : 2;
    options.progressionOrder = progressionOf(progress);
    options.passes = passes;
    return options;
}

KITJ2KOPTIONS fileJpeg2000Options()
{
    // The settings are read anew on each call, so a change takes effect with the next save.
    return jpeg2000Options(j2kGetEnableColorTransform(), j2kGetCompressionControl(), j2kGetCompressionControlValue(),
                           j2kGetProgressControl(), j2kGetPasses());
}

}  // namespace zylfile

using namespace zylfile;

extern "C" WORD cvtSaveImage(WORD buffer, LPCSTR path, int quality)
{
    setSavePath(path);
    setLastError(CVT_OK);
    setCurrentBuffer(buffer);
    WaitCursor wait;
    if (path == nullptr || std::strlen(path) < 3)
        return setLastError(CVT_BAD_ARGUMENT);
    int dimension = bmpGetDimension(buffer, nullptr, nullptr);
    // Later code tells only 1 and 3 apart; bitsFor would treat any other dimension as colour.
    if (dimension != 1 && dimension != 3)
        return setLastError(CVT_BAD_DIMENSION);
    std::string extension = extensionOf(path);
    const SaveFormat* format = nullptr;
    // The comparison is exact, so extensionOf has to deliver the table's form: lower case and
    // without the dot.
    for (const SaveFormat& f : kSaveFormats)
        if (extension == f.extension) {
            format = &f;
            break;
        }
    if (format == nullptr)
        return setLastError(CVT_EXTENSION_NOT_SAVED);
    KitBitmap bitmap;
    WORD code = bitmapOfBuffer(buffer, bitmap);
    if (code != CVT_OK)
        return setLastError(code);
    int type = bmpGetType(buffer);
    if (format->format == 0) {
        // The own GIF writer takes an 8-bit DIB; colour is reduced first.
        if (dimension == 3 &&
            kitColorResBitmap(&bitmap.bitmap, &bitmap.bitmap, 8, KIT_CRF_OPTIMIZEDPALETTE, nullptr, 0) != KIT_SUCCESS)
            return setLastError(CVT_NO_MEMORY);
        HGLOBAL dib = kitConvertToDIB(&bitmap.bitmap);
        if (dib == nullptr)
            return setLastError(CVT_NO_MEMORY);
        WORD written = writeGif(dib, path);
        // The DIB was made for the writer alone and is freed whether or not the writing succeeded.
        GlobalFree(dib);
        return setLastError(written);
    }
    // Copied from the table because the JPEG and CMP cases may switch to a variant of the format.
    int kitFormat = format->format, factor = 0;
    // Stays zeroed except for JPEG, though it is passed to the kit for each format.
    KITSAVEOPTIONS options{};
    switch (format->quality) {
    case Quality::Zero: break;
    case Quality::Argument: factor = quality; break;
    case Quality::Jpeg:
        kitGetDefaultSaveOptions(&options);
        // Progressive files get at least 3 passes, so a setting of 1 is raised to 3; 0 turns
        // progressive off.
        options.passes = jpgGetEnableProgressive() ? std::max(jpgGetPasses(), 3) : 0;
        // With bit 0 clear, the factor stays 0 and the format plain JPEG. The quality argument
        // plays no part for jpg in either case.
        if (jpgGetCompressionMode() & 1) {
            factor = qualityFactor(jpgGetQuality());
            DWORD mode = jpgGetColorMode();
            // Bit 11 is tested first, so 4:1:1 wins if both bits are set.
            kitFormat = (mode & (1u << 11)) ? KIT_FMT_JPEG_411 : (mode & (1u << 12)) ? KIT_FMT_JPEG_422 : KIT_FMT_JPEG;
        }
        break;
    case Quality::Cmp:
        if (type == KPX_TYPE_BINARY) {
            kitFormat = KIT_FMT_CMP_BINARY;
        } else {
            int cmp = cmpGetQuality();
            // The settings 100 and 99 select the kit's negative factors and bypass qualityFactor.
            factor = cmp == 100 ? -1 : cmp == 99 ? -2 : qualityFactor(quality);
        }
        break;
    case Quality::Jpeg2000: {
        KITJ2KOPTIONS j2k = fileJpeg2000Options();
        factor = j2k.qualityFactor;
        // kitSaveFile takes no JPEG 2000 options, so they must be set in the kit before it runs.
        kitSetJ2KOptions(&j2k);
        break;
    }
    }
    int bits = bitsFor(format->bits, dimension, type);
    int result = kitSaveFile(path, &bitmap.bitmap, kitFormat, bits, factor, &options);
    // Whatever the reason the kit gives, a failed save is reported as a write error.
    return setLastError(result == KIT_SUCCESS ? CVT_OK : CVT_WRITE_ERROR);
}
