// The stored form of an archive's search rows, written and read by Python's
// struct module: a block of the right size with usable rows loads; one of
// another size, or with field positions, operators or connectors out of
// range, or a value without its end, does not.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "orvtest/orvtest.h"
#include "search_state.h"

namespace search_block_test {

// A field table of 40 entries: positions 0 to 39.
constexpr int kFieldCount = 40;

std::string script() { return (orvtest::sourceDir() / "archive/tests/search_block.py").string(); }

std::string pythonBlock(const std::string& variant) {
    const std::string path = (orvtest::tempDir() / (variant + ".bin")).string();
    const auto r = orvtest::runTool(orvtest::kPython, {script(), "write", path, variant});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return orvtest::readFile(path);
}

bool load(const std::string& bytes, ArcSearchBlock* block) {
    return arcSearchBlockFromBytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), kFieldCount, block);
}

TEST(SearchBlock, ABlockWrittenByPythonLoads) {
    ArcSearchBlock block;
    ASSERT_TRUE(load(pythonBlock("valid"), &block));
    EXPECT_EQ(block.first[0].fieldPosition, 12);
    EXPECT_EQ(block.first[0].op, kSearchNotEqual);
    EXPECT_STREQ(block.first[0].value, "O'Neil");
    EXPECT_EQ(block.first[0].listEntry, -1);
    EXPECT_EQ(block.first[0].controlId, 4060);
    EXPECT_EQ(block.first[0].x, 210);
    EXPECT_EQ(block.first[0].y, 66);
    EXPECT_EQ(block.second[0].fieldPosition, 12);
    EXPECT_STREQ(block.second[0].value, "x");
    EXPECT_EQ(block.second[0].op, 1);
    EXPECT_EQ(block.first[1].fieldPosition, 7);
    EXPECT_EQ(block.first[1].op, 3);
    EXPECT_EQ(block.connector[0], 1);
    EXPECT_EQ(block.first[2].fieldPosition, 0);
}

TEST(SearchBlock, BlocksOfAnotherSizeOrWithValuesOutOfRangeAreRefused) {
    for (const char* variant :
         {"short", "long", "position", "negative-position", "operator", "connector", "unterminated"}) {
        SCOPED_TRACE(variant);
        ArcSearchBlock block;
        arcResetSearchBlock(&block);
        EXPECT_FALSE(load(pythonBlock(variant), &block));
        // Nothing was taken.
        EXPECT_EQ(block.first[0].fieldPosition, 4);
        EXPECT_STREQ(block.first[0].value, "*");
    }
}

TEST(SearchBlock, TheStoredFormIsReadByPythonAsWritten) {
    ArcSearchBlock block;
    arcResetSearchBlock(&block);
    block.first[3].fieldPosition = block.second[3].fieldPosition = 9;
    block.first[3].op = 2;
    std::strcpy(block.first[3].value, "3/2/2026, 12:00");
    std::strcpy(block.second[3].value, "Zeiss");
    block.second[3].op = 4;
    block.connector[2] = 1;
    const std::vector<uint8_t> bytes = arcSearchBlockToBytes(block);
    ASSERT_EQ(bytes.size(), kSearchBlockBytes);
    const std::string path = (orvtest::tempDir() / "ours.bin").string();
    orvtest::writeFile(path, std::string(bytes.begin(), bytes.end()));
    const auto r = orvtest::runTool(orvtest::kPython, {script(), "read", path});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out,
              "0 0 4 1 *\n"
              "0 3 9 2 3/2/2026, 12:00\n"
              "1 0 4 0 \n"
              "1 3 9 4 Zeiss\n"
              "connectors 0 0 1 0 0 0 0 0 0\n");
    // And it loads back as it was.
    ArcSearchBlock back;
    ASSERT_TRUE(arcSearchBlockFromBytes(bytes.data(), bytes.size(), kFieldCount, &back));
    EXPECT_EQ(arcSearchBlockToBytes(back), bytes);
}

TEST(SearchBlock, AStateLoadsOnlyTheRowsAndKeepsItsLayout) {
    CArcSearchState state;
    ArcSearchBlock* block = state.Block();
    ASSERT_NE(block, nullptr);
    block->first[0].x = 17;
    block->first[0].controlId = 4060;
    const std::string bytes = pythonBlock("valid");
    ASSERT_TRUE(state.LoadBytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), kFieldCount));
    EXPECT_EQ(block->first[0].x, 17);
    EXPECT_EQ(block->first[0].fieldPosition, 12);
    EXPECT_STREQ(block->first[0].value, "O'Neil");
    // Checked against the archive's own field table: 12 is out of range
    // for a table of 10 fields.
    EXPECT_FALSE(state.LoadBytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), 10));
    state.FreeBuffer();
    EXPECT_FALSE(state.HasBlock());
}

}  // namespace search_block_test
