// The "New Image" dialog driven as a user drives it: a 16-bit palette
// image of a typed size and name, the properties copied from a 12-bit grey
// source's region and from a palette source, Cancel, and no destination.
#include <kpx/buffers.h>
#include <kpx/lut.h>
#include <kpx/regions.h>
#include <orvtest/orvtest.h>
#include <pixutil/new_image.h>
#include <win/modal_answers.h>
#include <windows.h>
#include <zylbase/image_buffers.h>
#include <zylbase/image_properties.h>

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>

#include "image_fixtures.h"

namespace new_image_test {

// Numbers of the dialog's controls, repeated here by hand; if the dialog is renumbered, these must
// follow.
constexpr int kName = 1114, kWidth = 1107, kHeight = 1108, kType = 1005, kCopy = 1160, kPalette = 1112;

// The dialog handler is a plain function with a context pointer, which cannot carry a lambda's
// captures. The steps are therefore kept here, and driveDialog() gets them back from the context.
struct Drive {
    std::function<int(HWND)> steps;
};

// What the steps return, IDOK or IDCANCEL, ends the dialog.
int driveDialog(HWND dialog, void* context) { return static_cast<Drive*>(context)->steps(dialog); }

std::string textOf(HWND dialog, int id) {
    char text[260] = "";
    GetDlgItemText(dialog, id, text, sizeof text);
    return text;
}

// Setting the selection by message does not notify the dialog, so CBN_SELCHANGE is sent by hand.
// Without it the dialog would not react, for example by enabling the palette button.
void pickType(HWND dialog, int index) {
    SendDlgItemMessage(dialog, kType, CB_SETCURSEL, WPARAM(index), 0);
    SendMessage(dialog, WM_COMMAND, MAKEWPARAM(kType, CBN_SELCHANGE), reinterpret_cast<LPARAM>(GetDlgItem(dialog, kType)));
}

// The state is set first and the click reported afterwards, since CheckDlgButton sends no
// BN_CLICKED of its own.
void checkCopy(HWND dialog, bool on) {
    CheckDlgButton(dialog, kCopy, on ? BST_CHECKED : BST_UNCHECKED);
    SendMessage(dialog, WM_COMMAND, MAKEWPARAM(kCopy, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, kCopy)));
}

std::string selectedType(HWND dialog) {
    char text[64] = "";
    const int index = int(SendDlgItemMessage(dialog, kType, CB_GETCURSEL, 0, 0));
    // This message takes no buffer size, so the 64 bytes must hold the longest type name and its
    // terminator.
    SendDlgItemMessage(dialog, kType, CB_GETLBTEXT, WPARAM(index), reinterpret_cast<LPARAM>(text));
    return text;
}

class NewImage : public pixtest::Buffers {
protected:
    void SetUp() override { destination = imgAlloc(4, 4, 1); }
    void TearDown() override {
        // The handler still points to a Drive local to the test that has just ended, so it is
        // removed here.
        winSetModalDialogHandler(nullptr, nullptr);
        pixtest::Buffers::TearDown();
    }
    // The steps run inside dlgCreateImage(), so whatever they capture is filled in when this
    // returns.
    int run(Drive& drive, WORD source = KPX_NO_BUFFER) {
        winSetModalDialogHandler(&driveDialog, &drive);
        return dlgCreateImage(destination, source);
    }
    WORD destination = KPX_NO_BUFFER;
};

TEST_F(NewImage, SixteenBitPaletteImageOfTypedSizeAndName) {
    // Both start as the opposite of what is expected, so the test fails if the steps never run.
    bool paletteEnabledForGrey = true, paletteEnabledForPalette = false;
    Drive drive{[&](HWND dialog) {
        // The defaults checked here are those of a process in which no dialog has been accepted
        // yet; a test that accepts one earlier would change them.
        EXPECT_EQ(selectedType(dialog), "8-Bit Gray Image") << "the first dialog's type";
        EXPECT_EQ(textOf(dialog, kName), "Untitled");
        EXPECT_EQ(textOf(dialog, kWidth) + "x" + textOf(dialog, kHeight), "768x576");
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, kCopy))) << "no source image";
        paletteEnabledForGrey = IsWindowEnabled(GetDlgItem(dialog, kPalette));
        pickType(dialog, 4);
        paletteEnabledForPalette = IsWindowEnabled(GetDlgItem(dialog, kPalette));
        SetDlgItemText(dialog, kName, "Plate");
        SetDlgItemText(dialog, kWidth, "40");
        SetDlgItemText(dialog, kHeight, "24");
        EXPECT_TRUE(winRenderWindowToImage(dialog, (orvtest::tempDir() / "new_image.png").string().c_str()));
        return IDOK;
    }};
    ASSERT_EQ(run(drive), 1);
    EXPECT_FALSE(paletteEnabledForGrey);
    EXPECT_TRUE(paletteEnabledForPalette);
    WORD width = 0, height = 0;
    EXPECT_EQ(bmpGetDimension(destination, &width, &height), 2);
    EXPECT_EQ(width, 40);
    EXPECT_EQ(height, 24);
    EXPECT_EQ(bmpGetType(destination), KPX_TYPE_PALETTE);
    EXPECT_STREQ(imgGetName(destination), "Plate");
    EXPECT_EQ(opGetDisplay(), destination);
    std::array<BYTE, 768> lut{};
    ASSERT_EQ(bmpReadLUT(destination, 0, 256, lut.data()), 256);
    EXPECT_EQ(lut, (std::array<BYTE, 768>{})) << "no palette loaded or copied: all zero";
    EXPECT_EQ(bmpReadPixel(destination, 0, 0, 1), 0xFFFFu) << "cleared with every bit set";
    // The last pixel of 40 x 24, so the clearing reached the far corner.
    EXPECT_EQ(bmpReadPixel(destination, 39, 23, 1), 0xFFFFu);

    // The next dialog starts with these settings.
    std::string nextType;
    Drive look{[&](HWND dialog) {
        nextType = selectedType(dialog) + " " + textOf(dialog, kName) + " " + textOf(dialog, kWidth);
        return IDCANCEL;
    }};
    EXPECT_EQ(run(look), IDCANCEL);
    EXPECT_EQ(nextType, "16-Bit Palette Image Plate 40");
}

