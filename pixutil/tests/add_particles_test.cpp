// The "Add Particles" dialog and the "Define Border" dialog as a user sees
// them: the tool bar's buttons for each caller, Undo greyed without
// particles, tool tips that follow the Shift key; the border dialog's
// enabling, its previews, Cancel giving back the record exactly and OK
// storing it in the profile (read with crudini).
#include <kpx/buffers.h>
#include <kpx/monitors.h>
#include <kpx/particles.h>
#include <kpx/views.h>
#include <orvtest/orvtest.h>
#include <pixutil/shapes.h>
#include <win/modal_answers.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine_monitor.h"
#include "image_fixtures.h"

// A namespace of its own: the tests are compiled together in one unit.
namespace add_particles_test {

// kUndo is used in two ways: as the button id the tool bar is asked about and as the command sent
// to the dialog, so the two must stay the same number.
constexpr int kToolBar = 4000, kUndo = 4011;
constexpr int kWidthField = 1251, kProfileBox = 1252, kReverseBox = 1255;

// The handler gets a bare pointer to this object, and the steps mostly capture locals by
// reference. A Drive must therefore outlive the dialog call it answers.
struct Drive {
    std::function<int(HWND)> steps;
};

// The value the steps return is what the dialog call then gives its caller, so IDOK or IDCANCEL
// here stands for the button pressed.
int driveDialog(HWND dialog, void* context) { return static_cast<Drive*>(context)->steps(dialog); }

std::string captionOf(HWND window)
{
    char text[128] = "";
    GetWindowText(window, text, sizeof text);
    return text;
}

// The tool tip the tool bar's owner gives for a button now.
std::string toolTip(HWND dialog, int command)
{
    // The text is read from this buffer and not through tip.pszText. An owner that gives no text,
    // or only points pszText elsewhere, yields an empty string.
    char text[128] = "";
    NMTBGETINFOTIP tip{};
    tip.hdr.hwndFrom = GetDlgItem(dialog, kToolBar);
    tip.hdr.idFrom = kToolBar;
    tip.hdr.code = UINT(TBN_GETINFOTIP);
    tip.pszText = text;
    tip.cchTextMax = sizeof text;
    tip.iItem = command;
    // The request goes straight to the dialog in the tool bar's name, so no mouse has to hover
    // over a button.
    SendMessage(dialog, WM_NOTIFY, kToolBar, reinterpret_cast<LPARAM>(&tip));
    return text;
}

class AddParticlesDialog : public pixtest::Buffers {
protected:
    // A grey ramp from left to right; the last column holds 31 * 8 = 248, so the values fit one
    // byte.
    void SetUp() override { image = pixtest::makeImage(32, 24, 1, KPX_TYPE_MONO, [](int x, int) { return x * 8; }); }
    void TearDown() override
    {
        // The handler's context points to a local of the test body that has just ended, and Shift
        // would stay down for later tests, so both are reset even after a failed assertion.
        winSetModalDialogHandler(nullptr, nullptr);
        winSetKeyDown(VK_SHIFT, false);
        pixtest::Buffers::TearDown();
    }

