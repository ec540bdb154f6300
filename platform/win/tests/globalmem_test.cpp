/*
 * Checks the handle rules of the global heap: movable blocks must be locked to get a pointer,
 * while a fixed block's handle is that pointer. Blocks are allocated, sized, locked, resized and
 * freed in turn, and each test frees what it allocated. A pointer that never came from this heap
 * must be refused with an error rather than used.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>

TEST(GlobalMemory, MovableZeroedBlockLocksResizesAndFrees) {
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 40);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(GlobalSize(h), 40u);
    auto* p = static_cast<unsigned char*>(GlobalLock(h));
    ASSERT_NE(p, nullptr);
    EXPECT_NE(static_cast<void*>(p), h);
    for (int i = 0; i < 40; ++i) EXPECT_EQ(p[i], 0);
    EXPECT_EQ(GlobalFlags(h) & GMEM_LOCKCOUNT, 1u);
    EXPECT_EQ(GlobalHandle(p), h);
    memset(p, 0xAB, 40);
    EXPECT_FALSE(GlobalUnlock(h));  // lock count reached zero
    EXPECT_EQ(GetLastError(), DWORD(NO_ERROR));

    // The lock is released first, so the block is free to move. Growing from 40 to 100 bytes must
    // keep the old bytes and zero only the new ones, 40 to 99.
    HGLOBAL grown = GlobalReAlloc(h, 100, GMEM_MOVEABLE | GMEM_ZEROINIT);
    ASSERT_EQ(grown, h);  // a movable handle survives reallocation
    EXPECT_EQ(GlobalSize(h), 100u);
    p = static_cast<unsigned char*>(GlobalLock(h));
    EXPECT_EQ(p[39], 0xAB);
    EXPECT_EQ(p[40], 0);
    EXPECT_EQ(p[99], 0);
    GlobalUnlock(h);
    EXPECT_EQ(GlobalFree(h), nullptr);
}

TEST(GlobalMemory, FixedBlockIsItsOwnPointer) {
    HGLOBAL h = GlobalAlloc(GPTR, 16);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(GlobalLock(h), h);
    EXPECT_EQ(GlobalSize(h), 16u);
    EXPECT_EQ(GlobalReAlloc(h, 1 << 20, 0), nullptr);  // may not move without permission
    HGLOBAL moved = GlobalReAlloc(h, 1 << 20, GMEM_MOVEABLE);
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(GlobalSize(moved), size_t(1) << 20);
    EXPECT_EQ(GlobalFree(moved), nullptr);
}

TEST(GlobalMemory, ZeroSizeAndForeignHandles) {
    HGLOBAL empty = GlobalAlloc(GHND, 0);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(GlobalSize(empty), 0u);
    EXPECT_EQ(GlobalFree(empty), nullptr);

    int local = 0;
    HGLOBAL foreign = &local;
    EXPECT_EQ(GlobalLock(foreign), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
    EXPECT_EQ(GlobalSize(foreign), 0u);
    EXPECT_EQ(GlobalFlags(foreign), UINT(GMEM_INVALID_HANDLE));
    // GlobalFree returns null on success and the handle itself on failure.
    EXPECT_EQ(GlobalFree(foreign), foreign);
}