TEST_F(NewImage, CopiesTypeNameAndRegionSizeOfATwelveBitGreySource) {
    // The highest value is 63 * 64 = 4032, which stays within the 4095 of 12 bits.
    const WORD source = pixtest::makeImage(64, 48, 2, KPX_TYPE_MONO, [](int x, int) { return x * 64; });
    imgSetName(source, "Section 12");
    // Right and bottom belong to the region: 35 - 4 + 1 = 32 and 25 - 6 + 1 = 20.
    const RECT region{4, 6, 35, 25};  // 32 x 20
    ASSERT_TRUE(bmpSetROI(WORD(source | imgGetUserROI()), &region));
    std::string shown;
    Drive drive{[&](HWND dialog) {
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, kCopy)));
        checkCopy(dialog, true);
        shown = selectedType(dialog) + "|" + textOf(dialog, kName) + "|" + textOf(dialog, kWidth) + "x" +
                textOf(dialog, kHeight);
        return IDOK;
    }};
    ASSERT_EQ(run(drive, source), 1);
    EXPECT_EQ(shown, "16-Bit Gray Image|Section 12|32x20");
    WORD width = 0, height = 0;
    EXPECT_EQ(bmpGetDimension(destination, &width, &height), 2);
    // Both sizes are folded into one number, 32020, so one check covers them.
    EXPECT_EQ(width * 1000 + height, 32 * 1000 + 20);
    EXPECT_EQ(bmpGetType(destination), KPX_TYPE_MONO);
    EXPECT_EQ(imgGetInstance(destination), imgGetInstance(source) + 1);
    Drive off{[&](HWND dialog) {
        checkCopy(dialog, false);  // the process keeps the flag; the next test starts without it
        return IDCANCEL;
    }};
    // The source is passed again because the copy box is disabled without one.
    run(off, source);
}

TEST_F(NewImage, CopiesThePaletteOfAPaletteSource) {
    const WORD source = pixtest::makeImage(16, 16, 1, KPX_TYPE_PALETTE, [](int x, int) { return x; });
    std::array<BYTE, 768> colours{};
    // The cast keeps the low byte, so entry 37 is 259 - 256 = 3. Neighbouring bytes all differ,
    // which makes a shifted or swapped copy visible.
    for (int i = 0; i < 768; ++i) colours[size_t(i)] = BYTE(i * 7);
    ASSERT_EQ(bmpWriteLUT(source, 0, 256, colours.data()), 256);
    Drive drive{[&](HWND dialog) {
        checkCopy(dialog, true);
        return IDOK;
    }};
    ASSERT_EQ(run(drive, source), 1);
    EXPECT_EQ(bmpGetType(destination), KPX_TYPE_PALETTE);
    std::array<BYTE, 768> copied{};
    ASSERT_EQ(bmpReadLUT(destination, 0, 256, copied.data()), 256);
    EXPECT_EQ(copied, colours);
    Drive off{[&](HWND dialog) {
        checkCopy(dialog, false);
        return IDCANCEL;
    }};
    run(off, source);
}

TEST_F(NewImage, CancelAndNoDestinationCreateNothing) {
    const WORD before = opGetDisplay();
    Drive cancel{[](HWND) { return IDCANCEL; }};
    EXPECT_EQ(run(cancel), IDCANCEL);
    // The destination is still the one-byte image made in SetUp().
    EXPECT_EQ(bmpGetDimension(destination, nullptr, nullptr), 1);
    EXPECT_EQ(opGetDisplay(), before);
    // The cancelling steps are still registered, so a dialog shown here would give IDCANCEL; the 0
    // is the separate answer for a missing destination.
    EXPECT_EQ(dlgCreateImage(KPX_NO_BUFFER, KPX_NO_BUFFER), 0);
}

}  // namespace new_image_test
