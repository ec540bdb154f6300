// The structured storage writer and reader: our files read by olefile and gsf,
// gsf's files read by us, the DIFAT beyond 109 allocation sectors, streams
// around the mini stream cutoff, version 4 files, damaged files refused,
// and a failed or abandoned write leaving an earlier file as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "com/compound_file.h"
#include "orvtest/orvtest.h"

namespace fs = std::filesystem;

namespace {

// A folder with files of the sizes around the cutoff and a nested folder.
fs::path makeFolder(const std::vector<size_t>& sizes) {
    const fs::path folder = orvtest::tempDir() / "source";
    fs::create_directories(folder / "Sub" / "Deep");
    fs::create_directories(folder / "Empty");
    // Each file gets its own seed, so a stream that reads another file's sectors shows up as a
    // difference.
    uint32_t seed = 1;
    for (const size_t size : sizes)
        orvtest::writeFile(folder / ("f" + std::to_string(size) + ".bin"), orvtest::patternBytes(size, seed++));
    // 700 bytes lie below the 4096-byte cutoff and 9000 above it, so nested storages cover both
    // the mini stream and regular sectors.
    orvtest::writeFile(folder / "Sub" / "inner.txt", orvtest::patternBytes(700, seed++));
    orvtest::writeFile(folder / "Sub" / "Deep" / "big.dat", orvtest::patternBytes(9000, seed++));
    return folder;
}

// The folder's tree into the writer's storage, names sorted.
void addFolder(compound::Writer& writer, int storage, const fs::path& folder) {
    std::vector<fs::path> entries{fs::directory_iterator(folder), fs::directory_iterator()};
    std::sort(entries.begin(), entries.end());
    for (const fs::path& entry : entries) {
        if (fs::is_directory(entry)) {
            const int sub = writer.MakeStorage(storage, entry.filename().string());
            // ASSERT needs a void function and leaves only this call: a failure inside a subfolder
            // marks the test failed, but the callers go on.
            ASSERT_GE(sub, 0);
            addFolder(writer, sub, entry);
        } else {
            ASSERT_TRUE(writer.AddFile(storage, entry.filename().string(), entry.string())) << entry;
        }
    }
}

fs::path writeContainer(const fs::path& folder, const std::string& name) {
    const fs::path out = orvtest::tempDir() / name;
    compound::Writer writer;
    EXPECT_TRUE(writer.Open(out.string()));
    addFolder(writer, compound::kRoot, folder);
    EXPECT_TRUE(writer.Commit());
    return out;
}

// olefile's strict reading of the container against the folder: "ok" or
// what differs.
std::string olefileCompares(const fs::path& container, const fs::path& folder) {
    // The loop checks the type, bytes and size of each entry in the container against the folder;
    // comparing the two name sets then finds files the container lacks. raise_defects turns format
    // defects of that level or worse into exceptions, so the exit code is not 0.
    const char* script = R"(
import os, sys, olefile
ole = olefile.OleFileIO(sys.argv[1], raise_defects=olefile.DEFECT_INCORRECT)
root = sys.argv[2]
got, bad = set(), []
for e in ole.listdir(streams=True, storages=True):
    path = os.path.join(root, *e)
    got.add('/'.join(e))
    if ole.get_type(e) == olefile.STGTY_STORAGE:
        if not os.path.isdir(path): bad.append('storage ' + '/'.join(e))
    elif open(path, 'rb').read() != ole.openstream(e).read() or ole.get_size(e) != os.path.getsize(path):
        bad.append('stream ' + '/'.join(e))
want = set()
for d, dirs, files in os.walk(root):
    for n in dirs + files: want.add(os.path.relpath(os.path.join(d, n), root))
if got != want: bad.append('entries %s vs %s' % (sorted(got), sorted(want)))
print('ok' if not bad else bad)
)";
    const auto result = orvtest::runTool(orvtest::kPython, {"-c", script, container.string(), folder.string()});
    // For "ok\n" the last other character is at 1, so two characters stay. With no output at all,
    // npos + 1 wraps to 0 and the result is empty. A failed script gives its error output instead.
    return result.exitCode == 0 ? result.out.substr(0, result.out.find_last_not_of('\n') + 1) : result.err;
}

