// Containers: a report's files packed with the container functions, read
// by olefile (streams and the summary properties), walked and extracted
// again; unsafe entry names refused with nothing written outside the
// target folder; a failed close leaving the earlier file and no temporary
// file.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "orvtest/orvtest.h"
#include "zylutil/containers.h"

namespace fs = std::filesystem;

namespace {

// The names in the folder, sub-folders with "/" after them, recursively.
std::vector<std::string> treeOf(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        names.push_back(fs::relative(entry.path(), folder).string() + (entry.is_directory() ? "/" : ""));
    // The order in which a folder is iterated is unspecified; without sorting, equal trees could
    // compare as different.
    std::sort(names.begin(), names.end());
    return names;
}

// Compares the names first, so that each file read below is known to have a counterpart in the
// other tree.
bool sameTree(const fs::path& a, const fs::path& b) {
    if (treeOf(a) != treeOf(b)) return false;
    for (const auto& entry : fs::recursive_directory_iterator(a)) {
        const fs::path other = b / fs::relative(entry.path(), a);
        if (entry.is_regular_file() && orvtest::readFile(entry.path()) != orvtest::readFile(other)) return false;
    }
    return true;
}

// A report file and its companion folder as the report module packs them.
fs::path makeReport() {
    const fs::path folder = orvtest::tempDir() / "R";
    const fs::path files = folder / "A_zrd_files";
    // The folders CompTpts and Thumbnails get no files, so the tests also show that empty folders
    // survive packing and extraction.
    for (const char* sub : {"CompTpts", "Images/Scans", "Pages", "Thumbnails"}) fs::create_directories(files / sub);
    orvtest::writeFile(folder / "A.zrd", orvtest::patternBytes(20000, 1));
    orvtest::writeFile(files / "globals.bin", orvtest::patternBytes(300, 2));
    orvtest::writeFile(files / "Images" / "one.png", orvtest::patternBytes(5000, 3));
    // This file and page1.bin below lie on the two sides of the compound file's limit: streams
    // shorter than 4096 bytes go to the mini stream, longer ones and those of just 4096 to
    // ordinary sectors.
    orvtest::writeFile(files / "Images" / "Scans" / "two.tif", orvtest::patternBytes(4096, 4));
    orvtest::writeFile(files / "Pages" / "page1.bin", orvtest::patternBytes(4095, 5));
    return folder;
}

// FILETIME counts steps of 100 nanoseconds from 1601, which is 11644473600 seconds before the Unix
// epoch. Unix time 0 thus becomes 116444736000000000, split into a low and a high half.
FILETIME fileTimeOf(int64_t unixSeconds) {
    const uint64_t ticks = uint64_t(unixSeconds + 11644473600LL) * 10000000ULL;
    return FILETIME{DWORD(ticks), DWORD(ticks >> 32)};
}

void writeText(HCONTAINER c, const FMTID& set, DWORD id, const char* text) {
    PROPVARIANT value{};
    // PROPVARIANT has only a pointer to changeable text, hence the cast for a literal.
    value.vt = VT_LPSTR, value.pszVal = const_cast<LPSTR>(text);
    EXPECT_TRUE(ctrWriteProperty(c, set, id, &value)) << id;
}
void writeTime(HCONTAINER c, DWORD id, int64_t unixSeconds) {
    PROPVARIANT value{};
    value.vt = VT_FILETIME, value.filetime = fileTimeOf(unixSeconds);
    EXPECT_TRUE(ctrWriteProperty(c, FMTID_SummaryInformation, id, &value)) << id;
}

// Packs the report as the report module does, with its nine properties.
void packReport(const fs::path& report, const fs::path& container) {
    // A failed ASSERT here leaves only this helper, not the test that called it, so the test would
    // go on without a container.
    HCONTAINER c = ctrOpenCreate(container.string().c_str(), 0);
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(ctrAddFile(c, (report / "A.zrd").string().c_str(), 0));
    // Making a storage does not enter it, so each ctrMD is followed by a ctrCD, and each ctrCD is
    // matched by a ctrCDUP before the next sibling is made.
    EXPECT_TRUE(ctrMD(c, "A_zrd_files"));
    EXPECT_TRUE(ctrCD(c, "A_zrd_files"));
    // Stored paths may separate with a backslash.
    const std::string files = (report / "A_zrd_files").string();
    EXPECT_TRUE(ctrAddFile(c, (files + "\\globals.bin").c_str(), 0));
    for (const char* sub : {"CompTpts", "Images", "Pages", "Thumbnails"}) {
        EXPECT_TRUE(ctrMD(c, sub));
        EXPECT_TRUE(ctrCD(c, sub));
        // Adds what lies in the folder, not the folder itself: the storage of that name has just
        // been made and entered, and the expected listing shows no second level of the same name.
        EXPECT_TRUE(ctrAddTree(c, (files + "\\" + sub + "\\").c_str())) << sub;
        EXPECT_TRUE(ctrCDUP(c));
    }
    EXPECT_TRUE(ctrCDUP(c));
    // The climbs up to here match the entries, so the current storage is the root again and one
    // more climb must fail.
    EXPECT_FALSE(ctrCDUP(c)) << "at the root";
    writeText(c, FMTID_DocSummaryInformation, PIDDSI_COMPANY, "Lab Ltd");
    writeText(c, FMTID_SummaryInformation, PIDSI_LASTAUTHOR, "first");
    writeText(c, FMTID_SummaryInformation, PIDSI_LASTAUTHOR, "Last Saver");  // replaces
    // The one property text with a character outside ASCII; the reading script decodes it and
    // thereby shows that it was stored as UTF-8.
    writeText(c, FMTID_SummaryInformation, PIDSI_AUTHOR, "Author Ä");
    writeText(c, FMTID_SummaryInformation, PIDSI_TITLE, "A.zrd");
    writeTime(c, PIDSI_CREATE_DTM, 1577934245);    // 2020-01-02 03:04:05
    writeTime(c, PIDSI_LASTPRINTED, 1609556645);   // 2021-01-02 03:04:05
    writeTime(c, PIDSI_LASTSAVE_DTM, 1641092645);  // 2022-01-02 03:04:05
    PROPVARIANT pages{};
    pages.vt = VT_I4, pages.lVal = 12;
    EXPECT_TRUE(ctrWriteProperty(c, FMTID_SummaryInformation, PIDSI_PAGECOUNT, &pages));
    writeText(c, FMTID_SummaryInformation, PIDSI_APPNAME, "Workbench");
    EXPECT_TRUE(ctrClose(c));
}

TEST(Containers, OlefileReadsThePackedReportAndItsProperties) {
    const fs::path report = makeReport(), container = orvtest::tempDir() / "A.zrc";
    packReport(report, container);
    // Entries whose names start with byte 5 are the property sets, which have no source file to
    // compare with, so the script skips them. A stream that differs prints an extra line, which
    // breaks the comparison of the output. In this raw literal the backslash escapes are left to
    // Python.
    const char* script = R"(
import os, sys, olefile
ole = olefile.OleFileIO(sys.argv[1], raise_defects=olefile.DEFECT_INCORRECT)
root = sys.argv[2]
for e in ole.listdir(streams=True, storages=False):
    if e[0].startswith('\x05'): continue
    if open(os.path.join(root, *e), 'rb').read() != ole.openstream(e).read(): print('differs', e)
print(sorted('/'.join(e) for e in ole.listdir(streams=False, storages=True)))
m = ole.get_metadata()
print(m.title, m.author.decode(), m.last_saved_by, m.company, m.creating_application, m.num_pages)
print(m.create_time, m.last_printed, m.last_saved_time)
)";
    // The script gets the container as its first argument and the source folder as its second,
    // where it finds each stream's file under the same path.
    const auto result = orvtest::runTool(orvtest::kPython, {"-c", script, container.string(), report.string()});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out,
              "['A_zrd_files', 'A_zrd_files/CompTpts', 'A_zrd_files/Images', 'A_zrd_files/Images/Scans', "
              "'A_zrd_files/Pages', 'A_zrd_files/Thumbnails']\n"
              "b'A.zrd' Author Ä b'Last Saver' b'Lab Ltd' b'Workbench' 12\n"
              "2020-01-02 03:04:05 2021-01-02 03:04:05 2022-01-02 03:04:05\n");
}

