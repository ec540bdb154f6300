// The compound file reader. Open checks the whole file before anything is
// used: the header's fields, every sector number against the file's sector
// count, every chain (each sector may belong to one chain only, which also
// ends every loop), the directory's names and its tree links (each entry
// reached once), and each stream's chain against its size. Reads never go
// past the file's end.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>

#include "com/compound_file.h"
#include "compound_format.h"
#include "compound_names.h"

namespace compound {

using namespace format;

namespace {

// A directory entry as the reader keeps it. entry is the part handed to callers, with its name in
// UTF-8, while units keeps the same name in UTF-16 because Find compares in that form. The links
// and start default to "none", so an empty slot that is never parsed points nowhere.
struct RawEntry {
    Reader::Entry entry;
    std::u16string units;
    uint8_t type = kEmpty;
    uint32_t left = kNoStream, right = kNoStream, child = kNoStream, start = kEndOfChain;
    // Entry numbers in the order of the in-order walk, filled by ReadTree for storages only.
    std::vector<int> children;
    std::vector<uint32_t> chain;  // a stream's sectors or mini sectors
};

constexpr size_t kReadChunk = 1 << 20;

}  // namespace

// All that is known of one open file. The Load steps fill it in order, and the reading methods
// after that are const and use pread, so they move no shared file position.
struct Reader::State {
    int fd = -1;
    uint64_t fileSize = 0;
    uint32_t sectorSize = 0, sectorCount = 0;
    std::vector<uint32_t> fat, miniFat, miniChain;
    // One flag per sector and one per mini sector, set once a chain or a table takes it. They are
    // never cleared, so a failed check leaves the state unusable and Open drops it.
    std::vector<bool> claimed, miniClaimed;
    uint64_t miniStreamSize = 0;
    std::vector<RawEntry> entries;

    ~State() {
        if (fd >= 0) ::close(fd);
    }

    bool ReadAt(uint64_t offset, void* data, size_t size) const {
        // Written as a subtraction because offset + size could wrap round. The first test keeps
        // the subtraction from going below zero.
        if (offset > fileSize || size > fileSize - offset) return false;
        auto* bytes = static_cast<uint8_t*>(data);
        while (size) {
            const ssize_t n = ::pread(fd, bytes, size, off_t(offset));
            if (n < 0 && errno == EINTR) continue;
            // Zero bytes means the file became shorter after its size was taken, and counts as a
            // failure, since the loop would otherwise never end.
            if (n <= 0) return false;
            bytes += n, size -= size_t(n), offset += uint64_t(n);
        }
        return true;
    }
    // Sector 0 starts one whole sector into the file, after the header's. With 512-byte sectors,
    // sector 3 is at 4 * 512 = 2048. The sum sector + 1 is 32 bits wide, so the number must be a
    // checked one.
    uint64_t SectorOffset(uint32_t sector) const { return uint64_t(sector + 1) * sectorSize; }
    // Reads a whole sector or fails. A last sector cut short by the file's end therefore can't
    // hold a table or directory entries, though it can still hold the tail of a stream.
    bool ReadSector(uint32_t sector, std::vector<uint8_t>& bytes) const {
        bytes.resize(sectorSize);
        return sector < sectorCount && ReadAt(SectorOffset(sector), bytes.data(), sectorSize);
    }
    // Takes a sector for one user. ReadFat also claims the DIFAT sectors and the table's own
    // sectors here, so no later chain can run through them.
    bool Claim(uint32_t sector) {
        if (sector >= sectorCount || claimed[sector]) return false;
        claimed[sector] = true;
        return true;
    }
    // A chain of the allocation table: `count` sectors and its end, or (when
    // count is unknown) up to its end.
    bool Chain(uint32_t start, std::optional<uint64_t> count, std::vector<uint32_t>& chain) {
        chain.clear();
        uint32_t sector = start;
        while (count ? chain.size() < *count : sector != kEndOfChain) {
            if (sector >= fat.size() || !Claim(sector)) return false;
            chain.push_back(sector);
            sector = fat[sector];
        }
        // An empty stream's start is not always marked as the end.
        return sector == kEndOfChain || (count && *count == 0);
    }
    bool MiniChain(uint32_t start, uint64_t count, std::vector<uint32_t>& chain) {
        chain.clear();
        // A mini sector must have an entry in the mini table and also lie wholly inside the mini
        // stream, so the smaller of the two counts is the limit.
        const uint64_t miniSectors = std::min<uint64_t>(miniFat.size(), miniStreamSize / kMiniSectorSize);
        uint32_t sector = start;
        while (chain.size() < count) {
            if (sector >= miniSectors || miniClaimed[sector]) return false;
            miniClaimed[sector] = true;
            chain.push_back(sector);
            sector = miniFat[sector];
        }
        return sector == kEndOfChain || count == 0;
    }
    // A table of 32-bit numbers kept in the sectors of a chain.
    bool ReadTable(const std::vector<uint32_t>& chain, std::vector<uint32_t>& values) const {
        values.clear();
        std::vector<uint8_t> bytes;
        for (const uint32_t sector : chain) {
            if (!ReadSector(sector, bytes)) return false;
            for (size_t i = 0; i < sectorSize; i += 4) values.push_back(Get32(&bytes[i]));
        }
        return true;
    }

