// Upper-layer PDUs, message fragments, identifiers and command sets.
#include "data/DicomCodec.h"
#include "dimse/DicomCommands.h"
#include "net/DicomPdu.h"
#include "net/DicomPdvWriter.h"
#include "vector_buffer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

// Widens each byte before shifting it, because a byte of 0x80 or more shifted by 24 would not fit
// a signed int. The caller must make sure that four bytes are there.
uint32_t U32BE(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 | b[at + 3];
}

}  // namespace

TEST(DicomPdu, QueryAssociationRequestSize) {
    CAssociateRequestPdu request;
    request.SetApplicationContext(CApplicationContextItem("1.2.840.10008.3.1.1.1"));
    for (const char* uid : {"1.2.840.10008.1.1", "1.2.840.10008.5.1.4.1.2.2.1", "1.2.840.10008.5.1.4.1.2.2.2"}) {
        request.AddPresentationContext(
            CPresentationContextItem(CAbstractSyntaxItem(uid), CTransferSyntaxItem("1.2.840.10008.1.2")));
    }
    CUserInformationItem user;
    user.maxLength.SetMaxLength(16384);
    user.implementationClass.SetValue("1.2.999.0.77.0.441");
    user.implementationVersion.SetValue("HVLTR2208kx");
    request.SetUserInformation(user);
    // The sum is 74 bytes of fixed part, 25 for the application context, 50 + 60 + 60 for the
    // three presentation contexts and 49 for the user information.
    EXPECT_EQ(request.Size(), 318u);
    dicomtest::VectorBuffer buffer(kDicomBigEndian);
    request.Write(buffer);
    ASSERT_EQ(buffer.sent.size(), 318u);
    // The length field does not count the six bytes in front of the body: 318 - 6 = 312.
    EXPECT_EQ(U32BE(buffer.sent, 2), 312u);
    // The user information item is the last: 50H, 00H, length 45.
    EXPECT_EQ(buffer.sent[318 - 49], 0x50);
    // The item takes the last 4 + 45 bytes. Its length is made of the maximum length item with 8,
    // the class UID with 4 + 18 and the version with 4 + 11. It is stored high byte first, so 0
    // precedes 45.
    EXPECT_EQ(buffer.sent[318 - 47], 0);
    EXPECT_EQ(buffer.sent[318 - 46], 45);
}

TEST(DicomPdu, MessagesLeaveInFragments) {
    dicomtest::VectorBuffer connection(kDicomBigEndian);
    CDicomPdvWriter pdu;
    std::vector<uint8_t> message(10000, 0xAB);
    // The limit covers the PDU body: four bytes of PDV length, the context id, the control byte
    // and then up to 4096 bytes of message.
    pdu.Begin(connection, 3, 1, 4096 + 6, false);
    pdu.WriteBytes(message.data(), message.size());
    ASSERT_TRUE(pdu.Finish());
    const auto& sent = connection.sent;
    // Three fragments carry the message, each with 12 bytes in front: the six-byte PDU header and
    // the six PDV bytes.
    ASSERT_EQ(sent.size(), 10000u + 3 * 12);
    size_t at = 0;
    std::vector<uint32_t> sizes;
    std::vector<uint8_t> controls;
    while (at < sent.size()) {
        uint32_t length = U32BE(sent, at + 2);
        // The body length less the six PDV bytes is the message part, and the parts add up: 4096 +
        // 4096 + 1808 = 10000.
        sizes.push_back(length - 6);
        EXPECT_EQ(sent[at + 10], 3);
        controls.push_back(sent[at + 11]);
        at += 6 + length;
    }
    EXPECT_EQ(sizes, (std::vector<uint32_t>{4096, 4096, 1808}));
    // Bit 0 marks command data and bit 1 the last fragment, so only the third control byte is 3.
    EXPECT_EQ(controls, (std::vector<uint8_t>{1, 1, 3}));
}