TEST(Containers, WalksAndExtractsWhatWasPacked) {
    const fs::path report = makeReport(), container = orvtest::tempDir() / "A.zrc";
    packReport(report, container);
    HCONTAINER c = ctrOpen(container.string().c_str());
    ASSERT_NE(c, nullptr);
    // The root's entries in the format's order: shorter names first.
    struct Seen {
        std::string name;
        DWORD attributes;
        DWORD size;
        // Lets the expectations below compare name, attributes and size in one go.
        bool operator==(const Seen&) const = default;
    };
    std::vector<Seen> seen;
    WIN32_FIND_DATA entry;
    for (BOOL more = ctrGetFirst(c, &entry); more; more = ctrGetNext(c, &entry))
        seen.push_back({entry.cFileName, entry.dwFileAttributes, entry.nFileSizeLow});
    // Stops here on a wrong count, as the lines below index the list. The four entries are the
    // report file, the folder's storage and the two property sets.
    ASSERT_EQ(seen.size(), 4u);
    // The names have 5, 11, 19 and 27 characters, which gives the expected order whatever letters
    // they start with.
    EXPECT_EQ(seen[0], (Seen{"A.zrd", FILE_ATTRIBUTE_NORMAL, 20000}));
    EXPECT_EQ(seen[1], (Seen{"A_zrd_files", FILE_ATTRIBUTE_DIRECTORY, 0}));
    EXPECT_EQ(seen[2].name, "\005SummaryInformation");
    // An octal escape ends after three digits; a hexadecimal one would take the D that follows
    // into the number.
    EXPECT_EQ(seen[3].name, "\005DocumentSummaryInformation");

    const fs::path target = orvtest::tempDir() / "unpacked";
    fs::create_directories(target);
    // A folder path may end in either separator.
    EXPECT_TRUE(ctrExtractFile(c, (target.string() + "\\").c_str(), "a.ZRD"));
    // Makes the storage's own folder in the target and fills it, so the target ends up laid out
    // like the report folder.
    EXPECT_TRUE(ctrExtractTree(c, (target.string() + "/").c_str(), "A_zrd_files"));
    EXPECT_FALSE(ctrExtractFile(c, target.string().c_str(), "A_zrd_files")) << "a storage is no stream";
    EXPECT_FALSE(ctrExtractTree(c, target.string().c_str(), "A.zrd")) << "a stream is no storage";
    EXPECT_FALSE(ctrExtractFile(c, target.string().c_str(), "missing"));
    // A missing target folder is refused, not created; the comparison at the end would show it as
    // an extra name.
    EXPECT_FALSE(ctrExtractFile(c, (target / "no folder").string().c_str(), "A.zrd"));
    EXPECT_TRUE(ctrClose(c));
    // Also checks that the file asked for as "a.ZRD" got its stored name "A.zrd", and that the
    // refused calls left nothing behind.
    EXPECT_TRUE(sameTree(report, target));
}

