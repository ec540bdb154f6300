#pragma once
// The kit's file formats: each one recognises its data by content, reads
// the header of a page (and decodes it when asked) and writes bitmaps.
#include "raster.h"

namespace imgkit {

// The bits-per-pixel masks of what a writer stores.
inline constexpr unsigned kBits1 = 1u << 1, kBits4 = 1u << 4, kBits8 = 1u << 8, kBits24 = 1u << 24;

struct SaveRequest {
    int format;
    int qualityFactor;  // 2 best .. 255; -1 and -2 for the kit's own formats
    int passes;         // JPEG progressive passes, 0 baseline
};

struct Codec {
    const char* name;
    // True when the data start like a file of this format.
    bool (*recognise)(const uint8_t* data, size_t size);
    // Fills `info` for page `page` (1 = first) of the data, and with a
    // non-null `page` raster decodes it. `info.totalPages` is set too.
    void (*read)(const Bytes& data, int pageNumber, KITFILEINFO& info, Raster* page);
    // The format codes it writes (0-terminated), or null for a reader only.
    const int* writes;
    unsigned bits;  // the depths the writer stores
    void (*write)(const SaveImage& image, const SaveRequest& request, Writer& out);
};

extern const Codec kTiffCodec;
extern const Codec kPngCodec;
extern const Codec kJpegCodec;
extern const Codec kJ2kCodec;
extern const Codec kBmpCodec;
extern const Codec kGifInfoCodec;
extern const Codec kPcxCodec;
extern const Codec kPsdCodec;
extern const Codec kRasCodec;
extern const Codec kXwdCodec;
extern const Codec kSgiCodec;
extern const Codec kPictCodec;
extern const Codec kWpgCodec;
extern const Codec kWmfCodec;
extern const Codec kEmfCodec;
extern const Codec kPcdCodec;
extern const Codec kEpsCodec;
extern const Codec kTgaCodec;  // last: it has no signature

// Fills the common fields of a page's information.
void describe(KITFILEINFO& info, int format, int width, int height, int bits, const char* compression);

// JPEG and JPEG 2000 code streams, for the formats that wrap them.
void readJpeg(const uint8_t* data, size_t size, KITFILEINFO& info, Raster* page);
Bytes writeJpeg(const SaveImage& image, int qualityFactor, int passes, int sampling);
void readJpeg2000(const uint8_t* data, size_t size, KITFILEINFO& info, Raster* page);
Bytes writeJpeg2000(const SaveImage& image, bool codestream, int qualityFactor);

// The JPEG quality (1..100) of a quality factor (2 best .. 255 worst).
int jpegQualityOf(int qualityFactor);

}  // namespace imgkit