    bool ReadHeader(uint8_t* header, uint32_t& fatCount, uint32_t& directoryFirst, uint32_t& miniFatFirst,
                    uint32_t& difatFirst, uint32_t& difatCount) {
        // The regular file test comes first because st_size is the basis of each later bound.
        struct stat facts {};
        if (::fstat(fd, &facts) != 0 || !S_ISREG(facts.st_mode)) return false;
        fileSize = uint64_t(facts.st_size);
        if (!ReadAt(0, header, kHeaderSize) || !std::equal(std::begin(kSignature), std::end(kSignature), header))
            return false;
        const uint16_t major = Get16(header + kMajorVersion), shift = Get16(header + kSectorShift);
        // Only two pairs are taken: version 3 with 512-byte sectors (1 << 9) and version 4 with
        // 4096-byte ones (1 << 12). ParseEntry relies on this when it tells the version from the
        // sector size. The mini sector shift of 6 means 64 bytes.
        if (Get16(header + kByteOrder) != 0xFFFE || !((major == 3 && shift == 9) || (major == 4 && shift == 12)) ||
            Get16(header + kMiniSectorShift) != 6 || Get32(header + kMiniCutoff) != kMiniStreamCutoff)
            return false;
        sectorSize = 1u << shift;
        if (fileSize < sectorSize) return false;
        // Sectors after the header's, with a partial last one counted. A file of 1636 bytes with
        // 512-byte sectors has 1124 bytes after the header, which gives 1635 / 512 = 3 sectors,
        // the third holding 100 bytes.
        const uint64_t sectors = (fileSize - sectorSize + sectorSize - 1) / sectorSize;
        if (sectors > kMaxRegularSector) return false;
        sectorCount = uint32_t(sectors);
        claimed.assign(sectorCount, false);
        fatCount = Get32(header + kFatSectorCount), directoryFirst = Get32(header + kFirstDirectorySector);
        miniFatFirst = Get32(header + kFirstMiniFatSector);
        difatFirst = Get32(header + kFirstDifatSector), difatCount = Get32(header + kDifatSectorCount);
        // Neither table can have more sectors than the file. This limits how far the lists in
        // ReadFat can grow before their sector numbers are checked.
        return fatCount <= sectorCount && difatCount <= sectorCount;
    }

    // The allocation table from the sectors the header and the DIFAT
    // sectors list.
    bool ReadFat(const uint8_t* header, uint32_t fatCount, uint32_t difatFirst, uint32_t difatCount) {
        std::vector<uint32_t> fatSectors;
        for (size_t k = 0; k < kHeaderDifatCount && fatSectors.size() < fatCount; ++k)
            fatSectors.push_back(Get32(header + kHeaderDifat + 4 * k));
        uint32_t difat = difatFirst;
        std::vector<uint8_t> bytes;
        // The last number of a DIFAT sector is the next DIFAT sector, so 127 of 128 numbers (1023
        // of 1024 in version 4) list table sectors.
        const uint32_t perSector = sectorSize / 4 - 1;
        for (uint32_t d = 0; d < difatCount && fatSectors.size() < fatCount; ++d) {
            // The claim comes before the read, so a DIFAT list that loops back fails at its first
            // repeated sector.
            if (!Claim(difat) || !ReadSector(difat, bytes)) return false;
            for (uint32_t k = 0; k < perSector && fatSectors.size() < fatCount; ++k)
                fatSectors.push_back(Get32(&bytes[4 * k]));
            difat = Get32(&bytes[4 * perSector]);
        }
        if (fatSectors.size() < fatCount) return false;
        // These numbers come straight from the file, so each is claimed before ReadTable reads any
        // of them. The same sector listed twice fails here.
        for (const uint32_t sector : fatSectors)
            if (!Claim(sector)) return false;
        return ReadTable(fatSectors, fat);
    }

