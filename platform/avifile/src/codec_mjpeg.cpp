// 'mjpg': every frame one baseline JPEG image (libjpeg-turbo). Grey 8-bit
// frames stay grey; other palette frames and colour frames go as YCbCr.
#include "video_codec.h"

#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>

namespace avifile {
namespace {

// Turns each DIB frame into a complete JPEG image held in memory. begin must come first: it stores
// the input format, quality and grey decision that every compress call reads. A palette frame
// counts as grey only when its table has 256 entries and entry i is the grey level i, because its
// index bytes then go to the library unchanged as brightness. Other palette frames are expanded to
// blue, green, red rows, and 24-bit rows are passed as they are.
bool isGreyTable(const std::vector<RGBQUAD>& colours) {
    if (colours.size() != 256) return false;
    for (size_t i = 0; i < colours.size(); ++i)
        if (colours[i].rgbRed != i || colours[i].rgbGreen != i || colours[i].rgbBlue != i) return false;
    return true;
}

class MjpegCodec final : public VideoCodec {
public:
    DWORD code() const override { return mmioFOURCC('m', 'j', 'p', 'g'); }
    const char16_t* name() const override { return u"MJPG"; }
    const char16_t* description() const override { return u"Motion JPEG"; }

    bool begin(const FrameFormat& input, DWORD quality, FrameFormat& output) override {
        if (input.header.biBitCount != 8 && input.header.biBitCount != 24) return false;
        input_ = input;
        grey_ = input.header.biBitCount == 8 && isGreyTable(input.colours);
        // Quality comes in hundredths of a percent and libjpeg takes 1 to 100: 7550 becomes 75, 50
        // becomes 0 and is raised to 1, and 20000 becomes 200 and is cut to 100.
        quality_ = int(quality / 100);
        if (quality_ < 1) quality_ = 1;
        if (quality_ > 100) quality_ = 100;
        output = FrameFormat{};
        output.header = input.header;
        // The output is described as 24-bit without a colour table even for 8-bit input, grey
        // included.
        output.header.biBitCount = 24;
        output.header.biCompression = mmioFOURCC('M', 'J', 'P', 'G');
        output.header.biClrUsed = 0;
        output.header.biClrImportant = 0;
        output.header.biSizeImage = DWORD(size_t(input.header.biWidth) * input.header.biHeight * 3);
        return true;
    }

    bool compress(const BYTE* bits, std::vector<BYTE>& out) override {
        const int width = input_.header.biWidth;
        const int height = input_.header.biHeight;
        jpeg_compress_struct jpeg{};
        jpeg_error_mgr errors{};
        // The error handler has to be in place before jpeg_create_compress, which may already
        // report through it.
        jpeg.err = jpeg_std_error(&errors);
        errors.error_exit = [](j_common_ptr) { std::abort(); };  // only misuse of the library gets here
        jpeg_create_compress(&jpeg);
        // Starting from a null buffer makes jpeg_mem_dest allocate and grow one itself. It stays
        // ours to free, as jpeg_destroy_compress leaves it alone.
        unsigned char* memory = nullptr;
        unsigned long memorySize = 0;
        jpeg_mem_dest(&jpeg, &memory, &memorySize);
        jpeg.image_width = JDIMENSION(width);
        jpeg.image_height = JDIMENSION(height);
        jpeg.input_components = grey_ ? 1 : 3;
        jpeg.in_color_space = grey_ ? JCS_GRAYSCALE : JCS_EXT_BGR;
        // Reads in_color_space to choose the JPEG's own colour space, so it must follow the input
        // settings and precede the quality and sampling changes, which it would overwrite.
        jpeg_set_defaults(&jpeg);
        jpeg_set_quality(&jpeg, quality_, TRUE);
        // At high quality the colour keeps its full resolution.
        if (!grey_ && quality_ >= 90)
            for (int c = 0; c < jpeg.num_components; ++c) jpeg.comp_info[c].h_samp_factor = jpeg.comp_info[c].v_samp_factor = 1;
        jpeg_start_compress(&jpeg, TRUE);
        std::vector<BYTE> row(size_t(width) * 3);
        // jpeg_write_scanlines advances next_scanline, which ends the loop. With height 3,
        // scanlines 0, 1 and 2 read DIB rows 2, 1 and 0.
        while (jpeg.next_scanline < jpeg.image_height) {
            // DIB rows are bottom-up; JPEG rows top-down.
            const BYTE* source = bits + size_t(height - 1 - int(jpeg.next_scanline)) * input_.rowBytes();
            const BYTE* line = source;
            if (input_.header.biBitCount == 8 && !grey_) {
                for (int x = 0; x < width; ++x) {
                    // An index past the end of a short colour table becomes black instead of
                    // reading outside it.
                    const RGBQUAD c = source[x] < input_.colours.size() ? input_.colours[source[x]] : RGBQUAD{};
                    row[size_t(x) * 3] = c.rgbBlue;
                    row[size_t(x) * 3 + 1] = c.rgbGreen;
                    row[size_t(x) * 3 + 2] = c.rgbRed;
                }
                line = row.data();
            }
            JSAMPROW rows[1] = {const_cast<JSAMPROW>(line)};
            jpeg_write_scanlines(&jpeg, rows, 1);
        }
        // Flushes the last bytes and sets the final memory and memorySize, so the copy has to wait
        // for it.
        jpeg_finish_compress(&jpeg);
        out.assign(memory, memory + memorySize);
        jpeg_destroy_compress(&jpeg);
        std::free(memory);
        return true;
    }

private:
    FrameFormat input_;
    bool grey_ = false;
    int quality_ = 100;
};

}  // namespace

std::unique_ptr<VideoCodec> makeMjpegCodec() { return std::make_unique<MjpegCodec>(); }

}  // namespace avifile
