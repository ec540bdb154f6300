// The compound file writer. Stream bytes go to the output as they come:
// a large stream fills consecutive sectors, small ones are packed into the
// mini stream, whose sectors are written whenever one is full. Commit adds
// the directory, the mini allocation table, the allocation table and the
// sectors that list it (header first 109, then DIFAT sectors), then fills
// in the header and renames the finished file over the target.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>

#include "com/compound_file.h"
#include "compound_format.h"
#include "compound_names.h"

namespace compound {

using namespace format;

namespace {

struct Node {
    std::u16string name;
    EntryType type = kEmpty;
    int parent = -1;
    std::vector<int> children;
    uint32_t start = kEndOfChain;
    uint64_t size = 0;
    uint32_t left = kNoStream, right = kNoStream, child = kNoStream;
    Colour colour = kBlack;
};

constexpr size_t kOutputBuffer = 1 << 20;
constexpr size_t kCopyChunk = 1 << 20;

uint32_t SectorsFor(uint64_t bytes, uint32_t unit) { return uint32_t((bytes + unit - 1) / unit); }

// A name for the temporary file that no other writer picks: the process,
// a counter and the clock.
std::string TemporaryName(const std::string& target) {
    static std::atomic<unsigned> counter{0};
    const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
    char suffix[64];
    std::snprintf(suffix, sizeof suffix, ".%d-%u-%llx.tmp", int(getpid()), counter++,
                  static_cast<unsigned long long>(now));
    return target + suffix;
}

}  // namespace

struct Writer::State {
    std::string target, temporary;
    int fd = -1;
    bool failed = false;
    std::vector<uint8_t> output;  // bytes not yet written
    std::vector<uint8_t> copyBuffer;  // a file's next chunk, kept from file to file
    uint32_t sectors = 0;         // sectors after the header, written or buffered
    std::vector<uint32_t> fat;
    // The mini stream: its allocation table, its last sector in the file,
    // and the bytes of its sector still being filled.
    std::vector<uint32_t> miniFat;
    uint32_t miniFirst = kEndOfChain, miniLast = kEndOfChain;
    std::vector<uint8_t> miniPending;
    std::vector<Node> nodes;

    ~State() {
        if (fd >= 0) ::close(fd);
        if (!temporary.empty()) ::unlink(temporary.c_str());
    }

    bool Fail() {
        failed = true;
        return false;
    }

    bool WriteOut(const uint8_t* data, size_t size) {
        while (size) {
            const ssize_t n = ::write(fd, data, size);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return Fail();
            data += n, size -= size_t(n);
        }
        return true;
    }
    bool Flush() {
        const bool ok = WriteOut(output.data(), output.size());
        output.clear();
        return ok;
    }
    bool Write(const uint8_t* data, size_t size) {
        if (output.size() + size > kOutputBuffer && !Flush()) return false;
        if (size >= kOutputBuffer) return WriteOut(data, size);
        output.insert(output.end(), data, data + size);
        return true;
    }
    // Pads what was written of a stream to its last sector's end.
    bool PadSector(uint64_t written) {
        const size_t tail = size_t(written % kSectorSize);
        if (!tail) return true;
        const std::vector<uint8_t> zeros(kSectorSize - tail, 0);
        return Write(zeros.data(), zeros.size());
    }
    // Takes the next sector of the file for a chain; false past the last
    // sector number the format allows.
    bool TakeSector(uint32_t& sector) {
        if (sectors >= kMaxRegularSector) return Fail();
        sector = sectors++;
        fat.push_back(kEndOfChain);
        return true;
    }

    bool WriteMiniSector() {
        uint32_t sector;
        if (!TakeSector(sector) || !Write(miniPending.data(), kSectorSize)) return false;
        if (miniLast == kEndOfChain) miniFirst = sector;
        else fat[miniLast] = sector;
        miniLast = sector;
        miniPending.erase(miniPending.begin(), miniPending.begin() + kSectorSize);
        return true;
    }
    // A small stream into the mini stream; its first mini sector.
    bool WriteMini(const uint8_t* data, size_t size, uint32_t& start) {
        const uint32_t count = SectorsFor(size, kMiniSectorSize);
        start = count ? uint32_t(miniFat.size()) : kEndOfChain;
        for (uint32_t k = 0; k < count; ++k) miniFat.push_back(k + 1 < count ? start + k + 1 : kEndOfChain);
        miniPending.insert(miniPending.end(), data, data + size);
        miniPending.resize(miniPending.size() + (count * kMiniSectorSize - size), 0);
        while (miniPending.size() >= kSectorSize)
            if (!WriteMiniSector()) return false;
        return true;
    }
    // Bytes of a large stream that continue its chain of consecutive
    // sectors (started at `start` when it is kEndOfChain).
    bool WriteLarge(const uint8_t* data, size_t size, uint64_t written, uint32_t& start) {
        if (written + size > kMaxStreamSize) return Fail();
        const uint32_t before = SectorsFor(written, kSectorSize), after = SectorsFor(written + size, kSectorSize);
        for (uint32_t k = before; k < after; ++k) {
            uint32_t sector;
            if (!TakeSector(sector)) return false;
            if (start == kEndOfChain) start = sector;
            else fat[sector - 1] = sector;
        }
        return Write(data, size);
    }