// Our reading of the storage against the folder: "" or what differs.
std::string readerCompares(const compound::Reader& reader, int storage, const fs::path& folder) {
    std::string differences;
    size_t count = 0;
    for (const int child : reader.Children(storage)) {
        const auto& entry = reader.EntryAt(child);
        const fs::path path = folder / entry.name;
        ++count;
        if (entry.storage) {
            // A storage without its folder is not entered, as listing the missing folder would
            // throw.
            if (!fs::is_directory(path)) differences += " storage " + entry.name;
            else differences += readerCompares(reader, child, path);
            continue;
        }
        std::vector<uint8_t> bytes;
        // A missing file reads as a marker text, not as "", which would equal an empty stream.
        const std::string file = fs::is_regular_file(path) ? orvtest::readFile(path) : std::string("\1missing");
        if (!reader.ReadStream(child, bytes) || std::string(bytes.begin(), bytes.end()) != file ||
            entry.size != file.size())
            differences += " stream " + entry.name;
    }
    // The loop only sees what the storage holds; the count finds files that never got into it.
    const auto onDisk = size_t(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
    if (count != onDisk) differences += " count in " + folder.string();
    return differences;
}

// Sizes on both sides of the 64-byte mini sector, the 512-byte sector and the 4096-byte cutoff.
// 100000 bytes take 196 sectors, more than the 128 entries of one allocation sector.
const std::vector<size_t> kSizes = {0, 1, 63, 64, 65, 511, 512, 4095, 4096, 4097, 100000};

TEST(CompoundFile, OlefileReadsOurFilesAndSoDoWe) {
    const fs::path folder = makeFolder(kSizes);
    const fs::path out = writeContainer(folder, "ours.cfb");
    EXPECT_EQ(olefileCompares(out, folder), "ok");
    compound::Reader reader;
    ASSERT_TRUE(reader.Open(out.string()));
    EXPECT_EQ(readerCompares(reader, compound::kRoot, folder), "");
    // Names are found in any case; the order is the format's: shorter first.
    EXPECT_EQ(reader.Find(compound::kRoot, "SUB"), reader.Find(compound::kRoot, "sub"));
    EXPECT_GE(reader.Find(compound::kRoot, "sub"), 0);
    EXPECT_EQ(reader.EntryAt(reader.Children(compound::kRoot).front()).name, "Sub");
    // gsf lists the same entries with their sizes.
    const auto listed = orvtest::runTool("gsf", {"list", out.string()});
    ASSERT_EQ(listed.exitCode, 0) << listed.err;
    // The space in front and the line end behind pin the whole size and path: "0 f0.bin" alone
    // would also match a size such as 10.
    for (const char* line : {" 9000 Sub/Deep/big.dat\n", " 100000 f100000.bin\n", " 4095 f4095.bin\n", " 0 f0.bin\n"})
        EXPECT_NE(listed.out.find(line), std::string::npos) << line << listed.out;
}

TEST(CompoundFile, ReadsWhatGsfWrites) {
    const fs::path folder = makeFolder(kSizes);
    // gsf stores files only: an empty folder would not be there.
    fs::remove(folder / "Empty");
    std::vector<std::string> args{"createole", (orvtest::tempDir() / "gsf.cfb").string()};
    // The entries are passed one by one, not their folder, so that they land directly in the root,
    // where readerCompares looks for them.
    for (const auto& entry : fs::directory_iterator(folder)) args.push_back(entry.path().string());
    const auto result = orvtest::runTool("gsf", args);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    compound::Reader reader;
    ASSERT_TRUE(reader.Open((orvtest::tempDir() / "gsf.cfb").string()));
    EXPECT_EQ(readerCompares(reader, compound::kRoot, folder), "");
}

TEST(CompoundFile, ListsAllocationSectorsBeyondTheHeaderInDifatSectors) {
    // 109 allocation sectors cover 109 * 128 sectors of 512 bytes (about
    // 7 MB): 8 MB need DIFAT sectors.
    const fs::path folder = orvtest::tempDir() / "large";
    fs::create_directories(folder);
    // 8 << 20 bytes are 16384 sectors, which need 128 allocation sectors for the data alone; the
    // header lists 109.
    orvtest::writeFile(folder / "large.bin", orvtest::patternBytes(8 << 20, 7));
    orvtest::writeFile(folder / "small.bin", orvtest::patternBytes(3000, 8));
    const fs::path out = writeContainer(folder, "large.cfb");
    const std::string file = orvtest::readFile(out);
    ASSERT_GE(file.size(), 0x50u);
    // Low byte of the count of DIFAT sectors. One such sector has room for the 20 or so entries
    // the header cannot list, so the count is small and one byte tells.
    EXPECT_GT(uint8_t(file[0x48]), 0) << "DIFAT sectors";
    EXPECT_EQ(olefileCompares(out, folder), "ok");
    compound::Reader reader;
    ASSERT_TRUE(reader.Open(out.string()));
    EXPECT_EQ(readerCompares(reader, compound::kRoot, folder), "");
}

// The script lays out sector 0 as the allocation table, 1 as the directory, 2 as the mini stream's
// table, 3 as the mini stream, and 4 and 5 as the big stream, whose chain is 4, 5, end. The small
// stream's 100 bytes take two mini sectors of 64, hence the root's size of 128 and the mini chain
// 0, 1, end. The root's child is entry 1, and entry 2 hangs to its right.
TEST(CompoundFile, ReadsVersion4Files) {
    // A version 4 file (4096-byte sectors) put together by hand and checked
    // by olefile: a stream of 5000 bytes in two sectors and one of 100 bytes
    // in the mini stream.
    const char* script = R"(
import struct, sys, olefile
S, END, FREE = 4096, 0xFFFFFFFE, 0xFFFFFFFF
big, small = bytes(i % 251 for i in range(5000)), bytes(range(100))
def sector(data): return data + bytes(S - len(data))
def entry(name, kind, left, right, child, start, size):
    units = name.encode('utf-16-le') + b'\0\0'
    return (units + bytes(64 - len(units)) + struct.pack('<HBB3I', len(units), kind, 1, left, right, child)
            + bytes(36) + struct.pack('<IQ', start, size))
header = (bytes.fromhex('D0CF11E0A1B11AE1') + bytes(16) + struct.pack('<5H6x', 0x3E, 4, 0xFFFE, 12, 6)
          + struct.pack('<9I', 1, 1, 1, 0, 4096, 2, 1, END, 0) + struct.pack('<109I', 0, *[FREE] * 108))
fat = struct.pack('<6I', 0xFFFFFFFD, END, END, END, 5, END) + b'\xff' * (S - 24)
directory = (entry('Root Entry', 5, FREE, FREE, 1, 3, 128) + entry('big', 2, FREE, 2, FREE, 4, 5000)
             + entry('small', 2, FREE, FREE, FREE, 0, 100))
minifat = struct.pack('<2I', 1, END) + b'\xff' * (S - 8)
data = sector(header) + fat + sector(directory) + minifat + sector(small) + big + bytes(2 * S - 5000)
open(sys.argv[1], 'wb').write(data)
ole = olefile.OleFileIO(sys.argv[1], raise_defects=olefile.DEFECT_INCORRECT)
assert ole.openstream('big').read() == big and ole.openstream('small').read() == small
)";
    const fs::path file = orvtest::tempDir() / "v4.cfb";
    const auto made = orvtest::runTool(orvtest::kPython, {"-c", script, file.string()});
    ASSERT_EQ(made.exitCode, 0) << made.err;
    compound::Reader reader;
    ASSERT_TRUE(reader.Open(file.string()));
    std::vector<uint8_t> big, small;
    ASSERT_TRUE(reader.ReadStream(reader.Find(compound::kRoot, "BIG"), big));
    ASSERT_TRUE(reader.ReadStream(reader.Find(compound::kRoot, "small"), small));
    ASSERT_EQ(big.size(), 5000u);
    ASSERT_EQ(small.size(), 100u);
    // 251 does not divide the sector size, so sectors in the wrong order would show: the second
    // one starts with 4096 % 251 = 80, not 0.
    for (size_t i = 0; i < big.size(); ++i) ASSERT_EQ(big[i], i % 251) << i;
    for (size_t i = 0; i < small.size(); ++i) ASSERT_EQ(small[i], i) << i;
}

