// TIFF directories, tag entries and private items read from the file's
// bytes: the header, then each directory's entries, following the chain
// of directory offsets (a chain that loops ends at the repeat).
#include "zylbase/tiff_directories.h"

#include <tiffio.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace zylbase_tiff_streams {
TIFF* streamOf(int stream);
}

namespace {

constexpr size_t kEntryBytes = 12;
// These limits bound the work and memory that numbers in a damaged file can ask for.
constexpr DWORD kMostDirectories = 65536;
constexpr DWORD kMostItemBytes = 1u << 20;

// A classic TIFF file opened for reading its numbers in its byte order.
class TiffBytes {
public:
    // The byte order has to be known before the first number is read. m_valid turns true only when
    // the order mark, the number 42 and the first directory's offset were all read; BigTIFF files
    // carry 43 and are refused.
    explicit TiffBytes(const char* path) : m_in(path, std::ios::binary) {
        char order[2] = {};
        if (!m_in.read(order, 2)) return;
        if (order[0] == 'I' && order[1] == 'I') m_bigEndian = false;
        else if (order[0] == 'M' && order[1] == 'M') m_bigEndian = true;
        else return;
        WORD magic = 0;
        m_valid = readWord(2, magic) && magic == 42 && readLong(4, m_first);
    }
    bool valid() const { return m_valid; }
    DWORD firstDirectory() const { return m_first; }
    bool bigEndian() const { return m_bigEndian; }

