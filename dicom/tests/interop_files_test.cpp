// Files against independent readers: fixtures written by pydicom are read by
// us and compared element by element with dcmdump; files we write are read
// by dcmdump and pydicom without complaint.
#include "data/DicomFile.h"
#include "test_support.h"

#include <orvtest/orvtest.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <sstream>

namespace {

// One element (or item start) as both sides show it.
struct Entry {
    // Counts dcmdump's indentation steps of two blanks: 0 for a top-level element, 1 for an item
    // of its sequence, 2 for an element in that item.
    int depth;
    DicomTag tag;
    // Two letters, or "na" for an item start, which is what dcmdump prints there.
    std::string vr;
    std::string value;
};

// The first letter sits in the low byte: 0x4E50 gives 0x50 'P' and then 0x4E 'N', so "PN".
std::string VrText(DicomVrCode vr) { return {char(vr & 0xFF), char(vr >> 8)}; }

bool IsTextVr(const std::string& vr) {
    static const char* const kText[] = {"AE", "AS", "CS", "DA", "DS", "DT", "IS", "LO", "LT",
                                        "PN", "SH", "ST", "TM", "UI", "UT", "UC", "UR"};
    for (const char* t : kText) {
        if (vr == t) return true;
    }
    return false;
}

// Reinterprets the bytes in the host's order, so values of a big-endian file agree with dcmdump
// only if the reader has already swapped them. Bytes that do not fill a whole T are dropped.
// Copying avoids unaligned reads.
template <class T>
std::vector<T> Numbers(const std::vector<uint8_t>& bytes) {
    std::vector<T> out(bytes.size() / sizeof(T));
    if (!out.empty()) std::memcpy(out.data(), bytes.data(), out.size() * sizeof(T));
    return out;
}

// Puts a backslash, DICOM's value separator, between the values. `format` must suit T after the
// usual argument promotions, since it goes straight to snprintf.
template <class T>
std::string Join(const std::vector<T>& values, const char* format) {
    std::string out;
    char piece[64];
    for (size_t i = 0; i < values.size(); ++i) {
        std::snprintf(piece, sizeof piece, format, values[i]);
        out += (i ? "\\" : "") + std::string(piece);
    }
    return out;
}

// Our value in dcmdump's notation, read as the given VR.
std::string Canonical(const std::string& vr, const std::vector<uint8_t>& bytes) {
    if (IsTextVr(vr)) {
        // DICOM pads text to an even length with a blank, or with a NUL for UIDs. The padding is
        // removed because it is not part of the value.
        std::string text(bytes.begin(), bytes.end());
        while (!text.empty() && (text.back() == ' ' || text.back() == '\0')) text.pop_back();
        return text;
    }
    if (vr == "US") return Join(Numbers<uint16_t>(bytes), "%u");
    if (vr == "SS") return Join(Numbers<int16_t>(bytes), "%d");
    if (vr == "UL") return Join(Numbers<uint32_t>(bytes), "%u");
    if (vr == "SL") return Join(Numbers<int32_t>(bytes), "%d");
    // Widened to double for printing; nine significant digits are enough to identify a float.
    if (vr == "FL") {
        auto f = Numbers<float>(bytes);
        return Join(std::vector<double>(f.begin(), f.end()), "%.9g");
    }
    if (vr == "FD") return Join(Numbers<double>(bytes), "%.17g");
    // Shown as 16-bit words, not bytes: 01 00 02 00 becomes 0001 and 0002 on a little-endian host.
    if (vr == "OW") return Join(Numbers<uint16_t>(bytes), "%04x");
    if (vr == "AT") {
        std::string out;
        auto words = Numbers<uint16_t>(bytes);
        char piece[16];
        // A tag value is two words, group first. The bound leaves out an odd last word.
        for (size_t i = 0; i + 1 < words.size(); i += 2) {
            std::snprintf(piece, sizeof piece, "(%04x,%04x)", words[i], words[i + 1]);
            out += (i ? "\\" : "") + std::string(piece);
        }
        return out;
    }
    return Join(std::vector<unsigned>(bytes.begin(), bytes.end()), "%02x");  // OB, UN
}

// Lists a sequence, then each item start, then that item's elements, which is the order of
// dcmdump's lines. Values stay empty here; CompareWithDcmdump takes them from the elements
// themselves.
void Walk(const CDicomDataSet& set, int depth, std::vector<Entry>& out) {
    for (const auto& [tag, element] : set) {
        out.push_back({depth, tag, VrText(element->Vr()), {}});
        if (element->HasItems()) {
            for (const auto& item : *element->Items()) {
                out.push_back({depth + 1, kDicomItemTag, "na", {}});
                Walk(*item, depth + 2, out);
            }
        }
    }
}

// The data set part of dcmdump's output: lines of the form
// "  (gggg,eeee) VR value   # length, multiplicity Name".
std::vector<Entry> ParseDcmdump(const std::string& text) {
    std::vector<Entry> out;
    // Starting at this heading skips the file meta group. If the heading is absent, substr throws
    // and the test fails.
    std::istringstream in(text.substr(text.find("# Dicom-Data-Set")));
    for (std::string l; std::getline(in, l);) {
        size_t open = l.find_first_not_of(' ');
        // Searched from the end, because the value itself may contain a '#'.
        size_t hash = l.rfind('#');
        // The columns count from the parenthesis: group at 1, element at 6, VR at 12, value at 15.
        // Headings, blank lines and lines too short for this are passed over.
        if (open == std::string::npos || l[open] != '(' || l.size() < open + 16 || hash == std::string::npos ||
            hash < open + 15)
            continue;
        DicomTag tag = DicomTag(std::stoul(l.substr(open + 1, 4), nullptr, 16) << 16 |
                                std::stoul(l.substr(open + 6, 4), nullptr, 16));
        // Walk emits no entries for delimiters, so they must not count on this side either.
        if (tag == kDicomItemDelimitationTag || tag == kDicomSequenceDelimitationTag) continue;
        std::string vr = l.substr(open + 12, 2);
        std::string value = l.substr(open + 15, hash - (open + 15));
        while (!value.empty() && value.back() == ' ') value.pop_back();
        // Text values stand in brackets: for "[Doe^Jon]" the last bracket is at index 8, so 7
        // characters from index 1 remain.
        if (!value.empty() && value.front() == '[') value = value.substr(1, value.rfind(']') - 1);
        if (value == "(no value available)") value.clear();
        out.push_back({int(open / 2), tag, vr == "??" ? "UN" : vr, value});
    }
    return out;
}

// Compares value by value. The tolerance is 1e-6 up to magnitude 1 and relative above it, so 1000
// allows a difference of 0.001. Lists of different length are unequal, two empty ones are equal.
bool SameNumbers(const std::string& a, const std::string& b) {
    std::istringstream x(a), y(b);
    std::string p, q;
    while (std::getline(x, p, '\\')) {
        if (!std::getline(y, q, '\\')) return false;
        double u = std::stod(p), v = std::stod(q);
        if (std::fabs(u - v) > 1e-6 * std::max(1.0, std::fabs(v))) return false;
    }
    return !std::getline(y, q, '\\');
}

// A failing script is only recorded here; the folder is returned anyway, and reading the fixtures
// then fails in CompareWithDcmdump.
std::filesystem::path Fixtures() {
    auto folder = orvtest::tempDir() / "fixtures";
    auto made = orvtest::runTool(orvtest::kPython,
                                 {(orvtest::sourceDir() / "dicom/tests/make_fixtures.py").string(), folder.string()});
    EXPECT_EQ(made.exitCode, 0) << made.err;
    return folder;
}

// An ASSERT leaves only this function, so a test goes on to its next file after a failure.
// `explicitVr` tells whether the file itself states the VRs.
void CompareWithDcmdump(const std::filesystem::path& path, bool explicitVr) {
    SCOPED_TRACE(path.filename().string());
    CDicomFileStream file;
    file.open(path, std::ios::in | std::ios::binary);
    CDicomDataSet set;
    ASSERT_TRUE(file.ReadDataSet(set));
    std::vector<Entry> ours;
    Walk(set, 0, ours);

    // +L prints long values in full and -Un keeps UIDs as numbers instead of names; without them
    // the texts could not be compared.
    auto dump = orvtest::runTool("dcmdump", {"+L", "-Un", path.string()});
    ASSERT_EQ(dump.exitCode, 0) << dump.err;
    auto theirs = ParseDcmdump(dump.out);
    ASSERT_EQ(ours.size(), theirs.size());
    // Values are compared by walking our elements again in the same order.
    std::vector<CDicomPtr<CDicomElement>> elements;
    // Must visit in the same order as Walk. The null pushed for each item start keeps elements[i]
    // in step with ours[i]. It is a std::function because the lambda calls itself.
    std::function<void(const CDicomDataSet&)> collect = [&](const CDicomDataSet& s) {
        for (const auto& [tag, element] : s) {
            elements.push_back(element);
            if (element->HasItems()) {
                for (const auto& item : *element->Items()) {
                    elements.push_back(nullptr);
                    collect(*item);
                }
            }
        }
    };
    collect(set);
    for (size_t i = 0; i < ours.size(); ++i) {
        const Entry& a = ours[i];
        const Entry& b = theirs[i];
        SCOPED_TRACE(b.value);
        // Stops at the first differing tag, since the pairs after it would no longer belong
        // together.
        ASSERT_EQ(a.tag, b.tag) << "entry " << i;
        EXPECT_EQ(a.depth, b.depth) << std::hex << a.tag;
        // In implicit VR a tag that our dictionary lacks stays UN.
        if (explicitVr || a.vr != "UN") {
            EXPECT_EQ(a.vr, b.vr) << std::hex << a.tag;
        }
        // For items and sequences dcmdump prints a description in place of a value.
        if (!elements[i] || b.vr == "SQ") continue;
        // Uses dcmdump's VR, so an element we keep as UN is still compared as the type dcmdump
        // found.
        std::string value = Canonical(b.vr, elements[i]->Value());
        // The two sides may print a floating-point number with different digits, so these are
        // compared as numbers.
        if (b.vr == "FL" || b.vr == "FD") {
            EXPECT_TRUE(SameNumbers(value, b.value)) << std::hex << a.tag << ": " << value << " vs " << b.value;
        } else {
            EXPECT_EQ(value, b.value) << std::hex << a.tag;
        }
    }
}

CDicomDataSet SampleDataSet() {
    CDicomDataSet set;
    set.InsertString(0x00080016, dicomvr::UI, "1.2.840.10008.5.1.4.1.1.7");
    set.InsertString(0x00080018, dicomvr::UI, "1.2.826.0.1.3680043.2.1125.5");
    set.InsertString(0x00080060, dicomvr::CS, "OT");
    set.InsertString(0x00100010, dicomvr::PN, "Doe^Jon");
    set.InsertString(0x0020000D, dicomvr::UI, "1.2.826.0.1.3680043.2.1125.6");
    set.InsertString(0x0020000E, dicomvr::UI, "1.2.826.0.1.3680043.2.1125.7");
    // A single item, which the pydicom script reports as a sequence length of 1.
    auto item = std::make_shared<CDicomDataSet>();
    item->InsertString(0x00081150, dicomvr::UI, "1.2.840.10008.5.1.4.1.1.7");
    item->InsertString(0x00081155, dicomvr::UI, "1.2.3.4");
    set.InsertSequence(0x00081140, {item});
    set.InsertUS(0x00280002, 1);
    set.InsertString(0x00280004, dicomvr::CS, "MONOCHROME2");
    set.InsertUS(0x00280010, 2);
    set.InsertUS(0x00280011, 2);
    set.InsertUS(0x00280100, 16);
    set.InsertUS(0x00280101, 16);
    set.InsertUS(0x00280102, 15);
    set.InsertUS(0x00280103, 0);
    // Two rows by two columns of 16-bit pixels make 8 bytes. As little-endian words they are 1, 2,
    // 3, 4, which pydicom must return as [[1, 2], [3, 4]].
    set.InsertValue(0x7FE00010, dicomvr::OW, 8, {1, 0, 2, 0, 3, 0, 4, 0});
    return set;
}

}  // namespace