    WORD image = KPX_NO_BUFFER;
};

TEST_F(AddParticlesDialog, AppendingOffersEightToolsAndShapesTen)
{
    struct Seen {
        std::string caption;
        LRESULT buttons = 0;
        // -1 means the dialog never ran, which keeps that case apart from 0, a greyed button.
        LRESULT undoEnabled = -1;
    };
    Seen seen;
    // One Drive answers all three dialogs of this test. Each run overwrites seen, so the
    // expectations must follow their own call directly.
    Drive look{[&](HWND dialog) {
        HWND tools = GetDlgItem(dialog, kToolBar);
        seen = Seen{captionOf(dialog), SendMessage(tools, TB_BUTTONCOUNT, 0, 0),
                    SendMessage(tools, TB_ISBUTTONENABLED, kUndo, 0)};
        return IDCANCEL;
    }};
    winSetModalDialogHandler(&driveDialog, &look);

    EXPECT_EQ(bmpxAddParticlesDlg(image, nullptr), IDCANCEL);
    EXPECT_EQ(seen.caption, "Append Particles");
    EXPECT_EQ(seen.buttons, 8) << "no fitting polygon, no rotated ellipse";
    EXPECT_EQ(seen.undoEnabled, 0) << "nothing to undo yet";

    EXPECT_EQ(bmpxAddParticlesDlg(image, "Nuclei"), IDCANCEL);
    EXPECT_EQ(seen.caption, "Nuclei");

    HBMPXSHAPE shape = bmpxAllocShapeHandle();
    EXPECT_EQ(bmpxSelectShape(shape, image, 0, 0), IDCANCEL);
    EXPECT_EQ(seen.caption, "Add Shape");
    EXPECT_EQ(seen.buttons, 10);
    EXPECT_EQ(bmpxShapeExists(shape), 1) << "the image became the shape buffer";
    bmpxFreeShapeHandle(shape);
}

// The image in the engine's own single view at 100 %, for the mouse tools.
class AddParticlesOnAView : public AddParticlesDialog {
protected:
    void SetUp() override
    {
        AddParticlesDialog::SetUp();
        orvReleaseLink(image);  // a detection an earlier test left on the number
        ASSERT_TRUE(monSetGrid(1, 1, 1));
        ASSERT_TRUE(viewSetImage(1, image));
        // At this zoom the tests can give mouse positions in image pixels.
        ASSERT_TRUE(viewSetZoom(1, 1.0));
        ASSERT_TRUE(viewSetFocus(1));
        // The view is taken as the first child of the window titled "Images". If there is no such
        // window the result is null and the assertion below stops the test.
        view = GetWindow(FindWindow(nullptr, "Images"), GW_CHILD);
        ASSERT_TRUE(view);
    }
    void TearDown() override
    {
        // Taken down in the reverse order of SetUp: first the monitor that shows the image, then
        // what the base fixture set up.
        pixtest::closeEngineMonitor();
        AddParticlesDialog::TearDown();
    }

    // Queues a box dragged from one pixel to another for the next tool,
    // then the middle button that ends the tool's next round.
    void queueBox(int x1, int y1, int x2, int y2) const
    {
        // Posted, not sent: the messages must wait in the queue until the tool runs and fetches
        // them. Sent ones would be handled before the tool has started.
        PostMessage(view, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x1, y1));
        PostMessage(view, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x2, y2));
        PostMessage(view, WM_LBUTTONUP, 0, MAKELPARAM(x2, y2));
    }
    // Call this after the last queueBox, since posted messages arrive in their order. It must be
    // there before the command starts the tool, because the steps cannot act again until the tool
    // returns.
    void queueEnd() const { PostMessage(view, WM_MBUTTONDOWN, MK_MBUTTON, MAKELPARAM(0, 0)); }

    HWND view = nullptr;
};