uint32_t get32(const std::string& f, size_t at) {
    return uint32_t(uint8_t(f[at])) | uint32_t(uint8_t(f[at + 1])) << 8 | uint32_t(uint8_t(f[at + 2])) << 16 |
           uint32_t(uint8_t(f[at + 3])) << 24;
}
void put32(std::string& f, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) f[at + i] = char(v >> (8 * i));
}
void put16(std::string& f, size_t at, uint16_t v) { f[at] = char(v), f[at + 1] = char(v >> 8); }

// Places in a small file of ours: the directory entry of a name and the
// allocation table's entry of a sector (the writer keeps the directory and
// the table's first sector whole).
struct Layout {
    std::string file;
    size_t entry(const std::string& name) const {
        // Sector n starts at (n + 1) * 512, because the header takes the first 512 bytes: a
        // directory in sector 2 would begin at 1536.
        const size_t directory = (size_t(get32(file, 0x30)) + 1) * 512;
        for (size_t at = directory; at + 128 <= file.size(); at += 128) {
            std::string units;
            for (size_t k = 0; k < name.size(); ++k) units += name[k], units += '\0';
            // The zero after the name ends it, so "S" does not match a longer name that starts
            // with S.
            if (file.compare(at, units.size(), units) == 0 && file[at + units.size()] == 0) return at;
        }
        ADD_FAILURE() << "no entry " << name;
        return 0;
    }
    // The header's first table slot at 0x4C names the sector; each entry in it takes 4 bytes. This
    // holds for sectors below 128, as only this one table sector is used.
    size_t fatEntry(uint32_t sector) const { return (size_t(get32(file, 0x4C)) + 1) * 512 + 4 * sector; }
    uint32_t start(const std::string& name) const { return get32(file, entry(name) + 0x74); }
};