TEST(Containers, RefusesWhatCannotBeAddedOrEntered) {
    HCONTAINER c = ctrOpenCreate((orvtest::tempDir() / "x.zrc").string().c_str(), 0);
    ASSERT_NE(c, nullptr);
    EXPECT_FALSE(ctrAddTree(c, (orvtest::tempDir() / "missing").string().c_str()));
    EXPECT_FALSE(ctrAddFile(c, (orvtest::tempDir() / "missing.bin").string().c_str(), 0));
    // A pipe is no file: it is not waited for.
    ASSERT_EQ(::mkfifo((orvtest::tempDir() / "pipe").c_str(), 0600), 0);
    EXPECT_FALSE(ctrAddFile(c, (orvtest::tempDir() / "pipe").string().c_str(), 0));
    EXPECT_EQ(ctrOpen((orvtest::tempDir() / "pipe").string().c_str()), nullptr);
    EXPECT_FALSE(ctrCD(c, "missing"));
    orvtest::writeFile(orvtest::tempDir() / "s.bin", "s");
    EXPECT_TRUE(ctrAddFile(c, (orvtest::tempDir() / "s.bin").string().c_str(), 0));
    EXPECT_FALSE(ctrAddFile(c, (orvtest::tempDir() / "s.bin").string().c_str(), 0)) << "the name is taken";
    // Names are found whatever their case, so this is refused for being a stream, not for being
    // missing.
    EXPECT_FALSE(ctrCD(c, "S.BIN")) << "a stream";
    EXPECT_FALSE(ctrMD(c, "s.bin"));
    PROPVARIANT other{};
    // The page count is written as VT_I4 elsewhere; this shorter integer type must be refused.
    other.vt = VT_I2;
    EXPECT_FALSE(ctrWriteProperty(c, FMTID_SummaryInformation, PIDSI_PAGECOUNT, &other));
    EXPECT_FALSE(ctrWriteProperty(c, GUID{1, 2, 3, {}}, PIDSI_PAGECOUNT, &other));
    WIN32_FIND_DATA entry;
    EXPECT_FALSE(ctrGetFirst(c, &entry)) << "a container being written is not walked";
    // The refusals above do not spoil the container: it can still be closed with success.
    EXPECT_TRUE(ctrClose(c));
    // A file of one byte exists but is no container, so opening it must give null.
    EXPECT_EQ(ctrOpen((orvtest::tempDir() / "s.bin").string().c_str()), nullptr);
    EXPECT_EQ(ctrOpen((orvtest::tempDir() / "missing.zrc").string().c_str()), nullptr);
    EXPECT_FALSE(ctrClose(nullptr));
}

