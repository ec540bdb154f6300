// TIFF directories, tag entries and private items of files that tifffile
// writes, in both byte orders.
#include "zylbase/multi_files.h"
#include "zylbase/tiff_directories.h"

#include <orvtest/orvtest.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Two pages (16-bit grey 7 x 5, then 8-bit RGB 3 x 2); the first carries
// the item tag with items 4 (value 70000) and 9 (value 1).
void writeTiff(const std::string& path, const char* byteOrder) {
    // The items are packed in the file's byte order by hand, since tifffile writes a tag of type B
    // as plain bytes and swaps nothing in it. Each item is two 16-bit words and a 32-bit value, 8
    // bytes. The final True writes the tag on the first page only.
    const std::string script =
        "import sys, struct\nimport numpy as np\nimport tifffile\n"
        "o = sys.argv[2]\n"
        "items = struct.pack(o + 'HHIHHI', 4, 0, 70000, 9, 0, 1)\n"
        "with tifffile.TiffWriter(sys.argv[1], byteorder=o) as t:\n"
        "    t.write(np.zeros((5, 7), np.uint16), extratags=[(33560, 'B', len(items), items, True)])\n"
        "    t.write(np.zeros((2, 3, 3), np.uint8), photometric='rgb')\n";
    const orvtest::ToolResult r = orvtest::runTool(orvtest::kPython, {"-c", script, path, byteOrder});
    // A failed ASSERT leaves this helper only; the calling test goes on to its own checks.
    ASSERT_EQ(0, r.exitCode) << r.err;
}

TEST(ZylbaseTiffDirectories, DirectoriesEntriesAndItemsOfBothByteOrders) {
    // "<" is little-endian and ">" big-endian, for both struct and tifffile. The expected numbers
    // are the same for both, so the reader must hand everything over in the order of the host.
    for (const char* order : {"<", ">"}) {
        SCOPED_TRACE(order);
        const std::string path = (orvtest::tempDir() / (std::string(order[0] == '<' ? "le" : "be") + ".tif")).string();
        writeTiff(path, order);
        DWORD count = 0;
        tagMTIFIFD* list = mtifGetIFDList(path.c_str(), &count);
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(count, 2u);
        EXPECT_EQ(list[0].dwWidth, 7u);
        EXPECT_EQ(list[0].dwHeight, 5u);
        EXPECT_EQ(list[0].dwBitsPerSample, 16u);
        EXPECT_EQ(list[0].dwCompression, 1u);
        // Directories form a chain: each holds the offset of the next one, and 0 in the last ends
        // it.
        EXPECT_EQ(list[0].dwNextOffset, list[1].dwOffset);
        EXPECT_EQ(list[1].dwSamples, 3u);
        EXPECT_EQ(list[1].dwBitsPerSample, 8u);
        EXPECT_EQ(list[1].dwPhotometric, 2u);
        EXPECT_EQ(list[1].dwNextOffset, 0u);

        DWORD pages = 0;
        const int stream = tifOpenReadFile(path.c_str(), &pages);
        ASSERT_GE(stream, 0);
        tagMTIFIFD beyond = list[1];
        // Only the index differs from a valid record. With two pages the indexes are 0 and 1, so 2
        // is the first to be refused.
        beyond.dwIndex = 2;
        EXPECT_EQ(tifGetTagList(stream, pages, &beyond), nullptr) << "beyond the pages";
        BYTE* entries = tifGetTagList(stream, pages, &list[0]);
        ASSERT_NE(entries, nullptr);
        std::vector<std::vector<DWORD>> found;
        for (DWORD i = 0; i < list[0].dwTagCount; ++i) {
            // An entry takes 12 bytes: tag (2), type (2), count (4), and the value or its offset
            // (4) at byte 8.
            const BYTE* entry = entries + i * 12;
            WORD tag = 0;
            // Copied rather than cast, so the byte pointer need not be aligned for the wider
            // types.
            std::memcpy(&tag, entry, 2);
            if (tag == 256) {
                DWORD width = 0;
                std::memcpy(&width, entry + 8, 4);
                EXPECT_EQ(width, 7u);
            }
            DWORD itemCount = 0;
            // Asked for every entry: those with another tag give null and leave the count at 0, so
            // the loop below does nothing and mtifFreeItems gets the null.
            tagMTIFITEM* items = mtifGetTagItems(stream, entry, &itemCount);
            EXPECT_EQ(items != nullptr, tag == MTIF_TAG_ITEMS) << tag;
            for (DWORD k = 0; k < itemCount; ++k) found.push_back({items[k].wId, items[k].dwValue});
            mtifFreeItems(items);
        }
        // 70000 needs more than 16 bits; cut to a WORD it would read 4464.
        EXPECT_EQ(found, (std::vector<std::vector<DWORD>>{{4, 70000}, {9, 1}}));
        mtifFreeTagList(entries);
        EXPECT_TRUE(tifCloseReadFile(stream));
        EXPECT_EQ(tifGetTagList(stream, pages, &list[0]), nullptr) << "a closed stream";
        // The list goes last because list[0] is still used for the closed stream above.
        mtifFreeIFDList(list);
    }
}

TEST(ZylbaseTiffDirectories, FilesThatAreNoTiffGiveNoList) {
    const std::string text = (orvtest::tempDir() / "text.tif").string();
    orvtest::writeFile(text, "no TIFF at all");
    // Starts at 5, so the 0 below shows that a failed call resets the count.
    DWORD count = 5;
    EXPECT_EQ(mtifGetIFDList(text.c_str(), &count), nullptr);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(mtifGetIFDList((orvtest::tempDir() / "missing.tif").c_str(), &count), nullptr);
    // A header whose directory lies beyond the end.
    const std::string cut = (orvtest::tempDir() / "cut.tif").string();
    // The length 8 is given because the text holds zero bytes and would otherwise end after "II*".
    // The offset of the first directory is 0x40, 64, in a file of 8 bytes.
    orvtest::writeFile(cut, std::string("II*\0\x40\0\0\0", 8));
    EXPECT_EQ(mtifGetIFDList(cut.c_str(), &count), nullptr);
}

}  // namespace
