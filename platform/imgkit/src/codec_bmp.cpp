// BMP files: a 14-byte file header before a DIB. Every DIB the DIB reader
// knows is read (RLE included); 1-, 4-, 8- and 24-bit images are written.
#include "codecs.h"
#include "dib.h"

namespace imgkit {

namespace {

bool recogniseBmp(const uint8_t* d, size_t n)
{
    // 18 bytes cover the file header and the first 4-byte field of the DIB header.
    return n >= 18 && d[0] == 'B' && d[1] == 'M';
}

void readBmp(const Bytes& data, int pageNumber, KITFILEINFO& info, Raster* page)
{
    if (pageNumber != 1)
        fail(KIT_ERR_NO_PAGE);
    Reader in(data);
    in.skip(10);
    uint32_t bitsOffset = in.le32();
    // The palette is read into a separate raster because `page` may be null when only information
    // is wanted.
    Raster palette;
    DibInfo dib = readDibHeader(data.data() + 14, data.size() - 14, &palette);
    const char* compression = dib.compression == 1 ? "RLE8" : dib.compression == 2 ? "RLE4" : "Uncompressed";
    describe(info, KIT_FMT_BMP, dib.width, dib.height, dib.bits, compression);
    info.flags |= KIT_INFO_LOSSLESS;
    info.xResolution = dib.xDpi;
    info.yResolution = dib.yDpi;
    if (page == nullptr)
        return;
    // The offset counts from the start of the file, hence the added 14. It is tested after the
    // information is filled in, so a query without a page succeeds even with a bad offset.
    if (bitsOffset < 14 + dib.headerBytes || bitsOffset > data.size())
        fail(KIT_ERR_BAD_DATA);
    page->palette = palette.palette;
    decodeDibBits(dib, data.data() + 14, data.size() - 14, data.data() + bitsOffset, data.size() - bitsOffset,
                  *page);
}

void writeBmp(const SaveImage& image, const SaveRequest&, Writer& out)
{
    Bytes dib = encodeDib(image.bitmap);
    int entries = image.bits() <= 8 ? 1 << image.bits() : 0;
    out.u8('B');
    out.u8('M');
    out.le32(uint32_t(dib.size() + 14));
    out.le32(0);
    // This must match what encodeDib produces: a 40-byte header, the full palette, then the
    // pixels. The offset is 62 at 1 bit, 1078 at 8 bits and 54 at 24 bits.
    out.le32(uint32_t(14 + 40 + 4 * entries));
    out.bytes(dib.data(), dib.size());
}

const int kBmpFormats[] = {KIT_FMT_BMP, 0};

}  // namespace

const Codec kBmpCodec = {"BMP", &recogniseBmp, &readBmp, kBmpFormats, kBits1 | kBits4 | kBits8 | kBits24, &writeBmp};

}  // namespace imgkit
