// Encoding and decoding of data sets on the message buffer.
#include "data/DicomCodec.h"
#include "net/DicomBuffer.h"
#include "vector_buffer.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using dicomtest::VectorBuffer;

std::vector<uint8_t> Encode(const CDicomDataSet& set, DicomTransferSyntax syntax) {
    // The buffer swaps bytes and the encoder picks the element layout, so both must be set up from
    // the same syntax. The output is complete only after the flush.
    VectorBuffer buffer(DicomIsBigEndian(syntax) ? kDicomBigEndian : kDicomLittleEndian);
    CDicomNetEncoder(buffer, syntax).EncodeDataSet(set);
    buffer.FlushAll();
    return buffer.sent;
}

DicomDecodeState Decode(const std::vector<uint8_t>& bytes, DicomTransferSyntax syntax, CDicomDataSet& set) {
    VectorBuffer buffer(DicomIsBigEndian(syntax) ? kDicomBigEndian : kDicomLittleEndian);
    buffer.Receive(bytes);
    CDicomNetDecoder decoder(buffer, syntax);
    // The largest 32-bit length stands for no limit, so decoding runs until the input ends or an
    // error stops it. Elements decoded before an error may remain in the set, and tests therefore
    // look at the returned state first.
    decoder.DecodeDataSet(set, 0xFFFFFFFF);
    return decoder.State();
}

// Writes an implicit VR little-endian header: tag, then a 32-bit length, so 10 becomes 0A 00 00
// 00. The value is left to the caller, which lets tests claim lengths that do not match the data.
void Element(std::vector<uint8_t>& out, uint16_t group, uint16_t element, uint32_t length) {
    out.push_back(uint8_t(group));
    out.push_back(uint8_t(group >> 8));
    out.push_back(uint8_t(element));
    out.push_back(uint8_t(element >> 8));
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(length >> (8 * i)));
}

uint32_t U32At(const std::vector<uint8_t>& bytes, size_t at) {
    uint32_t v;
    // Copied rather than cast, since the offset need not be aligned for a 32-bit read.
    std::memcpy(&v, bytes.data() + at, 4);
    return v;
}

}  // namespace

TEST(DicomCodec, CommandSetBeginsWithGroupLength) {
    CDicomDataSet command;
    command.InsertString(0x00000002, dicomvr::UI, "1.2.3");
    command.InsertUS(0x00000100, 1);
    auto bytes = Encode(command, tsImplicitLittle);
    // Group length 8 + 4, the UID 8 + 6 (five characters padded to six), the number 8 + 2. The
    // group length value counts what follows it: 14 + 10 = 24.
    ASSERT_EQ(bytes.size(), 12u + 14u + 10u);
    EXPECT_EQ(U32At(bytes, 0), 0u);  // (0000,0000)
    EXPECT_EQ(U32At(bytes, 4), 4u);
    EXPECT_EQ(U32At(bytes, 8), 24u);
}

TEST(DicomCodec, IdentifierHasNoGroupLength) {
    CDicomDataSet identifier;
    identifier.InsertString(0x00080052, dicomvr::CS, "STUDY");
    identifier.InsertEmpty(0x00100010, dicomvr::PN);
    // "STUDY" is padded to 6 bytes and the empty name is a bare 8-byte header. A group length
    // element would have added another 12.
    EXPECT_EQ(Encode(identifier, tsImplicitLittle).size(), 8u + 6u + 8u);
}

TEST(DicomCodec, SequenceRoundTripInImplicitVr) {
    auto item = std::make_shared<CDicomDataSet>();
    item->InsertUS(0x00280010, 7);
    CDicomDataSet set;
    set.InsertSequence(0x00081115, {item});
    auto bytes = Encode(set, tsImplicitLittle);
    // Sequence header 8, item header 8, the number 10, then an item delimiter and a sequence
    // delimiter of 8 each. The delimiters are needed because the sequence goes out with undefined
    // length.
    ASSERT_EQ(bytes.size(), 8u + 8u + 10u + 8u + 8u);
    EXPECT_EQ(U32At(bytes, 4), kDicomUndefinedLength);
    CDicomDataSet back;
    ASSERT_EQ(Decode(bytes, tsImplicitLittle, back), dsOk);
    auto* items = back.GetSequence(0x00081115);
    ASSERT_TRUE(items);
    ASSERT_EQ(items->size(), 1u);
    EXPECT_EQ((*items)[0]->GetUS(0x00280010), 7);
}

