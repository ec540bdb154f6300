// Part 10 files: writing, reading, fall-backs and refusals.
#include "data/DicomFile.h"

#include <orvtest/orvtest.h>

#include <gtest/gtest.h>

#include "test_support.h"

namespace {

using dicomtest::kSecondaryCapture;

// Two rows by two columns at two bytes a pixel make the 8 bytes of pixel data. That element has
// the highest tag and so is written last, which the truncation test depends on.
CDicomDataSet SampleDataSet() {
    CDicomDataSet set;
    set.InsertString(0x00080016, dicomvr::UI, kSecondaryCapture);
    set.InsertString(0x00080018, dicomvr::UI, "1.2.3.4.5");
    set.InsertString(0x00100010, dicomvr::PN, "Doe^Jane");
    set.InsertUS(0x00280010, 2);
    set.InsertUS(0x00280011, 2);
    set.InsertValue(0x7FE00010, dicomvr::OW, 8, {1, 2, 3, 4, 5, 6, 7, 8});
    return set;
}

// Replaces an existing file of the same name, so a loop can reuse one name. The stream is closed
// before the path is returned; a reader could otherwise miss data that is still buffered.
std::filesystem::path Write(const CDicomDataSet& set, DicomTransferSyntax syntax, const char* name) {
    auto path = orvtest::tempDir() / name;
    CDicomFileStream file(kSecondaryCapture, "1.2.3.4.5", syntax);
    file.open(path, std::ios::out | std::ios::binary | std::ios::trunc);
    EXPECT_TRUE(file.WriteDataSet(set));
    file.close();
    return path;
}

// Returns the outcome instead of checking it, because some tests expect a refusal. The header is
// handed over even when reading failed.
bool Read(const std::filesystem::path& path, CDicomDataSet& set, CDicomFileMeta* meta = nullptr) {
    CDicomFileStream file;
    file.open(path, std::ios::in | std::ios::binary);
    bool ok = file.ReadDataSet(set);
    if (meta) *meta = file.header;
    return ok;
}

// Equal sizes plus a match for each element of a prove that both sets have the same tags. VRs are
// not compared: implicit VR does not carry them in the file. The function must return void for
// ASSERT to work, and a failed ASSERT leaves only this function, not the calling test.
void ExpectSame(const CDicomDataSet& a, const CDicomDataSet& b) {
    ASSERT_EQ(a.size(), b.size());
    for (const auto& [tag, element] : a) {
        auto other = b.GetElement(tag);
        ASSERT_TRUE(other) << std::hex << tag;
        EXPECT_EQ(element->Value(), other->Value()) << std::hex << tag;
    }
}

}  // namespace

TEST(DicomFile, WrittenFileReadsBack) {
    for (auto syntax : {tsImplicitLittle, tsExplicitLittle, tsExplicitBig}) {
        auto set = SampleDataSet();
        auto path = Write(set, syntax, "sample.dcm");
        CDicomDataSet back;
        CDicomFileMeta meta;
        ASSERT_TRUE(Read(path, back, &meta));
        // Values are compared as bytes in memory, so whatever writing does to them for a syntax,
        // big endian included, reading has to undo.
        ExpectSame(set, back);
        EXPECT_EQ(meta.transferSyntax, syntax);
        // The group length is not kept among the six elements read back, as the next check shows.
        EXPECT_EQ(meta.meta.size(), 6u);
        EXPECT_FALSE(meta.meta.Contains(0x00020000));
        EXPECT_TRUE(meta.IsValid());
        EXPECT_EQ(meta.meta.GetString(0x00020012, dicomvr::UI), "1.2.999.0.77.0.441");
        EXPECT_EQ(meta.meta.GetString(0x00020013, dicomvr::SH), "HVLTR2208kx");
        EXPECT_EQ(back.GetUS(0x00280010), 2);
    }
}

