// Storage blocks as the colour tables use them: a sorted array of 8-byte
// items, searched by their first word and grown one item at a time.
#include <gtest/gtest.h>

#include <cstring>

#include "wem_storage.h"

namespace {

// An 8-byte item as the tests store it. The key has to stay the first member, because
// WEM_LocalizeDwordItem is given only the item size and compares the first DWORD of each item.
struct Item {
    DWORD key;
    DWORD count;
};

// Takes room for one more item at the end of the block and sets its key. It does not sort, so
// tests that search afterwards must append in ascending order. The error starts at 99 to show that
// success writes WEM_OK too. A failed ASSERT leaves only this helper, not the calling test.
void append(WEM_STORAGE& block, DWORD key) {
    DWORD error = 99;
    auto* item = static_cast<Item*>(WEM_GetSpace(&block, sizeof(Item), 1, &error));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(error, DWORD(WEM_OK));
    EXPECT_EQ(item->key, 0u);  // zero-filled
    item->key = key;
}

}  // namespace

// The initial 16 bytes hold two items, so the third append already has to grow the block, and the
// keys written before must survive each growth. 1000 items of 8 bytes make the 8000 bytes in use.
TEST(WemStorage, GrowsFromItsInitialSizeKeepingWhatItHolds) {
    WEM_STORAGE block{};
    ASSERT_EQ(WEM_GetStorage(&block, 16, 1, 0xFFFF0000), DWORD(WEM_OK));
    EXPECT_NE(block.data, nullptr);
    EXPECT_EQ(block.used, 0u);
    EXPECT_EQ(block.size, 16u);
    for (DWORD k = 0; k < 1000; ++k) append(block, k * 3);
    EXPECT_EQ(block.used, 8000u);
    EXPECT_GE(block.size, block.used);
    // The items are read through block.data only after the last append, since growing may move the
    // memory.
    const auto* items = reinterpret_cast<const Item*>(block.data);
    for (DWORD k = 0; k < 1000; ++k) ASSERT_EQ(items[k].key, k * 3);
    WEM_FreeStorage(&block);
    EXPECT_EQ(block.data, nullptr);
    EXPECT_EQ(block.used, 0u);
    WEM_FreeStorage(&block);  // harmless on an empty block
}

// A zeroed record is a valid start: the first request for space obtains the storage itself.
TEST(WemStorage, GetSpaceWithoutStorageObtainsIt) {
    WEM_STORAGE block{};
    append(block, 7);
    EXPECT_EQ(block.used, 8u);
    WEM_FreeStorage(&block);
}

// 0x10000 times 0x10000 is 2 to the 32nd, which wraps to 0 in a DWORD. Unchecked, the product
// would pass for a request of no bytes, so it must be refused with the record left unchanged.
TEST(WemStorage, RefusesSizesThatDoNotFit) {
    WEM_STORAGE block{};
    EXPECT_EQ(WEM_GetStorage(&block, 0x10000, 0x10000, 0), DWORD(WEM_NO_MEMORY));
    EXPECT_EQ(block.data, nullptr);
    ASSERT_EQ(WEM_GetStorage(&block, 8, 1, 0), DWORD(WEM_OK));
    DWORD error = 0;
    EXPECT_EQ(WEM_GetSpace(&block, 0x10000, 0x10000, &error), nullptr);
    EXPECT_EQ(error, DWORD(WEM_NO_MEMORY));
    EXPECT_EQ(block.used, 0u);
    EXPECT_EQ(WEM_GetStorage(nullptr, 8, 1, 0), DWORD(WEM_NO_MEMORY));
    EXPECT_EQ(WEM_GetSpace(nullptr, 8, 1, &error), nullptr);
    WEM_FreeStorage(&block);
}

