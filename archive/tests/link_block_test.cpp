// The stored form of database links: both versions, other sizes, texts.
#include <gtest/gtest.h>

#include <cstring>

#include "link_block.h"

TEST(LinkBlock, VersionsSizesAndTexts) {
    tagDBLINK link{};
    link.size = sizeof link;
    link.version = 257;
    // The path has two-byte letters and a sign that needs a surrogate pair in UTF-16. The literal
    // is split after \x9f because the hex escape would otherwise take the e as a further digit.
    std::strcpy(link.databasePath, "/data/Gr\xc3\xb6\xc3\x9f" "e/\xf0\x9f\x94\xac.oar");
    std::strcpy(link.archiveId, "A47B2C9K");
    link.recordId = 1234567;
    link.auxValue = 9;
    std::strcpy(link.auxPath, "/aux");
    const std::string block = arcEncodeLinkBlock(link);
    ASSERT_EQ(block.size(), 1060u);
    // The path starts after 8 bytes of size and version. "/data/Gr" fills 8 units of two bytes, so
    // the low byte of ö (U+00F6) is at 24.
    EXPECT_EQ(block[8 + 2 * 8], '\xf6') << "UTF-16 in the block";
    tagDBLINK back{};
    ASSERT_TRUE(arcDecodeLinkBlock(block, &back));
    EXPECT_EQ(std::memcmp(&back, &link, sizeof link), 0);

    // The older form ends right after the record id, so the auxiliary value and path must come out
    // empty.
    std::string old = block.substr(0, 544);
    old[0] = 0x20, old[1] = 0x02, old[4] = 0x00, old[5] = 0x01;  // 544, version 256
    tagDBLINK fromOld{};
    ASSERT_TRUE(arcDecodeLinkBlock(old, &fromOld));
    EXPECT_EQ(static_cast<uint32_t>(fromOld.recordId), 1234567u);
    EXPECT_EQ(static_cast<uint32_t>(fromOld.auxValue), 0u);
    EXPECT_STREQ(fromOld.auxPath, "");

    tagDBLINK untouched{};
    untouched.recordId = 5;
    EXPECT_FALSE(arcDecodeLinkBlock(block.substr(0, 538), &untouched)) << "538 bytes are no link";
    std::string unknown = block;
    unknown[4] = 3;
    // True does not mean that the link was filled in: here the version is 0x0103.
    EXPECT_TRUE(arcDecodeLinkBlock(unknown, &untouched));
    EXPECT_EQ(static_cast<uint32_t>(untouched.recordId), 5u) << "an unknown version leaves out untouched";
    std::string short257 = old;
    short257[4] = 1, short257[5] = 1;
    EXPECT_FALSE(arcDecodeLinkBlock(short257, &untouched)) << "version 257 needs 1060 bytes";
}
