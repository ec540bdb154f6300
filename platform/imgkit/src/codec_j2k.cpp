// JPEG 2000 through OpenJPEG: JP2 files and bare code streams (J2K), and
// the kit's wavelet format CMW, which is JP2. Encoding follows the kit's
// JPEG 2000 options: lossless, a compression ratio, a target size or a
// quality factor; colour transform, progression order and resolution
// levels.
#include "codecs.h"

#include <openjpeg.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace imgkit {

namespace {

// Shared by the whole process and changed for a moment by writeJ2kFile. The same starting values
// stand in kitGetDefaultJ2KOptions, so change both together.
KITJ2KOPTIONS gJ2kOptions = {TRUE, KIT_J2K_QUALITY_FACTOR, 10.0, 0, 20, 0, 0};

const uint8_t kJp2Signature[12] = {0, 0, 0, 12, 'j', 'P', ' ', ' ', 13, 10, 0x87, 10};

bool isJp2(const uint8_t* d, size_t n)
{
    return n >= 12 && std::memcmp(d, kJp2Signature, 12) == 0;
}

bool isCodestream(const uint8_t* d, size_t n)
{
    return n >= 4 && d[0] == 0xFF && d[1] == 0x4F && d[2] == 0xFF && d[3] == 0x51;
}

bool recogniseJ2k(const uint8_t* d, size_t n)
{
    return isJp2(d, n) || isCodestream(d, n);
}

// Read position over bytes it does not own. The callbacks keep pos at or below size, so that size
// - pos cannot wrap.
struct MemoryIn {
    const uint8_t* data;
    size_t size;
    size_t pos;
};

// A read near the end may return less than asked for. At the end itself OpenJPEG expects -1, not
// 0.
OPJ_SIZE_T inRead(void* buffer, OPJ_SIZE_T n, void* user)
{
    auto* m = static_cast<MemoryIn*>(user);
    size_t take = std::min(n, m->size - m->pos);
    if (take == 0)
        return OPJ_SIZE_T(-1);
    std::memcpy(buffer, m->data + m->pos, take);
    m->pos += take;
    return take;
}

OPJ_OFF_T inSkip(OPJ_OFF_T n, void* user)
{
    auto* m = static_cast<MemoryIn*>(user);
    // A skip beyond the end is refused whole: at 90 of 100 bytes, skipping 20 returns -1 and the
    // position stays 90.
    if (n < 0 || uint64_t(n) > m->size - m->pos)
        return -1;
    m->pos += size_t(n);
    return n;
}

OPJ_BOOL inSeek(OPJ_OFF_T at, void* user)
{
    auto* m = static_cast<MemoryIn*>(user);
    // Seeking to exactly the end is allowed; the next read then reports the end of the data.
    if (at < 0 || uint64_t(at) > m->size)
        return OPJ_FALSE;
    m->pos = size_t(at);
    return OPJ_TRUE;
}

// Growing output with a movable position, since the encoder may go back to fill in lengths it
// learns later.
struct MemoryOut {
    Bytes data;
    size_t pos = 0;
};

OPJ_SIZE_T outWrite(void* buffer, OPJ_SIZE_T n, void* user)
{
    auto* m = static_cast<MemoryOut*>(user);
    // Grows only when the write passes the end. With 100 bytes held, writing 4 at position 10
    // replaces bytes 10 to 13 and the length stays 100.
    if (m->pos + n > m->data.size())
        m->data.resize(m->pos + n);
    std::memcpy(m->data.data() + m->pos, buffer, n);
    m->pos += n;
    return n;
}

OPJ_OFF_T outSkip(OPJ_OFF_T n, void* user)
{
    auto* m = static_cast<MemoryOut*>(user);
    if (n < 0)
        return -1;
    m->pos += size_t(n);
    // The buffer grows with the position, so the bytes skipped over are part of the output even if
    // nothing is written there.
    if (m->pos > m->data.size())
        m->data.resize(m->pos);
    return n;
}

// Moving back does not shorten the data; moving past the end extends it, as in outSkip.
OPJ_BOOL outSeek(OPJ_OFF_T at, void* user)
{
    auto* m = static_cast<MemoryOut*>(user);
    if (at < 0)
        return OPJ_FALSE;
    m->pos = size_t(at);
    if (m->pos > m->data.size())
        m->data.resize(m->pos);
    return OPJ_TRUE;
}

// Messages are dropped because failures are seen through OpenJPEG's return values and turned into
// kit error codes.
void opjQuiet(const char*, void*) {}

// These deleters let unique_ptr release OpenJPEG's objects on each way out, including when fail
// throws.
struct CodecDeleter {
    void operator()(opj_codec_t* c) const { opj_destroy_codec(c); }
};
struct StreamDeleter {
    void operator()(opj_stream_t* s) const { opj_stream_destroy(s); }
};
struct ImageDeleter {
    void operator()(opj_image_t* i) const { opj_image_destroy(i); }
};
using Codec2k = std::unique_ptr<opj_codec_t, CodecDeleter>;
using Stream2k = std::unique_ptr<opj_stream_t, StreamDeleter>;
using Image2k = std::unique_ptr<opj_image_t, ImageDeleter>;

void quiet(opj_codec_t* codec)
{
    opj_set_info_handler(codec, &opjQuiet, nullptr);
    opj_set_warning_handler(codec, &opjQuiet, nullptr);
    opj_set_error_handler(codec, &opjQuiet, nullptr);
}

// Gives one component's value at an image pixel as 0..255. The component must have data, a nonzero
// size and a checked precision, which readJpeg2000 makes sure of before calling.
uint8_t sampleAt(const opj_image_comp_t& comp, int x, int y)
{
    // A component may be stored at reduced resolution: with dx = 2, pixel 5 reads column 2. The
    // minimum keeps the last pixels inside the component.
    int cx = std::min(int(x / std::max<OPJ_UINT32>(comp.dx, 1)), int(comp.w) - 1);
    int cy = std::min(int(y / std::max<OPJ_UINT32>(comp.dy, 1)), int(comp.h) - 1);
    int v = comp.data[size_t(cy) * comp.w + size_t(cx)];
    // Signed samples are centred on zero; at 8 bits this moves -128 to 0.
    if (comp.sgnd)
        v += 1 << (comp.prec - 1);
    // Deeper samples lose their low bits (4095 at 12 bits becomes 255); shallower ones are
    // stretched so that their maximum also reaches 255 (15 at 4 bits).
    if (comp.prec > 8)
        v >>= comp.prec - 8;
    else if (comp.prec < 8)
        v = v * 255 / ((1 << comp.prec) - 1);
    return uint8_t(std::clamp(v, 0, 255));
}

void readJ2kFile(const Bytes& data, int pageNumber, KITFILEINFO& info, Raster* page)
{
    if (pageNumber != 1)
        fail(KIT_ERR_NO_PAGE);
    readJpeg2000(data.data(), data.size(), info, page);
}

// The caller owns the result. In the grey case red alone is stored, which is enough because
// writeJpeg2000 asks for grey only when the palette is a grey ramp.
opj_image_t* makeImage(const SaveImage& image, bool grey)
{
    int components = grey ? 1 : 3;
    opj_image_cmptparm_t parameters[3]{};
    for (int c = 0; c < components; ++c) {
        parameters[c].dx = parameters[c].dy = 1;
        parameters[c].w = OPJ_UINT32(image.width());
        parameters[c].h = OPJ_UINT32(image.height());
        parameters[c].prec = 8;
        parameters[c].sgnd = 0;
    }
    opj_image_t* made = opj_image_create(OPJ_UINT32(components), parameters, grey ? OPJ_CLRSPC_GRAY : OPJ_CLRSPC_SRGB);
    if (made == nullptr)
        fail(KIT_ERR_NOMEM);
    // opj_image_create sizes the components but not the image area, which the encoder needs as
    // well.
    made->x1 = OPJ_UINT32(image.width());
    made->y1 = OPJ_UINT32(image.height());
    for (int y = 0; y < image.height(); ++y) {
        const uint8_t* in = image.row(y);
        for (int x = 0; x < image.width(); ++x) {
            size_t at = size_t(y) * size_t(image.width()) + size_t(x);
            RGBQUAD c = image.color(in, x);
            made->comps[0].data[at] = c.rgbRed;
            if (!grey) {
                made->comps[1].data[at] = c.rgbGreen;
                made->comps[2].data[at] = c.rgbBlue;
            }
        }
    }
    return made;
}

void writeJ2kFile(const SaveImage& image, const SaveRequest& request, Writer& out)
{
    // writeJpeg2000 takes its settings from the global options, so the CMW choices are put there
    // for one call. Both the normal and the throwing path restore the saved copy; without that,
    // saving a CMW would alter later JP2 files.
    KITJ2KOPTIONS saved = gJ2kOptions;
    if (request.format == KIT_FMT_CMW) {
        // For CMW the quality factor alone decides: 2 or less is lossless. Progression order and
        // passes still come from the caller's options.
        gJ2kOptions.compressionControl = request.qualityFactor <= 2 ? KIT_J2K_LOSSLESS : KIT_J2K_QUALITY_FACTOR;
        gJ2kOptions.colorTransform = TRUE;
    }
    Bytes encoded;
    try {
        encoded = writeJpeg2000(image, request.format == KIT_FMT_J2K, request.qualityFactor);
    } catch (...) {
        gJ2kOptions = saved;
        throw;
    }
    gJ2kOptions = saved;
    out.bytes(encoded.data(), encoded.size());
}

const int kJ2kFormats[] = {KIT_FMT_JP2, KIT_FMT_J2K, KIT_FMT_CMW, 0};

}  // namespace