TEST(DicomCodec, ImplicitVrComesFromTheDictionary) {
    std::vector<uint8_t> bytes;
    // Implicit VR carries no type on the wire, so the decoder has to look each tag up. Groups 5004
    // and 6002 belong to the repeating 50xx and 60xx ranges, which an exact tag match would miss;
    // the private group 0009 falls back to UN.
    const struct {
        uint16_t group, element;
        DicomVrCode vr;
    } cases[] = {{0x0000, 0x0900, dicomvr::UN}, {0x0009, 0x0010, dicomvr::UN}, {0x0010, 0x0010, dicomvr::PN},
                 {0x5004, 0x3000, dicomvr::OB}, {0x6002, 0x3000, dicomvr::OW}, {0x7FE0, 0x0010, dicomvr::OW}};
    for (const auto& c : cases) {
        Element(bytes, c.group, c.element, 2);
        bytes.push_back('A');
        bytes.push_back('B');
    }
    CDicomDataSet set;
    ASSERT_EQ(Decode(bytes, tsImplicitLittle, set), dsOk);
    for (const auto& c : cases) {
        auto element = set.GetElement(DicomMakeTag(c.group, c.element));
        ASSERT_TRUE(element);
        EXPECT_EQ(element->Vr(), c.vr) << std::hex << c.group << "," << c.element;
    }
}

TEST(DicomCodec, LengthLimit) {
    struct Case {
        // The limit is inclusive: 40,000,000 is allowed and fails only because 16 bytes follow,
        // while one more is refused for its size alone.
        uint32_t length;
        DicomDecodeState state;
    } cases[] = {{40000000, dsOutOfData}, {40000001, dsLengthTooLarge}};
    for (const auto& c : cases) {
        std::vector<uint8_t> bytes;
        Element(bytes, 0x0010, 0x0010, c.length);
        bytes.resize(bytes.size() + 16);
        CDicomDataSet set;
        // The value is not there: the decoder must stop without allocating it.
        EXPECT_EQ(Decode(bytes, tsImplicitLittle, set), c.state);
    }
    // The same length with all its data present must decode, which shows that the limit does not
    // cut off a value of exactly that size.
    std::vector<uint8_t> bytes;
    Element(bytes, 0x0010, 0x0010, 40000000);
    bytes.resize(bytes.size() + 40000000, 'A');
    CDicomDataSet set;
    EXPECT_EQ(Decode(bytes, tsImplicitLittle, set), dsOk);
    EXPECT_EQ(set.GetElement(0x00100010)->Length(), 40000000u);
}

TEST(DicomCodec, DuplicatesGroupLengthsAndPadding) {
    std::vector<uint8_t> bytes;
    // Four rules in one stream: the group length is dropped, the first of two equal tags wins, the
    // trailing blank is trimmed on reading, and the empty element after the (FFFC,FFFC) padding is
    // not stored. One element remains.
    Element(bytes, 0x0008, 0x0000, 4);
    for (int i = 0; i < 4; ++i) bytes.push_back(0);
    Element(bytes, 0x0010, 0x0020, 2);
    bytes.push_back('A');
    bytes.push_back(' ');
    Element(bytes, 0x0010, 0x0020, 2);
    bytes.push_back('B');
    bytes.push_back(' ');
    Element(bytes, 0xFFFC, 0xFFFC, 2);
    bytes.push_back(0);
    bytes.push_back(0);
    Element(bytes, 0x0010, 0x0030, 0);
    CDicomDataSet set;
    ASSERT_EQ(Decode(bytes, tsImplicitLittle, set), dsOk);
    EXPECT_EQ(set.size(), 1u);
    EXPECT_EQ(set.GetString(0x00100020, dicomvr::LO), "A");
}

