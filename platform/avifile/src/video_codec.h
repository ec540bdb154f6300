#pragma once
// One installed video compressor: what it accepts, the format it writes
// and the compression of one frame. Input frames are packed DIB rows
// (bottom-up, each padded to 4 bytes) of the format given to begin().
#include "avifile.h"

#include <memory>
#include <vector>

namespace avifile {

// The bytes of a frame format: a BITMAPINFOHEADER and its colour table.
using FormatBytes = std::vector<BYTE>;

// The frame format read from a format block given by a caller: the header,
// and the colour table for 8 bits or fewer (2^bits entries when biClrUsed
// is 0). False for a block too small or a format the writer cannot take.
struct FrameFormat {
    BITMAPINFOHEADER header{};
    std::vector<RGBQUAD> colours;
    size_t rowBytes() const { return ((size_t(header.biWidth) * header.biBitCount + 31) / 32) * 4; }
    size_t imageBytes() const { return rowBytes() * size_t(header.biHeight); }
};
bool readFrameFormat(const void* block, size_t size, FrameFormat& format);
FormatBytes formatBytes(const BITMAPINFOHEADER& header, const std::vector<RGBQUAD>& colours);

class VideoCodec {
public:
    virtual ~VideoCodec() = default;
    virtual DWORD code() const = 0;
    virtual const char16_t* name() const = 0;
    virtual const char16_t* description() const = 0;
    // Whether the compressor offers an about box or a configuration box.
    virtual bool hasAbout() const { return true; }
    virtual bool hasConfigure() const { return false; }
    // The output format for frames of `input`; false when it cannot take them.
    virtual bool begin(const FrameFormat& input, DWORD quality, FrameFormat& output) = 0;
    // Compresses one frame of the input format into `out`.
    virtual bool compress(const BYTE* bits, std::vector<BYTE>& out) = 0;
};

// The installed compressors in their order.
const std::vector<DWORD>& installedCodecs();
std::unique_ptr<VideoCodec> makeCodec(DWORD code);

}  // namespace avifile
