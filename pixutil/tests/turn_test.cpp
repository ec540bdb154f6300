// Turning images: the eight re-orientations against NumPy with their
// calibration, onto the same buffer too; the rotation and shear dialogs
// driven as a user drives them, their results against SciPy; the
// Mirror/Rotate dialog's tool bar.
#include <kpx/buffers.h>
#include <kpx/lut.h>
#include <kpx/views.h>
#include <pixutil/rotate.h>
#include <win/modal_answers.h>
#include <windows.h>
#include <zylbase/image_buffers.h>
#include <zylbase/image_properties.h>

#include "image_fixtures.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Checks image turning by running each operation and comparing the destination with what a Python
// script computes from the same source bytes. The dialogs run without a user: a handler registered
// through winSetModalDialogHandler gets the dialog window and a pointer to a script struct,
// operates the controls and returns the button that closes the dialog. The scripts carry the input
// in and bring back what the handler saw, such as captions or checked buttons. The rotation and
// shear dialogs remember angle, switch and fill colour between calls, so the order of runs matters
// for tests that read or rely on those values.
constexpr int kAngleField = 1096, kSwitchBox = 1097, kFillButton = 1099;
constexpr int kToolBar = 4000;
constexpr UINT kUnitX = 0x16, kUnitY = 0x17;

// A result of turn_reference.py: width, height and bytes.
struct Reference {
    // Both stay 0 when the script prints nothing, so a failed run also fails the size comparisons
    // that follow.
    int width = 0, height = 0;
    std::vector<int64_t> bytes;
};

// Hands the image bytes to the script as its input and parses whitespace-separated integers from
// its output: width, height, then one number per byte. A failing exit code is recorded with the
// script's error text, but parsing goes on, because a function that returns a value cannot use the
// ASSERT macros.
Reference turnReference(const std::vector<std::string>& arguments, const std::string& input) {
    std::vector<std::string> args{(orvtest::sourceDir() / "pixutil/tests/turn_reference.py").string()};
    args.insert(args.end(), arguments.begin(), arguments.end());
    const orvtest::ToolResult run = orvtest::runTool(orvtest::kPython, args, input);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    std::istringstream text(run.out);
    Reference r;
    text >> r.width >> r.height;
    // Stops at the end of the text or at the first token that is not an integer, so stray output
    // shows up as a wrong byte count.
    for (int64_t v = 0; text >> v;) r.bytes.push_back(v);
    return r;
}

std::vector<int64_t> valuesOf(const std::string& bytes) {
    std::vector<int64_t> values;
    // Goes through uint8_t because char may be signed: byte 0xC8 has to become 200, not -56, to
    // match the script's numbers.
    for (char c : bytes) values.push_back(uint8_t(c));
    return values;
}

// The dimension that is not wanted is passed as null; the result stays 0 if the call writes
// nothing.
WORD widthOf(WORD buffer) {
    WORD width = 0;
    bmpGetDimension(buffer, &width, nullptr);
    return width;
}

WORD heightOf(WORD buffer) {
    WORD height = 0;
    bmpGetDimension(buffer, nullptr, &height);
    return height;
}

// A calibrated image: 0.5 µm wide and 2 mm high pixels.
void calibrate(WORD buffer, double scaleX, double scaleY) {
    imgSetScaleX(buffer, scaleX);
    imgSetScaleY(buffer, scaleY);
    // The two axes get different exponents, so an exchange of the units is visible even when both
    // scales are equal.
    imgSetUnitX(buffer, KPX_UNIT_METRE, -6, 1);
    imgSetUnitY(buffer, KPX_UNIT_METRE, -3, 1);
}

KPXUNIT unitOf(WORD buffer, UINT axis) {
    KPXUNIT unit{};
    // Zeroed first, so a call that fills nothing yields a defined value to compare.
    imgGetUnit(buffer, axis, &unit);
    return unit;
}

// Compares member by member, since a bytewise comparison would also take in any padding.
bool sameUnit(const KPXUNIT& a, const KPXUNIT& b) {
    return a.kind == b.kind && a.exponent == b.exponent && a.form == b.form;
}