    bool readBytes(DWORD offset, void* out, size_t size) {
        // A read past the end leaves the stream in a failed state, in which later reads would fail
        // too; clearing it makes each read independent of the last.
        m_in.clear();
        return bool(m_in.seekg(std::streamoff(offset))) && bool(m_in.read(static_cast<char*>(out), std::streamsize(size)));
    }
    bool readWord(DWORD offset, WORD& value) {
        BYTE b[2];
        if (!readBytes(offset, b, 2)) return false;
        value = word(b);
        return true;
    }
    bool readLong(DWORD offset, DWORD& value) {
        BYTE b[4];
        if (!readBytes(offset, b, 4)) return false;
        value = dword(b);
        return true;
    }
    // The bytes 01 02 are 258 in an "MM" file and 513 in an "II" file, whatever the machine's own
    // order.
    WORD word(const BYTE* b) const { return m_bigEndian ? WORD(b[0] << 8 | b[1]) : WORD(b[1] << 8 | b[0]); }
    DWORD dword(const BYTE* b) const {
        return m_bigEndian ? DWORD(b[0]) << 24 | DWORD(b[1]) << 16 | DWORD(b[2]) << 8 | b[3]
                           : DWORD(b[3]) << 24 | DWORD(b[2]) << 16 | DWORD(b[1]) << 8 | b[0];
    }

private:
    std::ifstream m_in;
    bool m_bigEndian = false;
    bool m_valid = false;
    DWORD m_first = 0;
};

// One entry with its numbers in the machine's order; a SHORT value kept in
// the entry is given as a 32-bit value.
struct Entry {
    WORD tag = 0, type = 0;
    DWORD count = 0, value = 0;
};

Entry entryAt(const TiffBytes& file, const BYTE* raw) {
    Entry e;
    e.tag = file.word(raw);
    e.type = file.word(raw + 2);
    e.count = file.dword(raw + 4);
    // SHORT values fill the four-byte field from its start. In an "MM" file the bytes 00 08 00 00
    // must give 8; read as one 32-bit number they would give 524288. Of two SHORTs only the first
    // is kept.
    e.value = e.type == TIFF_SHORT && e.count <= 2 ? file.word(raw + 8) : file.dword(raw + 8);
    return e;
}

// A directory is a two-byte entry count, the entries of 12 bytes, and the four-byte offset of the
// next directory. With 10 entries at offset 8, the entries start at 10 and the next offset stands
// at 130. `entries` is replaced only when everything could be read.
bool readEntries(TiffBytes& file, DWORD offset, std::vector<Entry>& entries, DWORD& next) {
    WORD count = 0;
    if (!file.readWord(offset, count)) return false;
    std::vector<BYTE> raw(size_t(count) * kEntryBytes);
    if (!file.readBytes(offset + 2, raw.data(), raw.size())) return false;
    if (!file.readLong(offset + 2 + DWORD(raw.size()), next)) return false;
    entries.clear();
    for (size_t i = 0; i < count; ++i) entries.push_back(entryAt(file, raw.data() + i * kEntryBytes));
    return true;
}

// The first value of a SHORT or LONG entry (kept in the entry or at its
// offset).
DWORD firstValue(TiffBytes& file, const Entry& e) {
    // Up to two SHORTs or one LONG fit in the entry's four bytes; for more, the value is an
    // offset. Three SHORTs 8, 8, 8 lie elsewhere in the file, and the first is read from there.
    // Other types and failed reads give 0.
    const bool inEntry = (e.type == TIFF_SHORT && e.count <= 2) || (e.type == TIFF_LONG && e.count <= 1);
    if (inEntry) return e.value;
    if (e.type == TIFF_SHORT) {
        WORD v = 0;
        return file.readWord(e.value, v) ? v : 0;
    }
    DWORD v = 0;
    return e.type == TIFF_LONG && file.readLong(e.value, v) ? v : 0;
}

tagMTIFIFD directoryRecord(TiffBytes& file, DWORD index, DWORD offset, const std::vector<Entry>& entries, DWORD next) {
    tagMTIFIFD d{};
    d.dwIndex = index;
    d.dwOffset = offset;
    d.dwTagCount = DWORD(entries.size());
    d.dwNextOffset = next;
    // These four tags may be left out of a file, and TIFF then takes them as 1. A missing width,
    // height or photometric tag stays 0.
    d.dwSamples = 1;
    d.dwBitsPerSample = 1;
    d.dwPlanar = 1;
    d.dwCompression = 1;
    for (const Entry& e : entries) {
        switch (e.tag) {
            case TIFFTAG_IMAGEWIDTH: d.dwWidth = firstValue(file, e); break;
            case TIFFTAG_IMAGELENGTH: d.dwHeight = firstValue(file, e); break;
            case TIFFTAG_SAMPLESPERPIXEL: d.dwSamples = firstValue(file, e); break;
            case TIFFTAG_PHOTOMETRIC: d.dwPhotometric = firstValue(file, e); break;
            case TIFFTAG_BITSPERSAMPLE: d.dwBitsPerSample = firstValue(file, e); break;
            case TIFFTAG_PLANARCONFIG: d.dwPlanar = firstValue(file, e); break;
            case TIFFTAG_COMPRESSION: d.dwCompression = firstValue(file, e); break;
            default: break;
        }
    }
    return d;
}

// The copy is made with malloc to match the std::free in the release functions below. Room for at
// least one item is asked for, so that an empty list is not mistaken for a failure. The items are
// copied as raw bytes, so T must be a plain type.
template <typename T>
T* copyOut(const std::vector<T>& items) {
    auto* out = static_cast<T*>(std::malloc(sizeof(T) * (items.empty() ? 1 : items.size())));
    if (out && !items.empty()) std::memcpy(out, items.data(), sizeof(T) * items.size());
    return out;
}

// An empty path stands for a stream without an open TIFF; callers give up on it.
std::string pathOf(int stream) {
    TIFF* tiff = zylbase_tiff_streams::streamOf(stream);
    return tiff ? TIFFFileName(tiff) : std::string();
}

}  // namespace

