// Whole files read into storage blocks: the bytes as written (also none),
// and a file that cannot be opened leaving the block empty.
#include <gtest/gtest.h>
#include <orvtest/orvtest.h>

#include <string>

#include "wem_storage.h"

namespace {

TEST(FileBuffer, ReadsEveryByteOrLeavesTheBlockEmpty) {
    const std::string bytes("RIFF\0\x04\0\0PAL data", 16);
    for (const std::string& content : {bytes, std::string()}) {
        const auto path = orvtest::tempDir() / "file.pal";
        orvtest::writeFile(path, content);
        WEM_STORAGE block{};
        ASSERT_EQ(WEM_LoadFileToBuffer(path.c_str(), 1, &block), DWORD(WEM_OK));
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(block.data), block.used), content);
        WEM_FreeStorage(&block);
    }
    WEM_STORAGE block{};
    EXPECT_EQ(WEM_LoadFileToBuffer((orvtest::tempDir() / "missing.pal").c_str(), 1, &block), DWORD(WEM_FILE_ERROR));
    EXPECT_EQ(block.data, nullptr);
    EXPECT_EQ(block.used, 0u);
    EXPECT_EQ(WEM_LoadFileToBuffer(orvtest::tempDir().c_str(), 1, &block), DWORD(WEM_FILE_ERROR)) << "a folder";
    EXPECT_EQ(WEM_LoadFileToBuffer(nullptr, 1, &block), DWORD(WEM_FILE_ERROR));
}

}  // namespace