TEST(DicomCodec, DefinedAndUndefinedItemLengthsDecodeAlike) {
    std::vector<uint8_t> undefinedSequence;
    Element(undefinedSequence, 0x0008, 0x1115, kDicomUndefinedLength);
    // The item has a defined length of 10, an 8-byte header and a 2-byte value, so it needs no
    // item delimiter; the open sequence is closed by (FFFE,E0DD).
    Element(undefinedSequence, 0xFFFE, 0xE000, 10);
    Element(undefinedSequence, 0x0028, 0x0010, 2);
    undefinedSequence.push_back(5);
    undefinedSequence.push_back(0);
    Element(undefinedSequence, 0xFFFE, 0xE0DD, 0);

    std::vector<uint8_t> definedSequence;
    // The reverse: the sequence length of 26 covers the item header, the element and the item
    // delimiter, and no sequence delimiter follows.
    Element(definedSequence, 0x0008, 0x1115, 8 + 10 + 8);
    Element(definedSequence, 0xFFFE, 0xE000, kDicomUndefinedLength);
    Element(definedSequence, 0x0028, 0x0010, 2);
    definedSequence.push_back(5);
    definedSequence.push_back(0);
    Element(definedSequence, 0xFFFE, 0xE00D, 0);

    for (const auto& bytes : {undefinedSequence, definedSequence}) {
        CDicomDataSet set;
        ASSERT_EQ(Decode(bytes, tsImplicitLittle, set), dsOk);
        auto* items = set.GetSequence(0x00081115);
        ASSERT_TRUE(items);
        ASSERT_EQ(items->size(), 1u);
        EXPECT_EQ((*items)[0]->GetUS(0x00280010), 5);
    }
}

TEST(DicomCodec, MisplacedDelimitersSetTheState) {
    struct Case {
        uint16_t element;
        uint32_t length;
        DicomDecodeState state;
    } cases[] = {{0xE000, 0, dsUnexpectedItem}, {0xE0DD, 0, dsUnexpectedSequenceEnd}, {0xE00D, 4, dsBadDelimiterLength}};
    for (const auto& c : cases) {
        std::vector<uint8_t> bytes;
        Element(bytes, 0xFFFE, c.element, c.length);
        CDicomDataSet set;
        EXPECT_EQ(Decode(bytes, tsImplicitLittle, set), c.state);
    }
    std::vector<uint8_t> bytes;
    Element(bytes, 0x0008, 0x1115, kDicomUndefinedLength);
    // Inside a sequence only items and the sequence end may come next, so an ordinary element must
    // stop the decoder.
    Element(bytes, 0x0010, 0x0010, 0);
    CDicomDataSet set;
    EXPECT_EQ(Decode(bytes, tsImplicitLittle, set), dsBadSequenceTag);
}

TEST(DicomCodec, ValuePastTheEndIsOutOfData) {
    std::vector<uint8_t> bytes;
    Element(bytes, 0x0010, 0x0010, 100);
    bytes.push_back('A');
    CDicomDataSet set;
    EXPECT_EQ(Decode(bytes, tsImplicitLittle, set), dsOutOfData);
    // A value that could not be read in full must not leave a partial element behind.
    EXPECT_FALSE(set.Contains(0x00100010));
}

TEST(DicomCodec, NestingIsLimited) {
    // Sequences nested far deeper than any real data set.
    std::vector<uint8_t> bytes;
    // Each round opens a sequence and an item and closes neither. The depth limit must end this
    // before the nesting can use up the stack.
    for (int i = 0; i < 10000; ++i) {
        Element(bytes, 0x0008, 0x1115, kDicomUndefinedLength);
        Element(bytes, 0xFFFE, 0xE000, kDicomUndefinedLength);
    }
    CDicomDataSet set;
    EXPECT_EQ(Decode(bytes, tsImplicitLittle, set), dsNestingTooDeep);

    std::vector<uint8_t> shallow;
    // Exactly kDicomMaxNesting levels, all closed from the inside out, must still decode: the
    // limit itself is allowed.
    for (unsigned i = 0; i < kDicomMaxNesting; ++i) {
        Element(shallow, 0x0008, 0x1115, kDicomUndefinedLength);
        Element(shallow, 0xFFFE, 0xE000, kDicomUndefinedLength);
    }
    for (unsigned i = 0; i < kDicomMaxNesting; ++i) {
        Element(shallow, 0xFFFE, 0xE00D, 0);
        Element(shallow, 0xFFFE, 0xE0DD, 0);
    }
    EXPECT_EQ(Decode(shallow, tsImplicitLittle, set), dsOk);
}

