// The colour selection dialogs driven as a user drives them: the palette
// grid's start selection and clicks, a double-clicked entry changed through
// the nested colour dialog (and restored by its Cancel), the grey value
// with its increment, the colour dialog's start grey and caption, and the
// palette editor changing an image's colour table live and restoring it.
#include <kpx/buffers.h>
#include <kpx/lut.h>
#include <orvtest/orvtest.h>
#include <pixutil/colour_select.h>
#include <win/modal_answers.h>
#include <windows.h>
#include <zylutil/palette_grid.h>

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "image_fixtures.h"

namespace colour_select_test {

constexpr int kGrid = 1106, kIntensity = 1118, kIncrement = 1119, kBorder = 1256;

// One report to the caller. In the tests below the reason is 1 for the current selection and 2 for
// a changed palette entry; the index is -1 where no palette is involved.
struct Call {
    COLORREF colour;
    int index;
    int reason;
    bool operator==(const Call&) const = default;
};

// Global because record is a plain function whose only context is the data word under test. SetUp
// empties it for each test.
std::vector<Call> g_calls;

// Every call that passes this callback must pass 77 as its data word.
void CALLBACK record(COLORREF colour, int index, int reason, LPARAM data) {
    EXPECT_EQ(data, 77) << "the caller's data word comes back";
    g_calls.push_back({colour, index, reason});
}

// Each dialog that shows is answered by the step for it: the palette and
// grey value dialogs by their caption's controls, the colour dialog by its
// red field.
struct Drive {
    // A step that is not set is an empty function, and calling it throws, so a dialog the test did
    // not expect cannot go by unnoticed.
    std::function<int(HWND)> palette, grey, colour;
};

// Tells the dialogs apart by the controls they contain, with the grey value dialog as what
// remains. It is entered again while a palette step is still running, when a double click opens
// the colour dialog, so it keeps no state of its own.
int driveDialog(HWND dialog, void* context) {
    auto* drive = static_cast<Drive*>(context);
    if (GetDlgItem(dialog, 706)) return drive->colour(dialog);
    if (GetDlgItem(dialog, kGrid)) return drive->palette(dialog);
    return drive->grey(dialog);
}

std::string textOf(HWND dialog, int id) {
    char text[64] = "";
    GetDlgItemText(dialog, id, text, sizeof text);
    return text;
}

// A click on the grid's cell, as the mouse gives it.
void clickCell(HWND dialog, int index, UINT message = WM_LBUTTONDOWN) {
    HWND grid = GetDlgItem(dialog, kGrid);
    RECT client{};
    GetClientRect(grid, &client);
    // Aims at the middle of a cell in the 16 x 16 grid. Index 37 is column 5 of row 2; in a grid
    // 160 pixels wide and high that is x = 50 + 5 and y = 20 + 5.
    const int x = (index % 16) * client.right / 16 + client.right / 32;
    const int y = (index / 16) * client.bottom / 16 + client.bottom / 32;
    SendMessage(grid, message, MK_LBUTTON, MAKELPARAM(x, y));
}

// The user sets the colour dialog's fields and lets the mouse button go over it.
void pickColour(HWND dialog, int red, int green, int blue) {
    SetDlgItemInt(dialog, 706, UINT(red), FALSE);
    SetDlgItemInt(dialog, 707, UINT(green), FALSE);
    SetDlgItemInt(dialog, 708, UINT(blue), FALSE);
    SendMessage(dialog, WM_LBUTTONUP, 0, 0);
}

class ColourSelect : public pixtest::Buffers {
protected:
    void SetUp() override {
        g_calls.clear();
        // RGBQUAD starts with blue, so entry i has blue i, green 255 - i and red i / 2; entry 5
        // reads 2,250,5 as red, green, blue. The blue values make all entries distinct unless a
        // test copies one.
        for (int i = 0; i < 256; ++i) palette[size_t(i)] = RGBQUAD{BYTE(i), BYTE(255 - i), BYTE(i / 2), 0};
    }
    void TearDown() override {
        // The handler points at a Drive that was local to the test and no longer exists.
        winSetModalDialogHandler(nullptr, nullptr);
        pixtest::Buffers::TearDown();
    }
    // Stores the address only: steps must outlive the dialog calls, and a step replaced later
    // takes effect without calling this again.
    void drive(Drive& steps) { winSetModalDialogHandler(&driveDialog, &steps); }

    // COLORREF has red in its low byte while RGBQUAD stores blue first, so the two cannot be
    // copied onto each other.
    static COLORREF colourOf(const RGBQUAD& q) { return RGB(q.rgbRed, q.rgbGreen, q.rgbBlue); }