void readJpeg2000(const uint8_t* data, size_t size, KITFILEINFO& info, Raster* page)
{
    bool jp2 = isJp2(data, size);
    if (!jp2 && !isCodestream(data, size))
        fail(KIT_ERR_BAD_DATA);
    Codec2k codec(opj_create_decompress(jp2 ? OPJ_CODEC_JP2 : OPJ_CODEC_J2K));
    Stream2k stream(opj_stream_create(1 << 16, OPJ_TRUE));
    if (!codec || !stream)
        fail(KIT_ERR_NOMEM);
    quiet(codec.get());
    // The stream takes ownership and deletes this record when it is destroyed, so a later fail
    // does not leak it. The bytes themselves stay the caller's and must outlive the call.
    auto* source = new MemoryIn{data, size, 0};
    opj_stream_set_user_data(stream.get(), source, [](void* p) { delete static_cast<MemoryIn*>(p); });
    // OpenJPEG cannot learn the size through the callbacks, so it is told here.
    opj_stream_set_user_data_length(stream.get(), size);
    opj_stream_set_read_function(stream.get(), &inRead);
    opj_stream_set_skip_function(stream.get(), &inSkip);
    opj_stream_set_seek_function(stream.get(), &inSeek);
    opj_dparameters_t parameters;
    opj_set_default_decoder_parameters(&parameters);
    if (!opj_setup_decoder(codec.get(), &parameters))
        fail(KIT_ERR_BAD_DATA);
    opj_image_t* header = nullptr;
    if (!opj_read_header(stream.get(), codec.get(), &header) || header == nullptr)
        fail(KIT_ERR_BAD_DATA);
    Image2k image(header);
    // The image area need not start at zero: x0 = 10 and x1 = 110 make a width of 100. The 64-bit
    // arithmetic keeps an x1 below x0 negative instead of letting it wrap, so the test below
    // catches it.
    int64_t width = int64_t(image->x1) - image->x0, height = int64_t(image->y1) - image->y0;
    int components = int(image->numcomps);
    if (components < 1 || components > 4 || width <= 0 || height <= 0 || width > 65535 || height > 65535)
        fail(KIT_ERR_BAD_DATA);
    int precision = int(image->comps[0].prec);
    if (precision < 1 || precision > 16)
        fail(KIT_ERR_BAD_DATA);
    // One or two components are read as grey, three or four as colour. The extra one is reported
    // as alpha but not copied to the page.
    bool colour = components >= 3;
    // A CMW file is reported as KIT_FMT_JP2, since its bytes do not tell them apart. The depth
    // describes the file: three 12-bit components give 48, though the page gets 8 bits a sample.
    describe(info, jp2 ? KIT_FMT_JP2 : KIT_FMT_J2K, int(width), int(height),
             (colour ? 3 : 1) * (precision > 8 ? 16 : 8), "JPEG 2000");
    if (components == 2 || components == 4)
        info.flags |= KIT_INFO_HAS_ALPHA;
    // Without a page the header is enough, and the costly decoding is not started.
    if (page == nullptr)
        return;
    // OpenJPEG keeps 32 bits a sample of every component.
    checkImageSize(width, height, int64_t(components) * 4);
    if (!opj_decode(codec.get(), stream.get(), image.get()) || !opj_end_decompress(codec.get(), stream.get()))
        fail(KIT_ERR_BAD_DATA);
    // Sample data exist only after decoding, and only the first component's precision was checked
    // before. sampleAt shifts by the precision and clamps to w - 1 and h - 1, so each component
    // used must pass first.
    for (int c = 0; c < (colour ? 3 : 1); ++c)
        if (image->comps[c].data == nullptr || image->comps[c].w == 0 || image->comps[c].h == 0 ||
            image->comps[c].prec < 1 || image->comps[c].prec > 16)
            fail(KIT_ERR_BAD_DATA);
    page->allocate(int(width), int(height), colour);
    if (!colour)
        page->setGrayPalette(256);
    for (int y = 0; y < int(height); ++y) {
        // Component 0 goes to the first byte, so the raster holds red, green, blue, the reverse of
        // the 24-bit bitmap rows.
        uint8_t* o = page->row(y);
        for (int x = 0; x < int(width); ++x)
            for (int c = 0; c < (colour ? 3 : 1); ++c)
                o[(colour ? 3 : 1) * x + c] = sampleAt(image->comps[c], x, y);
    }
}