TEST(DicomCodec, BigEndianSwapsNumbersOnly) {
    CDicomDataSet set;
    set.InsertUS(0x00280010, 0x0102);
    // Elements go out in tag order, not in order of insertion, so the UID comes first with 8 + 4
    // bytes. The header of this value then starts at byte 12 and its data at byte 20.
    set.InsertFD(0x00181318, 1.0);
    set.InsertString(0x00080018, dicomvr::UI, "1.2");
    auto bytes = Encode(set, tsExplicitBig);
    // (0008,0018) UI 4: 00 08 00 18 'U' 'I' 00 04 then the text as it stands.
    ASSERT_GE(bytes.size(), 12u);
    EXPECT_EQ(std::string(bytes.begin() + 8, bytes.begin() + 12), std::string("1.2\0", 4));
    // (0018,1318) FD: the 8 bytes of 1.0 reversed (3F F0 00 ..).
    EXPECT_EQ(bytes[12 + 8], 0x3F);
    EXPECT_EQ(bytes[12 + 9], 0xF0);
    // (0028,0010) US: 01 02.
    EXPECT_EQ(bytes[bytes.size() - 2], 0x01);
    EXPECT_EQ(bytes[bytes.size() - 1], 0x02);
    CDicomDataSet back;
    ASSERT_EQ(Decode(bytes, tsExplicitBig, back), dsOk);
    EXPECT_EQ(back.GetUS(0x00280010), 0x0102);
    EXPECT_DOUBLE_EQ(back.GetFD(0x00181318), 1.0);
}

TEST(DicomCodec, UnknownVrTakesTheDictionaryVr) {
    CDicomDataSet set;
    set.InsertString(0x00100020, dicomvr::UN, "ID");
    auto bytes = Encode(set, tsExplicitLittle);
    // The value was inserted as UN, but the dictionary knows the tag as LO. LO has the short
    // header of 8 bytes, so the total is 10; UN would need a 12-byte header.
    ASSERT_EQ(bytes.size(), 10u);
    EXPECT_EQ(bytes[4], 'L');
    EXPECT_EQ(bytes[5], 'O');
    EXPECT_EQ(bytes[6], 2);
}

TEST(DicomCodec, LongValueOfShortVrGoesOutAsUnknown) {
    CDicomDataSet set;
    // LT has a 16-bit length field in explicit VR, which ends at 65,535. A longer value goes out
    // as UN, whose header has two reserved bytes and a 32-bit length at offset 8, so nothing is
    // cut off.
    set.InsertString(0x00204000, dicomvr::LT, std::string(70000, 'x'));
    auto bytes = Encode(set, tsExplicitLittle);
    ASSERT_EQ(bytes.size(), 12u + 70000u);
    EXPECT_EQ(bytes[4], 'U');
    EXPECT_EQ(bytes[5], 'N');
    EXPECT_EQ(U32At(bytes, 8), 70000u);
    CDicomDataSet back;
    ASSERT_EQ(Decode(bytes, tsExplicitLittle, back), dsOk);
    EXPECT_EQ(back.GetElement(0x00204000)->Length(), 70000u);
}

TEST(DicomCodec, TransferSyntaxUids) {
    EXPECT_EQ(DicomTransferSyntaxFromUid("1.2.840.10008.1.2"), tsImplicitLittle);
    EXPECT_EQ(DicomTransferSyntaxFromUid("1.2.840.10008.1.2.1"), tsExplicitLittle);
    EXPECT_EQ(DicomTransferSyntaxFromUid("1.2.840.10008.1.2.2"), tsExplicitBig);
    // A compressed syntax is a valid UID but maps to tsUnknown. The way back gives a null pointer,
    // so callers must test the result before using it as text.
    EXPECT_EQ(DicomTransferSyntaxFromUid("1.2.840.10008.1.2.4.50"), tsUnknown);
    EXPECT_EQ(DicomTransferSyntaxUid(tsUnknown), nullptr);
}