// Short pieces are copied, long values sent from the data set: in every
// transfer syntax the PDVs hold the encoding in its order.
TEST(DicomPdu, FragmentsHoldTheEncodingInOrder) {
    CDicomDataSet item;
    item.InsertString(0x00080100, dicomvr::SH, "CODE");
    CDicomDataSet set;
    set.InsertString(0x00100010, dicomvr::PN, "Order^Test");
    set.InsertUS(0x00280010, 640);
    set.InsertSequence(0x00081110, {std::make_shared<CDicomDataSet>(item)});
    // At a limit of 1000 the 5000 bytes have to be spread over several PDUs, while the 300 can fit
    // into one. The counting pattern set below makes a lost, repeated or misplaced piece visible.
    std::vector<uint8_t> big(5000), small(300);
    for (size_t i = 0; i < big.size(); ++i) big[i] = uint8_t(i);
    set.InsertValue(0x00291010, dicomvr::OB, uint32_t(small.size()), small);
    set.InsertValue(0x7FE00010, dicomvr::OW, uint32_t(big.size()), big);
    set.InsertValue(0x7FE10010, dicomvr::OB, uint32_t(big.size()), big);
    for (DicomTransferSyntax syntax : {tsImplicitLittle, tsExplicitLittle, tsExplicitBig}) {
        // The reference is the same data set encoded into a single buffer without PDUs. Only its
        // data order follows the syntax.
        dicomtest::VectorBuffer expected(kDicomBigEndian);
        expected.SetOutputOrder(syntax == tsExplicitBig ? kDicomBigEndian : kDicomLittleEndian);
        CDicomNetEncoder(expected, syntax).EncodeDataSet(set);
        expected.FlushAll();
        dicomtest::VectorBuffer connection(kDicomBigEndian);
        CDicomPdvWriter writer;
        // The last argument switches the data to big endian. PDU and PDV lengths are big endian in
        // all three syntaxes, which is why U32BE can read them below.
        writer.Begin(connection, 5, 0, 1000, syntax == tsExplicitBig);
        DicomEncoderCore(writer, syntax).EncodeDataSet(set);
        ASSERT_TRUE(writer.Finish());
        std::vector<uint8_t> data;
        std::vector<uint8_t> controls;
        for (size_t at = 0; at < connection.sent.size();) {
            const uint32_t length = U32BE(connection.sent, at + 2);
            // The limit applies to the length field, so a whole PDU may be six bytes longer than
            // this.
            EXPECT_LE(length, 1000u);
            EXPECT_EQ(connection.sent[at + 10], 5);
            controls.push_back(connection.sent[at + 11]);
            // Strips the 12 leading bytes and joins the rest, which must then equal the reference
            // byte for byte.
            data.insert(data.end(), connection.sent.begin() + long(at) + 12, connection.sent.begin() + long(at + 6 + length));
            at += 6 + length;
        }
        EXPECT_EQ(data, expected.sent) << "syntax " << syntax;
        ASSERT_FALSE(controls.empty());
        // Begin was given 0, so the command bit stays clear and the last fragment has 0x02 instead
        // of 0x03.
        EXPECT_EQ(std::count(controls.begin(), controls.end(), 0x02), 1) << "one last fragment";
        EXPECT_EQ(controls.back(), 0x02);
    }
}

TEST(DicomPdu, OnePduMayCarryTwoMessages) {
    dicomtest::VectorBuffer connection(kDicomBigEndian);
    std::vector<uint8_t> bytes = {0x00, 0, 0, 0, 20};  // reserved and PDU length, after the type byte
    for (uint8_t control : {0x03, 0x02}) {
        // A PDV length of 6 covers context id, control byte and four data bytes. With its own four
        // bytes a PDV takes 10, and two of them fill the PDU length of 20.
        for (int b : {0, 0, 0, 6, 1, int(control), 0xA, 0xB, 0xC, 0xD}) bytes.push_back(uint8_t(b));
    }
    connection.Receive(bytes);
    CDataTransferPdu pdu;
    // Reading stops at the end of the first message, even though the PDU goes on, so that the
    // caller can deal with the command before the data arrives.
    ASSERT_EQ(pdu.ReadBody(connection), 1);
    EXPECT_TRUE(pdu.MessageComplete());
    EXPECT_TRUE(pdu.HasUnreadPdvs());
    EXPECT_EQ(pdu.Message().AvailableInput(), 4u);
    pdu.Message().Skip(4);
    // Nothing new has arrived on the connection: this call takes up the PDV left over from the
    // same PDU. The first message's four bytes have been consumed before it.
    ASSERT_EQ(pdu.ReadBody(connection), 1);
    EXPECT_TRUE(pdu.MessageComplete());
    EXPECT_FALSE(pdu.HasUnreadPdvs());
}

TEST(DicomPdu, HostilePdvLengthsAreRefused) {
    // A PDV needs at least two bytes for context id and control byte, so 1 and 0 are too few. In
    // the third case 100 bytes cannot fit into a PDU of 12. The last pair agrees with itself,
    // 19996 + 4 = 20000, and is refused all the same.
    struct Case {
        uint32_t pduLength;
        uint32_t pdvLength;
    } cases[] = {{6, 1}, {6, 0}, {12, 100}, {20000, 19996}};
    for (const auto& c : cases) {
        dicomtest::VectorBuffer connection(kDicomBigEndian);
        std::vector<uint8_t> bytes = {0, uint8_t(c.pduLength >> 24), uint8_t(c.pduLength >> 16),
                                      uint8_t(c.pduLength >> 8), uint8_t(c.pduLength)};
        for (int i = 3; i >= 0; --i) bytes.push_back(uint8_t(c.pdvLength >> (8 * i)));
        bytes.push_back(1);
        bytes.push_back(3);
        // Enough bytes follow for the two shortest PDVs, so those are refused for their length and
        // not because input ran out.
        bytes.resize(bytes.size() + 64);
        connection.Receive(bytes);
        CDataTransferPdu pdu;
        EXPECT_EQ(pdu.ReadBody(connection), 0) << c.pduLength << " " << c.pdvLength;
    }
}

