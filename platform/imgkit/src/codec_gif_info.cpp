// GIF file information: the logical screen, the first image's depth and
// the number of images, found by walking the blocks without decoding them.
// The library's own GIF codec decodes and writes GIF files.
#include "codecs.h"

namespace imgkit {

namespace {

bool recogniseGif(const uint8_t* d, size_t n)
{
    return n >= 6 && (d[0] | 0x20) == 'g' && (d[1] | 0x20) == 'i' && (d[2] | 0x20) == 'f' && d[3] == '8' &&
           (d[4] == '7' || d[4] == '9') && (d[5] | 0x20) == 'a';
}

void skipSubBlocks(Reader& in)
{
    for (int length = in.u8(); length != 0; length = in.u8())
        in.skip(uint64_t(length));
}

void readGifInfo(const Bytes& data, int pageNumber, KITFILEINFO& info, Raster* page)
{
    Reader in(data);
    in.skip(6);
    int width = in.le16(), height = in.le16(), packed = in.u8();
    in.skip(2);
    int bits = (packed & 0x80) ? (packed & 7) + 1 : 8;
    if (packed & 0x80)
        in.skip(3u << ((packed & 7) + 1));
    int images = 0;
    bool interlaced = false, transparent = false;
    // A file cut short counts the images begun; the decoder judges them.
    while (in.left() > 0) try {
        int block = in.u8();
        if (block == 0x3B)
            break;
        if (block == 0x21) {
            int label = in.u8();
            if (label == 0xF9 && in.left() >= 2 && in.at(in.pos(), 2)[0] >= 4 && (in.at(in.pos(), 2)[1] & 1))
                transparent = true;
            skipSubBlocks(in);
        } else if (block == 0x2C) {
            in.skip(8);
            int imagePacked = in.u8();
            if (++images == 1) {
                interlaced = (imagePacked & 0x40) != 0;
                if (imagePacked & 0x80)
                    bits = (imagePacked & 7) + 1;
            }
            if (imagePacked & 0x80)
                in.skip(3u << ((imagePacked & 7) + 1));
            in.u8();  // minimum code size
            skipSubBlocks(in);
        } else if (block != 0) {
            fail(KIT_ERR_BAD_DATA);
        }
    } catch (const Failure&) {
        if (images == 0)
            throw;
        break;
    }
    if (images == 0 || width == 0 || height == 0)
        fail(KIT_ERR_BAD_DATA);
    if (pageNumber > images)
        fail(KIT_ERR_NO_PAGE);
    describe(info, KIT_FMT_GIF, width, height, bits, "LZW");
    info.totalPages = images;
    info.flags |= KIT_INFO_LOSSLESS | (interlaced ? KIT_INFO_INTERLACED : 0) | (transparent ? KIT_INFO_TRANSPARENT : 0);
    if (page != nullptr)
        fail(KIT_ERR_UNKNOWN_FORMAT);  // decoded by the library's own reader
}

}  // namespace

const Codec kGifInfoCodec = {"GIF", &recogniseGif, &readGifInfo, nullptr, 0, nullptr};

}  // namespace imgkit