// Sent, so it returns only when the command has been handled. The callers count particles or
// release Shift on the next line.
void command(HWND dialog, int id) { SendMessage(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }

TEST_F(AddParticlesOnAView, ShiftHeldAtTheStartMakesTheEllipseToolDrawCircles)
{
    for (const bool shift : {false, true}) {
        SCOPED_TRACE(shift ? "with Shift" : "without Shift");
        orvReleaseLink(image);  // the ellipse of the round before
        Drive draw{[&](HWND dialog) {
            // The box is 18 wide and 8 high. The sides differ so that a circle can be told from an
            // ellipse by its height.
            queueBox(2, 2, 20, 10);
            queueEnd();
            // Shift is down only around the command, so that neither the queueing nor the end of
            // the dialog sees it.
            winSetKeyDown(VK_SHIFT, shift);
            command(dialog, 4005);
            winSetKeyDown(VK_SHIFT, false);
            return IDOK;
        }};
        winSetModalDialogHandler(&driveDialog, &draw);
        ASSERT_EQ(bmpxAddParticlesDlg(image, nullptr), IDOK);
        RECT box{};
        ASSERT_TRUE(orvGetDetectionBoundingRect(image, &box));
        EXPECT_EQ(box.right - box.left, 18);
        // With Shift the longer side counts for both directions: 18 by 18 in place of 18 by 8.
        EXPECT_EQ(box.bottom - box.top, shift ? 18 : 8);
    }
}

TEST_F(AddParticlesOnAView, UndoAndCancelTakeBackOnlyThisDialogsParticles)
{
    // This dialog ends with OK, which leaves one particle on the image before the second dialog
    // opens.
    Drive first{[&](HWND dialog) {
        queueBox(1, 1, 5, 5);
        queueEnd();
        command(dialog, 4006);
        return IDOK;
    }};
    winSetModalDialogHandler(&driveDialog, &first);
    ASSERT_EQ(bmpxAddParticlesDlg(image, nullptr), IDOK);
    ASSERT_EQ(orvGetParticleCount(image), 1);

    std::vector<int> counts;
    std::vector<LRESULT> undoEnabled;
    Drive second{[&](HWND dialog) {
        HWND tools = GetDlgItem(dialog, kToolBar);
        // Three boxes drawn in one run of the tool; a single queueEnd after the last one ends it.
        queueBox(8, 1, 12, 5);
        queueBox(14, 1, 18, 5);
        queueBox(20, 1, 24, 5);
        queueEnd();
        command(dialog, 4006);
        counts.push_back(orvGetParticleCount(image));
        undoEnabled.push_back(SendMessage(tools, TB_ISBUTTONENABLED, kUndo, 0));
        command(dialog, kUndo);
        counts.push_back(orvGetParticleCount(image));
        return IDCANCEL;
    }};
    winSetModalDialogHandler(&driveDialog, &second);
    ASSERT_EQ(bmpxAddParticlesDlg(image, nullptr), IDCANCEL);
    // One particle from before and three new ones make 4. Undo takes back one of the three, not
    // the whole run of the tool, which leaves 3. Cancel then removes the other two.
    EXPECT_EQ(counts, (std::vector<int>{4, 3}));
    EXPECT_EQ(undoEnabled, (std::vector<LRESULT>{1}));
    EXPECT_EQ(orvGetParticleCount(image), 1) << "the particle of the first dialog stays";
}

TEST_F(AddParticlesDialog, ToolTipsFollowTheShiftKey)
{
    // With Shift the commands 4002 and 4003 exchange their names, while 4001, 4009 and Undo keep
    // theirs.
    const struct {
        int command;
        const char* plain;
        const char* shifted;
    } cases[] = {
        {4001, "Polygon", "Polygon"},
        {4002, "Interpolating Polygon", "Fitting Polygon"},
        {4003, "Fitting Polygon", "Interpolating Polygon"},
        {4004, "Freehand polygon", "Freehand polygon (inverse)"},
        {4005, "Ellipse", "Circle"},
        {4008, "Rotated rectangle", "Rotated Square"},
        {4009, "Magic Wand", "Magic Wand"},
        {kUndo, "Undo", "Undo"},
    };
    std::vector<std::string> plain, shifted;
    // The same dialog is asked twice, so the second round shows that the text is chosen at the
    // time of the request and not when the dialog opens.
    Drive look{[&](HWND dialog) {
        for (const auto& c : cases) plain.push_back(toolTip(dialog, c.command));
        winSetKeyDown(VK_SHIFT, true);
        for (const auto& c : cases) shifted.push_back(toolTip(dialog, c.command));
        winSetKeyDown(VK_SHIFT, false);
        return IDCANCEL;
    }};
    winSetModalDialogHandler(&driveDialog, &look);
    HBMPXSHAPE shape = bmpxAllocShapeHandle();
    // The tips are asked in the shape dialog because the append dialog has no button for the
    // fitting polygon.
    ASSERT_EQ(bmpxSelectShape(shape, image, 0, 0), IDCANCEL);
    bmpxFreeShapeHandle(shape);
    // If the dialog never ran, both vectors are empty and the loop below would read past their
    // ends.
    ASSERT_EQ(plain.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(plain[i], cases[i].plain) << cases[i].command;
        EXPECT_EQ(shifted[i], cases[i].shifted) << cases[i].command;
    }
}

// What the border dialog's preview saw, through the border it previews.
struct Previews {
    tagBMPX_BORDER* border;
    std::vector<tagBMPX_BORDER> seen;
};

// The first two values and the user pointer come back from the call record of the fixture. The
// border itself is not passed, so it is read through the pointer in Previews.
void CALLBACK recordPreview(COLORREF first, int second, int reason, LPARAM user)
{
    EXPECT_EQ(first, 7u);
    EXPECT_EQ(second, 8);
    EXPECT_EQ(reason, 1);
    auto* previews = reinterpret_cast<Previews*>(user);
    // A copy is kept, since the dialog goes on changing the same record.
    previews->seen.push_back(*previews->border);
}

// CB_SETCURSEL changes the selection without telling the parent, so the notification a user's
// choice would cause is sent by hand.
void choose(HWND dialog, int box, int index)
{
    SendDlgItemMessage(dialog, box, CB_SETCURSEL, index, 0);
    SendMessage(dialog, WM_COMMAND, MAKEWPARAM(box, CBN_SELCHANGE),
                reinterpret_cast<LPARAM>(GetDlgItem(dialog, box)));
}

// Sends only the notification and does not change a check mark. For a check box, set the state
// with CheckDlgButton first.
void click(HWND dialog, int button)
{
    SendMessage(dialog, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
                reinterpret_cast<LPARAM>(GetDlgItem(dialog, button)));
}

bool enabled(HWND dialog, int id) { return IsWindowEnabled(GetDlgItem(dialog, id)) != FALSE; }

// The members are chained: call points to previews, and previews points to border. Each preview
// thus records the state of border at that moment. The width starts at 0, the state in which the
// profile box is disabled.
class BorderDialog : public ::testing::Test {
protected:
    void TearDown() override { winSetModalDialogHandler(nullptr, nullptr); }

    tagBMPX_BORDER border{0, BMPX_BORDER_SINE, 0.75};
    Previews previews{&border, {}};
    tagBMPX_PREVIEWCALL call{&recordPreview, 7, 8, reinterpret_cast<LPARAM>(&previews)};
};

TEST_F(BorderDialog, ChangesArePreviewedAndCancelGivesTheRecordBackExactly)
{
    std::vector<bool> profileEnabled, reverseEnabled;
    Drive edit{[&](HWND dialog) {
        profileEnabled.push_back(enabled(dialog, kProfileBox));
        // Setting the text also raises the edit field's change notification, which causes the
        // first preview.
        SetDlgItemText(dialog, kWidthField, "12");
        profileEnabled.push_back(enabled(dialog, kProfileBox));
        reverseEnabled.push_back(enabled(dialog, kReverseBox));
        choose(dialog, kProfileBox, 2);  // "Cosinus"
        reverseEnabled.push_back(enabled(dialog, kReverseBox));
        CheckDlgButton(dialog, kReverseBox, BST_CHECKED);
        click(dialog, kReverseBox);
        return IDCANCEL;
    }};
    winSetModalDialogHandler(&driveDialog, &edit);
    // Copied before the dialog opens, because the dialog works directly on border.
    const tagBMPX_BORDER before = border;
    EXPECT_EQ(bmpxEditBorder(nullptr, &border, TRUE, TRUE, &call), IDCANCEL);

    EXPECT_EQ(profileEnabled, (std::vector<bool>{false, true})) << "the profile only with a width";
    EXPECT_EQ(reverseEnabled, (std::vector<bool>{false, true})) << "reverse only for cosine and exponential";
    // One preview each for the width, the profile, the reverse box and Cancel. Setting the check
    // mark alone adds none.
    ASSERT_EQ(previews.seen.size(), 4u);
    EXPECT_EQ(previews.seen[0].width, 12u);
    EXPECT_EQ(previews.seen[1].profile, BMPX_BORDER_COSINE);
    EXPECT_EQ(previews.seen[2].profile, BMPX_BORDER_COSINE | BMPX_BORDER_REVERSE);
    EXPECT_EQ(std::memcmp(&previews.seen[3], &before, sizeof before), 0) << "the old border previewed again";
    // Comparing bytes covers the whole record, including the third value that the test never
    // edits.
    EXPECT_EQ(std::memcmp(&border, &before, sizeof before), 0);
    EXPECT_FALSE(std::filesystem::exists(orvtest::homeDir() / "orvantix.ini")) << "Cancel stores nothing";
}

TEST_F(BorderDialog, OkKeepsTheChangesAndStoresThem)
{
    Drive edit{[&](HWND dialog) {
        // The width comes first, since the profile box is enabled only when there is one.
        SetDlgItemText(dialog, kWidthField, "30");
        choose(dialog, kProfileBox, 3);  // "Exponentiel"
        return IDOK;
    }};
    winSetModalDialogHandler(&driveDialog, &edit);
    EXPECT_EQ(bmpxEditBorder(nullptr, &border, TRUE, TRUE, &call), IDOK);
    EXPECT_EQ(border.width, 30u);
    EXPECT_EQ(border.profile, BMPX_BORDER_EXPONENTIAL);
    EXPECT_EQ(border.third, 0.75);
    const std::string profile = (orvtest::homeDir() / "orvantix.ini").string();
    const auto read = orvtest::runTool("crudini", {"--get", profile, "Shapes", "BorderData"});
    // The width 30 stands second in the stored line, and the untouched 0.75 is written with six
    // decimals.
    EXPECT_EQ(read.out, "8,30,0.750000\n") << read.err;

    // Without asking nothing shows and the saved border is what a null
    // record edits.
    winSetModalDialogHandler(nullptr, nullptr);
    EXPECT_EQ(bmpxEditBorder(nullptr, nullptr, FALSE, FALSE, nullptr), 1);
}

}  // namespace add_particles_test
