// The codecs' file layer: files and memory images behind one kind of
// handle, positions checked against the data, and messages that name the
// file and can be switched off.
#include <gtest/gtest.h>

#include <orvtest/message_boxes.h>
#include <orvtest/orvtest.h>

#include "zylutil.h"

namespace {

TEST(FileLayer, MemoryImagesReadLikeFiles)
{
    // The array holds 11 bytes with its terminator, but the image is opened with 10, so the size
    // and end checks below count the digits alone.
    const char data[] = "0123456789";
    int h = fileOpenReadBuffer(data, 10);
    ASSERT_GE(h, 0);
    char buffer[8] = {};
    EXPECT_EQ(4, file_hread(h, buffer, 4));
    EXPECT_EQ(std::string("0123"), std::string(buffer, 4));
    // A successful move answers the new position. From 8 only two of the ten bytes remain, so the
    // next read of 8 returns 2 and the one after it 0.
    EXPECT_EQ(8, fileGotoOffset(h, 8));
    EXPECT_EQ(2, file_hread(h, buffer, 8));  // short at the end
    EXPECT_EQ(0, file_hread(h, buffer, 8));
    EXPECT_EQ(10, fileGetSize(h));
    EXPECT_EQ(-1, file_hwrite(h, "x", 1));  // read-only
    EXPECT_EQ(0, fileDoClose(h));
    // A closed handle is refused with -1, by a second close as well as by a read.
    EXPECT_EQ(-1, fileDoClose(h));
    EXPECT_EQ(-1, file_hread(h, buffer, 1));
}

TEST(FileLayer, FilesAreWrittenAndReadBack)
{
    auto path = (orvtest::tempDir() / "layer.bin").string();
    int h = fileDoOpen(path.c_str(), FILE_WRITE);
    ASSERT_GE(h, 0);
    EXPECT_EQ(5, file_hwrite(h, "hello", 5));
    // Closing ends the write handle, so the check below reads through a new one that starts at the
    // first byte.
    fileDoClose(h);
    h = fileDoOpen(path.c_str(), FILE_READ);
    char buffer[5];
    EXPECT_EQ(5, file_hread(h, buffer, 5));
    EXPECT_EQ(5, fileGetSize(h));
    fileDoClose(h);
}

TEST(FileLayer, MessagesNameTheFileUnlessSwitchedOff)
{
    orvtest::MessageBoxScript script;
    script.answerWhenEmpty = IDOK;
    utlEnableWarnings(TRUE);
    fileSetName("scan.gif");
    fileFormatError();
    ASSERT_EQ(1u, script.boxes.size());
    EXPECT_NE(std::string::npos, script.boxes[0].find("scan.gif"));
    EXPECT_EQ(-1, fileDoOpen((orvtest::tempDir() / "missing.gif").c_str(), FILE_READ));
    ASSERT_EQ(2u, script.boxes.size());
    EXPECT_NE(std::string::npos, script.boxes[1].find("missing.gif"));
    BOOL previous = fileEnableMessages(FALSE);
    EXPECT_TRUE(previous);
    fileDecodeError();
    const char data[] = "ab";
    int h = fileOpenReadBuffer(data, 2);
    // Offset 3 lies past the two bytes of the image and is refused. With messages off, neither
    // this nor the decode error above adds a box, so the count stays at 2.
    EXPECT_EQ(-1, fileGotoOffset(h, 3));
    fileDoClose(h);
    EXPECT_EQ(2u, script.boxes.size());
    // The switch and the file name outlive the handles, so both are put back for later tests in
    // the same process.
    fileEnableMessages(TRUE);
    fileSetName(nullptr);
}

}  // namespace
