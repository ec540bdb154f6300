// 'msvc': Video 1. The frame is cut into 4 × 4 blocks, written from the
// bottom block row up, each block's pixels from its bottom row up and left
// to right. A block of one colour is one word; any other block keeps two
// colours: 8-bit frames one pair of palette indexes for the block, 16-bit
// frames (RGB 5-5-5, also made from 24-bit frames) one pair for each
// quarter. Every frame stands alone (a key frame). Width and height must be
// multiples of 4.
#include "video_codec.h"

#include <array>

namespace avifile {
namespace {

constexpr int kBlockPixels = 16;

void putWord(std::vector<BYTE>& out, unsigned value) {
    out.push_back(BYTE(value & 0xFF));
    out.push_back(BYTE((value >> 8) & 0xFF));
}

// Brightness of a colour, for splitting a block into its dark and light part.
int brightness(unsigned r, unsigned g, unsigned b) { return int(r * 299 + g * 587 + b * 114); }

class Video1Codec final : public VideoCodec {
public:
    DWORD code() const override { return mmioFOURCC('m', 's', 'v', 'c'); }
    const char16_t* name() const override { return u"MSVC"; }
    const char16_t* description() const override { return u"Video 1"; }

    bool begin(const FrameFormat& input, DWORD, FrameFormat& output) override {
        const BITMAPINFOHEADER& h = input.header;
        if (h.biWidth % 4 != 0 || h.biHeight % 4 != 0) return false;
        if (h.biBitCount != 8 && h.biBitCount != 16 && h.biBitCount != 24) return false;
        input_ = input;
        output = input;
        output.header.biCompression = mmioFOURCC('M', 'S', 'V', 'C');
        if (h.biBitCount != 8) {
            output.header.biBitCount = 16;
            output.colours.clear();
            output.header.biClrUsed = 0;
        }
        output.header.biSizeImage = DWORD(output.imageBytes());
        return true;
    }

    bool compress(const BYTE* bits, std::vector<BYTE>& out) override {
        out.clear();
        const int width = input_.header.biWidth;
        const int height = input_.header.biHeight;
        std::array<unsigned, kBlockPixels> block{};
        for (int by = 0; by < height; by += 4) {
            for (int bx = 0; bx < width; bx += 4) {
                for (int py = 0; py < 4; ++py)
                    for (int px = 0; px < 4; ++px) block[size_t(py * 4 + px)] = pixel(bits, bx + px, by + py);
                if (input_.header.biBitCount == 8)
                    writeBlock8(block, out);
                else
                    writeBlock16(block, out);
            }
        }
        return true;
    }

private:
    // The pixel at DIB row y (0 the bottom row): a palette index, or RGB 5-5-5.
    unsigned pixel(const BYTE* bits, int x, int y) const {
        const BYTE* row = bits + size_t(y) * input_.rowBytes();
        switch (input_.header.biBitCount) {
            case 8: return row[x];
            case 16: return unsigned(row[x * 2] | (row[x * 2 + 1] << 8)) & 0x7FFF;
            default: {
                const BYTE* p = row + size_t(x) * 3;
                return unsigned((p[2] >> 3) << 10 | (p[1] >> 3) << 5 | (p[0] >> 3));
            }
        }
    }

    int indexBrightness(unsigned index) const {
        if (index >= input_.colours.size()) return 0;
        const RGBQUAD c = input_.colours[index];
        return brightness(c.rgbRed, c.rgbGreen, c.rgbBlue);
    }

    static bool allEqual(const std::array<unsigned, kBlockPixels>& block) {
        for (unsigned p : block)
            if (p != block[0]) return false;
        return true;
    }

    // Two-colour block of palette indexes: the most frequent index of the
    // light and of the dark pixels.
    void writeBlock8(const std::array<unsigned, kBlockPixels>& block, std::vector<BYTE>& out) const {
        if (allEqual(block)) {
            out.push_back(BYTE(block[0]));
            out.push_back(0x80);
            return;
        }
        std::array<int, kBlockPixels> light{};
        long sum = 0;
        for (size_t i = 0; i < block.size(); ++i) sum += indexBrightness(block[i]);
        const long mean = sum / kBlockPixels;
        for (size_t i = 0; i < block.size(); ++i) light[i] = indexBrightness(block[i]) > mean;
        unsigned flags = 0;
        for (size_t i = 0; i < block.size(); ++i) flags |= unsigned(light[i]) << i;
        unsigned a = mostFrequent(block, light, 1);
        unsigned b = mostFrequent(block, light, 0);
        if (flags & 0x8000) {  // the flags' top bit must be clear
            flags = ~flags & 0xFFFF;
            std::swap(a, b);
        }
        putWord(out, flags);
        out.push_back(BYTE(a));
        out.push_back(BYTE(b));
    }