// A missing key answers 0 and the index of the nearest smaller item: 35 gives 2, the place of 30.
// Index 0 is ambiguous, as 5 (below all items) and 15 (just above the first) both give it, so a
// caller that inserts must compare with the first key itself.
TEST(WemStorage, LocalizeFindsKeysAndTheItemBelowMissingOnes) {
    WEM_STORAGE block{};
    DWORD index = 99;
    EXPECT_EQ(WEM_LocalizeDwordItem(&block, 8, 5, &index), 0u);  // no storage
    EXPECT_EQ(index, 0u);
    ASSERT_EQ(WEM_GetStorage(&block, 64, 1, 0), DWORD(WEM_OK));
    EXPECT_EQ(WEM_LocalizeDwordItem(&block, 8, 5, &index), 0u);  // empty
    EXPECT_EQ(index, 0u);
    // The last key has its top bit set, so a signed comparison would order it before 10 and break
    // the search.
    for (DWORD key : {10u, 20u, 30u, 40u, 0xFFFFFF00u}) append(block, key);
    struct Case {
        DWORD key;
        DWORD answer;
        DWORD index;
    } cases[] = {{10, WEM_FOUND, 0}, {30, WEM_FOUND, 2}, {0xFFFFFF00u, WEM_FOUND, 4}, {5, 0, 0},
                 {15, 0, 0},         {35, 0, 2},         {41, 0, 3},                  {0xFFFFFFFFu, 0, 4}};
    for (const Case& c : cases) {
        EXPECT_EQ(WEM_LocalizeDwordItem(&block, 8, c.key, &index), c.answer) << c.key;
        EXPECT_EQ(index, c.index) << c.key;
    }
    EXPECT_EQ(WEM_LocalizeDwordItem(&block, 8, 20, nullptr), DWORD(WEM_FOUND));
    WEM_FreeStorage(&block);
}

// The data pointer serves as its own global handle, so code that kept only the pointer can free
// the block. After that the record still holds the old address and must not be passed to
// WEM_FreeStorage.
TEST(WemStorage, TheDataOutlivesTheRecordAsAGlobalBlock) {
    WEM_STORAGE block{};
    append(block, 1);
    BYTE* kept = block.data;
    EXPECT_EQ(GlobalHandle(kept), HGLOBAL(kept));
    EXPECT_EQ(GlobalFree(GlobalHandle(kept)), nullptr);
}

// The count repeats a single object: 3 stores the second item three times behind the first, which
// makes four items in use. The pointer returned is the first of the new copies, not the start of
// the block.
TEST(WemStorage, PushedObjectsAreCopiedBehindThoseInUse) {
    WEM_STORAGE block{};
    const Item first{7, 70}, second{8, 80};
    DWORD status = 99;
    ASSERT_NE(WEM_PushObjectOnBlock(&block, &first, sizeof(Item), 1, 0, &status), nullptr);
    EXPECT_EQ(status, DWORD(WEM_OK));
    const auto* copies = static_cast<const Item*>(WEM_PushObjectOnBlock(&block, &second, sizeof(Item), 3, 0, &status));
    ASSERT_NE(copies, nullptr);
    EXPECT_EQ(block.used, 4 * sizeof(Item));
    // Fetched anew after the second push, which may have moved the data.
    const auto* items = reinterpret_cast<const Item*>(block.data);
    EXPECT_EQ(items[0].count, 70u);
    for (int i = 1; i < 4; ++i) EXPECT_EQ(items[i].count, 80u) << i;
    EXPECT_EQ(copies, items + 1);

    // A size that does not fit in 32 bits leaves the block as it was.
    EXPECT_EQ(WEM_PushObjectOnBlock(&block, &first, 0x10000, 0x10000, 0, &status), nullptr);
    EXPECT_EQ(status, DWORD(WEM_NO_MEMORY));
    EXPECT_EQ(block.used, 4 * sizeof(Item));
    EXPECT_EQ(WEM_PushObjectOnBlock(nullptr, &first, sizeof(Item), 1, 0, &status), nullptr);
    EXPECT_EQ(status, DWORD(WEM_NO_MEMORY));
    WEM_FreeStorage(&block);
}
