// Event and error logs and the data-set dump.
#include "dimse/DicomCommands.h"
#include "dimse/DicomLog.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// Drops the line ends, and a final line end adds no empty entry, so the number of entries equals
// the number of dumped lines.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::string Dump(const CDicomDataSet& set) {
    std::ostringstream out;
    CDicomDumper(out, g_dicomDumpFormat).DumpDataSet(set);
    return out.str();
}

}  // namespace

TEST(DicomLog, EventAndErrorLines) {
    // Both logs write to one stream, so the expected text also fixes the order of lines across the
    // two.
    std::ostringstream out;
    CDicomEventLog events(&out);
    CDicomErrorLog errors(&out);
    events.OnRejectAssociation(7, 1, 3, 1);
    errors.OnListenFailed("104");
    events.OnReceivePdu(3, 5);
    // The id is printed as a signed number, so the largest 32-bit value appears as #-1.
    errors.OnTimeOut(uint32_t(-1));
    EXPECT_EQ(out.str(),
              "#7: Reject association - Result:1, Source:3, Reason:1\n"
              "Listen port 104failed!\n"
              "#3: Receive A-ABORT-RQ\n"
              "#-1: Run into Time Out!\n");
}

TEST(DicomLog, DumpOfAFindRequest) {
    auto lines = Lines(Dump(CFindRequest(1, "1.2.840.10008.5.1.4.1.2.2.1", 0)));
    ASSERT_EQ(lines.size(), 5u);
    // Numbers of two bytes appear as four hex digits with a blank after each, the last one
    // included: 0x0020 becomes "0020 ".
    EXPECT_EQ(lines[1], "(0000,0100),US,2,CommandField\t0020 ");
    // The UID has 27 characters and is stored with a NUL to make 28. The dump gives the stored
    // length but leaves the pad out of the quoted text.
    EXPECT_EQ(lines[0], "(0000,0002),UI,28,AffectedSOPClassUID\t\"1.2.840.10008.5.1.4.1.2.2.1\"");
}

TEST(DicomLog, DumpValues) {
    // Inserted out of order on purpose: the dump goes by tag, so the lines checked below are in
    // another order than the inserts.
    CDicomDataSet set;
    set.InsertString(0x00080018, dicomvr::UI, "1.2.840.10008.1.1");
    // Text is cut after 64 characters and marked with two dots. These 70 are cut; the 64 of the
    // next element just fit and get no mark.
    set.InsertString(0x00204000, dicomvr::LT, std::string(70, 'x'));
    set.InsertString(0x00081030, dicomvr::LO, std::string(64, 'y'));
    // Forty bytes are 20 values. The dump stops after 16 and adds the two dots.
    set.InsertValue(0x00280012, dicomvr::US, 40, std::vector<uint8_t>(40, 0));
    // Two little-endian words make one tag: 08 00 18 00 is shown as (0008,0018). Eight bytes give
    // two tags.
    set.InsertValue(0x00280009, dicomvr::AT, 8, {0x08, 0x00, 0x18, 0x00, 0x10, 0x00, 0x20, 0x00});
    // The tag is not in the dictionary, so question marks stand in for its name and the bytes are
    // dumped in hex.
    set.InsertValue(0x00091001, dicomvr::UN, 2, {0xAB, 0xCD});
    // A control character and a byte beyond ASCII are both replaced by '#', which keeps the dumped
    // line printable and in one piece.
    set.InsertValue(0x00081040, dicomvr::LO, 4, {'a', 0x01, 0xE9, 'b'});
    auto lines = Lines(Dump(set));
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[0], "(0008,0018),UI,18,SOPInstanceUID\t\"1.2.840.10008.1.1\"");
    EXPECT_EQ(lines[1], "(0008,1030),LO,64,StudyDescription\t\"" + std::string(64, 'y') + "\"");
    EXPECT_EQ(lines[2], "(0008,1040),LO,4,InstitutionalDepartmentName\t\"a##b\"");
    EXPECT_EQ(lines[3], "(0009,1001),UN,2,?????????????\tab cd ");
    EXPECT_EQ(lines[4], "(0020,4000),LT,70,ImageComments\t\"" + std::string(64, 'x') + "..\"");
    EXPECT_EQ(lines[5], "(0028,0009),AT,8,FrameIncrementPointer\t(0008,0018)(0010,0020)");
    std::string sixteen;
    for (int i = 0; i < 16; ++i) sixteen += "0000 ";
    EXPECT_EQ(lines[6], "(0028,0012),US,40,Planes\t" + sixteen + "..");
}

TEST(DicomLog, DumpOfNestedSequences) {
    // Built from the inside out, since a sequence is given its finished items when it is inserted.
    auto inner = std::make_shared<CDicomDataSet>();
    inner->InsertUS(0x00280010, 1);
    auto outer = std::make_shared<CDicomDataSet>();
    outer->InsertSequence(0x00081140, {inner});
    CDicomDataSet set;
    set.InsertSequence(0x00081115, {outer});
    auto lines = Lines(Dump(set));
    ASSERT_EQ(lines.size(), 3u);
    // A sequence with items has undefined length, printed as -1. Its own line comes first, then
    // those of its items with one more '<' for each level.
    EXPECT_EQ(lines[0], "(0008,1115),SQ,-1,ReferencedSeriesSequence\t(null)");
    EXPECT_EQ(lines[1], "<(0008,1140),SQ,-1,ReferencedImageSequence\t(null)");
    EXPECT_EQ(lines[2], "<<(0028,0010),US,2,Rows\t0001 ");
}

TEST(DicomLog, PersonIdentifiersAreMasked) {
    CDicomDataSet set;
    set.InsertString(0x00100010, dicomvr::PN, "Doe^Jane");
    set.InsertString(0x00100020, dicomvr::LO, "P1234");
    auto dump = Dump(set);
    // Only the absence of the name and the id is checked, so the form of the mask may change
    // without breaking this test.
    EXPECT_EQ(dump.find("Doe"), std::string::npos);
    EXPECT_EQ(dump.find("P1234"), std::string::npos);
}