    // A table of 32-bit numbers written as a chain of whole sectors; its
    // first sector (kEndOfChain when empty).
    bool WriteTable(std::vector<uint32_t> values, uint32_t filler, uint32_t& start, uint32_t& count) {
        start = kEndOfChain, count = 0;
        if (values.empty()) return true;
        values.resize(SectorsFor(values.size() * 4, kSectorSize) * kSectorSize / 4, filler);
        std::vector<uint8_t> bytes(values.size() * 4);
        for (size_t i = 0; i < values.size(); ++i) Put32(&bytes[i * 4], values[i]);
        count = SectorsFor(bytes.size(), kSectorSize);
        return WriteLarge(bytes.data(), bytes.size(), 0, start);
    }

    int AddNode(int parent, const std::u16string& name, EntryType type) {
        Node node;
        node.name = name, node.type = type, node.parent = parent;
        nodes.push_back(node);
        const int id = int(nodes.size() - 1);
        nodes[size_t(parent)].children.push_back(id);
        return id;
    }
    int FindChild(int parent, const std::u16string& name) const {
        for (const int child : nodes[size_t(parent)].children)
            if (!CompareUtf16Names(nodes[size_t(child)].name, name)) return child;
        return -1;
    }
    bool IsStorage(int id) const {
        return id >= 0 && size_t(id) < nodes.size() && nodes[size_t(id)].type != kStream;
    }
    // A new stream's entry below parent, or -1.
    int NewStream(int parent, const std::string& name) {
        if (failed || !IsStorage(parent) || !IsValidName(name)) return -1;
        const auto units = *ToUtf16(name);
        if (FindChild(parent, units) >= 0) return -1;
        return AddNode(parent, units, kStream);
    }

    // The storage's children as a balanced binary tree in the format's
    // order; its nodes on an unfilled last level are red, the others black,
    // which keeps it a valid red-black tree.
    uint32_t BuildTree(std::vector<int>& sorted, size_t lo, size_t hi, int depth, int deepest) {
        if (lo >= hi) return kNoStream;
        const size_t middle = lo + (hi - lo) / 2;
        Node& node = nodes[size_t(sorted[middle])];
        node.colour = depth == deepest && depth > 0 ? kRed : kBlack;
        node.left = BuildTree(sorted, lo, middle, depth + 1, deepest);
        nodes[size_t(sorted[middle])].right = BuildTree(sorted, middle + 1, hi, depth + 1, deepest);
        return uint32_t(sorted[middle]);
    }
    void BuildTrees() {
        for (Node& storage : nodes) {
            if (storage.type == kStream) continue;
            std::vector<int> sorted = storage.children;
            std::sort(sorted.begin(), sorted.end(), [&](int a, int b) {
                return CompareUtf16Names(nodes[size_t(a)].name, nodes[size_t(b)].name) < 0;
            });
            int deepest = 0;
            while ((size_t(2) << deepest) - 1 < sorted.size()) ++deepest;
            storage.child = BuildTree(sorted, 0, sorted.size(), 0, deepest);
        }
    }
    std::vector<uint8_t> DirectoryBytes() const {
        std::vector<uint8_t> bytes(SectorsFor(nodes.size() * kEntrySize, kSectorSize) * kSectorSize, 0);
        for (size_t i = 0; i * kEntrySize < bytes.size(); ++i) {
            uint8_t* e = &bytes[i * kEntrySize];
            Put32(e + kEntryLeft, kNoStream), Put32(e + kEntryRight, kNoStream), Put32(e + kEntryChild, kNoStream);
            if (i >= nodes.size()) continue;
            const Node& node = nodes[i];
            for (size_t k = 0; k < node.name.size(); ++k) Put16(e + kEntryName + 2 * k, node.name[k]);
            Put16(e + kEntryNameLength, uint16_t((node.name.size() + 1) * 2));
            e[kEntryType] = node.type, e[kEntryColour] = node.colour;
            Put32(e + kEntryLeft, node.left), Put32(e + kEntryRight, node.right), Put32(e + kEntryChild, node.child);
            Put32(e + kEntryStart, node.start);
            Put64(e + kEntryStreamSize, node.size);
        }
        return bytes;
    }

