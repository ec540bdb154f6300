// Diagram files: saving and loading, the refusals of damaged and foreign
// files, and saves that fail without losing the file they replace.
#include <cstring>
#include <filesystem>
#include <fstream>

#include <orvtest/orvtest.h>

#include "diagram_fixture.h"
#include "file_format.h"
#include "record.h"

namespace {

namespace fs = std::filesystem;

// Bytes of a diagram file, written here field by field.
struct FileBytes {
    // raw, u16 and f64 append here, so the order of the calls is the layout of the file.
    std::string bytes;
    void raw(const std::string& s) { bytes += s; }
    // Low byte first: 0x7FFF becomes FF 7F. Bits above the sixteenth are dropped.
    void u16(unsigned v) {
        bytes += char(v & 0xFF);
        bytes += char((v >> 8) & 0xFF);
    }
    // Copies the double as it lies in memory, which agrees with the byte order of u16 only on a
    // little-endian machine.
    void f64(double v) {
        char b[8];
        std::memcpy(b, &v, 8);
        bytes.append(b, 8);
    }
    // Version 4 with the library's default settings block (type 3,
    // x range 0..points-1) and one text object.
    static FileBytes version4(int sets, int points, const std::string& text, bool colours) {
        FileBytes f;
        // The header takes 12 bytes: the magic, then version, sets, points and object count at two
        // bytes each.
        f.raw("ZYL4");
        f.u16(4);
        f.u16(unsigned(sets));
        f.u16(unsigned(points));
        f.u16(1);
        // The amplitudes run on across the sets: with 2 sets of 5 points the second row starts at
        // 7.5. The x rows after them start again at 0 for each set.
        for (int i = 0; i < sets * points; ++i) f.f64(i * 1.5);
        for (int s = 0; s < sets; ++s)
            for (int i = 0; i < points; ++i) f.f64(i);
        dgm::Settings settings;
        settings.plotLeft = 250;
        settings.plotBottom = 200;
        settings.plotWidth = 1000;
        settings.plotHeight = 600;
        settings.xMax = points - 1;
        settings.yMax = 20;
        BYTE block[dgm::kSettingsSize];
        dgm::writeSettings(settings, block);
        f.bytes.append(reinterpret_cast<const char*>(block), sizeof block);
        // An object record takes 28 bytes before its text, so with the text "Title" it is 33 bytes
        // long.
        f.u16(7);
        f.u16(1);
        f.f64(300);
        f.f64(400);
        f.u16(2);
        f.u16(120);
        f.u16(33);
        // The length goes before the text, which has no terminator.
        f.u16(unsigned(text.size()));
        f.raw(text);
        // 40 is above the highest index, 15, to try the clamping: five points give 40, 1, 2, 40,
        // 4.
        if (colours)
            for (int i = 0; i < points; ++i) f.u16(unsigned(i % 3 == 0 ? 40 : i));
        return f;
    }
};

class DiagramFiles : public DiagramFixture {
protected:
    fs::path write(const std::string& name, const std::string& bytes) {
        const fs::path path = orvtest::tempDir() / name;
        orvtest::writeFile(path, bytes);
        return path;
    }
    int diagramCount() { return docGetCount(DOCTYPE_DIAGRAM, FALSE); }
};

// Loads into a second window while the first stays open, so what is compared has come through the
// file.
TEST_F(DiagramFiles, SavedDiagramLoadsWithEverythingItKeeps) {
    HWND window = newDiagram(2, 4);
    setRow({1, 2, 3, 4});
    setRow({0.5, 1.5, 2.5, 3.5}, DGM_XVALUES, 1);
    dgmSetTitle("Spectrum \xC3\xA4");  // a character beyond ASCII
    const WORD label = dgoCreate(1, 700.0, 500.0);
    dgoSetText(label, "Peak");
    const DWORD colours[] = {1, 9, 12, 15};
    dgmSetColorBuf(4, colours);
    const fs::path path = orvtest::tempDir() / "a.dgm";
    ASSERT_EQ(dgmSaveFile(window, path.c_str()), 1u);
    EXPECT_EQ(title(window), path.string());
    // Both start at the opposite of the expected value, so a property that is not filled in fails
    // the test.
    DWORD modified = 1, named = 0;
    dgmGetProp(window, 1, &modified, 4);
    dgmGetProp(window, 2, &named, 4);
    EXPECT_EQ(modified, 0u);
    EXPECT_EQ(named, 1u);
    // The title's umlaut is one byte of the Windows code page on disk.
    const std::string bytes = orvtest::readFile(path);
    EXPECT_NE(bytes.find("Spectrum \xE4"), std::string::npos);

    HWND loaded = dgmLoadFile(path.c_str());
    ASSERT_TRUE(loaded);
    // Loading titles the window with the bare name, "a" for a.dgm, while saving puts the whole
    // path there.
    EXPECT_EQ(title(loaded), "a");
    const dgm::Record& r = *dgm::recordOf(loaded);
    EXPECT_EQ(r.path, path.string());
    EXPECT_EQ(r.amplitudes[0], (std::vector<double>{1, 2, 3, 4}));
    EXPECT_EQ(r.xs[1], (std::vector<double>{0.5, 1.5, 2.5, 3.5}));
    EXPECT_EQ(r.colours, (std::vector<DWORD>{1, 9, 12, 15}));
    // The three fixed objects come first, with the diagram title at index 0, so the label is the
    // fourth, at index 3.
    ASSERT_EQ(r.objects.size(), 4u);
    EXPECT_EQ(r.objects[0].attributes->text, "Spectrum \xC3\xA4");
    EXPECT_EQ(r.objects[3].attributes->text, "Peak");
    EXPECT_EQ(r.lastObjectId, 4);
    EXPECT_EQ(r.fixedObjects, 3);
    EXPECT_EQ(r.modified, 0u);
}

// The name becomes part of the test's name, so it must be unique and hold only letters, digits and
// underscores. The content is a std::string because it has zero bytes in it.
struct RefusalCase {
    const char* name;
    std::string bytes;
    const char* message;
};

class DiagramFileRefusals : public DiagramFiles, public ::testing::WithParamInterface<RefusalCase> {};

// Loads each case twice. The first load must raise exactly one box, answered by the queued IDOK;
// the second runs with bit 0 of the context flags set and must add none, so the count stays at 1.
// Neither may leave a window behind.
TEST_P(DiagramFileRefusals, EndWithTheirMessageAndNoWindow) {
    const RefusalCase& c = GetParam();
    const int before = diagramCount();
    answers = {IDOK};
    EXPECT_EQ(dgmLoadFile(write("bad.dgm", c.bytes).c_str()), nullptr);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], c.message);
    EXPECT_EQ(diagramCount(), before);
    // Loaded quietly, for its picture only: no message.
    docLoadGetContext()->dwFlags |= 1;
    EXPECT_EQ(dgmLoadFile(write("bad.dgm", c.bytes).c_str()), nullptr);
    // The flag stays in the context after the call, so it is cleared here to let later loads show
    // their messages.
    docLoadGetContext()->dwFlags &= ~DWORD(1);
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_EQ(diagramCount(), before);
}

