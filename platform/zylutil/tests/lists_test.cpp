/*
 * Tests lists that keep elements of varying length one after another in a single memory block, in
 * two layouts. Named blocks put a header with data size and name before the data; record lists
 * hold bare records whose first word gives their whole size. Helpers build the expected bytes by
 * hand, so the block itself can be compared, not just the answers of the list functions. The
 * named-block calls that change a list take the address of its handle, because the first store
 * creates the list and removing the last block destroys it. Lists that still hold elements are
 * freed with lisDestroy.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "zylutil/lists.h"

namespace {

// The element layout: size word, 32-byte name, data.
std::vector<BYTE> element(const char* name, const std::string& data) {
    // Starts as zeros, so a name of up to 31 characters stays terminated and the rest of its field
    // is zero, as a byte-for-byte comparison needs.
    std::vector<BYTE> e(LIS_HEADER_SIZE + data.size(), 0);
    // Counts the data alone, not the header: "Stage" with 6 bytes stores 6 but takes 36 + 6 = 42
    // bytes in the block.
    const DWORD size = static_cast<DWORD>(data.size());
    std::memcpy(e.data(), &size, 4);
    std::strncpy(reinterpret_cast<char*>(e.data() + 4), name, 31);
    std::memcpy(e.data() + LIS_HEADER_SIZE, data.data(), data.size());
    return e;
}

std::string block(HZYLLIST list) {
    // The length is passed explicitly because the block contains zero bytes, at which a plain C
    // string would end.
    return std::string(static_cast<const char*>(lisGetBlock(list)), lisGetTotalSize(list));
}

}  // namespace

TEST(NamedBlocks, StoreReadReplaceAndDelete) {
    HZYLLIST list = nullptr;
    // The handle is still null: the first store creates the list and writes it back through the
    // pointer.
    ASSERT_TRUE(infSet(&list, "Stage", "abcd", 4));
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(infSet(&list, "Micro", "xyz", 3));
    EXPECT_EQ(infGetSize(list, "Stage"), 4u);
    EXPECT_EQ(infGetSize(list, "stage"), 0u) << "names keep their case";

    char buffer[8] = "-------";
    EXPECT_FALSE(infGet(list, "Other", buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "-------") << "a missing block leaves the buffer untouched";
    // The block has 3 bytes and the call allows 2. It still succeeds, copies x and y and adds no
    // terminator, so the third character keeps its dash.
    EXPECT_TRUE(infGet(list, "Micro", buffer, 2));
    EXPECT_EQ(std::string(buffer, 3), "xy-") << "at most the buffer's size";

    // Stored again, a block keeps its place and takes the new contents.
    ASSERT_TRUE(infSet(&list, "Stage", "123456", 6));
    // The new contents grow from 4 to 6 bytes, so the element behind must move up by two bytes
    // without losing its own.
    auto expected = element("Stage", "123456");
    const auto micro = element("Micro", "xyz");
    expected.insert(expected.end(), micro.begin(), micro.end());
    EXPECT_EQ(block(list), std::string(expected.begin(), expected.end()));
    EXPECT_EQ(lisGetElementCount(list), 2u);

    EXPECT_TRUE(infDelete(&list, "Stage"));
    EXPECT_FALSE(infDelete(&list, "Stage"));
    EXPECT_TRUE(infDelete(&list, "Micro"));
    EXPECT_EQ(list, nullptr) << "an emptied list is destroyed";
}

TEST(NamedBlocks, RefusedNames) {
    HZYLLIST list = nullptr;
    EXPECT_FALSE(infSet(&list, "", "a", 1));
    // The name field has 32 bytes with the terminator, so 32 characters are refused and 31 are the
    // longest name allowed.
    EXPECT_FALSE(infSet(&list, std::string(32, 'n').c_str(), "a", 1));
    EXPECT_FALSE(infSet(nullptr, "A", "a", 1));
    EXPECT_EQ(list, nullptr);
    EXPECT_TRUE(infSet(&list, std::string(31, 'n').c_str(), nullptr, 0)) << "31 characters and no data";
    // A block without data answers 0, the same as a missing one, so the size alone does not tell
    // whether a name is stored.
    EXPECT_EQ(infGetSize(list, std::string(31, 'n').c_str()), 0u);
    lisDestroy(list);
}

TEST(NamedBlocks, ListFunctionsWalkTheElements) {
    HZYLLIST list = nullptr;
    infSet(&list, "One", "1", 1);
    infSet(&list, "Two", "22", 2);
    // Two headers and 1 + 2 bytes of data.
    EXPECT_EQ(lisGetTotalSize(list), 2u * LIS_HEADER_SIZE + 3u);
    const BYTE* second = static_cast<const BYTE*>(lisGetPointerToElement(list, 1));
    ASSERT_NE(second, nullptr);
    // The pointer is to the start of the element, so the name follows the 4-byte size word.
    EXPECT_STREQ(reinterpret_cast<const char*>(second + 4), "Two");
    EXPECT_EQ(lisGetPointerToElement(list, 2), nullptr);

    HZYLLIST copy = lisDuplicate(list);
    ASSERT_NE(copy, nullptr);
    const auto three = element("Three", "333");
    // lisAdd takes a complete element, header included, and finds its length from the size word.
    // The duplicate must still be a list of named blocks for the later lookup by name to work.
    EXPECT_TRUE(lisAdd(copy, three.data()));
    EXPECT_EQ(lisGetElementCount(copy), 3u);
    EXPECT_EQ(lisGetElementCount(list), 2u) << "the duplicate is a list of its own";
    EXPECT_EQ(infGetSize(copy, "Three"), 3u);
    EXPECT_EQ(lisDuplicate(nullptr), nullptr);
    lisDestroy(copy);
    lisDestroy(list);
}

TEST(NamedBlocks, StorageBlockRoundTripAndRefusals) {
    HZYLLIST list = nullptr;
    infSet(&list, "Alpha", "aa", 2);
    // A block with no data is a header alone; reading the storage block must step over it
    // correctly.
    infSet(&list, "Beta", "", 0);
    const std::string whole = block(list);
    HZYLLIST back = lisCreateFromBlock(whole.data(), static_cast<DWORD>(whole.size()));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(block(back), whole);
    lisDestroy(back);
    lisDestroy(list);

    // 36 bytes of header and 4 of data. Cutting it to 20 breaks the header; dropping one byte
    // leaves 3 where the size word promises 4.
    auto good = element("Name", "data");
    // Each entry breaks one rule that reading relies on. The huge size tests for overflow:
    // 0xFFFFFFF0 + 36 wraps to 20 in 32 bits, which would seem to fit in the 37 bytes given, so
    // the size has to be compared without such a sum.
    struct {
        const char* what;
        std::vector<BYTE> bytes;
    } bad[] = {
        {"empty", {}},
        {"cut head", std::vector<BYTE>(good.begin(), good.begin() + 20)},
        {"size past the end", std::vector<BYTE>(good.begin(), good.end() - 1)},
        {"unterminated name", [] { auto e = element("x", "d"); std::memset(e.data() + 4, 'n', 32); return e; }()},
        {"empty name", element("", "d")},
        {"huge size", [] { auto e = element("x", "d"); DWORD s = 0xFFFFFFF0u; std::memcpy(e.data(), &s, 4); return e; }()},
    };
    for (const auto& c : bad)
        EXPECT_EQ(lisCreateFromBlock(c.bytes.data(), static_cast<DWORD>(c.bytes.size())), nullptr) << c.what;
}

namespace {

// A record that carries its size in its first word, as record lists keep them.
struct SizedRecord {
    // Counts the whole record, itself included: 4 + 12 = 16. In named blocks the size word counts
    // the data alone.
    DWORD size;
    char text[12];
};

// The size can be set apart from the real struct, so the tests can hand over records that claim to
// be shorter.
SizedRecord sized(const char* text, DWORD size = sizeof(SizedRecord)) {
    SizedRecord r{size, {}};
    std::strncpy(r.text, text, sizeof r.text - 1);
    return r;
}

}  // namespace

TEST(RecordLists, KeepCopiesOfTheirSizeWordsBytes) {
    // Unlike a list begun by infSet, this one exists while it is empty, and it takes records
    // without headers.
    HZYLLIST list = lisCreate(256);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(lisGetElementCount(list), 0u);
    EXPECT_EQ(lisGetPointerToElement(list, 0), nullptr);
    for (const char* text : {"first", "second", "third"}) {
        SizedRecord r = sized(text);
        ASSERT_TRUE(lisAdd(list, &r));
        std::memset(&r, 'x', sizeof r);  // the list holds its own copy
    }
    ASSERT_EQ(lisGetElementCount(list), 3u);
    const auto* second = static_cast<const SizedRecord*>(lisGetPointerToElement(list, 1));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->size, sizeof(SizedRecord));
    EXPECT_STREQ(second->text, "second");
    EXPECT_EQ(lisGetTotalSize(list), 3 * sizeof(SizedRecord)) << "records one after another, no heads";
    // Records of another size are copied as far as their size word says.
    const SizedRecord shorter = sized("abc", 8);
    ASSERT_TRUE(lisAdd(list, &shorter));
    // A size word of 8 leaves 4 bytes after itself: the letters abc and one zero.
    EXPECT_EQ(std::string(static_cast<const char*>(lisGetPointerToElement(list, 3)) + 4, 4), std::string("abc\0", 4));
    EXPECT_EQ(lisGetElementCount(list), 4u);
    // Three is less than the 4 bytes of the size word itself; accepting it would make the next
    // element start inside this one.
    const SizedRecord broken = sized("no", 3);
    EXPECT_FALSE(lisAdd(list, &broken)) << "a size word must count itself";
    EXPECT_FALSE(infSet(&list, "Name", "ab", 2)) << "named blocks do not go into a record list";

    // The copy has to keep the record layout too, since finding element 2 means stepping over the
    // earlier ones by their size words.
    HZYLLIST copy = lisDuplicate(list);
    ASSERT_EQ(lisGetElementCount(copy), 4u);
    EXPECT_STREQ(static_cast<const SizedRecord*>(lisGetPointerToElement(copy, 2))->text, "third");
    lisDestroy(copy);
    lisDestroy(list);
}