    bool ReadDirectory(uint32_t directoryFirst) {
        std::vector<uint32_t> chain;
        std::vector<uint8_t> bytes;
        // The directory's size isn't known beforehand, so its chain is followed to the end mark.
        // It can't be empty, as entry 0 must be the root.
        if (!Chain(directoryFirst, std::nullopt, chain) || chain.empty()) return false;
        for (const uint32_t sector : chain) {
            if (!ReadSector(sector, bytes)) return false;
            for (size_t at = 0; at < sectorSize; at += kEntrySize) {
                const uint8_t* e = &bytes[at];
                RawEntry raw;
                raw.type = e[kEntryType];
                if (raw.type != kEmpty && !ParseEntry(e, raw)) return false;
                // Empty slots are kept too, because the tree links and the ids given to callers
                // are positions in this list.
                entries.push_back(std::move(raw));
            }
        }
        return entries[0].type == kRootEntry;
    }
    bool ParseEntry(const uint8_t* e, RawEntry& raw) const {
        if (raw.type != kStorage && raw.type != kStream && raw.type != kRootEntry) return false;
        const uint16_t length = Get16(e + kEntryNameLength);
        // The length is in bytes and counts the closing zero, so 4 is a name of one unit. For "AB"
        // it is 6: the zero is at byte 4, and the loop below takes units 0 and 1.
        if (length < 4 || length > 2 * (kMaxNameUnits + 1) || length % 2 || Get16(e + length - 2) != 0) return false;
        for (size_t k = 0; k + 1 < length / 2u; ++k) raw.units += char16_t(Get16(e + 2 * k));
        const auto name = ToUtf8(raw.units);
        if (!name || raw.units.find(char16_t(0)) != std::u16string::npos) return false;
        raw.entry.name = *name;
        raw.entry.storage = raw.type != kStream;
        raw.left = Get32(e + kEntryLeft), raw.right = Get32(e + kEntryRight), raw.child = Get32(e + kEntryChild);
        raw.start = Get32(e + kEntryStart);
        // Version 3 files keep only the low half of the size.
        raw.entry.size = sectorSize == 512 ? Get32(e + kEntryStreamSize) : Get64(e + kEntryStreamSize);
        return true;
    }

    // Every storage's entries from its tree, each entry reached once.
    bool ReadTree() {
        std::vector<bool> reached(entries.size(), false);
        // The root is marked beforehand, so a link back to entry 0 fails.
        reached[0] = true;
        // Storages still to be walked. This list and path stand in for recursion, so deep nesting
        // or a long one-sided tree can't exhaust the call stack.
        std::vector<size_t> storages{0};
        while (!storages.empty()) {
            const size_t storage = storages.back();
            storages.pop_back();
            // In-order walk of the storage's tree.
            std::vector<uint32_t> path;
            uint32_t node = entries[storage].child;
            while (node != kNoStream || !path.empty()) {
                if (node != kNoStream) {
                    if (node >= entries.size() || reached[node]) return false;
                    const RawEntry& raw = entries[node];
                    if (raw.type != kStorage && raw.type != kStream) return false;
                    // Marked on the way down, before the links are followed, so a loop through
                    // left or right links is caught at its first return. path holds the nodes
                    // whose left side is under way. A child 2 with left 1 and right 3 yields 1, 2,
                    // 3.
                    reached[node] = true;
                    path.push_back(node);
                    node = raw.left;
                    continue;
                }
                const uint32_t visited = path.back();
                path.pop_back();
                entries[storage].children.push_back(int(visited));
                if (entries[visited].type == kStorage) storages.push_back(visited);
                node = entries[visited].right;
            }
        }
        // The chains of the streams that the tree reaches.
        for (size_t id = 1; id < entries.size(); ++id) {
            RawEntry& raw = entries[id];
            if (!reached[id] || raw.type != kStream) continue;
            const uint64_t size = raw.entry.size;
            // The size alone decides where a stream lives, and ReadStream makes the same choice. A
            // stream of 100 bytes needs (100 + 63) / 64 = 2 mini sectors.
            const bool ok = size < kMiniStreamCutoff
                                ? MiniChain(raw.start, (size + kMiniSectorSize - 1) / kMiniSectorSize, raw.chain)
                                : Chain(raw.start, (size + sectorSize - 1) / sectorSize, raw.chain);
            if (!ok) return false;
        }
        return true;
    }

    // The root entry's start and size describe the mini stream, which is itself kept in ordinary
    // sectors, so the directory must have been read first.
    bool ReadMini(uint32_t miniFatFirst) {
        std::vector<uint32_t> chain;
        if (!Chain(miniFatFirst, std::nullopt, chain) || !ReadTable(chain, miniFat)) return false;
        const RawEntry& root = entries[0];
        miniStreamSize = root.entry.size;
        miniClaimed.assign(miniFat.size(), false);
        return Chain(root.start, (miniStreamSize + sectorSize - 1) / sectorSize, miniChain);
    }

