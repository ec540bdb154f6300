// The "Resize" dialog (flag 4 of the resize record) and the "Zoom image"
// dialog driven as a user drives them: fields that follow the one edited
// last, "&Resize" disabled while both factors are 1, the factor bounds, the
// interpolation box, the settings stored (read back with crudini), Cancel,
// and the kit's resize with its calibration and remembered values.
#include <kpx/buffers.h>
#include <orvtest/orvtest.h>
#include <pixutil/zoom.h>
#include <win/modal_answers.h>
#include <windows.h>
#include <zylbase/image_properties.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "image_fixtures.h"

// A namespace of its own: the tests are compiled together in one unit.
namespace zoom_dialogs_test {

// Control ids the steps use to reach the fields. 1702, 1703, 1706 and 1707 also appear as the last
// number of the saved settings, where they tell which field was edited last, so a changed id
// changes the expected texts as well.
constexpr int kZoomX = 1703, kZoomY = 1702, kWidth = 1706, kHeight = 1707, kInterpolationBox = 1158, kKeepRatio = 1705,
              kKitInterpolation = 1701, kRatio = 1709;

// Carries the steps of one test through the handler's untyped context pointer. Only the address is
// handed over, so a Drive has to outlive the call that opens the dialog.
struct Drive {
    std::function<int(HWND)> steps;
};

// What the steps return is passed on as the dialog's answer: IDOK or IDCANCEL in these tests.
int driveDialog(HWND dialog, void* context) { return static_cast<Drive*>(context)->steps(dialog); }

// Relies on an edit control announcing a new text with EN_CHANGE by itself, so nothing is sent by
// hand here.
void typeInto(HWND dialog, int field, const char* text) { SetDlgItemText(dialog, field, text); }

std::string textOf(HWND dialog, int id)
{
    // A text longer than 63 characters is cut, and a control that yields nothing leaves the empty
    // string.
    char text[64] = "";
    GetDlgItemText(dialog, id, text, sizeof text);
    return text;
}

void clickCheckBox(HWND dialog, int id)
{
    // CheckDlgButton changes the mark without notifying the dialog, so BN_CLICKED is sent by hand,
    // and after the change, so that the dialog reads the new state when it reacts.
    CheckDlgButton(dialog, id, IsDlgButtonChecked(dialog, id) ? BST_UNCHECKED : BST_CHECKED);
    SendMessage(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

void choose(HWND dialog, int box, int row)
{
    // CB_SETCURSEL brings no CBN_SELCHANGE either; without the second message the dialog would not
    // learn of the choice. Rows count from 0.
    SendDlgItemMessage(dialog, box, CB_SETCURSEL, WPARAM(row), 0);
    SendMessage(dialog, WM_COMMAND, MAKEWPARAM(box, CBN_SELCHANGE), reinterpret_cast<LPARAM>(GetDlgItem(dialog, box)));
}

std::string profile() { return (orvtest::homeDir() / "orvantix.ini").string(); }

std::string storedSettings()
{
    const auto read = orvtest::runTool("crudini", {"--get", profile(), "System", "ZoomAffin"});
    // A failed read gives the same empty string as an empty entry.
    std::string value = read.exitCode == 0 ? read.out : "";
    while (!value.empty() && value.back() == '\n')
        value.pop_back();
    return value;
}

// Leaves every wish open, so that the dialog has to take its first values from the saved settings.
// The source size of 0 × 0 is no wish: the image passed to the call supplies it.
tagBMPX_ZOOMINFO askingRecord(DWORD flags = 0)
{
    return tagBMPX_ZOOMINFO {0, 0, BMPX_ZOOM_NOT_GIVEN_SIZE, BMPX_ZOOM_NOT_GIVEN_SIZE, BMPX_ZOOM_NOT_GIVEN,
        BMPX_ZOOM_NOT_GIVEN, BMPX_ZOOM_NOT_GIVEN_SIZE, BMPX_ZOOM_NOT_GIVEN_SIZE, BMPX_ZOOM_ASK | flags};
}

class ZoomDialogs : public pixtest::Buffers {
protected:
    void SetUp() override
    {
        // The numbers are interpolation, width, height, zoom X, zoom Y, keep ratio and the field
        // edited last. Both factors start at 1 for the 100 × 50 source; a failure here skips the
        // test body.
        ASSERT_EQ(orvtest::runTool("crudini", {"--set", profile(), "System", "ZoomAffin", "0,100,50,1.0,1.0,1,1706"})
                      .exitCode,
            0);
        source = pixtest::makeImage(100, 50, 1, KPX_TYPE_MONO, [](int x, int y) { return (x * 5 + y * 3) % 256; });
        // The two scales differ so that a mix-up of the axes shows in the calibration checks.
        imgSetScaleX(source, 0.5);
        imgSetScaleY(source, 0.25);
        // 4 × 4 matches no result expected below, which lets the Cancel test recognise an
        // untouched destination.
        destination = imgAlloc(4, 4, 1);
    }
    void TearDown() override
    {
        // The handler's context points to a local of the finished test body, so it is dropped
        // before anything else happens.
        winSetModalDialogHandler(nullptr, nullptr);
        pixtest::Buffers::TearDown();
    }

    WORD source = KPX_NO_BUFFER, destination = KPX_NO_BUFFER;
};

TEST_F(ZoomDialogs, ResizeFollowsTheEditedFactorAndStoresTheSettings)
{
    bool disabledAtFirst = false;
    std::string shownWidth, shownHeight;
    Drive drive {[&](HWND dialog) {
        disabledAtFirst = !IsWindowEnabled(GetDlgItem(dialog, IDOK));
        // With the ratio kept, 2 in this field also puts 2 into zoom Y, and the sizes follow: 100
        // × 2 = 200 and 50 × 2 = 100.
        typeInto(dialog, kZoomX, "2");
        shownWidth = textOf(dialog, kWidth);
        shownHeight = textOf(dialog, kHeight);
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, IDOK)));
        EXPECT_EQ(textOf(dialog, kZoomY), "2") << "the ratio is kept";
        choose(dialog, kInterpolationBox, 2);
        return IDOK;
    }};
    winSetModalDialogHandler(&driveDialog, &drive);
    tagBMPX_ZOOMINFO info = askingRecord();
    ASSERT_EQ(bmpxZoomImage(source, destination, &info), 1u);
    EXPECT_TRUE(disabledAtFirst) << "both factors are 1";
    EXPECT_EQ(shownWidth, "200");
    EXPECT_EQ(shownHeight, "100");
    EXPECT_EQ(info.interpolation, 2u);
    WORD w = 0, h = 0;
    bmpGetDimension(destination, &w, &h);
    EXPECT_EQ(w, 200);
    EXPECT_EQ(h, 100);
    // Twice the pixels cover the same extent, so the scale per pixel halves: 0.5 × 100 / 200 =
    // 0.25.
    EXPECT_DOUBLE_EQ(imgGetScaleX(destination), 0.25);
    EXPECT_DOUBLE_EQ(imgGetScaleY(destination), 0.125);
    // Confirming writes factors with six decimals; the final 1703 is zoom X, the field typed into.
    EXPECT_EQ(storedSettings(), "2,200,100,2.000000,2.000000,1,1703");
}