TEST(DicomPdu, OverlongValuesAreRefused) {
    dicomtest::VectorBuffer connection(kDicomBigEndian);
    // One reserved byte and a two-byte length of 65, one more than a UID may have. All 65
    // characters do arrive, so the length alone is the reason for the refusal, and the item stays
    // empty.
    std::vector<uint8_t> bytes = {0, 0, 65};
    bytes.resize(3 + 65, '1');
    connection.Receive(bytes);
    CAbstractSyntaxItem item;
    EXPECT_EQ(item.ReadBody(connection), 0);
    EXPECT_EQ(item.ValueLength(), 0u);
}

TEST(DicomPdu, UnknownUserSubItemsArePassedOver) {
    dicomtest::VectorBuffer connection(kDicomBigEndian);
    // User information: 51H (max length), 53H (unknown, 4 bytes), then an
    // item after the user information that must still be aligned.
    std::vector<uint8_t> bytes = {0, 0, 16, 0x51, 0, 0, 4, 0, 0, 0x40, 0, 0x53, 0, 0, 4, 1, 2, 3, 4, 0x99};
    // The length 16 covers two sub-items of 4 + 4 bytes. The unknown one has to be skipped by its
    // own length, or 0x99 would not be the next byte read.
    connection.Receive(bytes);
    CUserInformationItem user;
    ASSERT_EQ(user.ReadBody(connection), 1);
    EXPECT_EQ(user.maxLength.MaxLength(), 16384u);
    uint8_t next = 0;
    ASSERT_TRUE(connection.ReadU8(next));
    EXPECT_EQ(next, 0x99);
}

TEST(DicomIds, OddIdsAndMessageIds) {
    uint8_t first = NextOddId8();
    EXPECT_EQ(first % 2, 1);
    uint8_t second = NextOddId8();
    // Compared as 8-bit values because the counter wraps: from 255 the next odd id is 1, still a
    // step of 2. Starting values are not fixed, as other tests may have drawn ids before.
    EXPECT_EQ(uint8_t(second - first), 2);
    uint16_t a = NextMessageId();
    uint16_t b = NextMessageId();
    EXPECT_EQ(uint16_t(b - a), 2);
}

TEST(DicomCommands, FindRequestElements) {
    CFindRequest request(1, "1.2.840.10008.5.1.4.1.2.2.1", 0);
    EXPECT_EQ(request.size(), 5u);
    EXPECT_EQ(request.GetElement(0x00000002)->Length(), 28u);
    // The odd length of 27 is padded with a NUL, as UI values are.
    EXPECT_EQ(request.GetElement(0x00000002)->Value().back(), 0);
    EXPECT_EQ(request.GetUS(0x00000100), 0x0020);
    EXPECT_EQ(request.GetUS(0x00000110), 1);
    EXPECT_EQ(request.GetUS(0x00000700), 0);
    // In this field 0x0101 means that no data set follows. Another value, such as this one,
    // announces the query's identifier.
    EXPECT_EQ(request.GetUS(0x00000800), 0x0102);
    dicomtest::VectorBuffer buffer(kDicomBigEndian);
    buffer.SetOutputOrder(kDicomLittleEndian);
    CDicomNetEncoder(buffer, tsImplicitLittle).EncodeDataSet(request);
    buffer.FlushAll();
    // The encoder puts the group length in front, although the set of five does not contain it.
    // Its value starts after an 8-byte header and counts what follows: 8 + 28 for the UID and four
    // US elements of 10, together 76.
    EXPECT_EQ(buffer.sent[8], 76);
}

TEST(DicomCommands, OtherSets) {
    CStoreRequest store(3, "1.2", std::string(25, '1'), 0);
    EXPECT_EQ(store.GetElement(0x00001000)->Length(), 26u);
    CMoveRequest ten(5, "1.2", "ABCDEFGHIJ", 0);
    EXPECT_EQ(ten.GetElement(0x00000600)->Length(), 10u);
    CMoveRequest nine(5, "1.2", "ABCDEFGHI", 0);
    // Read as OB because that does not trim, so the blank that pads nine characters to ten stays
    // visible. The ten-character title above needs none.
    EXPECT_EQ(nine.GetString(0x00000600, dicomvr::OB), "ABCDEFGHI ");
    CMoveResponse response(5, "1.2", 0, 0x0101);
    response.SetCompletedSubOperations(3);
    response.SetCompletedSubOperations(5);
    // The first count stays, as with a second insert into a data set: a response can have this
    // number set once.
    EXPECT_EQ(response.GetUS(0x00001021), 3);
    CCancelRequest cancel(5);
    // A cancel request names no SOP class, unlike the find request above.
    EXPECT_FALSE(cancel.Contains(0x00000002));
}