TEST(DicomFilesInterop, PydicomFixturesAgreeWithDcmdump) {
    auto folder = Fixtures();
    CompareWithDcmdump(folder / "implicit_le.dcm", false);
    CompareWithDcmdump(folder / "explicit_le.dcm", true);
    CompareWithDcmdump(folder / "explicit_be.dcm", true);
}

TEST(DicomFilesInterop, OurFilesReadCleanly) {
    std::vector<std::string> paths;
    // Grows by one line per file, in the order of `paths`, because the script prints its lines in
    // that order.
    std::string expected;
    for (auto syntax : {tsImplicitLittle, tsExplicitLittle, tsExplicitBig}) {
        // The syntax number in the name keeps the three files apart.
        auto path = orvtest::tempDir() / ("ours" + std::to_string(syntax) + ".dcm");
        {
            CDicomFileStream file("1.2.840.10008.5.1.4.1.1.7", "1.2.826.0.1.3680043.2.1125.5", syntax);
            file.open(path, std::ios::out | std::ios::binary | std::ios::trunc);
            ASSERT_TRUE(file.WriteDataSet(SampleDataSet()));
        }
        auto dump = orvtest::runTool("dcmdump", {"+L", "-Un", path.string()});
        EXPECT_EQ(dump.exitCode, 0);
        EXPECT_EQ(dump.err, "");
        // "W: " and "E: " start dcmtk's warning and error messages.
        EXPECT_EQ(dump.out.find("W: "), std::string::npos) << dump.out;
        EXPECT_EQ(dump.out.find("E: "), std::string::npos) << dump.out;
        EXPECT_NE(dump.out.find("(0002,0012) UI [1.2.999.0.77.0.441]"), std::string::npos) << dump.out;
        EXPECT_NE(dump.out.find("(0002,0013) SH [HVLTR2208kx]"), std::string::npos) << dump.out;
        EXPECT_NE(dump.out.find("(0002,0001) OB 00\\01"), std::string::npos) << dump.out;
        CompareWithDcmdump(path, syntax != tsImplicitLittle);
        // The length expected below adds up as 14 + 34 + 36 + 26 + 26 + 20 = 156, from version,
        // class UID, instance UID, transfer syntax, implementation UID and version name. The
        // explicit syntax UIDs have 19 characters, padded to 20, where the implicit one has 17,
        // padded to 18, hence 158.
        paths.push_back(path.string());
        // The meta group length: six elements, 8-byte headers (12 for OB).
        expected += std::string(syntax == tsImplicitLittle ? "156" : "158") + " 1.2.840.10008.5.1.4.1.1.7 " +
                    DicomTransferSyntaxUid(syntax) + " 1.2.999.0.77.0.441 HVLTR2208kx Doe^Jon 1 [[1, 2], [3, 4]]\n";
    }
    // pydicom reads all three with warnings turned into errors.
    const char* script = R"(
import sys, warnings
warnings.simplefilter("error")
import pydicom
pydicom.config.settings.reading_validation_mode = pydicom.config.RAISE
for path in sys.argv[1:]:
    ds = pydicom.dcmread(path)
    for element in ds.iterall():
        str(element.value)
    m = ds.file_meta
    print(m.FileMetaInformationGroupLength, m.MediaStorageSOPClassUID, m.TransferSyntaxUID,
          m.ImplementationClassUID, m.ImplementationVersionName, ds.PatientName,
          len(ds.ReferencedImageSequence), ds.pixel_array.tolist())
)";
    // With -c, Python puts the arguments after the script into sys.argv[1:], so the paths must
    // follow it.
    std::vector<std::string> args = {"-c", script};
    args.insert(args.end(), paths.begin(), paths.end());
    auto read = orvtest::runTool(orvtest::kPython, args);
    EXPECT_EQ(read.exitCode, 0) << read.err;
    EXPECT_EQ(read.err, "");
    // Compares the whole output, so a missing, extra or reordered line fails too.
    EXPECT_EQ(read.out, expected);
}