// Replaces the UTF-16 form of a placeholder name in the file by another of
// the same length: names our writer would never write.
void renameEntry(const fs::path& file, const std::string& from, const std::string& to) {
    // With equal lengths the name's length field and the offsets in the file stay right, and only
    // the name itself changes.
    ASSERT_EQ(from.size(), to.size());
    std::string bytes = orvtest::readFile(file), a, b;
    // Writes each character followed by a zero byte, the UTF-16 little-endian form of ASCII: "qq"
    // becomes q, 0, q, 0.
    for (size_t k = 0; k < from.size(); ++k) a += from[k], a += '\0', b += to[k], b += '\0';
    // Only the first match is replaced. A name that occurs twice takes two calls, and the second
    // finds the one still left.
    const size_t at = bytes.find(a);
    ASSERT_NE(at, std::string::npos) << from;
    bytes.replace(at, a.size(), b);
    orvtest::writeFile(file, bytes);
}

TEST(Containers, RefusesEntryNamesThatAreNoPlainFileNames) {
    struct Case {
        // Must be an ordinary file name just as long as the name that replaces it, for renameEntry
        // accepts nothing else.
        const char* placeholder;
        const char* name;
    };
    const Case cases[] = {{"qq", ".."}, {"q", "."},           {"q_qq", "../x"},   {"q_q", "a/b"},
                          {"q_q", "a\\b"}, {"qqqq", "/etc"}, {"qqqq", "\\etc"}, {"qqqq", "C:\\x"},
                          {"qqq", "C:x"},  {"q_q", "a\x01q"}, {"q_q", "a\nb"},   {"qqqq", "..\\x"}};
    for (const Case& c : cases) {
        const fs::path sandbox = orvtest::tempDir() / "sandbox";
        // Each case starts from an empty sandbox, so nothing left by an earlier one can hide or
        // cause a failure.
        fs::remove_all(sandbox);
        fs::create_directories(sandbox / "source" / "S" / "T");
        fs::create_directories(sandbox / "target");
        orvtest::writeFile(sandbox / "source" / c.placeholder, "root stream");
        orvtest::writeFile(sandbox / "source" / "S" / "T" / c.placeholder, "deep stream");
        // Lies above the bad name in the same storage. An extraction that checked names only on
        // reaching them could have written this file already, and the listing at the end would
        // show it.
        orvtest::writeFile(sandbox / "source" / "S" / "first", "written first when not checked");
        const fs::path container = sandbox / "bad.zrc";
        HCONTAINER w = ctrOpenCreate(container.string().c_str(), 0);
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(ctrAddTree(w, (sandbox / "source").string().c_str()));
        ASSERT_TRUE(ctrClose(w));
        // Leaves only the container and the target in the sandbox, so the final listing can be
        // exact.
        fs::remove_all(sandbox / "source");
        // Both the root's stream and the one deep in the storage.
        renameEntry(container, c.placeholder, c.name);
        // The second call reaches the placeholder that the first one left.
        renameEntry(container, c.placeholder, c.name);

        HCONTAINER r = ctrOpen(container.string().c_str());
        // A container with such names still opens; the refusal belongs to the extraction.
        ASSERT_NE(r, nullptr) << c.name;
        const std::string target = (sandbox / "target").string();
        EXPECT_FALSE(ctrExtractFile(r, target.c_str(), c.name)) << c.name;
        EXPECT_FALSE(ctrExtractTree(r, target.c_str(), "S")) << c.name;
        EXPECT_TRUE(ctrClose(r));
        // Lists the whole sandbox, not just the target, so a file that "../x" put beside the
        // target would show up. The target must be empty, without even the folder S.
        EXPECT_EQ(treeOf(sandbox), (std::vector<std::string>{"bad.zrc", "target/"})) << c.name;
    }
}