    std::array<RGBQUAD, 256> palette{};
};

TEST_F(ColourSelect, PaletteDialogStartsAtTheLastEqualEntryAndTakesTheClickedOne) {
    // The start colour now stands at 10 and at 200, so the start selection shows which end the
    // search favours.
    palette[200] = palette[10];
    // No palette index, so a step that never ran is noticed.
    int startSelection = -2;
    bool borderShown = true;
    Drive steps;
    steps.palette = [&](HWND dialog) {
        startSelection = int(SendDlgItemMessage(dialog, kGrid, PALM_GETCURSEL, 0, 0));
        borderShown = IsWindowVisible(GetDlgItem(dialog, kBorder));
        EXPECT_TRUE(winRenderWindowToImage(dialog, (orvtest::tempDir() / "palette.png").string().c_str()));
        clickCell(dialog, 37);
        return IDOK;
    };
    drive(steps);
    COLORREF colour = colourOf(palette[10]);
    ASSERT_EQ(utlSelectColor(1, palette.data(), &colour, &record, 77, 0, nullptr, nullptr), IDOK);
    EXPECT_EQ(startSelection, 200);
    EXPECT_FALSE(borderShown) << "no border record, no border button";
    EXPECT_EQ(colour, colourOf(palette[37]));
    ASSERT_FALSE(g_calls.empty());
    EXPECT_EQ(g_calls.back(), (Call{colourOf(palette[37]), 37, 1})) << "the opening's report sees the current entry";
}

TEST_F(ColourSelect, DoubleClickChangesTheEntryLiveAndItsCancelRestoresIt) {
    COLORREF shownAfterNested = 0;
    Drive steps;
    steps.palette = [&](HWND dialog) {
        clickCell(dialog, 5);
        // Windows sends a plain button press before a double click, and so does the test. The
        // message returns only when the nested dialog has ended, so the colour read next is the
        // one left after its Cancel.
        clickCell(dialog, 5, WM_LBUTTONDBLCLK);  // the nested colour dialog runs in here
        shownAfterNested = COLORREF(SendDlgItemMessage(dialog, kGrid, PALM_GETCOLOR, 5, 0));
        return IDCANCEL;
    };
    steps.colour = [&](HWND dialog) {
        EXPECT_EQ(textOf(dialog, 706) + "," + textOf(dialog, 707) + "," + textOf(dialog, 708), "2,250,5")
            << "the colour dialog opens on the entry's colour";
        pickColour(dialog, 255, 0, 0);
        return IDCANCEL;
    };
    drive(steps);
    COLORREF colour = 0;
    EXPECT_EQ(utlSelectColor(1, palette.data(), &colour, &record, 77, 0, "Fill", nullptr), IDCANCEL);
    EXPECT_EQ(colour, 0u) << "Cancel leaves the caller's colour";
    EXPECT_EQ(shownAfterNested, colourOf(palette[5]));
    // Selection reports come in between, so only those with reason 2 are compared: the first must
    // be the live red and the last the restored entry.
    const std::vector<Call> changes = [&] {
        std::vector<Call> only;
        for (const Call& c : g_calls)
            if (c.reason == 2) only.push_back(c);
        return only;
    }();
    const COLORREF red = RGB(255, 0, 0);
    ASSERT_GE(changes.size(), 2u);
    EXPECT_EQ(changes.front(), (Call{red, 5, 2})) << "the picked red goes to the caller at once";
    EXPECT_EQ(changes.back(), (Call{colourOf(palette[5]), 5, 2})) << "Cancel writes the entry back and says so";
}

TEST_F(ColourSelect, GreyValueDialogReportsEachValueAndKeepsTheIncrement) {
    const WORD image = pixtest::makeImage(8, 8, 2, KPX_TYPE_MONO, [](int x, int) { return x * 1000; });
    std::string startText;
    Drive steps;
    steps.grey = [&](HWND dialog) {
        startText = textOf(dialog, kIntensity);
        EXPECT_TRUE(winRenderWindowToImage(dialog, (orvtest::tempDir() / "grey.png").string().c_str()));
        SetDlgItemText(dialog, kIncrement, "100");
        SetDlgItemText(dialog, kIntensity, "1234");
        return IDOK;
    };
    drive(steps);
    // 74565 in decimal, above the 65535 that a two-byte pixel can hold.
    COLORREF value = 0x12345;  // no grey value: starts at 0
    ASSERT_EQ(dlgSelectColor(image, &value, &record, 77, 0, nullptr, nullptr), IDOK);
    EXPECT_EQ(startText, "0");
    EXPECT_EQ(value, 1234u);
    // Compared whole: one report for the opening and one for the new value, none for the
    // increment. For a grey value the index repeats the value.
    EXPECT_EQ(g_calls, (std::vector<Call>{{0, 0, 1}, {1234, 1234, 1}}));

    std::string increment;
    // The handler still points at steps, so replacing the function is enough for the second
    // dialog. That call has no callback, so it also runs without reports.
    steps.grey = [&](HWND dialog) {
        increment = textOf(dialog, kIncrement);
        return IDCANCEL;
    };
    EXPECT_EQ(dlgSelectColor(image, &value, nullptr, 0, 0, nullptr, nullptr), IDCANCEL);
    EXPECT_EQ(increment, "100") << "the process keeps the increment";
    EXPECT_EQ(value, 1234u);
}

TEST_F(ColourSelect, ColourDialogStartsGreyForNoColourAndTakesTheFields) {
    const WORD image = pixtest::makeImage(8, 8, 3, KPX_TYPE_RGB, [](int, int) { return 0; });
    std::string start, caption;
    Drive steps;
    steps.colour = [&](HWND dialog) {
        start = textOf(dialog, 706) + "," + textOf(dialog, 707) + "," + textOf(dialog, 708);
        char text[64] = "";
        GetWindowText(dialog, text, sizeof text);
        caption = text;
        EXPECT_TRUE(winRenderWindowToImage(dialog, (orvtest::tempDir() / "colour.png").string().c_str()));
        pickColour(dialog, 10, 20, 30);
        return IDOK;
    };
    drive(steps);
    // Not a colour, since a COLORREF uses only the low three bytes; the fields must then open at
    // the middle grey.
    COLORREF colour = 0xFFFFFFFF;
    ASSERT_EQ(dlgSelectColor(image, &colour, &record, 77, 0, "Fill Colour", nullptr), IDOK);
    EXPECT_EQ(start, "128,128,128");
    EXPECT_EQ(caption, "Fill Colour");
    EXPECT_EQ(colour, RGB(10, 20, 30));
    ASSERT_FALSE(g_calls.empty());
    EXPECT_EQ(g_calls.back(), (Call{RGB(10, 20, 30), -1, 1}));
}

TEST_F(ColourSelect, NoBufferAndPaletteEditorOfAnotherDepthAreRefused) {
    // Refusals differ between the two functions: -1 from dlgSelectColor, 0 from dlgEditPalette.
    // Neither can be mistaken for IDOK or IDCANCEL.
    EXPECT_EQ(dlgSelectColor(0xFFFF, nullptr, nullptr, 0, 0, nullptr, nullptr), -1);
    const WORD rgb = pixtest::makeImage(4, 4, 3, KPX_TYPE_RGB, [](int, int) { return 0; });
    EXPECT_EQ(dlgEditPalette(rgb), 0);
    EXPECT_EQ(dlgEditPalette(0xFFFF), 0);
}

// The palette editor's changes show in the image at once; Cancel brings
// every entry back, OK keeps them.
class PaletteEditor : public ColourSelect, public ::testing::WithParamInterface<int> {};

TEST_P(PaletteEditor, ChangesTheImageLiveAndCancelRestoresIt) {
    // Both the button that ends the editor and the value it must return.
    const int end = GetParam();
    const WORD image = pixtest::makeImage(8, 8, 1, KPX_TYPE_MONO, [](int x, int) { return x; });
    std::array<BYTE, 768> before{}, during{}, after{};
    ASSERT_EQ(bmpReadLUT(image, 0, 256, before.data()), 256);
    Drive steps;
    steps.palette = [&](HWND dialog) {
        clickCell(dialog, 3);
        clickCell(dialog, 3, WM_LBUTTONDBLCLK);
        // Read while the editor is still open, which is what proves that the change is live.
        bmpReadLUT(image, 0, 256, during.data());
        return end;
    };
    steps.colour = [&](HWND dialog) {
        pickColour(dialog, 0, 0, 255);
        // The nested dialog is accepted in both runs, so only the editor's own button decides what
        // stays.
        return IDOK;
    };
    drive(steps);
    EXPECT_EQ(dlgEditPalette(image), end);
    // The table holds three bytes per entry, red first, so entry 3 lies at bytes 9 to 11.
    EXPECT_EQ((std::array<int, 3>{during[9], during[10], during[11]}), (std::array<int, 3>{0, 0, 255}));
    ASSERT_EQ(bmpReadLUT(image, 0, 256, after.data()), 256);
    // With OK the image also turns from grey to palette type; Cancel has to bring back the type
    // along with the entries.
    if (end == IDOK) {
        EXPECT_EQ(after, during);
        EXPECT_EQ(bmpGetType(image), KPX_TYPE_PALETTE);
    } else {
        EXPECT_EQ(after, before);
        EXPECT_EQ(bmpGetType(image), KPX_TYPE_MONO);
    }
}

INSTANTIATE_TEST_SUITE_P(Ends, PaletteEditor, ::testing::Values(IDOK, IDCANCEL));

}  // namespace colour_select_test