// Byte 4 is the low byte of the version, right after the four letters of the magic. The string is
// taken by value, so kGood stays as it is.
std::string withVersion(std::string bytes, char version) {
    bytes[4] = version;
    return bytes;
}

// 367 bytes: header 12, values 2 * 80, settings 152, object 33 and colours 10.
const std::string kGood = FileBytes::version4(2, 5, "Title", true).bytes;

// The cuts fall inside a part: 60 bytes hold the header and 6 of the 20 values, and the object
// ends after 30 of its 33 bytes, two letters into its text. Counts of 32767 by 32767 would need
// more than 8 GB for the amplitudes alone, with 64 bytes present; 00 80 is -32768 as a signed
// 16-bit number. Literals with zero bytes give their length, or the string would end at the first
// zero.
INSTANTIATE_TEST_SUITE_P(
    Cases, DiagramFileRefusals,
    ::testing::Values(
        RefusalCase{"version2", withVersion(kGood, 2), "Cannot convert file format."},
        RefusalCase{"version3", withVersion(kGood, 3), "Cannot convert file format."},
        RefusalCase{"magic", "ZYL3" + kGood.substr(4), "Invalid File."},
        RefusalCase{"text256", FileBytes::version4(1, 2, std::string(256, 't'), false).bytes, "Invalid File."},
        RefusalCase{"truncatedRows", kGood.substr(0, 60), "Invalid File."},
        RefusalCase{"truncatedObject", kGood.substr(0, 12 + 2 * 80 + 152 + 30), "Invalid File."},
        RefusalCase{"hugeCounts", std::string("ZYL4\x04\x00\xFF\x7F\xFF\x7F\x00\x00", 12) + std::string(64, '\0'),
                    "Invalid File."},
        RefusalCase{"negativeCount", std::string("ZYL4\x04\x00\x01\x00\x00\x80\x00\x00", 12), "Invalid File."},
        RefusalCase{"header", std::string("ZYL4\x04", 5), "Invalid File."}),
    [](const ::testing::TestParamInfo<RefusalCase>& info) { return info.param.name; });