TEST(CompoundFile, RefusesDamagedFiles) {
    const fs::path folder = orvtest::tempDir() / "small";
    fs::create_directories(folder / "S");
    // 5000 bytes are above the cutoff and take ten regular sectors; B and C, at 100 and 200 bytes,
    // go to the mini stream. The cases below need both kinds.
    orvtest::writeFile(folder / "A", orvtest::patternBytes(5000, 1));
    orvtest::writeFile(folder / "B", orvtest::patternBytes(100, 2));
    orvtest::writeFile(folder / "S" / "C", orvtest::patternBytes(200, 3));
    const fs::path good = writeContainer(folder, "good.cfb");
    Layout layout{orvtest::readFile(good)};
    compound::Reader check;
    // The undamaged file must open, or the refusals below would prove nothing.
    ASSERT_TRUE(check.Open(good.string()));

    struct Case {
        const char* what;
        std::function<void(std::string&)> damage;
    };
    // The chain cases count on A lying in consecutive sectors from a. Then a + 2 linked back to a
    // + 1 makes a loop, and an end at a + 3 leaves 4 * 512 = 2048 bytes for a size of 5000.
    const uint32_t a = layout.start("A");
    // In a directory entry, 0x40 is the name's length in bytes with its terminator, 0x42 the type,
    // 0x44 and 0x48 the left and right links, 0x4C the child and 0x78 the size. The mini size of
    // 4000 stays under the cutoff, so B still belongs to the mini stream, where its chain holds 2
    // * 64 = 128 bytes.
    const Case cases[] = {
        {"signature", [&](std::string& f) { f[0] = 'X'; }},
        {"byte order", [&](std::string& f) { put16(f, 0x1C, 0xFEFF); }},
        {"sector size", [&](std::string& f) { put16(f, 0x1E, 20); }},
        {"mini sector size", [&](std::string& f) { put16(f, 0x20, 7); }},
        {"allocation sector count", [&](std::string& f) { put32(f, 0x2C, 0x7FFFFFFF); }},
        {"allocation sector out of range", [&](std::string& f) { put32(f, 0x4C, 0x00FFFFFF); }},
        {"directory sector out of range", [&](std::string& f) { put32(f, 0x30, 0x00FFFFFF); }},
        {"cyclic chain", [&](std::string& f) { put32(f, layout.fatEntry(a + 2), a + 1); }},
        {"chain into itself", [&](std::string& f) { put32(f, layout.fatEntry(a), a); }},
        {"chain out of range", [&](std::string& f) { put32(f, layout.fatEntry(a + 1), 0x00FFFFFF); }},
        {"chain ends early", [&](std::string& f) { put32(f, layout.fatEntry(a + 3), 0xFFFFFFFE); }},
        {"size beyond chain", [&](std::string& f) { put32(f, layout.entry("A") + 0x78, 50000); }},
        {"mini size beyond chain", [&](std::string& f) { put32(f, layout.entry("B") + 0x78, 4000); }},
        {"truncated to the header", [&](std::string& f) { f.resize(600); }},
        {"truncated", [&](std::string& f) { f.resize(f.size() / 2); }},
        {"short header", [&](std::string& f) { f.resize(100); }},
        {"tree loops to itself", [&](std::string& f) {
             // Links are entry numbers, so the distance from the first entry is divided by 128. C,
             // the child of S, gets S as its left neighbour, and the walk comes back to S.
             const size_t s = layout.entry("S");
             put32(f, layout.entry("C") + 0x44, uint32_t((s - layout.entry("Root Entry")) / 128));
         }},
        {"storage holds itself", [&](std::string& f) {
             const size_t s = layout.entry("S");
             put32(f, s + 0x4C, uint32_t((s - layout.entry("Root Entry")) / 128));
         }},
        {"link out of range", [&](std::string& f) { put32(f, layout.entry("S") + 0x48, 5000); }},
        {"link to the root", [&](std::string& f) { put32(f, layout.entry("S") + 0x48, 0); }},
        {"odd name length", [&](std::string& f) { put16(f, layout.entry("A") + 0x40, 3); }},
        {"name too long", [&](std::string& f) { put16(f, layout.entry("A") + 0x40, 66); }},
        {"name not ended", [&](std::string& f) { put16(f, layout.entry("A") + 0x40, 2 * 1); }},
        {"lone surrogate", [&](std::string& f) { put16(f, layout.entry("A"), 0xD800); }},
        {"entry type", [&](std::string& f) { f[layout.entry("A") + 0x42] = 9; }},
    };
    for (const Case& c : cases) {
        std::string damaged = layout.file;
        c.damage(damaged);
        const fs::path path = orvtest::tempDir() / "damaged.cfb";
        orvtest::writeFile(path, damaged);
        compound::Reader reader;
        // Open alone has to refuse: no stream is read here, so broken chains and sizes must be
        // found before any ReadStream.
        EXPECT_FALSE(reader.Open(path.string())) << c.what;
    }
    compound::Reader missing;
    EXPECT_FALSE(missing.Open((orvtest::tempDir() / "none.cfb").string()));
    EXPECT_FALSE(missing.Open(orvtest::tempDir().string()));
}

