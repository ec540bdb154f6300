// The "Define Z-Positions" dialog driven as a user drives it: what it
// shows, the positions it gives the frames (increasing and decreasing), a
// unit chosen in the unit dialog kept on OK and dropped on Cancel, a value
// out of range keeping the dialog open, the place it reopens at; and the
// number format of its scales as a table of cases, with the user's decimal
// separator.
#include <kpx/stacks.h>
#include <orvtest/orvtest.h>
#include <pixutil/z_positions.h>
#include <win/modal_answers.h>
#include <windows.h>
#include <zylbase/image_properties.h>
#include <zylutil/profile.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "image_fixtures.h"

// A namespace of its own: the tests are compiled together in one unit.
namespace z_positions_test {

// The tests reach the dialog's fields through these control numbers. kUnitButton opens the unit
// dialog, and kUnitList is the list inside that second dialog.
constexpr int kScaleX = 1007, kScaleY = 1009, kUnitX = 1391, kFrameCount = 1406, kOffset = 1011, kSpacing = 1012,
              kOffsetUnit = 1393, kSpacingUnit = 1394, kUnitButton = 1402, kUnitList = 1200;
// Property numbers: kZPosition is read and written per frame as a double, kZUnit per stack as a
// KPXUNIT.
constexpr int kZPosition = 3, kZUnit = 9;
// List rows count from zero, so the fifth unit offered is row 4.
constexpr int kNanometreRow = 4;  // the unit dialog offers m, cm, mm, µm, nm

// The buffer starts empty, so a control that yields no text gives "". Text beyond 63 characters is
// cut.
std::string textOf(HWND dialog, int id)
{
    char text[64] = "";
    GetDlgItemText(dialog, id, text, sizeof text);
    return text;
}

std::string captionOf(HWND window)
{
    char text[64] = "";
    GetWindowText(window, text, sizeof text);
    return text;
}

// SendMessage returns only after the dialog has handled the click, including any modal dialog the
// click opens. The fields can therefore be read on the next line.
void press(HWND dialog, int id)
{
    SendMessage(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

// The steps for the Z dialog and, while it runs it, for the unit dialog
// (nanometres, OK).
struct Drive {
    std::function<int(HWND)> steps;
};

// The handler is called for the unit dialog as well while the Z dialog is still running, so the
// caption decides which of the two is being answered. The returned id is the answer the dialog
// closes with.
int driveDialogs(HWND dialog, void* context)
{
    if (captionOf(dialog) == "Unit") {
        SendDlgItemMessage(dialog, kUnitList, LB_SETCURSEL, kNanometreRow, 0);
        return IDOK;
    }
    return static_cast<Drive*>(context)->steps(dialog);
}

class ZPositions : public pixtest::Buffers {
protected:
    // One frame plus three appended makes the four frames that the tests count on. The two scales
    // differ so that an exchange of X and Y would show, and no Z calibration is set.
    void SetUp() override
    {
        stack = pixtest::makeImage(6, 5, 1, KPX_TYPE_MONO, [](int x, int y) { return x + y; });
        ASSERT_TRUE(bmpAppendFrame(stack, 3));
        imgSetScaleX(stack, 0.5);
        imgSetScaleY(stack, 0.25);
        imgSetUnitX(stack, KPX_UNIT_METRE, -6, 1);
    }
    // The handler keeps the address of a Drive that lives on a test's stack, so it must be unset
    // before another dialog can run.
    void TearDown() override
    {
        winSetModalDialogHandler(nullptr, nullptr);
        appWriteProfileString("System", "DecimalSeparator", nullptr, LPCSTR(1), nullptr);
        pixtest::Buffers::TearDown();
    }

    // The Drive is passed by address and must outlive the call. The result is the dialog's answer,
    // or 0 when there is no image to open it for.
    int run(Drive& drive)
    {
        winSetModalDialogHandler(&driveDialogs, &drive);
        return bmpxDefineZPosition3D(stack);
    }

    // Reads the frames' own properties and not the dialog's fields, so it can also be called from
    // a step while the dialog is open. A frame whose property cannot be read fails the test and
    // counts as 0.
    std::vector<double> positions() const
    {
        std::vector<double> z(size_t(bmpGetFrameCount(stack)));
        for (size_t i = 0; i < z.size(); ++i)
            EXPECT_TRUE(bmpGetFrameProp(stack, int(i), kZPosition, &z[i]));
        return z;
    }

    // The unit starts zeroed, so a failed read does not return stack garbage.
    KPXUNIT zUnit() const
    {
        KPXUNIT unit{};
        bmpGetStackProp(stack, kZUnit, &unit);
        return unit;
    }

    WORD stack = KPX_NO_BUFFER;
};

TEST_F(ZPositions, ShowsTheCalibrationAndGivesEveryFrameItsPosition)
{
    struct Case {
        const char *offset, *spacing;
        std::vector<double> expected;
    };
    // Frame i gets offset + i * spacing: 10 and 2.5 give 10, 12.5, 15, 17.5. Both cases run on the
    // same stack, so the second opens on the positions of the first.
    const Case cases[] = {
        {"10", "2.5", {10, 12.5, 15, 17.5}}, {"3", "-1.5", {3, 1.5, 0, -1.5}},  // a negative spacing counts down
    };
    for (const Case& c : cases) {
        std::string shown[6];
        Drive drive{[&](HWND dialog) {
            shown[0] = textOf(dialog, kScaleX);
            shown[1] = textOf(dialog, kScaleY);
            shown[2] = textOf(dialog, kUnitX);
            shown[3] = textOf(dialog, kFrameCount);
            shown[4] = textOf(dialog, kOffset);
            shown[5] = textOf(dialog, kSpacingUnit);
            SetDlgItemText(dialog, kOffset, c.offset);
            SetDlgItemText(dialog, kSpacing, c.spacing);
            return IDOK;
        }};
        ASSERT_EQ(run(drive), IDOK) << c.spacing;
        EXPECT_EQ(shown[0], "0.5");
        EXPECT_EQ(shown[1], "0.25");
        // The text arrives as UTF-8, where the micro sign takes two bytes. The unit is the metre
        // with exponent -6 from SetUp.
        EXPECT_EQ(shown[2], "\xC2\xB5m");
        EXPECT_EQ(shown[3], "4");
        EXPECT_EQ(shown[5], "pixel") << "an uncalibrated stack counts in pixels";
        // Comparing doubles exactly works here because multiples of one half have an exact binary
        // form.
        EXPECT_EQ(positions(), c.expected) << c.spacing;
        double offset = 0, spacing = 0;
        ASSERT_TRUE(bmpGetStackScaleZ(stack, &offset, &spacing, nullptr));
        EXPECT_DOUBLE_EQ(offset, c.expected[0]);
    }
}

TEST_F(ZPositions, OpensWithTheStacksOwnOffsetAndSpacing)
{
    // Gives the frames 7, 7.5, 8 and 8.5. The dialog must derive offset 7 and spacing 0.5 from
    // them, and OK without an edit must write the same positions back.
    for (int i = 0; i < 4; ++i) {
        const double z = 7 + 0.5 * i;
        ASSERT_TRUE(bmpSetFrameProp(stack, i, kZPosition, &z));
    }
    std::string offset, spacing;
    Drive drive{[&](HWND dialog) {
        offset = textOf(dialog, kOffset);
        spacing = textOf(dialog, kSpacing);
        return IDOK;
    }};
    ASSERT_EQ(run(drive), IDOK);
    EXPECT_EQ(offset, "7");
    EXPECT_EQ(spacing, "0.5");
    EXPECT_EQ(positions(), (std::vector<double>{7, 7.5, 8, 8.5}));
}

TEST_F(ZPositions, AUnitChosenIsKeptOnOkAndDroppedOnCancel)
{
    // Cancel has to come first: both rounds share one stack, and after OK it would no longer hold
    // the pixel unit and the positions 0, 1, 2, 3 that the Cancel round expects.
    for (const int answer : {IDCANCEL, IDOK}) {
        std::string shownOffsetUnit, shownSpacingUnit;
        Drive drive{[&](HWND dialog) {
            SetDlgItemText(dialog, kSpacing, "2");
            press(dialog, kUnitButton);
            shownOffsetUnit = textOf(dialog, kOffsetUnit);
            shownSpacingUnit = textOf(dialog, kSpacingUnit);
            return answer;
        }};
        ASSERT_EQ(run(drive), answer);
        EXPECT_EQ(shownOffsetUnit, "nm");
        EXPECT_EQ(shownSpacingUnit, "nm");
        const KPXUNIT unit = zUnit();
        if (answer == IDCANCEL) {
            EXPECT_EQ(unit.kind, KPX_UNIT_PIXEL) << "Cancel leaves the stack's unit";
            EXPECT_EQ(positions(), (std::vector<double>{0, 1, 2, 3})) << "and its positions";
        } else {
            EXPECT_EQ(unit.kind, KPX_UNIT_METRE);
            EXPECT_EQ(unit.exponent, -9);
            // The offset field was left at 0, so spacing 2 gives 0, 2, 4, 6.
            EXPECT_EQ(positions(), (std::vector<double>{0, 2, 4, 6}));
        }
    }
}

TEST_F(ZPositions, ASpacingOutOfRangeKeepsTheDialogOpen)
{
    bool stayed = false;
    Drive drive{[&](HWND dialog) {
        SetDlgItemText(dialog, kSpacing, "2000000");
        press(dialog, IDOK);
        // Checked from inside the steps, because only there can it be seen that the refused OK
        // neither closed the dialog nor wrote positions.
        stayed = IsWindowVisible(dialog) && positions() == std::vector<double>{0, 1, 2, 3};
        // The limit itself is accepted, and with a negative sign too, so this value lets the
        // dialog close.
        SetDlgItemText(dialog, kSpacing, "-1000000");
        return IDOK;
    }};
    ASSERT_EQ(run(drive), IDOK);
    EXPECT_TRUE(stayed) << "a million is the largest spacing";
    EXPECT_EQ(positions(), (std::vector<double>{0, -1e6, -2e6, -3e6}));
}

TEST_F(ZPositions, OpensWhereItWasClosed)
{
    RECT moved{}, reopened{};
    Drive move{[&](HWND dialog) {
        // The flags make the call ignore the zero size and the null window order, so the dialog is
        // only moved.
        SetWindowPos(dialog, nullptr, 37, 41, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        GetWindowRect(dialog, &moved);
        return IDCANCEL;
    }};
    ASSERT_EQ(run(move), IDCANCEL);
    Drive look{[&](HWND dialog) {
        GetWindowRect(dialog, &reopened);
        return IDCANCEL;
    }};
    ASSERT_EQ(run(look), IDCANCEL);
    // Compared with the rectangle measured after the move and not with 37 and 41, so an adjustment
    // by the window system does not matter. Cancel is enough to keep the place.
    EXPECT_EQ(reopened.left, moved.left);
    EXPECT_EQ(reopened.top, moved.top);
}

TEST_F(ZPositions, NoImageNoDialog)
{
    // Freeing the buffer leaves a number without an image behind it. The 0 expected differs from
    // both IDOK and IDCANCEL.
    const WORD empty = imgAlloc(4, 4, 1);
    imgFree(empty);
    EXPECT_EQ(bmpxDefineZPosition3D(empty), 0);
}

TEST(ZPositionNumbers, FormatTable)
{
    struct Case {
        double value, lower, upper;
        int decimals, size;
        const char* separator;
        const char* expected;  // "" for a text that does not fit
    };
    // Values whose magnitude lies in the range are written with at most `decimals` digits and lose
    // their trailing zeros, so 1234.5678901 becomes 1234.56789. Outside the range the general form
    // is used, except that a value as tiny as 1e-13 is written as 0.
    const Case cases[] = {
        {0.5, 0.001, 1e6, 5, 64, ".", "0.5"},
        {0.5, 0.001, 1e6, 5, 64, ",", "0,5"},
        {1e-13, 0.001, 1e6, 5, 64, ".", "0"},
        {-1e-13, 0.001, 1e6, 5, 64, ".", "0"},
        {0.0001, 0.001, 1e6, 5, 64, ".", "0.0001"},  // below the range: general form
        {2e7, 0.001, 1e6, 5, 64, ".", "2e+07"},
        {1234.5678901, 0.001, 1e6, 5, 64, ".", "1234.56789"},
        {-12.25, 0.001, 1e6, 5, 64, ",", "-12,25"},
        {100, 0.001, 1e6, 5, 64, ".", "100"},  // zeros before the point stay
        {3, 0.001, 1e6, 0, 64, ".", "3"},
        {0.5, 0.001, 1e6, 5, 4, ".", ""},  // needs 4 with its terminator
        {0.5, 0.001, 1e6, 5, 5, ".", "0.5"},
        {1e6, 0.001, 1e6, 5, 64, ".", "1000000"},  // the bounds belong to the range
        {0.001, 0.001, 1e6, 5, 64, ".", "0.001"},
        {0.75, 0.001, 1e6, 5, 64, "", "0.75"},  // an empty separator line falls back to the point
    };
    for (const Case& c : cases) {
        appWriteProfileString("System", "DecimalSeparator", c.separator, LPCSTR(1), nullptr);
        // The marker text shows whether the buffer was written: where no text is expected it must
        // survive, and the length must be 0.
        char text[64] = "untouched";
        const int length = bmpxFormatNumber(c.value, c.lower, c.upper, c.decimals, text, c.size);
        const std::string expected = *c.expected ? c.expected : "untouched";
        EXPECT_EQ(std::string(text), expected) << c.value << " size " << c.size;
        EXPECT_EQ(length, int(std::strlen(c.expected))) << c.value;
    }
    // There is no fixture here to clean up, and the profile entry would otherwise reach the tests
    // that run after this one.
    appWriteProfileString("System", "DecimalSeparator", nullptr, LPCSTR(1), nullptr);
}

}  // namespace z_positions_test
