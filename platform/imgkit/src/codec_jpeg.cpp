// JPEG (JFIF) through libjpeg-turbo: reading grey, colour and CMYK files;
// writing grey or colour at a quality and sampling, baseline or
// progressive. It also serves the kit's compressed formats CMP and the
// memory format 5, which are JFIF.
#include "codecs.h"

#include <jpeglib.h>
#include <jerror.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>

namespace imgkit {

namespace {

// The callbacks get only the jpeg_error_mgr pointer that libjpeg holds and cast it back to
// JpegError, so manager must stay the first member.
struct JpegError {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    bool truncated = false;
};

// libjpeg requires that error_exit does not return, and its default ends the process. The jump
// lands in the setjmp of readJpeg or writeJpeg, which then releases the codec object.
void jpegErrorExit(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1);
}

// Warnings stay quiet; data that end before the image does make the read
// fail (the decoder would fill the rest with grey).
void jpegQuiet(j_common_ptr info, int level)
{
    // libjpeg passes level -1 for warnings and 0 or more for trace messages. The premature-end
    // warning alone is remembered; readJpeg looks at the flag after decoding.
    if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF)
        reinterpret_cast<JpegError*>(info->err)->truncated = true;
}

bool recogniseJpeg(const uint8_t* d, size_t n)
{
    return n >= 3 && d[0] == 0xFF && d[1] == 0xD8 && d[2] == 0xFF;
}

void readJpegFile(const Bytes& data, int pageNumber, KITFILEINFO& info, Raster* page)
{
    if (pageNumber != 1)
        fail(KIT_ERR_NO_PAGE);
    readJpeg(data.data(), data.size(), info, page);
}

// The sampling of the JFIF formats: 4:4:4, 4:2:2 or 4:2:0.
int samplingOf(int format)
{
    // The format named 411 gets 420, colour halved in both directions. CMP and the memory format
    // fall through to 444.
    return format == KIT_FMT_JPEG_422 ? 422 : format == KIT_FMT_JPEG_411 ? 420 : 444;
}

void writeJpegFile(const SaveImage& image, const SaveRequest& request, Writer& out)
{
    int quality = request.qualityFactor;
    int sampling = samplingOf(request.format);
    if (request.format == KIT_FMT_CMP || request.format == KIT_FMT_JFIF_MEMORY) {
        // The kit's own factors -1 (best) and -2 (nearly best).
        if (quality == -1 || quality == -2) {
            sampling = 444;
            // Factor -1 becomes 2, which jpegQualityOf turns into quality 100, and -2 becomes 7,
            // quality 98. For the other formats negative factors are clamped to 2 there.
            quality = quality == -1 ? 2 : 7;
        }
    }
    // The whole file is built in memory first, so a failed encoding leaves nothing in the writer.
    Bytes encoded = writeJpeg(image, quality, request.passes, sampling);
    out.bytes(encoded.data(), encoded.size());
}

const int kJpegFormats[] = {KIT_FMT_JPEG, KIT_FMT_JPEG_422, KIT_FMT_JPEG_411, KIT_FMT_CMP, KIT_FMT_JFIF_MEMORY, 0};

}  // namespace

// Maps factor 2 (best) to 255 (worst) onto libjpeg's quality 100 to 1. Adding 126, half of 253,
// rounds the division: factor 20 gives (1800 + 126) / 253 = 7, so quality 93. Factor 255 would
// give 0 and is raised to 1.
int jpegQualityOf(int qualityFactor)
{
    int factor = std::clamp(qualityFactor, 2, 255);
    return std::clamp(100 - ((factor - 2) * 100 + 126) / 253, 1, 100);
}

