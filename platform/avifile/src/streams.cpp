// The two kinds of stream: the plain stream writes frames into its file as
// they come; the compressed stream compresses each frame and hands it to
// the plain stream below it.
#include "movie_file.h"

namespace avifile {
namespace {

class PlainStream final : public MovieStream {
public:
    explicit PlainStream(MovieFile* file) : file_(file) { file_->AddRef(); }

    HRESULT setFormat(const void* format, LONG size) override {
        if (!format || size < LONG(sizeof(BITMAPINFOHEADER))) return AVIERR_BADPARAM;
        const auto* bytes = static_cast<const BYTE*>(format);
        if (static_cast<const BITMAPINFOHEADER*>(format)->biCompression != BI_RGB)
            return file_->setFormat(FormatBytes(bytes, bytes + size));
        // Uncompressed frames: the header with its whole colour table.
        FrameFormat frames;
        if (!readFrameFormat(format, size_t(size), frames)) return AVIERR_BADFORMAT;
        return file_->setFormat(formatBytes(frames.header, frames.colours));
    }
    void setHandler(DWORD code) override { file_->setHandler(code); }
    HRESULT write(const void* data, LONG size, bool key) override {
        if (!data || size < 0) return AVIERR_BADPARAM;
        return file_->writeFrame(data, size_t(size), key);
    }

private:
    ~PlainStream() override { file_->Release(); }

    MovieFile* file_;
};

class CompressedStream final : public MovieStream {
public:
    CompressedStream(MovieStream* source, std::unique_ptr<VideoCodec> codec, const AVICOMPRESSOPTIONS& options)
        : source_(source), codec_(std::move(codec)), options_(options) {
        source_->AddRef();
        source_->setHandler(codec_->code());
    }

    // The format given is that of the frames to come; the stream below gets
    // the compressor's.
    HRESULT setFormat(const void* format, LONG size) override {
        if (size < 0 || !readFrameFormat(format, size_t(size), input_)) return AVIERR_BADFORMAT;
        FrameFormat output;
        if (!codec_->begin(input_, options_.dwQuality, output)) return AVIERR_BADFORMAT;
        const FormatBytes bytes = formatBytes(output.header, output.colours);
        const HRESULT result = source_->setFormat(bytes.data(), LONG(bytes.size()));
        if (result == AVIERR_OK) started_ = true;
        return result;
    }

    void setHandler(DWORD code) override { source_->setHandler(code); }
    HRESULT write(const void* data, LONG size, bool) override {
        if (!started_) return AVIERR_BADFORMAT;
        if (!data || size < 0 || size_t(size) < input_.imageBytes()) return AVIERR_BADPARAM;
        if (!codec_->compress(static_cast<const BYTE*>(data), buffer_)) return AVIERR_ERROR;
        // Every frame of these compressors stands alone.
        return source_->write(buffer_.data(), LONG(buffer_.size()), true);
    }

private:
    ~CompressedStream() override { source_->Release(); }

    MovieStream* source_;
    std::unique_ptr<VideoCodec> codec_;
    AVICOMPRESSOPTIONS options_;
    FrameFormat input_;
    bool started_ = false;
    std::vector<BYTE> buffer_;
};

}  // namespace

MovieStream* makePlainStream(MovieFile* file) { return new PlainStream(file); }

HRESULT makeCompressedStream(MovieStream* source, const AVICOMPRESSOPTIONS& options, MovieStream** stream) {
    std::unique_ptr<VideoCodec> codec = makeCodec(options.fccHandler);
    if (!codec) return AVIERR_NOCOMPRESSOR;
    *stream = new CompressedStream(source, std::move(codec), options);
    return AVIERR_OK;
}

}  // namespace avifile