TEST_F(ZoomDialogs, ResizeWithoutKeptRatioAndFactorBounds)
{
    Drive drive {[&](HWND dialog) {
        // Turned off first, so that the fields of one axis leave those of the other alone in the
        // steps that follow.
        clickCheckBox(dialog, kKeepRatio);
        typeInto(dialog, kZoomX, "1000");
        EXPECT_EQ(textOf(dialog, kWidth), "100000") << "zoom X accepts 1000";
        typeInto(dialog, kZoomY, "1000");
        typeInto(dialog, kZoomY, "100");
        EXPECT_EQ(textOf(dialog, kHeight), "5000") << "zoom Y takes at most 100";
        // A typed size works back to its factor: 70 / 50 = 1.4 and 30 / 100 = 0.3. The width comes
        // last, hence the 1706 at the end of the stored text.
        typeInto(dialog, kHeight, "70");
        typeInto(dialog, kWidth, "30");
        EXPECT_EQ(textOf(dialog, kZoomX), "0.3");
        EXPECT_EQ(textOf(dialog, kZoomY), "1.4");
        return IDOK;
    }};
    winSetModalDialogHandler(&driveDialog, &drive);
    tagBMPX_ZOOMINFO info = askingRecord();
    ASSERT_EQ(bmpxZoomImage(source, destination, &info), 1u);
    EXPECT_EQ(info.destinationWidth, 30u);
    EXPECT_EQ(info.destinationHeight, 70u);
    EXPECT_EQ(info.keepRatio, 0u);
    EXPECT_EQ(storedSettings(), "0,30,70,0.300000,1.400000,0,1706");
}

TEST_F(ZoomDialogs, CancelKeepsEverything)
{
    Drive drive {[](HWND dialog) {
        typeInto(dialog, kWidth, "300");
        return IDCANCEL;
    }};
    winSetModalDialogHandler(&driveDialog, &drive);
    tagBMPX_ZOOMINFO info = askingRecord();
    EXPECT_EQ(bmpxZoomImage(source, destination, &info), 2u);
    // The factors still read "1.0" and not "1.000000", which shows that the entry was not even
    // rewritten with equal values.
    EXPECT_EQ(storedSettings(), "0,100,50,1.0,1.0,1,1706");
    WORD w = 0, h = 0;
    bmpGetDimension(destination, &w, &h);
    EXPECT_EQ(w, 4) << "the destination is untouched";
}