// Fills info from the header and decodes pixels only when page is given. Failures are only noted
// in flags and raised after the decompressor is destroyed. When decoding fails midway, the page
// can already hold some rows.
void readJpeg(const uint8_t* data, size_t size, KITFILEINFO& info, Raster* page)
{
    // Zeroed so that jpeg_destroy_decompress finds no memory manager to release if creation itself
    // fails.
    jpeg_decompress_struct cinfo{};
    JpegError error{};
    cinfo.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = &jpegErrorExit;
    error.manager.emit_message = &jpegQuiet;
    // Declared before setjmp, because a longjmp past a living C++ object with a destructor is
    // undefined behaviour.
    Bytes line;
    bool failed = false, tooLarge = false;
    if (setjmp(error.jump)) {
        failed = true;
    } else {
        jpeg_create_decompress(&cinfo);
        cinfo.mem->max_memory_to_use = long(std::min<SIZE_T>(kitGetMemoryLimit(), 1UL << 40));
        jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
        jpeg_read_header(&cinfo, TRUE);
        int components = cinfo.num_components;
        describe(info, KIT_FMT_JPEG, int(cinfo.image_width), int(cinfo.image_height), 8 * components, "JPEG");
        if (cinfo.progressive_mode)
            info.flags |= KIT_INFO_INTERLACED;
        // Density unit 0 gives only a pixel aspect ratio, so it sets no resolution. Unit 2 is dots
        // per centimetre: 118 * 2.54 + 0.5 truncates to 300 dots per inch.
        if (cinfo.saw_JFIF_marker && cinfo.X_density > 0 && cinfo.Y_density > 0 && cinfo.density_unit != 0) {
            double scale = cinfo.density_unit == 2 ? 2.54 : 1.0;
            info.xResolution = int(cinfo.X_density * scale + 0.5);
            info.yResolution = int(cinfo.Y_density * scale + 0.5);
        }
        if (page != nullptr) {
            // Widened to 64 bits before multiplying, as 65535 × 65535 × 4 bytes does not fit in
            // 32.
            uint64_t pixels = uint64_t(cinfo.image_width) * cinfo.image_height;
            bool grey = cinfo.jpeg_color_space == JCS_GRAYSCALE;
            bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
            if (cinfo.image_width == 0 || cinfo.image_height == 0 || cinfo.image_width > 65535 ||
                cinfo.image_height > 65535) {
                failed = true;
            } else if (pixels * 4 > kitGetMemoryLimit()) {
                tooLarge = true;
            } else {
                // libjpeg turns YCCK into CMYK but offers no CMYK to RGB conversion, so the loop
                // below does that step itself.
                cinfo.out_color_space = grey ? JCS_GRAYSCALE : cmyk ? JCS_CMYK : JCS_RGB;
                jpeg_start_decompress(&cinfo);
                // output_width and output_height are set by jpeg_start_decompress, hence the
                // allocation after it.
                page->allocate(int(cinfo.output_width), int(cinfo.output_height), !grey);
                if (grey)
                    page->setGrayPalette(256);
                line.resize(size_t(cinfo.output_width) * size_t(cinfo.output_components));
                while (cinfo.output_scanline < cinfo.output_height) {
                    JSAMPROW row = line.data();
                    // Taken before the read, since jpeg_read_scanlines advances output_scanline.
                    int y = int(cinfo.output_scanline);
                    jpeg_read_scanlines(&cinfo, &row, 1);
                    uint8_t* o = page->row(y);
                    if (!cmyk) {
                        std::memcpy(o, line.data(), line.size());
                        continue;
                    }
                    // Adobe writes CMYK inverted; K darkens every channel.
                    for (size_t x = 0; x < cinfo.output_width; ++x) {
                        const uint8_t* c = &line[4 * x];
                        // With inverted values, K = 255 means no black and leaves the channel as
                        // it is, while K = 0 gives black. A channel of 200 with K = 128 becomes
                        // 200 * 128 / 255 = 100.
                        for (int k = 0; k < 3; ++k)
                            o[3 * x + size_t(k)] = uint8_t(c[k] * c[3] / 255);
                    }
                }
                jpeg_finish_decompress(&cinfo);
            }
        }
    }
    jpeg_destroy_decompress(&cinfo);
    if (tooLarge)
        fail(KIT_ERR_TOO_LARGE);
    // A file that ends early is refused even though libjpeg completed the picture with filler.
    if (failed || error.truncated)
        fail(KIT_ERR_BAD_DATA);
}