TEST_F(DiagramFiles, ColoursAreClampedAndOnlyTakenWhenExactlyThere) {
    HWND loaded = dgmLoadFile(write("c.dgm", kGood).c_str());
    ASSERT_TRUE(loaded);
    EXPECT_EQ(dgm::recordOf(loaded)->colours, (std::vector<DWORD>{15, 1, 2, 15, 4}));
    // The colours must fill the rest of the file exactly, 10 bytes for 5 points. Even 8 bytes,
    // four whole colours, are not taken: the points then have colour 2.
    for (int extra : {-3, -2, 2, 3}) {
        std::string bytes = kGood;
        if (extra < 0)
            bytes.resize(bytes.size() - size_t(-extra));
        else
            bytes += std::string(size_t(extra), '\x01');
        HWND window = dgmLoadFile(write("d.dgm", bytes).c_str());
        ASSERT_TRUE(window) << extra;
        for (DWORD c : dgm::recordOf(window)->colours) EXPECT_EQ(c, 2u) << extra;
    }
}

TEST_F(DiagramFiles, OldVersionAsksAndLoadsOnlyAmplitudes) {
    // A version 1 header has 10 bytes, without an object count, and the three amplitudes follow at
    // once.
    std::string v1 = std::string("ZYL4\x01\x00\x01\x00\x03\x00", 10);
    for (double v : {4.0, 8.0, 2.0}) v1.append(reinterpret_cast<const char*>(&v), 8);
    const fs::path path = write("old.dgm", v1);
    // Cancel must end the load without a window; the same file then loads after OK.
    answers = {IDCANCEL};
    EXPECT_EQ(dgmLoadFile(path.c_str()), nullptr);
    EXPECT_EQ(boxes.back(), "This is an old file format. Only amplitude data can be read.");
    answers = {IDOK};
    HWND window = dgmLoadFile(path.c_str());
    ASSERT_TRUE(window);
    EXPECT_EQ(dgm::recordOf(window)->amplitudes[0], (std::vector<double>{4, 8, 2}));
    EXPECT_EQ(dgmGetPropDbl(1101), 2.0);  // the defaults: x 0..points-1
    EXPECT_EQ(dgmGetPropDbl(1151), 1.0);  // y 0..1
    EXPECT_EQ(dgm::recordOf(window)->objects.size(), 0u);
    // Loaded quietly, it is read without asking.
    const size_t asked = boxes.size();
    docLoadGetContext()->dwFlags |= 1;
    EXPECT_TRUE(dgmLoadFile(path.c_str()));
    docLoadGetContext()->dwFlags &= ~DWORD(1);
    EXPECT_EQ(boxes.size(), asked);
}

TEST_F(DiagramFiles, DiagramWithoutObjectsIsWrittenWithoutRecords) {
    HWND window = newDiagram(1, 2);
    dgm::recordOf(window)->objects.clear();  // as a diagram loaded from a version 1 file
    const fs::path path = orvtest::tempDir() / "none.dgm";
    ASSERT_EQ(dgmSaveFile(window, path.c_str()), 1u);
    const std::string bytes = orvtest::readFile(path);
    // Header 12, amplitudes and x values 16 each, settings 152 and two colours of 2 bytes: 200
    // bytes, none of them for objects.
    EXPECT_EQ(bytes.size(), 12u + 2 * 16 + 152 + 4);
    // The low byte of the object count in the header.
    EXPECT_EQ(bytes[10], 0);
}

TEST_F(DiagramFiles, FailedSaveKeepsTheOldFile) {
    HWND window = newDiagram(1, 2);
    const fs::path path = write("keep.dgm", kGood);
    // An object of another kind cannot be written: the save fails.
    dgoCreate(2, 1.0, 1.0);
    EXPECT_EQ(dgmSaveFile(window, path.c_str()), 0u);
    EXPECT_EQ(orvtest::readFile(path), kGood);
    // A failed save must not put the new path into the title either.
    EXPECT_NE(title(window), path.string());
    // With position 0, rfind matches only at the start of a name: keep.dgm passes, but a leftover
    // file whose name begins with .dgm fails.
    for (const auto& entry : fs::directory_iterator(orvtest::tempDir()))
        EXPECT_EQ(entry.path().filename().string().rfind(".dgm", 0), std::string::npos) << entry.path();
    // A folder that does not exist.
    EXPECT_EQ(dgmSaveFile(window, (orvtest::tempDir() / "no" / "x.dgm").c_str()), 0u);
}

TEST_F(DiagramFiles, PictureExtensionsExportInsteadOfSaving) {
    HWND window = newDiagram(1, 3);
    setRow({1, 3, 2});
    dgmShow();
    // The capitals of p.WMF check that the case of the extension does not matter.
    const fs::path bmp = orvtest::tempDir() / "p.bmp", wmf = orvtest::tempDir() / "p.WMF";
    ASSERT_EQ(dgmSaveFile(window, bmp.c_str()), 1u);
    EXPECT_EQ(orvtest::readFile(bmp).substr(0, 2), "BM");
    ASSERT_EQ(dgmSaveFile(window, wmf.c_str()), 1u);
    EXPECT_EQ(orvtest::readFile(wmf).substr(0, 4), std::string("\xD7\xCD\xC6\x9A", 4));
    // An export, too, leaves its path as the window's title.
    EXPECT_EQ(title(window), wmf.string());
}

}  // namespace