class Orientation : public pixtest::Buffers {};

TEST_F(Orientation, EachCodeAndPixelSizeEqualsNumpy) {
    // Unequal sides make a missing exchange of width and height show: a quarter turn of 7 x 5 must
    // give 5 x 7.
    constexpr int kWidth = 7, kHeight = 5;
    const int kinds[] = {KPX_TYPE_MONO, KPX_TYPE_MONO, KPX_TYPE_RGB};
    for (int pixelSize : {1, 2, 3}) {
        // The factor spreads different values over the three low bytes: pixel (1, 0) is 38 *
        // 0x010203 = 0x264C72. A turn that mixes up the bytes within a pixel therefore cannot
        // pass. The kinds array is indexed by pixel size minus one, so only size 3 is RGB.
        const WORD source = pixtest::makeImage(kWidth, kHeight, pixelSize, kinds[pixelSize - 1], [&](int x, int y) {
            return DWORD(x * 37 + y * 101 + 1) * 0x010203u;
        });
        calibrate(source, 0.5, 2.0);
        const std::string input = pixtest::bytesOf(source);
        for (unsigned long code = 0; code <= 7; ++code) {
            SCOPED_TRACE("pixel size " + std::to_string(pixelSize) + ", code " + std::to_string(code));
            // Starts with another size and, for two of the three pixel sizes, another depth, so
            // the turn has to set the destination's format itself.
            const WORD destination = imgAlloc(3, 3, 1);
            ASSERT_NE(bmpxOrientateImage(source, destination, code), 0);
            const Reference expected = turnReference(
                {"orient", std::to_string(kWidth), std::to_string(kHeight), std::to_string(pixelSize),
                 std::to_string(code)},
                input);
            EXPECT_EQ(widthOf(destination), expected.width);
            EXPECT_EQ(heightOf(destination), expected.height);
            EXPECT_EQ(valuesOf(pixtest::bytesOf(destination)), expected.bytes);
            EXPECT_EQ(bmpGetType(destination), kinds[pixelSize - 1]);

            // These four codes exchange rows and columns, so scale and unit must change axes with
            // them: the source's Y scale of 2.0 becomes the destination's X scale. The other four
            // leave each axis its own calibration.
            const bool swapped = code == 3 || code == 4 || code == 5 || code == 7;
            EXPECT_EQ(imgGetScaleX(destination), swapped ? 2.0 : 0.5);
            EXPECT_EQ(imgGetScaleY(destination), swapped ? 0.5 : 2.0);
            EXPECT_TRUE(sameUnit(unitOf(destination, kUnitX), unitOf(source, swapped ? kUnitY : kUnitX)));
            EXPECT_TRUE(sameUnit(unitOf(destination, kUnitY), unitOf(source, swapped ? kUnitX : kUnitY)));

            // The same turn onto the source itself (a copy of it).
            const WORD itself = imgAlloc(3, 3, 1);
            // Works on a copy because the source is needed unturned for the remaining codes.
            ASSERT_TRUE(imgCopy(source, itself));
            // Read after the copy and just before the turn, so that the check below sees the
            // turn's own effect: exactly one step, even when source and destination are the same
            // buffer.
            const LONG instance = imgGetInstance(itself);
            ASSERT_NE(bmpxOrientateImage(itself, itself, code), 0);
            EXPECT_EQ(pixtest::bytesOf(itself), pixtest::bytesOf(destination));
            EXPECT_EQ(widthOf(itself), widthOf(destination));
            EXPECT_EQ(imgGetScaleX(itself), imgGetScaleX(destination));
            EXPECT_EQ(imgGetScaleY(itself), imgGetScaleY(destination));
            EXPECT_EQ(imgGetInstance(itself), instance + 1);
            imgFree(itself);
            imgFree(destination);
        }
        imgFree(source);
    }
}