Bytes writeJpeg(const SaveImage& image, int qualityFactor, int passes, int sampling)
{
    // A palette image that is not a grey ramp is expanded to RGB, since JPEG has no palettes.
    bool grey = image.bits() <= 8 && image.grayRamp();
    int components = grey ? 1 : 3;
    jpeg_compress_struct cinfo{};
    JpegError error{};
    cinfo.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = &jpegErrorExit;
    error.manager.emit_message = &jpegQuiet;
    // Starting from null makes jpeg_mem_dest allocate the buffer and replace it as it grows. The
    // caller owns the final one and must free it, also after an error.
    unsigned char* buffer = nullptr;
    unsigned long length = 0;
    Bytes line(size_t(image.width()) * 3);
    Bytes result;
    bool failed = false;
    if (setjmp(error.jump)) {
        failed = true;
    } else {
        jpeg_create_compress(&cinfo);
        jpeg_mem_dest(&cinfo, &buffer, &length);
        cinfo.image_width = JDIMENSION(image.width());
        cinfo.image_height = JDIMENSION(image.height());
        cinfo.input_components = components;
        cinfo.in_color_space = grey ? JCS_GRAYSCALE : JCS_RGB;
        // Needs in_color_space and input_components set beforehand, and overwrites quality,
        // sampling and density, so those follow it.
        jpeg_set_defaults(&cinfo);
        jpeg_set_quality(&cinfo, jpegQualityOf(qualityFactor), TRUE);
        if (!grey) {
            // Only the luma factors change; the chroma components keep 1 × 1 from the defaults.
            // Luma 2 × 1 therefore gives 4:2:2 and 2 × 2 gives 4:2:0.
            cinfo.comp_info[0].h_samp_factor = sampling == 444 ? 1 : 2;
            cinfo.comp_info[0].v_samp_factor = sampling == 420 ? 2 : 1;
        }
        // The number of passes is not used: a positive value selects libjpeg's standard
        // progressive script.
        if (passes > 0)
            jpeg_simple_progression(&cinfo);
        cinfo.density_unit = 1;
        cinfo.X_density = UINT16(std::min(image.xResolution(), 65535));
        cinfo.Y_density = UINT16(std::min(image.yResolution(), 65535));
        jpeg_start_compress(&cinfo, TRUE);
        while (cinfo.next_scanline < cinfo.image_height) {
            const uint8_t* in = image.row(int(cinfo.next_scanline));
            for (int x = 0; x < image.width(); ++x) {
                if (grey) {
                    // The palette value is the sample, not the index: a 4-bit index ends at 15,
                    // while samples run to 255. Red serves for all three channels of a grey ramp.
                    line[size_t(x)] = image.bitmap.palette[image.index(in, x)].rgbRed;
                    continue;
                }
                RGBQUAD c = image.color(in, x);
                line[3 * size_t(x)] = c.rgbRed;
                line[3 * size_t(x) + 1] = c.rgbGreen;
                line[3 * size_t(x) + 2] = c.rgbBlue;
            }
            JSAMPROW row = line.data();
            jpeg_write_scanlines(&cinfo, &row, 1);
        }
        jpeg_finish_compress(&cinfo);
        // Only after jpeg_finish_compress are buffer and length final.
        result.assign(buffer, buffer + length);
    }
    jpeg_destroy_compress(&cinfo);
    std::free(buffer);
    if (failed)
        fail(KIT_ERR_WRITE);
    return result;
}

const Codec kJpegCodec = {"JPEG", &recogniseJpeg, &readJpegFile, kJpegFormats, kBits8 | kBits24, &writeJpegFile};

}  // namespace imgkit