// The names in the folder.
std::vector<std::string> namesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(CompoundFile, AnUnfinishedOrFailedWriteLeavesTheEarlierFile) {
    const fs::path folder = orvtest::tempDir() / "out";
    fs::create_directories(folder);
    const fs::path target = folder / "earlier.cfb";
    orvtest::writeFile(target, "earlier");
    {
        // The writer goes out of scope without Commit; its destructor has to remove the temporary
        // file and leave the target alone.
        compound::Writer writer;
        ASSERT_TRUE(writer.Open(target.string()));
        ASSERT_TRUE(writer.AddStream(compound::kRoot, "x", "abc", 3));
        EXPECT_EQ(namesIn(folder).size(), 2u) << "the temporary file beside the target";
    }
    EXPECT_EQ(orvtest::readFile(target), "earlier");
    EXPECT_EQ(namesIn(folder), std::vector<std::string>{"earlier.cfb"});

    // A folder where the file should go: the rename fails.
    fs::create_directories(folder / "taken" / "inside");
    {
        compound::Writer writer;
        ASSERT_TRUE(writer.Open((folder / "taken").string()));
        ASSERT_TRUE(writer.AddStream(compound::kRoot, "x", "abc", 3));
        // A file cannot be renamed onto a folder; Commit must report it, and the temporary file
        // must be gone afterwards.
        EXPECT_FALSE(writer.Commit());
    }
    EXPECT_EQ(namesIn(folder), (std::vector<std::string>{"earlier.cfb", "taken"}));
    EXPECT_EQ(namesIn(folder / "taken"), std::vector<std::string>{"inside"});

    // No folder, or a file where the folder should be.
    compound::Writer nowhere, underFile;
    // Both fail in Open already, since the temporary file is made beside the target and there is
    // no folder to hold it.
    EXPECT_FALSE(nowhere.Open((folder / "missing" / "x.cfb").string()));
    EXPECT_FALSE(underFile.Open((target / "x.cfb").string()));
    EXPECT_EQ(orvtest::readFile(target), "earlier");
}