TEST(Containers, ExtractionFollowsNoLinkOutOfTheTarget) {
    const fs::path source = orvtest::tempDir() / "source", target = orvtest::tempDir() / "target",
                   outside = orvtest::tempDir() / "outside";
    fs::create_directories(source / "S");
    fs::create_directories(target);
    fs::create_directories(outside);
    orvtest::writeFile(source / "f", "stream");
    orvtest::writeFile(source / "S" / "g", "stream in storage");
    const fs::path container = orvtest::tempDir() / "c.zrc";
    HCONTAINER w = ctrOpenCreate(container.string().c_str(), 0);
    ASSERT_TRUE(ctrAddTree(w, source.string().c_str()));
    ASSERT_TRUE(ctrClose(w));
    // Links planted in the target under the entries' names.
    fs::create_directory_symlink(outside, target / "S");
    // The link points to a file that does not exist, so writing through it would create that file
    // in the outside folder.
    fs::create_symlink(outside / "f", target / "f");
    HCONTAINER r = ctrOpen(container.string().c_str());
    ASSERT_NE(r, nullptr);
    // The folder S is already there as a link, and going on would put g into the outside folder,
    // so the whole extraction has to fail.
    EXPECT_FALSE(ctrExtractTree(r, target.string().c_str(), "S"));
    // The link to a file is replaced by the stream's file.
    EXPECT_TRUE(ctrExtractFile(r, target.string().c_str(), "f"));
    EXPECT_TRUE(ctrClose(r));
    // Covers both extractions: neither the storage's g nor the stream f may have gone through a
    // link.
    EXPECT_TRUE(fs::is_empty(outside));
    EXPECT_FALSE(fs::is_symlink(target / "f"));
    EXPECT_EQ(orvtest::readFile(target / "f"), "stream");
}

TEST(Containers, AFailedCloseLeavesTheEarlierFileAndNoTemporaryFile) {
    const fs::path folder = orvtest::tempDir() / "out", target = folder / "A.zrc";
    fs::create_directories(folder);
    orvtest::writeFile(target, "earlier container");
    // A stream that takes the summary's name: the summary cannot be added.
    orvtest::writeFile(orvtest::tempDir() / "\005SummaryInformation", "x");
    HCONTAINER c = ctrOpenCreate(target.string().c_str(), 0);
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(ctrAddFile(c, (orvtest::tempDir() / "\005SummaryInformation").string().c_str(), 0));
    // Setting the property still succeeds; the clash of names comes to light only when ctrClose
    // adds the summary.
    writeText(c, FMTID_SummaryInformation, PIDSI_TITLE, "title");
    EXPECT_FALSE(ctrClose(c));
    // The listing would show a temporary file left beside the target, and the next line that the
    // earlier content was not touched.
    EXPECT_EQ(treeOf(folder), std::vector<std::string>{"A.zrc"});
    EXPECT_EQ(orvtest::readFile(target), "earlier container");

    // A container abandoned half written: nothing of it stays.
    c = ctrOpenCreate(target.string().c_str(), 0);
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(ctrMD(c, "Half"));
    // Takes the place of ctrClose for this container; the handle is not used again afterwards.
    ctrAbandon(c);
    EXPECT_EQ(treeOf(folder), std::vector<std::string>{"A.zrc"});
    EXPECT_EQ(orvtest::readFile(target), "earlier container");

    // A folder that does not exist, a file where the folder should be.
    EXPECT_EQ(ctrOpenCreate((folder / "missing" / "A.zrc").string().c_str(), 0), nullptr);
    // Here the earlier container stands where a folder is needed, and the checks below show that
    // it is not replaced by one.
    EXPECT_EQ(ctrOpenCreate((target / "A.zrc").string().c_str(), 0), nullptr);
    EXPECT_EQ(treeOf(folder), std::vector<std::string>{"A.zrc"});
    EXPECT_EQ(orvtest::readFile(target), "earlier container");
}

}  // namespace