TEST_F(Orientation, PaletteImagesKeepTheirTable) {
    // Each pixel holds its own index, x + 6 * y, from 0 to 23. The value 5 can therefore only come
    // from (5, 0), the top-right corner, which a left turn moves to (0, 0).
    const WORD source = pixtest::makeImage(6, 4, 1, KPX_TYPE_PALETTE, [](int x, int y) { return x + 6 * y; });
    std::vector<BYTE> table(768);
    // 256 entries of three bytes; the cast wraps modulo 256, so entry byte 37 holds 259 - 256 = 3.
    for (size_t i = 0; i < table.size(); ++i) table[i] = BYTE(i * 7);
    ASSERT_TRUE(bmpWriteLUT(source, 0, 256, table.data()));
    const WORD destination = imgAlloc(2, 2, 1);
    ASSERT_NE(bmpxOrientateImage(source, destination, BMPX_ORIENT_ROTATE_LEFT), 0);
    EXPECT_EQ(bmpGetType(destination), KPX_TYPE_PALETTE);
    std::vector<BYTE> copied(768);
    ASSERT_TRUE(bmpReadLUT(destination, 0, 256, copied.data()));
    EXPECT_EQ(copied, table);
    EXPECT_EQ(bmpReadPixel(destination, 0, 0, 1), 5u) << "the top-right pixel turned to the top left";
}

TEST_F(Orientation, RefusesWhatItCannotDo) {
    const WORD source = pixtest::makeImage(4, 3, 1, KPX_TYPE_MONO, [](int x, int) { return x; });
    const WORD destination = imgAlloc(4, 3, 1);
    const WORD empty = imgAlloc(2, 2, 1);
    // Gives up the image while the buffer number stays in use, which makes the source an empty one
    // rather than an unknown one.
    ASSERT_TRUE(bmpFree(empty));
    EXPECT_EQ(bmpxOrientateImage(source, destination, 8), 0) << "unknown code";
    EXPECT_EQ(bmpxOrientateImage(empty, destination, 1), 0) << "empty source";
    EXPECT_EQ(bmpxOrientateImage(source, 0xFF, 1), 0) << "no destination";
    ASSERT_TRUE(imgSetProtection(destination, TRUE));
    EXPECT_EQ(bmpxOrientateImage(source, destination, 1), 0) << "protected destination";
    imgSetProtection(destination, FALSE);
}

// What the user does in a rotation or shear dialog.
struct TurnScript {
    // The tests fill this struct by position, as in {"12.5", false, IDCANCEL}, so the order of the
    // members must not change.
    std::string angle;  // typed into the angle field ("" types nothing)
    bool switchOn = true;
    int button = IDOK;
    // Written by the driver while the dialog is open and read by the test after it has closed.
    std::string caption{}, switchLabel{};
};

// Reads caption and switch label before touching anything, then enters the script's values. The
// returned button decides how the dialog ends.
int driveTurnDialog(HWND dialog, void* context) {
    auto* script = static_cast<TurnScript*>(context);
    char text[128] = "";
    GetWindowText(dialog, text, sizeof text);
    script->caption = text;
    GetDlgItemText(dialog, kSwitchBox, text, sizeof text);
    script->switchLabel = text;
    // A true switchOn leaves the box as the dialog offers it, so the tests depend on it being
    // checked at opening, even after a run that cleared it. CheckDlgButton sends no click
    // notification, so WM_COMMAND is sent by hand to let the dialog notice the change.
    if (!script->switchOn) {
        CheckDlgButton(dialog, kSwitchBox, BST_UNCHECKED);
        SendMessage(dialog, WM_COMMAND, MAKEWPARAM(kSwitchBox, BN_CLICKED),
                    reinterpret_cast<LPARAM>(GetDlgItem(dialog, kSwitchBox)));
    }
    if (!script->angle.empty()) SetDlgItemText(dialog, kAngleField, script->angle.c_str());
    return script->button;
}