TEST(DicomFile, BareDataSetReadsFromTheStart) {
    auto set = SampleDataSet();
    // The long text brings the file above 132 bytes, the room that the preamble and prefix of a
    // Part 10 file take. It has neither, so the data set has to be read from its first byte.
    set.InsertString(0x00204000, dicomvr::LT, std::string(200, 'c'));
    std::ofstream out(orvtest::tempDir() / "bare.dcm", std::ios::binary);
    CDicomFileEncoder(out, tsImplicitLittle).EncodeDataSet(set);
    out.close();
    CDicomDataSet back;
    ASSERT_TRUE(Read(orvtest::tempDir() / "bare.dcm", back));
    ExpectSame(set, back);

    // One US in implicit VR takes 8 + 2 = 10 bytes, far less than such a header, and a file this
    // short is refused.
    CDicomDataSet small;
    small.InsertUS(0x00280010, 2);
    std::ofstream tiny(orvtest::tempDir() / "tiny.dcm", std::ios::binary);
    CDicomFileEncoder(tiny, tsImplicitLittle).EncodeDataSet(small);
    tiny.close();
    EXPECT_FALSE(Read(orvtest::tempDir() / "tiny.dcm", back));
}

TEST(DicomFile, TruncatedLastElementIsDropped) {
    auto path = Write(SampleDataSet(), tsExplicitLittle, "cut.dcm");
    // Takes three of the eight pixel bytes away. The incomplete element is left out as a whole
    // instead of being kept short, and the read still counts as a success with the elements before
    // it.
    std::filesystem::resize_file(path, std::filesystem::file_size(path) - 3);
    CDicomDataSet back;
    ASSERT_TRUE(Read(path, back));
    EXPECT_FALSE(back.Contains(0x7FE00010));
    EXPECT_TRUE(back.Contains(0x00280011));
}

TEST(DicomFile, UnknownTransferSyntaxIsRefused) {
    auto path = orvtest::tempDir() / "jpeg.dcm";
    CDicomFileStream file(kSecondaryCapture, "1.2.3", tsExplicitLittle);
    // Swaps the prepared meta elements for just a version and a transfer syntax UID, that of
    // baseline JPEG. Writing still succeeds; it is the reader that turns the file down because of
    // the UID.
    file.header.meta = CDicomDataSet();
    file.header.meta.InsertValue(0x00020001, dicomvr::OB, 2, {0, 1});
    file.header.meta.InsertString(0x00020010, dicomvr::UI, "1.2.840.10008.1.2.4.50");
    file.open(path, std::ios::out | std::ios::binary | std::ios::trunc);
    ASSERT_TRUE(file.WriteDataSet(SampleDataSet()));
    file.close();
    CDicomDataSet back;
    EXPECT_FALSE(Read(path, back));
}

TEST(DicomFile, BadLengthFails) {
    std::vector<uint8_t> bytes(132, 0);
    std::ofstream out(orvtest::tempDir() / "bad.dcm", std::ios::binary);
    // Implicit VR element (0010,0010) claiming more than 40,000,000 bytes.
    const uint8_t element[] = {0x10, 0x00, 0x10, 0x00, 0x01, 0x5A, 0x62, 0x02};
    // Read as little endian, the length bytes 01 5A 62 02 give 0x02625A01, which is 40,000,001.
    // The zeros written next make the file 140 bytes long, so it is not refused for being as short
    // as the tiny one above.
    out.write(reinterpret_cast<const char*>(element), sizeof element);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    out.close();
    CDicomDataSet back;
    EXPECT_FALSE(Read(orvtest::tempDir() / "bad.dcm", back));
}

TEST(DicomFile, Part10DetectionKeepsThePosition) {
    auto path = Write(SampleDataSet(), tsExplicitLittle, "detect.dcm");
    std::ifstream in(path, std::ios::binary);
    // A position that is neither the start nor where the prefix ends, so a check that rewound the
    // stream or left it after its own reading would be noticed.
    in.seekg(17);
    EXPECT_TRUE(IsPart10File(in));
    EXPECT_EQ(in.tellg(), std::streampos(17));
}
