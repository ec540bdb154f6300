// 'mrle': 8-bit frames as run-length encoded DIBs (BI_RLE8), lossless. Each
// frame stands alone (no delta codes), so every frame is a key frame.
#include "video_codec.h"

namespace avifile {
namespace {

class Rle8Codec final : public VideoCodec {
public:
    DWORD code() const override { return mmioFOURCC('m', 'r', 'l', 'e'); }
    const char16_t* name() const override { return u"MRLE"; }
    const char16_t* description() const override { return u"Run Length Encoder"; }

    bool begin(const FrameFormat& input, DWORD, FrameFormat& output) override {
        if (input.header.biBitCount != 8) return false;
        input_ = input;
        output = input;
        output.header.biCompression = BI_RLE8;
        return true;
    }

    bool compress(const BYTE* bits, std::vector<BYTE>& out) override {
        out.clear();
        const int width = input_.header.biWidth;
        const int height = input_.header.biHeight;
        for (int y = 0; y < height; ++y) {
            encodeRow(bits + size_t(y) * input_.rowBytes(), width, out);
            out.push_back(0);
            out.push_back(y + 1 < height ? 0 : 1);  // end of line, end of bitmap
        }
        return true;
    }

private:
    static int runAt(const BYTE* row, int x, int width) {
        int n = 1;
        while (x + n < width && n < 255 && row[x + n] == row[x]) ++n;
        return n;
    }

    static void encodeRow(const BYTE* row, int width, std::vector<BYTE>& out) {
        int x = 0;
        while (x < width) {
            const int run = runAt(row, x, width);
            if (run >= 2) {
                out.push_back(BYTE(run));
                out.push_back(row[x]);
                x += run;
                continue;
            }
            // Bytes that do not repeat go out literally (absolute mode needs
            // at least 3 of them; fewer go as runs of one).
            int literal = 1;
            while (x + literal < width && literal < 255 && runAt(row, x + literal, width) < 2) ++literal;
            if (literal < 3) {
                for (int i = 0; i < literal; ++i) {
                    out.push_back(1);
                    out.push_back(row[x + i]);
                }
            } else {
                out.push_back(0);
                out.push_back(BYTE(literal));
                out.insert(out.end(), row + x, row + x + literal);
                if (literal & 1) out.push_back(0);
            }
            x += literal;
        }
    }

    FrameFormat input_;
};

}  // namespace

std::unique_ptr<VideoCodec> makeRle8Codec() { return std::make_unique<Rle8Codec>(); }

}  // namespace avifile