class TurnDialogs : public pixtest::Buffers {
protected:
    void SetUp() override {
        // Each channel's term fits in one byte (at most 29 * 8 = 232 and 19 * 12 = 228, the third
        // reduced modulo 256), so no channel spills into the next.
        source = pixtest::makeImage(30, 20, 3, KPX_TYPE_RGB, [](int x, int y) {
            return DWORD(x * 8) | DWORD(y * 12) << 8 | DWORD((x * y) % 256) << 16;
        });
        destination = imgAlloc(4, 4, 1);
        // Created without WS_VISIBLE, so the preview window the dialogs are given never appears on
        // screen.
        preview = CreateWindow("STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    }
    void TearDown() override {
        // The handler holds a pointer to a script on the finished test's stack, so it is removed
        // before anything else.
        winSetModalDialogHandler(nullptr, nullptr);
        DestroyWindow(preview);
        pixtest::Buffers::TearDown();
    }
    // Runs a dialog with the script.
    int run(int (*dialog)(unsigned, unsigned, HWND), TurnScript& script) {
        winSetModalDialogHandler(&driveTurnDialog, &script);
        return dialog(source, destination, preview);
    }
    // Computes the reference from the source as it is now, so the source must not have changed
    // since the dialog ran. One step of difference per byte is allowed for rounding of
    // interpolated values. A failing ASSERT leaves only this helper, not the calling test.
    void expectWithinOne(const std::vector<std::string>& arguments) {
        const Reference expected = turnReference(arguments, pixtest::bytesOf(source));
        ASSERT_EQ(widthOf(destination), expected.width);
        ASSERT_EQ(heightOf(destination), expected.height);
        const std::vector<int64_t> ours = valuesOf(pixtest::bytesOf(destination));
        // Must hold before the loop, which indexes both vectors with one counter.
        ASSERT_EQ(ours.size(), expected.bytes.size());
        for (size_t i = 0; i < ours.size(); ++i)
            ASSERT_LE(std::llabs(ours[i] - expected.bytes[i]), 1) << "byte " << i;
    }
    WORD source = 0xFFFF, destination = 0xFFFF;
    HWND preview = nullptr;
};

TEST_F(TurnDialogs, AQuarterTurnWithAdjustSizeIsNumpysClockwiseTurn) {
    // The switch stays on, so the result grows to fit: 30 x 20 becomes 20 x 30. Whole pixels only
    // change places in a quarter turn, so the bytes are compared exactly, without the tolerance of
    // expectWithinOne.
    TurnScript script{"90"};
    ASSERT_EQ(run(&bmpxRotateBitmapDlg, script), 1);
    EXPECT_EQ(script.caption, "Rotate Image");
    EXPECT_EQ(script.switchLabel, "Adjust Size");
    const Reference expected = turnReference({"orient", "30", "20", "3", "5"}, pixtest::bytesOf(source));
    EXPECT_EQ(widthOf(destination), 20);
    EXPECT_EQ(heightOf(destination), 30);
    EXPECT_EQ(valuesOf(pixtest::bytesOf(destination)), expected.bytes);
}

TEST_F(TurnDialogs, RotationAndShearAgreeWithScipy) {
    // The fill colour the dialogs offer is the one they last closed with:
    // white at first, as the reference is told.
    struct Case {
        int (*dialog)(unsigned, unsigned, HWND);
        TurnScript script;
        // Operation, width, height, angle in hundredths of a degree, switch and fill colour. The
        // typed "-135.5" thus appears as "-13550", and the switch as "0" or "1"; both must agree
        // with the script beside them.
        std::vector<std::string> reference;
    } cases[] = {
        {&bmpxRotateBitmapDlg, {"30", false}, {"rotate", "30", "20", "3000", "0", "0xFFFFFF"}},
        {&bmpxRotateBitmapDlg, {"-135.5", true}, {"rotate", "30", "20", "-13550", "1", "0xFFFFFF"}},
        {&bmpxShearBitmapDlg, {"20", true}, {"shear", "30", "20", "2000", "1", "0xFFFFFF"}},
        {&bmpxShearBitmapDlg, {"-35", false}, {"shear", "30", "20", "-3500", "0", "0xFFFFFF"}},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.reference[0] + " " + c.script.angle);
        ASSERT_EQ(run(c.dialog, c.script), 1);
        expectWithinOne(c.reference);
    }
}

TEST_F(TurnDialogs, CancelKeepsTheImageButRemembersTheValues) {
    TurnScript script{"12.5", false, IDCANCEL};
    ASSERT_EQ(run(&bmpxShearBitmapDlg, script), IDCANCEL);
    EXPECT_EQ(script.caption, "Shear Image");
    EXPECT_EQ(script.switchLabel, "&Horizontal");
    EXPECT_EQ(widthOf(destination), 4) << "the destination is untouched";
    double angle = 0;
    // The starting values differ from the expected ones (0 against 12.5, 7 against 0, 0 against
    // white), so a getter that writes nothing fails. The same getter reports the values of the
    // shear dialog, with its switch as the second one.
    unsigned long horizontal = 7, fill = 0;
    EXPECT_EQ(bmpxGetRotateDlgParams(&angle, &horizontal, &fill), 1);
    EXPECT_EQ(angle, 12.5);
    EXPECT_EQ(horizontal, 0u);
    EXPECT_EQ(fill, 0x00FFFFFFu);
    EXPECT_EQ(bmpxGetRotateDlgParams(nullptr, nullptr, nullptr), 1) << "null pointers are skipped";
}

TEST_F(TurnDialogs, TheAngleStaysWithinItsRange) {
    // Cancel is enough here, because the values are remembered without an image being made. An
    // angle out of range becomes 0; it is not cut down to the limit, so 50 does not turn into 45.
    TurnScript shear{"50", true, IDCANCEL};
    run(&bmpxShearBitmapDlg, shear);
    double angle = -1;
    bmpxGetRotateDlgParams(&angle, nullptr, nullptr);
    EXPECT_EQ(angle, 0.0) << "shear: at most 45 degrees";
    // The limit itself is accepted. It also leaves -360 behind, so the 0 expected after 361 must
    // be a fresh reset and not a leftover.
    TurnScript rotation{"-360", true, IDCANCEL};
    run(&bmpxRotateBitmapDlg, rotation);
    bmpxGetRotateDlgParams(&angle, nullptr, nullptr);
    EXPECT_EQ(angle, -360.0);
    TurnScript beyond{"361", true, IDCANCEL};
    run(&bmpxRotateBitmapDlg, beyond);
    bmpxGetRotateDlgParams(&angle, nullptr, nullptr);
    EXPECT_EQ(angle, 0.0) << "rotation: at most 360 degrees";
}

TEST_F(TurnDialogs, CalibrationStaysOnlyForRotatedSquarePixels) {
    struct Case {
        int (*dialog)(unsigned, unsigned, HWND);
        double scaleY;
        bool kept;
    } cases[] = {
        {&bmpxRotateBitmapDlg, 0.25, true},
        {&bmpxRotateBitmapDlg, 0.5, false},
        {&bmpxShearBitmapDlg, 0.25, false},
    };
    for (const Case& c : cases) {
        // The destination carries its calibration from one case to the next: after the first case
        // has kept it, the second must actively return scale 1.0 and the pixel unit.
        calibrate(source, 0.25, c.scaleY);
        TurnScript script{"10"};
        ASSERT_EQ(run(c.dialog, script), 1);
        EXPECT_EQ(imgGetScaleX(destination), c.kept ? 0.25 : 1.0);
        EXPECT_EQ(imgGetScaleY(destination), c.kept ? c.scaleY : 1.0);
        EXPECT_EQ(imgGetUnitX(destination), c.kept ? KPX_UNIT_METRE : KPX_UNIT_PIXEL);
        EXPECT_EQ(imgGetUnitY(destination), c.kept ? KPX_UNIT_METRE : KPX_UNIT_PIXEL);
    }
}

TEST_F(TurnDialogs, TheSourceMayBeTheDestination) {
    TurnScript script{"270"};
    winSetModalDialogHandler(&driveTurnDialog, &script);
    // Computed before the dialog runs, as the turn overwrites the source. Clockwise by 270 degrees
    // is code 7, the quarter turn to the left.
    const Reference expected = turnReference({"orient", "30", "20", "3", "7"}, pixtest::bytesOf(source));
    ASSERT_EQ(bmpxRotateBitmapDlg(source, source, preview), 1);
    EXPECT_EQ(valuesOf(pixtest::bytesOf(source)), expected.bytes);
}

// Chooses red 20, green 100, blue 200 in the colour dialog that "&Fill
// Color..." opens (OK, or Cancel when `keep` is false), then OK in the
// rotation dialog after typing 30 degrees.
struct FillScript {
    bool keep = true;
    int colourDialogs = 0;
};

// Serves two dialogs, one nested in the other. The first call gets the rotation dialog; its click
// on the fill button opens the colour dialog, for which this function is called again before that
// click returns. Control 706 tells the two apart.
int driveFill(HWND dialog, void* context) {
    auto* script = static_cast<FillScript*>(context);
    if (GetDlgItem(dialog, 706)) {
        ++script->colourDialogs;
        SetDlgItemInt(dialog, 706, 20, FALSE);
        SetDlgItemInt(dialog, 707, 100, FALSE);
        SetDlgItemInt(dialog, 708, 200, FALSE);
        SendMessage(dialog, WM_LBUTTONUP, 0, 0);  // the colour is offered
        return script->keep ? IDOK : IDCANCEL;
    }
    // Turns the size adjustment off, matching the "0" passed to the reference script.
    CheckDlgButton(dialog, kSwitchBox, BST_UNCHECKED);
    SendMessage(dialog, WM_COMMAND, MAKEWPARAM(kSwitchBox, BN_CLICKED),
                reinterpret_cast<LPARAM>(GetDlgItem(dialog, kSwitchBox)));
    SetDlgItemText(dialog, kAngleField, "30");
    // SendMessage returns only once the colour dialog has closed, so the chosen colour is settled
    // before the rotation dialog is confirmed.
    SendMessage(dialog, WM_COMMAND, MAKEWPARAM(kFillButton, BN_CLICKED),
                reinterpret_cast<LPARAM>(GetDlgItem(dialog, kFillButton)));
    return IDOK;
}

// Last of the rotation tests: the other ones expect the white fill offered
// at first.
TEST_F(TurnDialogs, TheChosenFillColourFillsTheCorners) {
    // The cancelled run has to come first: it expects white, and the kept colour stays remembered
    // afterwards.
    for (bool keep : {false, true}) {
        SCOPED_TRACE(keep ? "colour kept" : "colour dialog cancelled");
        FillScript script{keep};
        winSetModalDialogHandler(&driveFill, &script);
        ASSERT_EQ(bmpxRotateBitmapDlg(source, destination, preview), 1);
        EXPECT_EQ(script.colourDialogs, 1);
        // The colour is written as 0xBBGGRR: blue 200 is C8, green 100 is 64, red 20 is 14.
        const char* fill = keep ? "0xC86414" : "0xFFFFFF";
        expectWithinOne({"rotate", "30", "20", "3000", "0", fill});
        unsigned long remembered = 0;
        bmpxGetRotateDlgParams(nullptr, nullptr, &remembered);
        EXPECT_EQ(remembered, std::strtoul(fill, nullptr, 16));
    }
}

// What the user does in the Mirror/Rotate dialog.
struct OrientScript {
    // Clicked in this order; an empty list leaves the dialog's preselection alone.
    std::vector<UINT> buttons;  // tool bar commands clicked
    int button = IDOK;
    std::vector<UINT> checkedAtStart{};
    std::string tip{};
};

// Records the checked buttons first, since the clicks that follow may change them. The clicks go
// to the dialog as WM_COMMAND messages, as the tool bar would send them.
int driveOrientDialog(HWND dialog, void* context) {
    auto* script = static_cast<OrientScript*>(context);
    HWND bar = GetDlgItem(dialog, kToolBar);
    for (UINT command = 4001; command <= 4008; ++command)
        if (SendMessage(bar, TB_ISBUTTONCHECKED, command, 0)) script->checkedAtStart.push_back(command);
    for (UINT command : script->buttons)
        SendMessage(dialog, WM_COMMAND, MAKEWPARAM(command, BN_CLICKED), reinterpret_cast<LPARAM>(bar));
    char text[80] = "";
    // Builds the notification a tool bar sends when it needs a tip, here for button 4005. The
    // dialog answers by writing through pszText, at most cchTextMax characters; without an answer
    // the tip stays empty.
    NMTBGETINFOTIP tip{};
    tip.hdr.hwndFrom = bar;
    tip.hdr.idFrom = kToolBar;
    tip.hdr.code = TBN_GETINFOTIPA;
    tip.pszText = text;
    tip.cchTextMax = sizeof text;
    tip.iItem = 4005;
    SendMessage(dialog, WM_NOTIFY, kToolBar, reinterpret_cast<LPARAM>(&tip));
    script->tip = text;
    return script->button;
}

class OrientationDialog : public pixtest::Buffers {
protected:
    void TearDown() override {
        winSetModalDialogHandler(nullptr, nullptr);
        pixtest::Buffers::TearDown();
    }
};

TEST_F(OrientationDialog, ATurnPickedOnTheToolBarGoesIntoTheDestination) {
    const WORD source = pixtest::makeImage(9, 4, 1, KPX_TYPE_MONO, [](int x, int y) { return x * 20 + y; });
    const WORD destination = imgAlloc(2, 2, 1);
    // Two clicks in a row: the later one, 4005, must decide the result.
    OrientScript script{{4002, 4005}};
    winSetModalDialogHandler(&driveOrientDialog, &script);
    unsigned long code = BMPX_ORIENT_NONE;
    ASSERT_EQ(bmpxOrientateImageDlg(source, destination, &code), 1);
    EXPECT_EQ(code, static_cast<unsigned long>(BMPX_ORIENT_ROTATE_RIGHT));
    EXPECT_EQ(script.checkedAtStart, std::vector<UINT>{4008}) << "no code: the original";
    EXPECT_EQ(script.tip, "Rotates by 90 degrees to the right");
    const Reference expected = turnReference({"orient", "9", "4", "1", "5"}, pixtest::bytesOf(source));
    EXPECT_EQ(widthOf(destination), 4);
    EXPECT_EQ(valuesOf(pixtest::bytesOf(destination)), expected.bytes);
    EXPECT_EQ(imgGetInstance(destination), imgGetInstance(source) + 1);
    EXPECT_EQ(opGetDisplay(), destination);
}

TEST_F(OrientationDialog, APreselectionIsCheckedAndCancelLeavesAll) {
    const WORD source = pixtest::makeImage(5, 3, 1, KPX_TYPE_MONO, [](int x, int) { return x; });
    const WORD destination = imgAlloc(2, 2, 1);
    // Gives the display a known buffer, so that its return after Cancel can be checked.
    opSetDisplay(source);
    struct Case {
        unsigned long preselected;
        UINT checked;
    } cases[] = {{BMPX_ORIENT_ROTATE_180, 4006}, {9, 4008}, {BMPX_ORIENT_MIRROR_DIAGONAL, 4003}};
    // The preselected 9 is no valid code and must fall back to button 4008, the original, while
    // still coming back unchanged in the caller's variable.
    for (const Case& c : cases) {
        OrientScript script{{}, IDCANCEL};
        winSetModalDialogHandler(&driveOrientDialog, &script);
        unsigned long code = c.preselected;
        ASSERT_EQ(bmpxOrientateImageDlg(source, destination, &code), IDCANCEL);
        EXPECT_EQ(script.checkedAtStart, std::vector<UINT>{c.checked});
        EXPECT_EQ(code, c.preselected) << "not written after Cancel";
        EXPECT_EQ(widthOf(destination), 2);
        EXPECT_EQ(opGetDisplay(), source) << "the former display again";
    }
    // The expected 0 marks a refusal and differs from IDCANCEL, which a dialog that had opened and
    // been cancelled would return.
    EXPECT_EQ(bmpxOrientateImageDlg(source, 0xFFFF, nullptr), 0);
    const WORD empty = imgAlloc(2, 2, 1);
    bmpFree(empty);
    EXPECT_EQ(bmpxOrientateImageDlg(empty, destination, nullptr), 0);
}

}  // namespace
