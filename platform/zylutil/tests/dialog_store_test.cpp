/*
 * Checks that a window's position can be kept in two independent places, a tagDLGPOS in memory and
 * a named entry in the profile, and brought back from either. The test saves one position in
 * memory, moves the window and stores the new one in the profile, so each restore has its own
 * expected result. It then writes damaged and oversized entries straight into the profile to see
 * what a restore accepts.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include "zylutil/dialog_store.h"
#include "zylutil/profile.h"

namespace {

// The edit is a child of the top window, so destroying the top window destroys both.
struct Windows {
    HWND top = ::CreateWindowEx(0, "STATIC", "top", WS_OVERLAPPEDWINDOW, 40, 30, 300, 200, nullptr, nullptr, nullptr, nullptr);
    HWND edit = ::CreateWindowEx(0, "EDIT", "", WS_CHILD | WS_VISIBLE, 5, 5, 100, 20, top, nullptr, nullptr, nullptr);
    ~Windows() { ::DestroyWindow(top); }
    std::string text() const {
        char t[64] = "";
        ::GetWindowText(edit, t, sizeof t);
        return t;
    }
};

}  // namespace

TEST(DialogStore, PositionsInMemoryAndInTheProfile) {
    Windows w;
    tagDLGPOS position{};
    EXPECT_TRUE(dlgRestorePos(w.top, &position)) << "unset: nothing moves";
    RECT r;
    ::GetWindowRect(w.top, &r);
    EXPECT_EQ(r.left, 40);
    ASSERT_TRUE(dlgSavePos(w.top, &position));
    ::SetWindowPos(w.top, nullptr, 200, 150, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    // Stored after the move, so the profile holds 200,150 while the memory record still holds
    // 40,30.
    ASSERT_TRUE(dlgStoreData(w.top, "SpectraTable"));
    dlgRestorePos(w.top, &position);
    ::GetWindowRect(w.top, &r);
    EXPECT_EQ(r.left, 40);
    EXPECT_EQ(r.top, 30);
    EXPECT_EQ(r.right - r.left, 300) << "the size stays";
    ASSERT_TRUE(dlgRestoreData(w.top, "SpectraTable"));
    ::GetWindowRect(w.top, &r);
    EXPECT_EQ(r.left, 200);
    EXPECT_EQ(r.top, 150);
    EXPECT_FALSE(dlgRestoreData(w.top, "Unknown"));
    // The profile is outside input: damaged values move nothing, huge ones
    // are kept to the coordinate range.
    for (const char* damaged : {"", "12", "x,3", "12,", "12;3"}) {
        appWriteProfileString("DialogData", "SpectraTable", damaged, 1);
        EXPECT_FALSE(dlgRestoreData(w.top, "SpectraTable")) << damaged;
    }
    // The first number is far too large and is cut to 32767, while -5 lies in the range and is
    // used as it is.
    appWriteProfileString("DialogData", "SpectraTable", "99999999999999,-5", 1);
    EXPECT_TRUE(dlgRestoreData(w.top, "SpectraTable"));
    ::GetWindowRect(w.top, &r);
    EXPECT_EQ(r.left, 32767);
    EXPECT_EQ(r.top, -5);
}