TEST(CompoundFile, RefusesNamesTheFormatDoesNotAllow) {
    compound::Writer writer;
    ASSERT_TRUE(writer.Open((orvtest::tempDir() / "names.cfb").string()));
    // The list has the empty name, four characters not allowed in names, a cut-off UTF-8 sequence
    // and a name of 32 characters. An entry has 64 bytes for the name, which is 31 units and the
    // terminator, so the 31 characters below just fit.
    for (const char* name : {"", "a/b", "a\\b", "a:b", "a!b", "\xC3", "abcdefghijklmnopqrstuvwxyz123456"})
        EXPECT_FALSE(writer.AddStream(compound::kRoot, name, "x", 1)) << name;
    EXPECT_TRUE(writer.AddStream(compound::kRoot, "abcdefghijklmnopqrstuvwxyz12345", "x", 1));
    EXPECT_TRUE(writer.AddStream(compound::kRoot, "Grüße", "x", 1));
    EXPECT_FALSE(writer.AddStream(compound::kRoot, "GRüßE", "y", 1)) << "taken in another case";
    EXPECT_EQ(writer.MakeStorage(compound::kRoot, "grüße"), -1) << "a stream has the name";
    const int storage = writer.MakeStorage(compound::kRoot, "Folder");
    // An existing storage is handed back with its number instead of being refused, unlike a stream
    // of the same name.
    EXPECT_EQ(writer.MakeStorage(compound::kRoot, "FOLDER"), storage);
    // The refused names must not spoil the writer: what was accepted is still committed.
    EXPECT_TRUE(writer.Commit());
    compound::Reader reader;
    ASSERT_TRUE(reader.Open((orvtest::tempDir() / "names.cfb").string()));
    EXPECT_GE(reader.Find(compound::kRoot, "Grüße"), 0);
}

}  // namespace
