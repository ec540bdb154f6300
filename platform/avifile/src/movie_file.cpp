// The RIFF AVI writer: the headers go into a fixed space at the start of
// the file (the rest of it a 'JUNK' chunk), frames are appended to the
// 'movi' list as they come, and finishing the file adds the 'idx1' index
// and the INFO list and fills in the headers. An existing file opened for
// writing only takes INFO chunks, which replace its INFO list at its end.
#include "movie_file.h"

#include <algorithm>
#include <cstring>
#include <unistd.h>

namespace avifile {
namespace {

// Creates one movie or edits the INFO list of an existing one, with the state held in MovieFile
// between calls. For a new movie the order is open, createStream, setFormat once, then writeFrame
// for each frame; end_ marks where the next chunk goes and index_ remembers the frames written.
// For an existing one, readExisting loads the INFO items and writeInfo changes them in memory. The
// last Release runs finish, which brings the file on disk into its complete form.
constexpr ULONGLONG kMoviOffset = 4096;  // the headers' space
constexpr size_t kLargestFormat = 2048;
constexpr DWORD kHasIndex = 0x10;
// One limit serves all movie files of the process. It is read at each check, so a change also
// counts for files already open.
ULONGLONG fileSizeLimit = 1ull << 30;  // AVI 1.0 files stay below 1 GB

// The array of 5 is four letters and the closing zero. The first letter lands in the low byte, so
// put32 writes the letters in reading order.
constexpr DWORD fourcc(const char (&s)[5]) { return mmioFOURCC(s[0], s[1], s[2], s[3]); }

void put16(std::vector<BYTE>& out, unsigned v) {
    out.push_back(BYTE(v));
    out.push_back(BYTE(v >> 8));
}
void put32(std::vector<BYTE>& out, DWORD v) {
    for (int i = 0; i < 4; ++i) out.push_back(BYTE(v >> (8 * i)));
}
DWORD get32(const BYTE* p) { return DWORD(p[0]) | DWORD(p[1]) << 8 | DWORD(p[2]) << 16 | DWORD(p[3]) << 24; }

void putChunk(std::vector<BYTE>& out, DWORD id, const std::vector<BYTE>& data) {
    put32(out, id);
    put32(out, DWORD(data.size()));
    out.insert(out.end(), data.begin(), data.end());
    // Chunks start at even offsets, and the pad byte is not counted in the size field: 5 bytes of
    // data take 8 + 5 + 1 = 14 bytes and the field says 5.
    if (data.size() & 1) out.push_back(0);
}

bool seekTo(std::FILE* file, ULONGLONG offset) { return std::fseek(file, long(offset), SEEK_SET) == 0; }

bool writeAt(std::FILE* file, ULONGLONG offset, const void* data, size_t size) {
    return seekTo(file, offset) && std::fwrite(data, 1, size, file) == size;
}

}  // namespace

HRESULT MovieFile::open(const char* path, UINT mode, MovieFile** result) {
    *result = nullptr;
    if (!path || !*path) return AVIERR_BADPARAM;
    auto* file = new MovieFile;
    file->path_ = path;
    file->creating_ = (mode & OF_CREATE) != 0;
    if (file->creating_) {
        // This empties a file that already exists, whatever happens afterwards.
        file->file_ = std::fopen(path, "w+b");
        if (!file->file_) {
            delete file;
            return AVIERR_FILEOPEN;
        }
    } else {
        if (!(mode & OF_WRITE)) {
            delete file;
            return AVIERR_UNSUPPORTED;
        }
        file->file_ = std::fopen(path, "r+b");
        if (!file->file_) {
            delete file;
            return AVIERR_FILEOPEN;
        }
        const HRESULT read = file->readExisting();
        if (read != AVIERR_OK) {
            // Deleting the object here skips finish, so a refused file is closed without a write.
            delete file;
            return read;
        }
    }
    *result = file;
    return AVIERR_OK;
}

MovieFile::~MovieFile() {
    if (file_) std::fclose(file_);
}

ULONG MovieFile::Release() {
    const ULONG left = --references_;
    if (left == 0) {
        // This must come before the delete: it writes the pending parts and closes the file. It
        // leaves file_ null, so the destructor does not close it again.
        finish();
        delete this;
    }
    return left;
}

// An existing movie: a RIFF 'AVI ' form whose chunks lie within it. Its
// INFO list counts when it is the form's last chunk.
HRESULT MovieFile::readExisting() {
    if (std::fseek(file_, 0, SEEK_END) != 0) return AVIERR_FILEREAD;
    const long fileSize = std::ftell(file_);
    BYTE head[12];
    if (fileSize < 12 || !(std::fseek(file_, 0, SEEK_SET) == 0 && std::fread(head, 1, 12, file_) == 12))
        return AVIERR_BADFORMAT;
    if (get32(head) != fourcc("RIFF") || get32(head + 8) != fourcc("AVI ")) return AVIERR_BADFORMAT;
    // The size field does not count the 8 bytes before it. The sum is made in 64 bits, so a size
    // near 4 GB cannot wrap round to a small end.
    const ULONGLONG riffEnd = 8ull + get32(head + 4);
    if (riffEnd > ULONGLONG(fileSize) || riffEnd < 12) return AVIERR_BADFORMAT;
    // More after the form (the extension forms of larger movies) would be
    // cut off when the INFO list is rewritten at the form's end.
    if (ULONGLONG(fileSize) > riffEnd + (riffEnd & 1)) return AVIERR_UNSUPPORTED;
    ULONGLONG position = 12;
    // Without an INFO list at the end, a new one is appended behind the last chunk.
    infoStart_ = riffEnd;
    while (position < riffEnd) {
        BYTE chunk[12];
        if (position + 8 > riffEnd || !seekTo(file_, position) || std::fread(chunk, 1, 8, file_) != 8)
            return AVIERR_BADFORMAT;
        const ULONGLONG size = get32(chunk + 4);
        const ULONGLONG next = position + 8 + size + (size & 1);
        // The pad byte is left out of this test, so an odd last chunk may end exactly at the
        // form's end.
        if (position + 8 + size > riffEnd) return AVIERR_BADFORMAT;
        // Reading the type code leaves the file position at the first item, where the read below
        // goes on. An INFO list with chunks after it fails the last condition and is passed over
        // like other chunks.
        if (get32(chunk) == fourcc("LIST") && size >= 4 && std::fread(chunk + 8, 1, 4, file_) == 4 &&
            get32(chunk + 8) == fourcc("INFO") && next >= riffEnd) {
            std::vector<BYTE> items(size - 4);
            if (!items.empty() && std::fread(items.data(), 1, items.size(), file_) != items.size())
                return AVIERR_FILEREAD;
            for (size_t at = 0; at < items.size();) {
                if (items.size() - at < 8) return AVIERR_BADFORMAT;
                const DWORD id = get32(&items[at]);
                const size_t itemSize = get32(&items[at + 4]);
                // The subtraction cannot wrap, as at least 8 bytes are known to be left. Adding to
                // itemSize instead could overflow where size_t has 32 bits.
                if (itemSize > items.size() - at - 8) return AVIERR_BADFORMAT;
                // When an id comes twice, it keeps its first place in the order and the later data
                // wins.
                if (!infoItems_.count(id)) infoOrder_.push_back(id);
                infoItems_[id].assign(items.begin() + long(at + 8), items.begin() + long(at + 8 + itemSize));
                at += 8 + itemSize + (itemSize & 1);
            }
            // finish writes the new list from here, over the old one.
            infoStart_ = position;
        }
        position = next;
    }
    return AVIERR_OK;
}

HRESULT MovieFile::createStream(const AVISTREAMINFO& info, PAVISTREAM* stream) {
    if (!creating_ || streamMade_) return AVIERR_UNSUPPORTED;
    // writeHeaders divides by dwRate, so 0 must be stopped here.
    if (info.fccType != streamtypeVIDEO || info.dwScale == 0 || info.dwRate == 0) return AVIERR_BADPARAM;
    streamMade_ = true;
    info_ = info;
    *stream = makePlainStream(this);
    return AVIERR_OK;
}

HRESULT MovieFile::writeInfo(DWORD id, const void* data, LONG size) {
    if (size < 0 || (size > 0 && !data)) return AVIERR_BADPARAM;
    std::vector<BYTE> bytes(static_cast<const BYTE*>(data), static_cast<const BYTE*>(data) + size);
    std::vector<BYTE> before;
    const bool had = infoItems_.count(id) != 0;
    if (had) before = infoItems_[id];
    if (!had) infoOrder_.push_back(id);
    // The new item is stored before the check so that infoList() measures the list as it would be
    // written. If it does not fit, the branch below puts the old state back.
    infoItems_[id] = std::move(bytes);
    // The list must still fit behind what the file holds.
    const ULONGLONG reserved = creating_ ? 16ull * (index_.size() + 1) + 8 : 0;
    // A new movie still needs its index, 16 bytes for each frame and an 8-byte chunk head, with
    // one entry to spare: 3 frames reserve 16 * 4 + 8 = 72 bytes. In an existing movie the old
    // list is overwritten, so counting starts at infoStart_.
    if ((creating_ ? end_ : infoStart_) + reserved + infoList().size() > fileSizeLimit) {
        if (had)
            infoItems_[id] = std::move(before);
        else {
            infoItems_.erase(id);
            // The id was appended by this same call, so it is the last one.
            infoOrder_.pop_back();
        }
        return AVIERR_FILEWRITE;
    }
    infoChanged_ = true;
    return AVIERR_OK;
}

HRESULT MovieFile::setFormat(const FormatBytes& format) {
    // The format decides the chunk ids and the headers of the whole movie, so it can be set once.
    if (!format_.empty() || !index_.empty()) return AVIERR_UNSUPPORTED;
    // The limit keeps the headers inside their space: the parts around the format take 172 bytes,
    // so even 2048 bytes of format end at 2220, well below 4096.
    if (format.size() > kLargestFormat) return AVIERR_BADFORMAT;
    format_ = format;
    return AVIERR_OK;
}

bool MovieFile::fits(size_t moreBytes) const {
    // The extra entry is for the frame about to be written. Each accepted frame thus leaves room
    // for the index and the INFO list that finish adds.
    const ULONGLONG indexBytes = 8 + 16ull * (index_.size() + 1);
    return end_ + moreBytes + indexBytes + infoList().size() <= fileSizeLimit;
}

HRESULT MovieFile::writeFrame(const void* data, size_t size, bool key) {
    if (format_.empty()) return AVIERR_BADFORMAT;
    if (failed_) return AVIERR_FILEWRITE;
    if (!moviStarted_) {
        // The list size stays 0 until finish knows it.
        static const BYTE moviHead[12] = {'L', 'I', 'S', 'T', 0, 0, 0, 0, 'm', 'o', 'v', 'i'};
        if (!writeAt(file_, kMoviOffset, moviHead, sizeof moviHead)) {
            failed_ = true;
            return AVIERR_FILEWRITE;
        }
        end_ = kMoviOffset + 12;
        moviStarted_ = true;
    }
    const size_t chunkBytes = 8 + size + (size & 1);
    // A frame over the limit does not set failed_, so a smaller one may still be taken later.
    if (size > 0xFFFFFFF0u || !fits(chunkBytes)) return AVIERR_FILEWRITE;
    std::vector<BYTE> chunk;
    chunk.reserve(chunkBytes);
    const BITMAPINFOHEADER* header = reinterpret_cast<const BITMAPINFOHEADER*>(format_.data());
    // finish picks the id for the index entries by the same test; the two must agree.
    put32(chunk, header->biCompression == BI_RGB ? fourcc("00db") : fourcc("00dc"));
    put32(chunk, DWORD(size));
    chunk.insert(chunk.end(), static_cast<const BYTE*>(data), static_cast<const BYTE*>(data) + size);
    if (size & 1) chunk.push_back(0);
    if (!writeAt(file_, end_, chunk.data(), chunk.size())) {
        failed_ = true;  // the frames before stay; the index ends before this one
        return AVIERR_FILEWRITE;
    }
    // Offsets count from the type code at 4104: the first frame's chunk starts at 4108 and gets
    // offset 4.
    index_.push_back({key ? DWORD(AVIIF_KEYFRAME) : 0u, DWORD(end_ - (kMoviOffset + 8)), DWORD(size)});
    largestFrame_ = std::max(largestFrame_, DWORD(size));
    end_ += chunk.size();
    return AVIERR_OK;
}

// Builds the complete LIST chunk, or nothing when there are no items. The size checks and finish
// both use it, so what is measured is what gets written.
std::vector<BYTE> MovieFile::infoList() const {
    std::vector<BYTE> list;
    if (infoItems_.empty()) return list;
    std::vector<BYTE> items;
    put32(items, fourcc("INFO"));
    for (DWORD id : infoOrder_) putChunk(items, id, infoItems_.at(id));
    putChunk(list, fourcc("LIST"), items);
    return list;
}

// Needs a format, and end_ already at the final length of the file, since the RIFF size is taken
// from it.
bool MovieFile::writeHeaders() {
    const BITMAPINFOHEADER* header = reinterpret_cast<const BITMAPINFOHEADER*>(format_.data());
    const DWORD frames = DWORD(index_.size());
    std::vector<BYTE> avih;
    // Microseconds per frame: a scale of 1000 and a rate of 12000 give 83333.
    put32(avih, DWORD(1000000ull * info_.dwScale / info_.dwRate));
    put32(avih, 0);
    put32(avih, 0);
    put32(avih, kHasIndex);
    put32(avih, frames);
    put32(avih, 0);
    put32(avih, 1);
    put32(avih, largestFrame_);
    put32(avih, DWORD(header->biWidth));
    put32(avih, DWORD(header->biHeight));
    for (int i = 0; i < 4; ++i) put32(avih, 0);
    std::vector<BYTE> strh;
    put32(strh, info_.fccType);
    put32(strh, info_.fccHandler);
    put32(strh, info_.dwFlags);
    put16(strh, info_.wPriority);
    put16(strh, info_.wLanguage);
    put32(strh, info_.dwInitialFrames);
    put32(strh, info_.dwScale);
    put32(strh, info_.dwRate);
    put32(strh, info_.dwStart);
    put32(strh, frames);  // the length is the number of frames written
    put32(strh, largestFrame_);
    put32(strh, info_.dwQuality);
    put32(strh, info_.dwSampleSize);
    put16(strh, unsigned(info_.rcFrame.left));
    put16(strh, unsigned(info_.rcFrame.top));
    put16(strh, unsigned(info_.rcFrame.right));
    put16(strh, unsigned(info_.rcFrame.bottom));
    std::vector<BYTE> strl;
    put32(strl, fourcc("strl"));
    putChunk(strl, fourcc("strh"), strh);
    putChunk(strl, fourcc("strf"), format_);
    std::vector<BYTE> hdrl;
    put32(hdrl, fourcc("hdrl"));
    putChunk(hdrl, fourcc("avih"), avih);
    putChunk(hdrl, fourcc("LIST"), strl);
    std::vector<BYTE> head;
    put32(head, fourcc("RIFF"));
    put32(head, DWORD(end_ - 8));
    put32(head, fourcc("AVI "));
    putChunk(head, fourcc("LIST"), hdrl);
    // The filler takes what is left after its own 8-byte head, so the 'movi' list begins exactly
    // at kMoviOffset. With a full 8-bit table the headers end at 1236 and junk is 4096 - 1236 - 8
    // = 2852.
    const size_t junk = kMoviOffset - head.size() - 8;
    put32(head, fourcc("JUNK"));
    put32(head, DWORD(junk));
    head.resize(kMoviOffset, 0);
    return writeAt(file_, 0, head.data(), head.size());
}

// Finishing a new movie writes what the file holds so far: the index of the
// frames written, the INFO list and the headers. A movie without any
// format stays an empty file.
void MovieFile::finish() {
    if (!file_) return;
    if (creating_) {
        if (format_.empty()) return;
        // With no frame written the movie gets an empty 'movi' list, whose size below comes to 4,
        // the type code alone.
        if (!moviStarted_) end_ = kMoviOffset + 12;
        const DWORD moviSize = DWORD(end_ - (kMoviOffset + 8));
        const BYTE moviHead[12] = {'L', 'I', 'S', 'T', BYTE(moviSize), BYTE(moviSize >> 8), BYTE(moviSize >> 16),
                                   BYTE(moviSize >> 24), 'm', 'o', 'v', 'i'};
        std::vector<BYTE> tail;
        std::vector<BYTE> entries;
        const DWORD chunkId =
            reinterpret_cast<const BITMAPINFOHEADER*>(format_.data())->biCompression == BI_RGB ? fourcc("00db")
                                                                                                : fourcc("00dc");
        for (const IndexEntry& entry : index_) {
            put32(entries, chunkId);
            put32(entries, entry.flags);
            put32(entries, entry.offset);
            put32(entries, entry.size);
        }
        putChunk(tail, fourcc("idx1"), entries);
        const std::vector<BYTE> info = infoList();
        // The INFO list goes last because readExisting takes it up only as the form's last chunk.
        tail.insert(tail.end(), info.begin(), info.end());
        const bool ok = writeAt(file_, kMoviOffset, moviHead, sizeof moviHead) &&
                        writeAt(file_, end_, tail.data(), tail.size());
        // This comes before writeHeaders, which must count the index and the INFO list in the RIFF
        // size.
        end_ += tail.size();
        if (ok) writeHeaders();
        std::fflush(file_);
        // Cuts off what a failed frame write may have left behind end_. The flush comes first
        // because ftruncate works on the descriptor, below the buffer of the FILE.
        if (ftruncate(fileno(file_), off_t(end_)) != 0) failed_ = true;
    } else if (infoChanged_) {
        const std::vector<BYTE> info = infoList();
        const ULONGLONG end = infoStart_ + info.size();
        const DWORD riffSize = DWORD(end - 8);
        const BYTE size[4] = {BYTE(riffSize), BYTE(riffSize >> 8), BYTE(riffSize >> 16), BYTE(riffSize >> 24)};
        // The list is written before the form's size that covers it. A list shorter than the old
        // one leaves old bytes at the end, which ftruncate removes.
        if (writeAt(file_, infoStart_, info.data(), info.size()) && writeAt(file_, 4, size, 4)) {
            std::fflush(file_);
            if (ftruncate(fileno(file_), off_t(end)) != 0) failed_ = true;
        }
    }
    std::fclose(file_);
    file_ = nullptr;
}

}  // namespace avifile

// The index keeps 32-bit offsets: no limit goes past them.
extern "C" void aviSetFileSizeLimit(ULONGLONG bytes) { avifile::fileSizeLimit = std::min<ULONGLONG>(bytes, 0xFFFFFFFFull); }
