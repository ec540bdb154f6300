// Reading and writing the bytes of diagram files.
#include "file_format.h"

#include <algorithm>
#include <cstring>

#include <win/codepage.h>

namespace dgm {
namespace {

// Converts diagrams between a byte buffer and memory: it reads versions 1 and 4 and writes version
// 4. Reading checks the header, then the counts, then that the fixed-size parts are present, and
// only then allocates rows. Version 4 holds counts, amplitudes, x values, settings, text objects
// and point colours, in that order. The reading and writing sequences must therefore change
// together. Numbers are stored with the low byte first, and texts in code page 1252.
constexpr char kMagic[4] = {'Z', 'Y', 'L', '4'};
// Six words and two doubles: 6 * 2 + 2 * 8 = 28 bytes, with the text following.
constexpr size_t kObjectHeader = 28;

// A cursor over bytes that the caller owns and must keep alive. The reading methods do not check
// the end, so has() or an equal size check must come first.
class Reader {
public:
    Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    size_t left() const { return size_ - at_; }
    bool has(size_t n) const { return left() >= n; }
    WORD word() {
        const WORD v = WORD(data_[at_] | data_[at_ + 1] << 8);
        at_ += 2;
        return v;
    }
    double real() {
        uint64_t bits = 0;
        for (int i = 0; i < 8; ++i) bits |= uint64_t(data_[at_ + size_t(i)]) << (8 * i);
        at_ += 8;
        double v;
        std::memcpy(&v, &bits, 8);
        return v;
    }
    const uint8_t* bytes(size_t n) {
        const uint8_t* p = data_ + at_;
        at_ += n;
        return p;
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

// Appends to the caller's vector, putting words and doubles together in the byte order that Reader
// expects.
class Writer {
public:
    std::vector<uint8_t>& out;
    void word(WORD v) {
        out.push_back(uint8_t(v));
        out.push_back(uint8_t(v >> 8));
    }
    void real(double v) {
        uint64_t bits;
        std::memcpy(&bits, &v, 8);
        for (int i = 0; i < 8; ++i) out.push_back(uint8_t(bits >> (8 * i)));
    }
};

// The caller must have checked that all the rows are present, since nothing here can fail for lack
// of bytes.
bool readRows(Reader& in, int sets, int points, std::vector<std::vector<double>>& rows) {
    rows.assign(size_t(sets), std::vector<double>(size_t(points)));
    for (auto& row : rows)
        for (double& v : row) v = in.real();
    return true;
}

}  // namespace

FileStatus readFileHeader(const uint8_t* data, size_t size, WORD& version) {
    if (!data || size < 6) return FileStatus::ShortHeader;
    // The version is handed back even when the header is then refused for its number or its magic.
    version = WORD(data[4] | data[5] << 8);
    // The version is looked at before the magic.
    if (version != 1 && version != 4) return FileStatus::UnknownVersion;
    if (std::memcmp(data, kMagic, 4) != 0) return FileStatus::WrongMagic;
    return FileStatus::Ok;
}

// On Damaged the file may be partly filled, for example with rows and some objects, so only an Ok
// result may be used.
FileStatus readDiagramFile(const uint8_t* data, size_t size, DiagramFile& file) {
    WORD version = 0;
    const FileStatus header = readFileHeader(data, size, version);
    if (header != FileStatus::Ok) return header;
    Reader in(data, size);
    in.bytes(6);
    file.version = version;
    const size_t countsSize = version == 4 ? 6 : 4;
    if (!in.has(countsSize)) return FileStatus::Damaged;
    // Counts are signed 16-bit values, so the bytes FF FF read as -1 and are refused below.
    const int16_t sets = int16_t(in.word()), points = int16_t(in.word());
    const int16_t objects = version == 4 ? int16_t(in.word()) : 0;
    if (sets < 0 || points < 0 || objects < 0) return FileStatus::Damaged;
    // The rows (and for version 4 the settings block) must be there before
    // any of them is allocated.
    const uint64_t rowBytes = uint64_t(sets) * uint64_t(points) * 8;
    // The sum needs 64 bits: two row blocks of 32767 x 32767 doubles come to about 17 GB. Texts
    // are not included, as their lengths are not known yet.
    const uint64_t needed = version == 4 ? 2 * rowBytes + kSettingsSize + uint64_t(objects) * kObjectHeader : rowBytes;
    if (in.left() < needed) return FileStatus::Damaged;
    file.sets = sets;
    file.points = points;
    readRows(in, sets, points, file.amplitudes);
    // Version 1 ends with the amplitudes, so x values, settings and objects are left as the caller
    // passed them.
    if (version == 1) return FileStatus::Ok;
    readRows(in, sets, points, file.xs);
    file.settings = readSettings(in.bytes(kSettingsSize));
    for (int i = 0; i < objects; ++i) {
        // Checked again for each object, because the texts before it have used up bytes that the
        // first check counted for headers.
        if (!in.has(kObjectHeader)) return FileStatus::Damaged;
        FileObject o;
        o.id = in.word();
        o.kind = in.word();
        o.x = in.real();
        o.y = in.real();
        o.fontKind = in.word();
        o.size = in.word();
        o.alignment = in.word();
        const WORD length = in.word();
        if (o.kind != 1 || length > 255 || !in.has(length)) return FileStatus::Damaged;
        o.hasText = length > 0;
        const uint8_t* text = in.bytes(length);
        o.text = winUtf8FromCodePage(1252, std::string_view(reinterpret_cast<const char*>(text), length));
        file.objects.push_back(std::move(o));
    }
    // The point colours, when exactly they remain.
    if (in.left() == uint64_t(points) * 2) {
        file.colours.resize(size_t(points));
        for (DWORD& c : file.colours) c = DWORD(std::clamp<int>(int16_t(in.word()), 0, 15));
    }
    return FileStatus::Ok;
}

// Appends to bytes. On false they hold an incomplete diagram that must not be stored.
bool writeDiagramFile(const Record& r, std::vector<uint8_t>& bytes) {
    Writer out{bytes};
    bytes.insert(bytes.end(), kMagic, kMagic + 4);
    out.word(4);
    out.word(WORD(r.sets));
    out.word(WORD(r.points));
    out.word(WORD(r.objects.size()));
    for (const auto& row : r.amplitudes)
        for (double v : row) out.real(v);
    for (const auto& row : r.xs)
        for (double v : row) out.real(v);
    const size_t at = bytes.size();
    // The vector grows before its address is taken, because growing may move the buffer.
    bytes.resize(at + kSettingsSize);
    writeSettings(r.settings, bytes.data() + at);
    for (const DiagramObject& o : r.objects) {
        if (o.kind != 1 || !o.attributes) return false;
        const std::string text = o.attributes->hasText ? winCodePageFromUtf8(1252, o.attributes->text) : "";
        // The limit applies to the converted text, as the stored length counts code page bytes: an
        // é takes two bytes in UTF-8 but one here.
        if (text.size() > 255) return false;
        out.word(o.id);
        out.word(o.kind);
        out.real(o.x);
        out.real(o.y);
        out.word(o.attributes->fontKind);
        out.word(o.attributes->size);
        out.word(o.attributes->alignment);
        out.word(WORD(text.size()));
        bytes.insert(bytes.end(), text.begin(), text.end());
    }
    // One word per point, which is the remainder the reader looks for, so nothing may be written
    // after it.
    for (DWORD c : r.colours) out.word(WORD(c));
    return true;
}

}  // namespace dgm
