// PNG through libpng: every colour type and depth is read (16-bit samples
// keep their high byte, alpha is dropped); 1-, 4- and 8-bit palette or grey
// and 24-bit colour images are written.
#include "codecs.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <new>

namespace imgkit {

namespace {

// Connects libpng to memory buffers through callbacks and converts between its rows and the kit's
// images. Reading fills in the file information first, then has libpng reduce the samples to 8
// bits without alpha and decode straight into the page. Writing collects the encoded bytes in a
// buffer of its own. In both directions a libpng error jumps back to a setjmp point, the libpng
// structures are destroyed, and only then is a failure raised.
bool recognisePng(const uint8_t* d, size_t n)
{
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', 13, 10, 26, 10};
    return n >= 8 && std::memcmp(d, kSignature, 8) == 0;
}

// A cursor over the file bytes, which it does not own. The position must never pass the size, or
// the subtraction in pngRead would wrap round.
struct PngInput {
    const uint8_t* data;
    size_t size;
    size_t pos;
};

void pngRead(png_structp png, png_bytep out, png_size_t n)
{
    auto* in = static_cast<PngInput*>(png_get_io_ptr(png));
    // libpng expects exactly n bytes, so a short supply is reported as an error, which does not
    // return here.
    if (n > in->size - in->pos)
        png_error(png, "truncated");
    std::memcpy(out, in->data + in->pos, n);
    in->pos += n;
}

// Appends to the byte buffer registered as the I/O pointer, so the output grows in the order
// libpng produces it.
void pngWrite(png_structp png, png_bytep data, png_size_t n)
{
    static_cast<Bytes*>(png_get_io_ptr(png))->insert(static_cast<Bytes*>(png_get_io_ptr(png))->end(), data,
                                                     data + n);
}

void pngFlush(png_structp) {}

void pngQuiet(png_structp, png_const_charp) {}

// libpng requires that its error handler does not return. The jump lands in the setjmp branch of
// readPng or writePng, whichever is running.
void pngFail(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

void readPng(const Bytes& data, int pageNumber, KITFILEINFO& info, Raster* page)
{
    if (pageNumber != 1)
        fail(KIT_ERR_NO_PAGE);
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, &pngFail, &pngQuiet);
    if (png == nullptr)
        fail(KIT_ERR_NOMEM);
    png_infop pngInfo = png_create_info_struct(png);
    PngInput input{data.data(), data.size(), 0};
    Bytes rows;
    // Declared ahead of setjmp because a longjmp runs no destructors; objects that own memory must
    // not be created inside the guarded block and jumped over.
    std::vector<png_bytep> rowPointers;
    int code = 0;
    if (setjmp(png_jmpbuf(png))) {
        code = KIT_ERR_BAD_DATA;
    } else if (pngInfo == nullptr) {
        code = KIT_ERR_NOMEM;
    } else {
        png_set_read_fn(png, &input, &pngRead);
        // Larger sides make png_read_info raise an error, which ends as KIT_ERR_BAD_DATA.
        png_set_user_limits(png, 65535, 65535);
        png_set_chunk_malloc_max(png, 1 << 24);
        png_read_info(png, pngInfo);
        png_uint_32 width = png_get_image_width(png, pngInfo), height = png_get_image_height(png, pngInfo);
        int depth = png_get_bit_depth(png, pngInfo), type = png_get_color_type(png, pngInfo);
        int channels = png_get_channels(png, pngInfo);
        // Depth and channels are those of the file, taken before the conversions below: 16-bit RGB
        // with alpha is described as 64 bits.
        describe(info, KIT_FMT_PNG, int(width), int(height), depth * channels, "Deflate");
        info.flags |= KIT_INFO_LOSSLESS;
        if (png_get_interlace_type(png, pngInfo) != PNG_INTERLACE_NONE)
            info.flags |= KIT_INFO_INTERLACED;
        if (type & PNG_COLOR_MASK_ALPHA)
            info.flags |= KIT_INFO_HAS_ALPHA;
        if (png_get_valid(png, pngInfo, PNG_INFO_tRNS))
            info.flags |= KIT_INFO_TRANSPARENT;
        png_uint_32 xppm = png_get_x_pixels_per_meter(png, pngInfo), yppm = png_get_y_pixels_per_meter(png, pngInfo);
        // Pixels per metre to dots per inch, rounded: 2835 × 254 + 5000 is 725090, which gives 72.
        // A file without a physical resolution gives 0.
        info.xResolution = int((uint64_t(xppm) * 254 + 5000) / 10000);
        info.yResolution = int((uint64_t(yppm) * 254 + 5000) / 10000);
        // Exceptions are caught inside the guarded block so that the libpng structures are still
        // destroyed before the error is passed on.
        if (page != nullptr) try {
            // Index pages for palette and grey images of up to 8 bits.
            bool indexed = type == PNG_COLOR_TYPE_PALETTE || !(type & PNG_COLOR_MASK_COLOR);
            if (depth == 16)
                png_set_strip_16(png);
            if (type & PNG_COLOR_MASK_ALPHA)
                png_set_strip_alpha(png);
            // Samples of 1, 2 and 4 bits are spread to one byte each, the form an index page takes
            // here.
            if (depth < 8)
                png_set_packing(png);
            png_set_interlace_handling(png);
            // Fixes the row layout after the conversions, so it must follow the last png_set call
            // and come before rows are read.
            png_read_update_info(png, pngInfo);
            checkImageSize(width, height, indexed ? 1 : 3);
            page->allocate(int(width), int(height), !indexed);
            if (type == PNG_COLOR_TYPE_PALETTE) {
                png_colorp colours = nullptr;
                int count = 0;
                png_get_PLTE(png, pngInfo, &colours, &count);
                // The palette is sized by the depth and not by the file's colour count. A shorter
                // table leaves zeroed entries, and a longer one is cut.
                page->palette.resize(size_t(1) << depth);
                for (int i = 0; i < count && i < int(page->palette.size()); ++i)
                    page->palette[size_t(i)] = makeColor(colours[i].red, colours[i].green, colours[i].blue);
            } else if (indexed) {
                page->palette.resize(size_t(1) << std::min(depth, 8));
                int levels = int(page->palette.size());
                for (int i = 0; i < levels; ++i) {
                    // Spreads the grey levels evenly over 0 to 255: 2-bit samples give 0, 85, 170
                    // and 255.
                    int v = i * 255 / (levels - 1);
                    page->palette[size_t(i)] = makeColor(v, v, v);
                }
            }
            rowPointers.resize(height);
            for (png_uint_32 y = 0; y < height; ++y)
                rowPointers[y] = page->row(int(y));
            png_read_image(png, rowPointers.data());
        } catch (const Failure& failure) {
            code = failure.code;
        } catch (const std::bad_alloc&) {
            code = KIT_ERR_NOMEM;
        }
    }
    png_destroy_read_struct(&png, pngInfo != nullptr ? &pngInfo : nullptr, nullptr);
    if (code != 0)
        fail(code);
}

void writePng(const SaveImage& image, const SaveRequest& request, Writer& out)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, &pngFail, &pngQuiet);
    if (png == nullptr)
        fail(KIT_ERR_NOMEM);
    png_infop pngInfo = png_create_info_struct(png);
    // The encoded file is held here and copied to the writer only at the end, so a failed encoding
    // adds nothing to the output.
    Bytes encoded;
    Bytes line(size_t(image.width()) * 3 + 4);
    volatile bool failed = false;
    if (setjmp(png_jmpbuf(png))) {
        failed = true;
    } else if (pngInfo != nullptr) {
        png_set_write_fn(png, &encoded, &pngWrite, &pngFlush);
        // A palette that is a grey ramp needs no colour table, since the indexes already serve as
        // grey samples.
        bool grey = image.bits() <= 8 && image.grayRamp();
        int type = image.bits() == 24 ? PNG_COLOR_TYPE_RGB : grey ? PNG_COLOR_TYPE_GRAY : PNG_COLOR_TYPE_PALETTE;
        int depth = image.bits() == 24 ? 8 : image.bits();
        png_set_IHDR(png, pngInfo, png_uint_32(image.width()), png_uint_32(image.height()), depth, type,
                     PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        // A quality factor in the kit's range chooses the zlib level.
        if (request.qualityFactor > 0)
            png_set_compression_level(png, std::clamp(request.qualityFactor / 26, 1, 9));
        if (type == PNG_COLOR_TYPE_PALETTE) {
            png_color colours[256];
            int n = 1 << depth;
            for (int i = 0; i < n; ++i)
                colours[i] = png_color{image.bitmap.palette[i].rgbRed, image.bitmap.palette[i].rgbGreen,
                                       image.bitmap.palette[i].rgbBlue};
            png_set_PLTE(png, pngInfo, colours, n);
        }
        // Dots per inch to pixels per metre: 72 gives 720127 / 254 = 2835, which readPng turns
        // back into 72.
        png_uint_32 xppm = png_uint_32((int64_t(image.xResolution()) * 10000 + 127) / 254);
        png_uint_32 yppm = png_uint_32((int64_t(image.yResolution()) * 10000 + 127) / 254);
        png_set_pHYs(png, pngInfo, xppm, yppm, PNG_RESOLUTION_METER);
        // Writes what has been set up to this point, so the header, palette and resolution calls
        // must come first.
        png_write_info(png, pngInfo);
        for (int y = 0; y < image.height(); ++y) {
            const uint8_t* in = image.row(y);
            if (image.bits() == 24) {
                for (int x = 0; x < image.width(); ++x) {
                    line[3 * size_t(x)] = in[3 * x + 2];
                    line[3 * size_t(x) + 1] = in[3 * x + 1];
                    line[3 * size_t(x) + 2] = in[3 * x];
                }
            } else {
                std::memcpy(line.data(), in, size_t((image.width() * depth + 7) / 8));
            }
            png_write_row(png, line.data());
        }
        png_write_end(png, pngInfo);
    }
    bool noMemory = pngInfo == nullptr;
    png_destroy_write_struct(&png, pngInfo != nullptr ? &pngInfo : nullptr);
    // The setjmp branch stands for an encoding error; otherwise the info structure could not be
    // allocated.
    if (failed || noMemory)
        fail(failed ? KIT_ERR_WRITE : KIT_ERR_NOMEM);
    out.bytes(encoded.data(), encoded.size());
}

const int kPngFormats[] = {KIT_FMT_PNG, 0};

}  // namespace

const Codec kPngCodec = {"PNG", &recognisePng, &readPng, kPngFormats, kBits1 | kBits4 | kBits8 | kBits24, &writePng};

}  // namespace imgkit