    // The allocation table's own sectors and those of the DIFAT beyond the
    // header's 109, written last; the header's DIFAT part and the first
    // DIFAT sector.
    bool WriteFat(std::vector<uint32_t>& headerDifat, uint32_t& fatCount, uint32_t& difatFirst,
                  uint32_t& difatCount) {
        const uint32_t base = sectors;
        uint32_t fatSectors = 0, difatSectors = 0;
        for (;;) {
            const uint32_t total = base + fatSectors + difatSectors;
            const uint32_t needFat = SectorsFor(uint64_t(total) * 4, kSectorSize);
            const uint32_t needDifat = needFat > kHeaderDifatCount ? SectorsFor(needFat - kHeaderDifatCount, 127) : 0;
            if (needFat == fatSectors && needDifat == difatSectors) break;
            fatSectors = needFat, difatSectors = needDifat;
        }
        if (uint64_t(base) + fatSectors + difatSectors > kMaxRegularSector) return Fail();
        fat.resize(base + fatSectors + difatSectors);
        for (uint32_t k = 0; k < fatSectors; ++k) fat[base + k] = kFatSector;
        for (uint32_t k = 0; k < difatSectors; ++k) fat[base + fatSectors + k] = kDifatSector;
        std::vector<uint32_t> table = fat;
        table.resize(size_t(fatSectors) * (kSectorSize / 4), kFreeSector);
        std::vector<uint8_t> bytes(table.size() * 4);
        for (size_t i = 0; i < table.size(); ++i) Put32(&bytes[i * 4], table[i]);
        if (!Write(bytes.data(), bytes.size())) return false;
        // The list of the table's sectors: 109 in the header, 127 in each
        // DIFAT sector with the next DIFAT sector's number last.
        headerDifat.assign(kHeaderDifatCount, kFreeSector);
        std::vector<uint8_t> difat(size_t(difatSectors) * kSectorSize, 0);
        for (size_t i = 0; i < difat.size() / 4; ++i) Put32(&difat[i * 4], kFreeSector);
        for (uint32_t k = 0; k < fatSectors; ++k) {
            const uint32_t beyond = k - uint32_t(kHeaderDifatCount);
            if (k < kHeaderDifatCount) headerDifat[k] = base + k;
            else Put32(&difat[(beyond / 127) * kSectorSize + (beyond % 127) * 4], base + k);
        }
        for (uint32_t d = 0; d < difatSectors; ++d)
            Put32(&difat[d * kSectorSize + 127 * 4], d + 1 < difatSectors ? base + fatSectors + d + 1 : kEndOfChain);
        sectors = base + fatSectors + difatSectors;
        fatCount = fatSectors, difatFirst = difatSectors ? base + fatSectors : kEndOfChain, difatCount = difatSectors;
        return Write(difat.data(), difat.size());
    }
};

Writer::Writer() : m_state(std::make_unique<State>()) {}
Writer::~Writer() = default;

bool Writer::Failed() const { return m_state->failed; }

bool Writer::Open(const std::string& path) {
    State& s = *m_state;
    if (s.fd >= 0 || path.empty()) return s.Fail();
    for (int attempt = 0; attempt < 100 && s.fd < 0; ++attempt) {
        s.temporary = TemporaryName(path);
        s.fd = ::open(s.temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (s.fd < 0 && errno != EEXIST) break;
    }
    if (s.fd < 0) {
        s.temporary.clear();
        return s.Fail();
    }
    s.target = path;
    Node root;
    root.name = u"Root Entry", root.type = kRootEntry;
    s.nodes.push_back(root);
    // The header is filled in by Commit; its place is kept.
    const std::vector<uint8_t> header(kHeaderSize, 0);
    return s.Write(header.data(), header.size());
}

int Writer::Find(int parent, const std::string& name) const {
    const auto units = ToUtf16(name);
    return m_state->IsStorage(parent) && units ? m_state->FindChild(parent, *units) : -1;
}

int Writer::MakeStorage(int parent, const std::string& name) {
    State& s = *m_state;
    if (s.failed || s.fd < 0 || !s.IsStorage(parent) || !IsValidName(name)) return -1;
    const auto units = *ToUtf16(name);
    const int found = s.FindChild(parent, units);
    if (found >= 0) return s.nodes[size_t(found)].type == kStorage ? found : -1;
    return s.AddNode(parent, units, kStorage);
}

bool Writer::AddStream(int parent, const std::string& name, const void* data, size_t size) {
    State& s = *m_state;
    const int id = s.fd >= 0 ? s.NewStream(parent, name) : -1;
    if (id < 0) return false;
    const auto* bytes = static_cast<const uint8_t*>(data);
    uint32_t start = kEndOfChain;
    const bool ok = size < kMiniStreamCutoff ? s.WriteMini(bytes, size, start)
                                             : s.WriteLarge(bytes, size, 0, start) && s.PadSector(size);
    s.nodes[size_t(id)].start = start, s.nodes[size_t(id)].size = size;
    return ok;
}

bool Writer::AddFile(int parent, const std::string& name, const std::string& file) {
    State& s = *m_state;
    if (s.failed || s.fd < 0) return false;
    // Not waiting for a writer when the name is a pipe's: only regular
    // files are taken.
    const int in = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (in < 0) return false;
    struct stat facts {};
    if (::fstat(in, &facts) != 0 || !S_ISREG(facts.st_mode)) {
        ::close(in);
        return false;
    }
    // The first bytes tell a small stream from a large one.
    std::vector<uint8_t>& buffer = s.copyBuffer;
    buffer.resize(kCopyChunk);
    size_t filled = 0;
    bool readFailed = false, end = false;
    const auto fill = [&](size_t want) {
        filled = 0;
        while (filled < want) {
            const ssize_t n = ::read(in, buffer.data() + filled, want - filled);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) readFailed = true;
            if (n <= 0) {
                end = true;
                break;
            }
            filled += size_t(n);
        }
    };
    fill(kMiniStreamCutoff);
    if (readFailed) {
        ::close(in);
        return false;
    }
    bool ok = false;
    if (end) {
        ok = AddStream(parent, name, buffer.data(), filled);
    } else {
        const int id = s.NewStream(parent, name);
        uint32_t start = kEndOfChain;
        uint64_t written = 0;
        ok = id >= 0;
        while (ok && filled) {
            ok = s.WriteLarge(buffer.data(), filled, written, start);
            written += filled;
            if (ok && !end) fill(kCopyChunk);
            else filled = 0;
            ok = ok && !readFailed;
        }
        ok = ok && s.PadSector(written);
        if (id >= 0) s.nodes[size_t(id)].start = start, s.nodes[size_t(id)].size = written;
        // A stream left half written leaves the whole file unusable.
        if (id >= 0 && !ok) s.Fail();
    }
    ::close(in);
    return ok;
}

bool Writer::Commit() {
    State& s = *m_state;
    if (s.failed || s.fd < 0) return false;
    if (!s.miniPending.empty()) {
        s.miniPending.resize(kSectorSize, 0);
        if (!s.WriteMiniSector()) return false;
    }
    s.nodes[0].start = s.miniFirst;
    s.nodes[0].size = uint64_t(s.miniFat.size()) * kMiniSectorSize;
    s.BuildTrees();
    const std::vector<uint8_t> directory = s.DirectoryBytes();
    uint32_t directoryFirst = kEndOfChain, miniFatFirst, miniFatCount, fatCount, difatFirst, difatCount;
    std::vector<uint32_t> headerDifat;
    if (!s.WriteLarge(directory.data(), directory.size(), 0, directoryFirst) ||
        !s.WriteTable(s.miniFat, kFreeSector, miniFatFirst, miniFatCount) ||
        !s.WriteFat(headerDifat, fatCount, difatFirst, difatCount) || !s.Flush())
        return false;

    uint8_t header[kHeaderSize] = {};
    std::copy(std::begin(kSignature), std::end(kSignature), header);
    Put16(header + kMinorVersion, 0x003E), Put16(header + kMajorVersion, 3), Put16(header + kByteOrder, 0xFFFE);
    Put16(header + kSectorShift, 9), Put16(header + kMiniSectorShift, 6);
    Put32(header + kFatSectorCount, fatCount), Put32(header + kFirstDirectorySector, directoryFirst);
    Put32(header + kMiniCutoff, kMiniStreamCutoff);
    Put32(header + kFirstMiniFatSector, miniFatFirst), Put32(header + kMiniFatSectorCount, miniFatCount);
    Put32(header + kFirstDifatSector, difatFirst), Put32(header + kDifatSectorCount, difatCount);
    for (size_t k = 0; k < kHeaderDifatCount; ++k) Put32(header + kHeaderDifat + 4 * k, headerDifat[k]);
    if (::pwrite(s.fd, header, kHeaderSize, 0) != ssize_t(kHeaderSize) || ::fsync(s.fd) != 0) return s.Fail();
    const int fd = s.fd;
    s.fd = -1;
    if (::close(fd) != 0 || ::rename(s.temporary.c_str(), s.target.c_str()) != 0) return s.Fail();
    s.temporary.clear();
    return true;
}

}  // namespace compound
