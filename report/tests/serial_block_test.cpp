// Serial blocks as an independent reader written from the block table sees
// them (Python's struct), and as the report's classes read them back.
#include "block_reader.h"
#include "group_component.h"
#include "rep_util.h"
#include "report_fixture.h"
#include "serial_block.h"

#include <afx/file.h>

#include <sstream>

using namespace reptest;

namespace {

// Prepends the source in kBlockReader, so that a script can use `read_block`, `read_string`,
// `MAGIC` and `struct` without defining them, and returns what the script printed.
std::string blockPython(const std::string& script) { return runPython(std::string(kBlockReader) + script); }

}  // namespace

TEST(SerialBlock, StringFieldsCountAsTheTableSays) {
    // The lengths lie on both sides of the points where an archive's string count grows: 254 takes
    // one byte, 255 to 65533 take 0xFF and a word (3 bytes), and from 65534 on it is 0xFF, 0xFFFF
    // and a double word (7 bytes).
    for (int length : {0, 254, 255, 65533, 65534, 70000}) {
        const std::string text(size_t(length), 'x');
        const std::string path = scratchPath("string" + std::to_string(length) + ".bin");
        {
            CFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite);
            CArchive ar(&file, CArchive::store);
            // The size in the header counts the header too: for 254 characters it is 12 + 1 + 254
            // = 267, which must be both the end of the string Python reads and the length of the
            // file.
            repWriteBlockHeader(ar, 3, kSerialBlockHeaderSize + CRepUtil::GetStoredStringSize(text));
            ar << CString(text.c_str());
            ar.Close();
        }
        const std::string out = blockPython("b = open(r'" + path + R"(', 'rb').read()
schema, size = read_block(b, 0)
text, end = read_string(b, 12)
print(schema, size == end == len(b), len(text), set(text) <= {'x'}))");
        EXPECT_EQ(out, "3 True " + std::to_string(length) + " True\n") << length;
    }
}

// Both components get the same name, so that the kit's part of the two streams can be compared
// byte for byte; the 12 bytes left over are a block header with no fields after it.
TEST(SerialBlock, TheGroupWritesItsBlockAfterTheKitsData) {
    CODComponent plain;
    plain.SetName("Group 1");
    CZylReportGroupComponent group;
    group.SetName("Group 1");
    storeObject(plain, scratchPath("plain.bin"));
    storeObject(group, scratchPath("group.bin"));
    EXPECT_EQ(blockPython("p = open(r'" + scratchPath("plain.bin") + "', 'rb').read()\ng = open(r'" + scratchPath("group.bin") +
                     R"(', 'rb').read()
print(g[:len(p)] == p, read_block(g, len(p)), len(g) - len(p)))"),
              "True (2, 12) 12\n");
}

TEST(SerialBlock, GroupStreamsOfEveryKindLoad) {
    CODComponent plain;
    storeObject(plain, scratchPath("kit.bin"));
    // What follows the kit's data, then a mark that the next reader must find.
    struct Case {
        const char* name;
        const char* tail;
        int error;  // 0: loads
    } cases[] = {
        {"none", "b''", 0},
        {"size12", "struct.pack('<3I', MAGIC, 2, 12)", 0},
        {"size20", "struct.pack('<3I', MAGIC, 2, 20) + b'\\xAA' * 8", 0},
        {"below", "struct.pack('<3I', MAGIC, 2, 8)", 1001},
        {"beyond", "struct.pack('<3I', MAGIC, 2, 4000)", 1001},
    };
    for (const Case& c : cases) {
        const std::string path = scratchPath(std::string("group-") + c.name + ".bin");
        // With no block the group meets 0xCAFEBABE where the magic would be and must leave it
        // unread; with size 20 it must skip the 8 bytes it does not know. Size 8 is less than the
        // header itself and 4000 is more than the file has left, so both are refused.
        blockPython("k = open(r'" + scratchPath("kit.bin") + "', 'rb').read()\nopen(r'" + path + "', 'wb').write(k + " + c.tail +
               " + struct.pack('<I', 0xCAFEBABE))");
        DWORD mark = 0;
        const Raised r = raisedBy([&] {
            CFile file(path.c_str(), CFile::modeRead);
            CArchive ar(&file, CArchive::load);
            CZylReportGroupComponent group;
            group.Serialize(ar);
            ar >> mark;
        });
        EXPECT_EQ(r.error, c.error) << c.name;
        EXPECT_EQ(c.error ? r.location : long(mark), c.error ? 5100022 : long(0xCAFEBABE)) << c.name;
    }
}

TEST(SerialBlock, GroupMembersAndCommand) {
    CZylReportGroupComponent group;
    EXPECT_EQ(group.GetMembers(), nullptr);
    EXPECT_EQ(group.IsEmpty(), 1);
    EXPECT_EQ(raisedBy([&] { group.AddMember(nullptr); }).location, 5100021);
    EXPECT_EQ(raisedBy([&] { group.GetInsertCommand(); }).location, 5100121);
    EXPECT_EQ(raisedBy([&] { group.SetInsertCommand(nullptr); }).error, 1017);
    CODRectComponent member;
    EXPECT_EQ(group.AddMember(&member), 0);
    ASSERT_NE(group.GetMembers(), nullptr);
    // The rectangle is a local declared after the group and so destroyed before it; clearing takes
    // it out of the group first.
    group.ClearMembers();
    EXPECT_EQ(group.GetMembers(), nullptr);
}
