#pragma once
// The movie file behind PAVIFILE and its streams behind PAVISTREAM.
#include "video_codec.h"

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace avifile {

class MovieStream;

class MovieFile final : public IAVIFile {
public:
    static HRESULT open(const char* path, UINT mode, MovieFile** file);

    ULONG AddRef() override { return ++references_; }
    ULONG Release() override;

    HRESULT createStream(const AVISTREAMINFO& info, PAVISTREAM* stream);
    HRESULT writeInfo(DWORD id, const void* data, LONG size);

    // Called by the stream.
    HRESULT setFormat(const FormatBytes& format);
    void setHandler(DWORD code) { info_.fccHandler = code; }
    HRESULT writeFrame(const void* data, size_t size, bool key);

private:
    MovieFile() = default;
    ~MovieFile() override;
    HRESULT readExisting();
    void finish();
    bool writeHeaders();
    bool writeInfoList();
    std::vector<BYTE> infoList() const;
    bool fits(size_t moreBytes) const;

    struct IndexEntry {
        DWORD flags;
        DWORD offset;  // from the 'movi' list's type code
        DWORD size;
    };

    ULONG references_ = 1;
    std::string path_;
    std::FILE* file_ = nullptr;
    bool creating_ = false;
    bool streamMade_ = false;
    bool moviStarted_ = false;
    bool infoChanged_ = false;
    bool failed_ = false;
    AVISTREAMINFO info_{};
    FormatBytes format_;
    std::vector<IndexEntry> index_;
    DWORD largestFrame_ = 0;
    ULONGLONG end_ = 0;          // where the next chunk goes
    ULONGLONG infoStart_ = 0;    // an existing file: where its INFO list (or its end) is
    std::map<DWORD, std::vector<BYTE>> infoItems_;
    std::vector<DWORD> infoOrder_;
};

// The stream interface that both stream kinds give, with their reference
// count (a stream deletes itself when the last reference goes).
class MovieStream : public IAVIStream {
public:
    ULONG AddRef() override { return ++references_; }
    ULONG Release() override {
        const ULONG left = --references_;
        if (left == 0) delete this;
        return left;
    }
    virtual HRESULT setFormat(const void* format, LONG size) = 0;
    virtual HRESULT write(const void* data, LONG size, bool key) = 0;
    // The compressor code that the stream header names.
    virtual void setHandler(DWORD code) = 0;

private:
    ULONG references_ = 1;
};

MovieStream* makePlainStream(MovieFile* file);
HRESULT makeCompressedStream(MovieStream* source, const AVICOMPRESSOPTIONS& options, MovieStream** stream);

}  // namespace avifile