Bytes writeJpeg2000(const SaveImage& image, bool codestream, int qualityFactor)
{
    const KITJ2KOPTIONS& options = gJ2kOptions;
    // A palette image goes out as one component only if its palette is an even grey ramp; any
    // other is expanded to three.
    bool grey = image.bits() <= 8 && image.grayRamp();
    Image2k made(makeImage(image, grey));
    opj_cparameters_t parameters;
    opj_set_default_encoder_parameters(&parameters);
    parameters.tcp_numlayers = 1;
    parameters.cp_disto_alloc = 1;
    parameters.tcp_rates[0] = 0;  // lossless unless set below
    parameters.irreversible = 0;
    // Size in bytes at 8 bits a sample, the basis for turning a target size into a ratio.
    double raw = double(image.width()) * image.height() * (grey ? 1 : 3);
    switch (options.compressionControl) {
    case KIT_J2K_RATIO:
        parameters.irreversible = 1;
        parameters.tcp_rates[0] = float(std::max(options.ratio, 1.0));
        break;
    case KIT_J2K_TARGET_SIZE:
        parameters.irreversible = 1;
        // A 1000 x 1000 colour image is 3,000,000 bytes raw, so a target of 150,000 gives a rate
        // of 20. A target of 0 counts as 1 byte, and a target above the raw size gives 1.
        parameters.tcp_rates[0] = float(std::max(raw / std::max<double>(options.targetSize, 1), 1.0));
        break;
    case KIT_J2K_QUALITY_FACTOR:
        // Factors of 2 or less keep the lossless settings made above.
        if (qualityFactor > 2) {
            // The quality as a target signal-to-noise ratio: 50 dB at the
            // best factor down to 20 dB at the worst.
            parameters.irreversible = 1;
            // Switching from rates to fixed quality makes the encoder use tcp_distoratio. A
            // jpegQualityOf result of 50 gives 35 dB.
            parameters.cp_disto_alloc = 0;
            parameters.cp_fixed_quality = 1;
            parameters.tcp_distoratio[0] = float(20 + 0.3 * jpegQualityOf(qualityFactor));
        }
        break;
    default: break;
    }
    // The transform mixes three colour components, so it must stay off for grey.
    parameters.tcp_mct = grey ? 0 : (options.colorTransform ? 1 : 0);
    parameters.prog_order = OPJ_PROG_ORDER(std::clamp(options.progressionOrder, 0, 4));
    // Each further level halves the image, and neither side may fall below one pixel: 20 x 100
    // gives 5 levels, since 20 >> 5 is 0. The count stops at 6.
    int levels = 1;
    while (levels < 6 && (image.width() >> levels) >= 1 && (image.height() >> levels) >= 1)
        ++levels;
    // A positive `passes` asks for that many levels, but not more than the image allows; zero or
    // less takes them all.
    parameters.numresolution = options.passes > 0 ? std::min(options.passes, levels) : std::min(6, levels);
    Codec2k codec(opj_create_compress(codestream ? OPJ_CODEC_J2K : OPJ_CODEC_JP2));
    if (!codec)
        fail(KIT_ERR_NOMEM);
    quiet(codec.get());
    if (!opj_setup_encoder(codec.get(), &parameters, made.get()))
        fail(KIT_ERR_WRITE);
    // Declared before the stream so that it is destroyed after it, also when fail throws.
    MemoryOut sink;
    Stream2k stream(opj_stream_create(1 << 16, OPJ_FALSE));
    if (!stream)
        fail(KIT_ERR_NOMEM);
    // No deleter is given because the sink is a local that the stream does not own.
    opj_stream_set_user_data(stream.get(), &sink, nullptr);
    opj_stream_set_write_function(stream.get(), &outWrite);
    opj_stream_set_skip_function(stream.get(), &outSkip);
    opj_stream_set_seek_function(stream.get(), &outSeek);
    if (!opj_start_compress(codec.get(), made.get(), stream.get()) || !opj_encode(codec.get(), stream.get()) ||
        !opj_end_compress(codec.get(), stream.get()))
        fail(KIT_ERR_WRITE);
    // The stream still points at the sink, so it is destroyed before the bytes are moved out.
    stream.reset();
    return std::move(sink.data);
}