TEST_F(ZoomDialogs, PaletteImagesShowNoInterpolationChoice)
{
    const WORD palette = pixtest::makeImage(20, 10, 1, KPX_TYPE_PALETTE, [](int x, int) { return x; });
    // Starts as true, so the check below fails if the steps are not run at all.
    bool boxEnabled = true;
    Drive drive {[&](HWND dialog) {
        boxEnabled = IsWindowEnabled(GetDlgItem(dialog, kInterpolationBox));
        typeInto(dialog, kZoomX, "3");
        // The choice is sent although the box is disabled; the record must still come back with
        // interpolation 0.
        choose(dialog, kInterpolationBox, 1);
        return IDOK;
    }};
    winSetModalDialogHandler(&driveDialog, &drive);
    tagBMPX_ZOOMINFO info = askingRecord(BMPX_ZOOM_NO_PALETTE_INTERPOLATION);
    ASSERT_EQ(bmpxZoomImage(palette, destination, &info), 1u);
    EXPECT_FALSE(boxEnabled);
    EXPECT_EQ(info.interpolation, 0u);
    // Factor 3 makes 60 columns out of 20, and the last one, 59, takes source column 59 / 3 = 19,
    // whose value is 19.
    EXPECT_EQ(bmpReadPixel(destination, 59, 0, 1), 19u);
}

TEST_F(ZoomDialogs, ZoomImageResizesThroughTheKitAndRemembersTheFields)
{
    unsigned long width = 0, height = 0, interpolation = 0;
    // Holds only as long as this dialog has not been confirmed before, so a test that confirms it
    // must not run ahead of this one.
    ASSERT_EQ(bmpxGetZoomBitmapDlgParams(&width, &height, &interpolation), 1u);
    EXPECT_EQ(width, 0xFFFFFFFFul) << "never confirmed";
    EXPECT_EQ(height, 0xFFFFFFFFul);
    EXPECT_EQ(interpolation, 0xFFFFFFFFul);
    bool ratioEnabled = false;
    std::string ratio;
    Drive drive {[&](HWND dialog) {
        ratio = textOf(dialog, kRatio);
        ratioEnabled = IsWindowEnabled(GetDlgItem(dialog, kRatio));
        // The height field stays at 50 while the resize itself applies the ratio: 40 / 2 = 20
        // rows. That is why the remembered height below differs from the height of the image.
        typeInto(dialog, kWidth, "40");
        clickCheckBox(dialog, kKitInterpolation);
        return IDOK;
    }};
    winSetModalDialogHandler(&driveDialog, &drive);
    ASSERT_EQ(bmpxZoomBitmapDlg(source, destination), 1u);
    EXPECT_EQ(ratio, "2");
    EXPECT_TRUE(ratioEnabled) << "the ratio is kept at first";
    WORD w = 0, h = 0;
    bmpGetDimension(destination, &w, &h);
    EXPECT_EQ(w, 40);
    EXPECT_EQ(h, 20);
    EXPECT_DOUBLE_EQ(imgGetScaleX(destination), 0.5 * 100 / 40);
    EXPECT_DOUBLE_EQ(imgGetScaleY(destination), 0.25 * 50 / 20);
    // A null pointer skips a value the caller does not want.
    ASSERT_EQ(bmpxGetZoomBitmapDlgParams(&width, &height, nullptr), 1u);
    EXPECT_EQ(width, 40ul);
    EXPECT_EQ(height, 50ul) << "as the field stood";
    ASSERT_EQ(bmpxGetZoomBitmapDlgParams(nullptr, nullptr, &interpolation), 1u);
    EXPECT_EQ(interpolation, 1ul);

    Drive cancel {[&](HWND dialog) {
        EXPECT_EQ(IsDlgButtonChecked(dialog, kKitInterpolation), BST_CHECKED) << "offered again";
        clickCheckBox(dialog, kKeepRatio);
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, kRatio)));
        return IDCANCEL;
    }};
    winSetModalDialogHandler(&driveDialog, &cancel);
    // Cancel is 0 here, whereas bmpxZoomImage reports it as 2.
    EXPECT_EQ(bmpxZoomBitmapDlg(source, destination), 0u);
    bmpGetDimension(destination, &w, &h);
    EXPECT_EQ(w, 40) << "Cancel changes nothing";
}

}  // namespace zoom_dialogs_test