extern "C" {

// Walks the chain from the first directory until an offset of 0. One unreadable directory discards
// the whole list, and the count stays 0. The caller releases the result with mtifFreeIFDList.
tagMTIFIFD* mtifGetIFDList(LPCSTR path, DWORD* count) {
    if (count) *count = 0;
    if (!path) return nullptr;
    TiffBytes file(path);
    if (!file.valid()) return nullptr;
    std::vector<tagMTIFIFD> list;
    std::set<DWORD> visited;
    std::vector<Entry> entries;
    for (DWORD offset = file.firstDirectory(); offset != 0 && list.size() < kMostDirectories;) {
        // An offset seen before means that the chain loops; what was collected up to there is
        // kept.
        if (!visited.insert(offset).second) break;
        DWORD next = 0;
        if (!readEntries(file, offset, entries, next)) return nullptr;
        list.push_back(directoryRecord(file, DWORD(list.size()), offset, entries, next));
        offset = next;
    }
    if (list.empty()) return nullptr;
    if (count) *count = DWORD(list.size());
    return copyOut(list);
}

void mtifFreeIFDList(tagMTIFIFD* list) { std::free(list); }

// `information` acts as the number of directories: an index at or above it is refused. The file is
// opened again by name, so the stream's current directory does not change.
BYTE* tifGetTagList(int stream, DWORD information, const tagMTIFIFD* directory) {
    const std::string path = pathOf(stream);
    if (path.empty() || !directory || directory->dwIndex >= information) return nullptr;
    TiffBytes file(path.c_str());
    std::vector<Entry> entries;
    DWORD next = 0;
    if (!file.valid() || !readEntries(file, directory->dwOffset, entries, next)) return nullptr;
    std::vector<BYTE> out(entries.size() * kEntryBytes);
    for (size_t i = 0; i < entries.size(); ++i) {
        BYTE* raw = out.data() + i * kEntryBytes;
        // Each entry keeps the 12-byte layout of the file but with its numbers in the machine's
        // order: tag at 0, type at 2, count at 4, value at 8. mtifGetTagItems relies on this
        // layout.
        std::memcpy(raw, &entries[i].tag, 2);
        std::memcpy(raw + 2, &entries[i].type, 2);
        std::memcpy(raw + 4, &entries[i].count, 4);
        std::memcpy(raw + 8, &entries[i].value, 4);
    }
    return copyOut(out);
}

void mtifFreeTagList(BYTE* entries) { std::free(entries); }

// `entry` must come from tifGetTagList, as its numbers are taken without swapping. The items
// themselves are read from the file and do go through its byte order.
tagMTIFITEM* mtifGetTagItems(int stream, const BYTE* entry, DWORD* count) {
    if (count) *count = 0;
    const std::string path = pathOf(stream);
    if (path.empty() || !entry) return nullptr;
    Entry e;
    std::memcpy(&e.tag, entry, 2);
    std::memcpy(&e.type, entry + 2, 2);
    std::memcpy(&e.count, entry + 4, 4);
    std::memcpy(&e.value, entry + 8, 4);
    const int unit = TIFFDataWidth(TIFFDataType(e.type));
    // Dividing the limit avoids an overflow in count times unit: with units of 4 bytes, counts up
    // to 262144 pass. An unknown type has no width and is refused first, before it could be a
    // divisor.
    if (e.tag != MTIF_TAG_ITEMS || unit <= 0 || e.count > kMostItemBytes / DWORD(unit)) return nullptr;
    const DWORD bytes = e.count * DWORD(unit);
    // Items are 8 bytes: fewer than one never lies in the entry itself.
    if (bytes < sizeof(tagMTIFITEM)) return nullptr;
    TiffBytes file(path.c_str());
    std::vector<BYTE> data(bytes);
    // At 8 bytes or more the data cannot fit in the entry, so the value is an offset.
    if (!file.valid() || !file.readBytes(e.value, data.data(), data.size())) return nullptr;
    std::vector<tagMTIFITEM> items;
    // A remainder shorter than 8 bytes is dropped: 20 bytes give two items.
    for (size_t at = 0; at + 8 <= data.size(); at += 8)
        items.push_back(tagMTIFITEM{file.word(&data[at]), file.word(&data[at + 2]), file.dword(&data[at + 4])});
    if (count) *count = DWORD(items.size());
    return copyOut(items);
}

void mtifFreeItems(tagMTIFITEM* items) { std::free(items); }

}  // extern "C"
