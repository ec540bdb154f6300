// Images on the clipboard: a copy is rendered when someone asks, with the
// pixels of the moment of the copy; a paste takes the clipboard's DIB into
// the chosen or the first free buffer.
#include "zylbase/image_clipboard.h"

#include <kpx/dib.h>
#include <kpx/kpx.h>

#include <gtest/gtest.h>

#include <vector>

#include "zylbase/image_buffers.h"
#include "zylbase/image_properties.h"

namespace {

// A 24-bit DIB of 5 x 3 pixels (rows of 15 bytes padded to 16), each
// byte made from its place.
constexpr int kRowBytes = 15, kStride = 16, kRows = 3;
// A 24-bit DIB has no colour table, so the pixels start right after the header. The factor 11
// shares no divisor with 256, so the 45 bytes all differ: with seed 3, the first byte of row 1 is
// 3 + 11 * 15 = 168. The caller owns the memory.
HGLOBAL patternDib(int seed) {
    HGLOBAL dib = dibAlloc(5, kRows, 24, nullptr, 0);
    auto* header = static_cast<BITMAPINFOHEADER*>(GlobalLock(dib));
    auto* bits = reinterpret_cast<BYTE*>(header + 1);
    for (int row = 0; row < kRows; ++row)
        for (int i = 0; i < kRowBytes; ++i) bits[row * kStride + i] = static_cast<BYTE>(seed + 11 * (row * kRowBytes + i));
    GlobalUnlock(dib);
    return dib;
}

// Copies the whole block, so the result stays valid after the unlock. GlobalSize may be larger
// than what was asked for, so the tail need not be pixels.
std::vector<BYTE> bytesOf(HGLOBAL memory) {
    const auto* p = static_cast<const BYTE*>(GlobalLock(memory));
    std::vector<BYTE> bytes(p, p + GlobalSize(memory));
    GlobalUnlock(memory);
    return bytes;
}

// The pixels of such a DIB, without the rows' padding.
std::vector<BYTE> pixelsOf(HGLOBAL dib) {
    // Expects the 5 x 3 layout of patternDib and does not check it. Row 2 starts 32 bytes after
    // the header; the sixteenth byte of a row is left out because its value is not fixed.
    std::vector<BYTE> bytes = bytesOf(dib), pixels;
    for (int row = 0; row < kRows; ++row) {
        auto start = bytes.begin() + sizeof(BITMAPINFOHEADER) + row * kStride;
        pixels.insert(pixels.end(), start, start + kRowBytes);
    }
    return pixels;
}

// Windows sends WM_RENDERFORMAT to the clipboard owner when a promised format is asked for; wParam
// holds the format. Without this the copy would never be filled in.
LRESULT CALLBACK ownerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_RENDERFORMAT) {
        OnRenderImageFormat(static_cast<UINT>(wParam));
        return 0;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

class ImageClipboard : public ::testing::Test {
protected:
    void SetUp() override {
        WNDCLASS wc{};
        wc.lpfnWndProc = ownerProc;
        wc.lpszClassName = "ImageClipboardOwner";
        // The class is not unregistered after a test, so a later test may find it already there;
        // the result is not checked.
        RegisterClass(&wc);
        owner = CreateWindowEx(0, wc.lpszClassName, "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    }
    // The clipboard is emptied while its owner still exists: a window destroyed with formats still
    // promised would be asked to render them first. Protection is lifted before the buffers are
    // freed.
    void TearDown() override {
        OpenClipboard(nullptr);
        EmptyClipboard();
        CloseClipboard();
        for (WORD b = 1; b <= 4; ++b) {
            imgSetProtection(b, FALSE);
            imgFree(b);
        }
        DestroyWindow(owner);
    }
    // SetClipboardData hands the memory to the clipboard, so the caller must not free it
    // afterwards; EmptyClipboard does.
    static void offer(HGLOBAL dib) {
        ASSERT_TRUE(OpenClipboard(nullptr));
        EmptyClipboard();
        SetClipboardData(CF_DIB, dib);
        CloseClipboard();
    }
    HWND owner = nullptr;
};

TEST_F(ImageClipboard, CopyIsRenderedWhenAskedWithThePixelsOfTheCopy) {
    HGLOBAL original = patternDib(3);
    ASSERT_TRUE(bmpFromDIB(2, original, 0));
    ASSERT_TRUE(imgCopyToClipboard(owner, 2));
    EXPECT_EQ(GetClipboardOwner(), owner);
    // The buffer changes after the copy; the clipboard keeps the copy.
    imgDelete(2);
    EXPECT_TRUE(imgIsClipboardImage());
    ASSERT_TRUE(OpenClipboard(nullptr));
    // This request sends WM_RENDERFORMAT to ownerProc, which renders the DIB before the call
    // returns. The handle belongs to the clipboard and is not freed here.
    auto dib = static_cast<HGLOBAL>(GetClipboardData(CF_DIB));
    ASSERT_NE(dib, nullptr);
    EXPECT_EQ(pixelsOf(dib), pixelsOf(original));
    EXPECT_NE(GetClipboardData(CF_BITMAP), nullptr) << "the bitmap form is made from the DIB";
    CloseClipboard();
    // The original was only read by bmpFromDIB and never offered, so it is still the test's to
    // free.
    GlobalFree(original);
}

TEST_F(ImageClipboard, OnlyAnImageIsCopiedAndOnlyTheDibIsRendered) {
    EXPECT_FALSE(imgCopyToClipboard(owner, 3)) << "an empty buffer";
    EXPECT_FALSE(OnRenderImageFormat(CF_TEXT));
}

TEST_F(ImageClipboard, PasteGoesIntoTheFirstFreeOrTheChosenBuffer) {
    HGLOBAL original = patternDib(50);
    ASSERT_TRUE(bmpFromDIB(1, original, 0));
    imgSetProtection(2, TRUE);
    offer(original);
    EXPECT_EQ(imgGetFirstFree(), 3) << "1 holds an image, 2 is protected";
    // The answer is the number of the buffer filled, which is how the caller learns where the
    // image went.
    EXPECT_EQ(imgPasteFromClipboard(KPX_NO_BUFFER), 3);
    char title[40] = "";
    imgGetPropStr(3, 1, title, sizeof title);
    EXPECT_STREQ(title, "Clipboard");
    char file[MAX_PATH] = "x";
    imgGetFileName(3, file, MAX_PATH);
    EXPECT_STREQ(file, "");
    EXPECT_EQ(imgGetPropWord(3, 17), 1) << "modified: not saved anywhere";
    // bmpToDIB makes a new block that the test frees; original now belongs to the clipboard and is
    // only read.
    HGLOBAL pasted = bmpToDIB(3);
    EXPECT_EQ(pixelsOf(pasted), pixelsOf(original));
    GlobalFree(pasted);

    // A buffer named by the caller is overwritten even if it holds an image; only the search for a
    // free one passes it over.
    EXPECT_EQ(imgPasteFromClipboard(1), 1) << "over an image";
    EXPECT_EQ(imgPasteFromClipboard(2), KPX_NO_BUFFER) << "a protected buffer";
    EXPECT_TRUE(imgIsEmpty(2));

    ASSERT_TRUE(OpenClipboard(nullptr));
    // This frees the memory behind original, which must not be used from here on.
    EmptyClipboard();
    CloseClipboard();
    EXPECT_FALSE(imgIsClipboardImage());
    EXPECT_EQ(imgPasteFromClipboard(4), KPX_NO_BUFFER);
    EXPECT_TRUE(imgIsEmpty(4));
}

}  // namespace