const Codec kJ2kCodec = {"JPEG 2000", &recogniseJ2k, &readJ2kFile, kJ2kFormats, kBits8 | kBits24, &writeJ2kFile};

}  // namespace imgkit

// Only reports the defaults; the current options stay until the caller passes them to
// kitSetJ2KOptions.
extern "C" int kitGetDefaultJ2KOptions(KITJ2KOPTIONS* options)
{
    if (options == nullptr)
        return KIT_ERR_BAD_PARAMETER;
    *options = KITJ2KOPTIONS{TRUE, KIT_J2K_QUALITY_FACTOR, 10.0, 0, 20, 0, 0};
    return KIT_SUCCESS;
}

extern "C" int kitGetJ2KOptions(KITJ2KOPTIONS* options)
{
    if (options == nullptr)
        return KIT_ERR_BAD_PARAMETER;
    *options = imgkit::gJ2kOptions;
    return KIT_SUCCESS;
}

extern "C" int kitSetJ2KOptions(const KITJ2KOPTIONS* options)
{
    if (options == nullptr)
        return KIT_ERR_BAD_PARAMETER;
    // Values are stored as given. writeJpeg2000 brings ratio, target size, progression order and
    // passes into range when it uses them.
    imgkit::gJ2kOptions = *options;
    return KIT_SUCCESS;
}