    // The order matters: the header gives the sector size and count, the table is needed to follow
    // the directory's chain, the directory holds the root entry that ReadMini uses, and ReadTree
    // needs the mini table for small streams.
    bool Load() {
        uint8_t header[kHeaderSize];
        uint32_t fatCount, directoryFirst, miniFatFirst, difatFirst, difatCount;
        return ReadHeader(header, fatCount, directoryFirst, miniFatFirst, difatFirst, difatCount) &&
               ReadFat(header, fatCount, difatFirst, difatCount) && ReadDirectory(directoryFirst) &&
               ReadMini(miniFatFirst) && ReadTree();
    }

    bool ReadMiniStream(const RawEntry& raw, std::vector<uint8_t>& bytes) const {
        bytes.resize(size_t(raw.entry.size));
        size_t done = 0;
        for (const uint32_t mini : raw.chain) {
            const uint64_t at = uint64_t(mini) * kMiniSectorSize;
            const size_t part = std::min<size_t>(kMiniSectorSize, bytes.size() - done);
            // Two steps lead to the bytes: the mini sector's place in the mini stream, then the
            // file sector holding that place. With 512-byte sectors, mini sector 9 is at 576, so
            // it is 64 bytes into the sector miniChain[1].
            const uint64_t offset = SectorOffset(miniChain[at / sectorSize]) + at % sectorSize;
            if (!ReadAt(offset, bytes.data() + done, part)) return false;
            done += part;
        }
        return true;
    }
};

Reader::Reader() : m_state(std::make_unique<State>()) {}
Reader::~Reader() = default;

// Loads into a fresh state and swaps it in only on success, so a failed Open leaves an earlier
// file open and readable. A successful one ends the references that EntryAt and Children gave out.
bool Reader::Open(const std::string& path) {
    auto state = std::make_unique<State>();
    // Not waiting for a writer when the name is a pipe's: Load takes only
    // regular files.
    state->fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (state->fd < 0 || !state->Load()) return false;
    m_state = std::move(state);
    return true;
}

// An id outside the directory, negative ones included, throws std::out_of_range from at().
const Reader::Entry& Reader::EntryAt(int id) const { return m_state->entries.at(size_t(id)).entry; }

const std::vector<int>& Reader::Children(int storage) const { return m_state->entries.at(size_t(storage)).children; }

// Gives -1 for a name that can't be converted, a bad id, or no match. A stream has no children, so
// looking below one also gives -1.
int Reader::Find(int storage, const std::string& name) const {
    const auto units = ToUtf16(name);
    if (!units || storage < 0 || size_t(storage) >= m_state->entries.size()) return -1;
    for (const int child : Children(storage))
        if (!CompareUtf16Names(m_state->entries[size_t(child)].units, *units)) return child;
    return -1;
}

// Passes the stream to sink in order. A small stream comes in a single call, made even when it is
// empty. A sink that returns false stops the reading and makes the result false, and a later
// failure doesn't take back the pieces already passed.
bool Reader::ReadStream(int id, const std::function<bool(const uint8_t*, size_t)>& sink) const {
    const State& s = *m_state;
    if (id <= 0 || size_t(id) >= s.entries.size() || s.entries[size_t(id)].type != kStream) return false;
    const RawEntry& raw = s.entries[size_t(id)];
    if (raw.entry.size < kMiniStreamCutoff) {
        std::vector<uint8_t> bytes;
        return s.ReadMiniStream(raw, bytes) && sink(bytes.data(), bytes.size());
    }
    // Runs of consecutive sectors are read at once, up to a chunk.
    std::vector<uint8_t> buffer;
    uint64_t left = raw.entry.size;
    for (size_t i = 0; i < raw.chain.size() && left;) {
        size_t run = 1;
        while (i + run < raw.chain.size() && raw.chain[i + run] == raw.chain[i] + run &&
               (run + 1) * s.sectorSize <= kReadChunk)
            ++run;
        // The last run is cut to the bytes left. For 4500 bytes in sectors 5 to 12 and 20, the
        // first read takes 8 sectors (4096 bytes) and the second takes 404 bytes of sector 20.
        const size_t bytes = size_t(std::min<uint64_t>(left, uint64_t(run) * s.sectorSize));
        buffer.resize(bytes);
        if (!s.ReadAt(s.SectorOffset(raw.chain[i]), buffer.data(), bytes) || !sink(buffer.data(), bytes)) return false;
        left -= bytes, i += run;
    }
    return true;
}

// Collects the whole stream in memory. After a failure, bytes may hold the part read so far.
bool Reader::ReadStream(int id, std::vector<uint8_t>& bytes) const {
    bytes.clear();
    return ReadStream(id, [&](const uint8_t* data, size_t size) {
        bytes.insert(bytes.end(), data, data + size);
        return true;
    });
}

}  // namespace compound