    static unsigned mostFrequent(const std::array<unsigned, kBlockPixels>& block, const std::array<int, kBlockPixels>& group,
                                 int which) {
        unsigned best = 0;
        int bestCount = 0;
        for (size_t i = 0; i < block.size(); ++i) {
            if (group[i] != which) continue;
            int count = 0;
            for (size_t j = 0; j < block.size(); ++j) count += group[j] == which && block[j] == block[i];
            if (count > bestCount) {
                bestCount = count;
                best = block[i];
            }
        }
        return best;
    }

    // 16-bit blocks: one colour when uniform (unless its high byte would read
    // as a skip code), else two colours for each quarter (eight in all).
    static void writeBlock16(const std::array<unsigned, kBlockPixels>& block, std::vector<BYTE>& out) {
        const unsigned single = block[0] | 0x8000;
        if (allEqual(block) && ((single >> 8) & 0xFC) != 0x84) {
            putWord(out, single);
            return;
        }
        std::array<unsigned, 8> colours{};
        unsigned flags = 0;
        for (int quarter = 0; quarter < 4; ++quarter) {
            const int qy = (quarter >> 1) * 2;  // quarters 0, 1 bottom; 2, 3 top
            const int qx = (quarter & 1) * 2;
            std::array<unsigned, 4> pixels{};
            std::array<int, 4> bright{};
            long sum = 0;
            for (int k = 0; k < 4; ++k) {
                pixels[size_t(k)] = block[size_t((qy + k / 2) * 4 + qx + k % 2)];
                const unsigned p = pixels[size_t(k)];
                bright[size_t(k)] = brightness(p >> 10 & 31, p >> 5 & 31, p & 31);
                sum += bright[size_t(k)];
            }
            const long mean = sum / 4;
            unsigned light[3] = {0, 0, 0}, dark[3] = {0, 0, 0};
            int lightCount = 0, darkCount = 0;
            std::array<int, 4> isLight{};
            for (size_t k = 0; k < 4; ++k) {
                isLight[k] = bright[k] > mean;
                unsigned* acc = isLight[k] ? light : dark;
                acc[0] += pixels[k] >> 10 & 31;
                acc[1] += pixels[k] >> 5 & 31;
                acc[2] += pixels[k] & 31;
                (isLight[k] ? lightCount : darkCount)++;
            }
            auto average = [](const unsigned* acc, int n) {
                if (n == 0) return 0u;
                return unsigned((acc[0] + n / 2) / n) << 10 | unsigned((acc[1] + n / 2) / n) << 5 |
                       unsigned((acc[2] + n / 2) / n);
            };
            unsigned a = average(light, lightCount);
            unsigned b = average(dark, darkCount);
            if (lightCount == 0) a = b;
            // Pixel (3, 3) of the block carries the flags' top bit, which must
            // stay clear: in the top right quarter light and dark swap roles.
            const bool swap = quarter == 3 && isLight[3];
            if (swap) std::swap(a, b);
            for (size_t k = 0; k < 4; ++k) {
                const int bit = (qy + int(k) / 2) * 4 + qx + int(k) % 2;
                if (bool(isLight[k]) != swap) flags |= 1u << bit;
            }
            colours[size_t(quarter) * 2] = a;
            colours[size_t(quarter) * 2 + 1] = b;
        }
        putWord(out, flags);
        putWord(out, colours[0] | 0x8000);  // the mark of an eight-colour block
        for (size_t i = 1; i < colours.size(); ++i) putWord(out, colours[i]);
    }

    FrameFormat input_;
};

}  // namespace

std::unique_ptr<VideoCodec> makeVideo1Codec() { return std::make_unique<Video1Codec>(); }

}  // namespace avifile
