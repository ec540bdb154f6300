// The label dialog's mouse loops: the text placed with the rectangle
// tracker (button 204) and the anchor chosen on the graph (button 205),
// driven by mouse messages posted to the view.
#include "spectra_fixture.h"

#include <afx/view.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <vector>

#include "dialog_driver.h"
#include "graph_tools.h"
#include "label_commands.h"
#include "labels.h"
#include "markers.h"
#include "module.h"
#include "mouse_driver.h"
#include "slots.h"
#include "spectra/spectra.h"

namespace {

using spectratest::postAt;
using spectratest::postAtChannel;
using spectratest::whenPicking;

constexpr int kPlace = 204, kPickAnchor = 205;

// Slot 1 holds a straight line in which channel, x and value are the same number, so the tests can
// work out expected positions from the channel alone. Each test adds its own label, drives one of
// the dialog's two mouse loops and then reads the label back from the slot.
class LabelMouse : public SpectraFixture {
protected:
    void SetUp() override {
        SpectraFixture::SetUp();
        start(20, true);
        // The frames have to be shown because one test reads pixels from the view's device
        // context, and a hidden window has none to give.
        mainFrame->ShowWindow(SW_SHOWNORMAL);
        spectra::module().frame->ShowWindow(SW_SHOWNORMAL);
        std::vector<double> rising(100);
        for (size_t i = 0; i < rising.size(); ++i) rising[i] = double(i);
        fill(1, rising, 0, 1);  // x = channel = value
        activate(1);
        vurShowSlot(0);
        drainQueue();
    }
    // Edits the only label: `button` pressed in the dialog while `mouse` is
    // posted once its loop runs; the dialog then closes with OK.
    void pressInDialog(int button, std::function<void()> mouse) {
        // Both callbacks are registered before the command starts, since runCommand returns after
        // the dialog has closed. The button click is sent, not posted, so it comes back when the
        // mouse loop has ended, and OK is pressed after that.
        whenPicking(std::move(mouse));
        spectratest::pressWhenShown(IDOK, [button](HWND dialog) {
            SendMessage(dialog, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0);
        });
        ASSERT_EQ(spectratest::runCommand(&vurCmdEditLabels), 1);
    }
    // The label is looked up afresh on each call, so it stays right after the labels are cleared
    // and added again; at() throws if the slot has none.
    tagSPCLABEL& label() { return slot(1).labels.at(0); }
    LONG anchorLogX(LONG channel) { return vurChannelToLogX(slot(1), channel, vurXUnitsPerChannel(slot(1))); }
    LONG anchorLogY(LONG channel) {
        // The channel is passed as the value, which holds just for the rising line filled in
        // SetUp. No marker factor enters here.
        return vurValueToLogY(double(channel), slot(1), vurYUnitsPerValue(slot(1)));
    }
    // Where a logical point lands after the round trip through the view's pixels.
    static POINT dropped(POINT logical) { return vurViewToLogical(vurLogicalToView(logical)); }
    // One pixel of the view in logical units, and a little more.
    static LONG pixel() {
        // Logical y grows upwards while pixel y grows downwards, so the differences need abs. The
        // larger axis is taken, and the extra 1 absorbs rounding.
        const POINT origin = vurViewToLogical({0, 0}), step = vurViewToLogical({1, 1});
        return std::max(std::abs(step.x - origin.x), std::abs(step.y - origin.y)) + 1;
    }
};

}  // namespace

TEST_F(LabelMouse, PlacedTextTakesTheDroppedCorner) {
    // The target is in logical units. The anchor matters for the anchored cases; the absolute ones
    // pass 0.
    struct Case {
        const char* what;
        BYTE flags;
        POINT to;
        LONG anchor;
    } cases[] = {
        {"absolute", SPCLABELEX_ABSOLUTE, {3000, 6000}, 0},
        {"absolute centred: the middle of the text", SPCLABELEX_ABSOLUTE | SPCLABELEX_CENTRED, {3000, 6000}, 0},
        {"anchored", 0, {7000, 8500}, 40},
        {"anchored centred", SPCLABELEX_CENTRED, {2000, 4000}, 60},
    };
    for (const Case& c : cases) {
        // Without this the label of the case before would still be the one at index 0.
        vurClearLabels(slot(1));
        ASSERT_EQ(vurAddLabelEx(1, "Fe L3", c.flags, 5000, 5000, c.anchor, nullptr), 1u);
        // For an anchored label the two 5000s are offsets from the anchor, not a place. They are
        // replaced so that the text starts 500 above its anchor point.
        if (!(c.flags & SPCLABELEX_ABSOLUTE)) {
            label().xOffset = 0;
            label().yPosition = 500;
        }
        const POINT to = c.to;
        pressInDialog(kPlace, [to] {
            postAt(WM_MOUSEMOVE, {to.x - 500, to.y - 500}, 0);
            postAt(WM_MOUSEMOVE, to, 0);
            postAt(WM_LBUTTONDOWN, to);
            postAt(WM_LBUTTONUP, to, 0);
        });
        const LONG width = label().textRect.right - label().textRect.left;
        // A width of 0 would mean the text rectangle was not filled in, and the centred cases
        // would then expect the left edge instead of the middle.
        ASSERT_GT(width, 0) << c.what;
        const POINT at = dropped(to);
        // The tracker drops the left edge, but a centred label stores its middle. A text 800 wide
        // dropped at x 3000 is therefore expected at 3400.
        const LONG x = (c.flags & SPCLABELEX_CENTRED) ? at.x + width / 2 : at.x;
        if (c.flags & SPCLABELEX_ABSOLUTE) {
            EXPECT_EQ(label().absoluteX, x) << c.what;
            EXPECT_EQ(label().absoluteY, at.y) << c.what;
        } else {
            // Anchored labels store the distance from the anchor's point on the curve. With no
            // markers in the slot the height is not divided.
            EXPECT_EQ(label().xOffset, x - anchorLogX(c.anchor)) << c.what;
            EXPECT_EQ(label().yPosition, at.y - anchorLogY(c.anchor)) << c.what;
            EXPECT_EQ(label().anchor, c.anchor) << c.what;
        }
        EXPECT_FALSE(vurPickModeFlag()) << "the view has its mouse back";
    }
}

TEST_F(LabelMouse, PlacedAnchoredTextDividesItsHeightByTheFactor) {
    // From channel 10 on the curve shows five times the values.
    slot(1).markers.push_back({10, 10.0, 5, 0, 0});
    // The marker is pushed straight into the vector, so the count in the header has to be raised
    // by hand to match.
    slot(1).header.markerCount = 1;
    ASSERT_EQ(vurAddLabelEx(1, "peak", 0, 0, 300, 15, nullptr), 1u);
    const POINT to{4000, 1000};  // below the anchor's value: a negative offset
    pressInDialog(kPlace, [to] {
        postAt(WM_MOUSEMOVE, to, 0);
        // The release alone finishes placing; no button press has to come before it.
        postAt(WM_LBUTTONUP, to, 0);
    });
    const POINT at = dropped(to);
    ASSERT_DOUBLE_EQ(vurMarkerFactorAt(slot(1), 15), 5);
    // The drop has to lie below the anchor, or the rounding check proves nothing: a difference of
    // -503 divided by 5 is -100.6, which truncates to -100 where rounding down would give -101.
    ASSERT_LT(at.y, anchorLogY(15));
    EXPECT_EQ(label().yPosition, static_cast<LONG>((at.y - anchorLogY(15)) / 5.0)) << "truncated towards 0";
    EXPECT_EQ(label().xOffset, at.x - anchorLogX(15)) << "x is not divided";
}

TEST_F(LabelMouse, PlacedTextStaysInThePlotOrTheView) {
    // Anchored: the text's corner held at the plot's top-left corner.
    ASSERT_EQ(vurAddLabelEx(1, "anchored", 0, 0, 500, 30, nullptr), 1u);
    // The target lies left of the plot's edge at x 0 and above its top at y 10000, so both
    // directions are limited at once.
    pressInDialog(kPlace, [] {
        postAt(WM_MOUSEMOVE, {-1800, 10900}, 0);
        postAt(WM_LBUTTONUP, {-1800, 10900}, 0);
    });
    const LONG near = pixel();
    // Offset plus anchor position is the text's left edge, which should be 0. The limit acts on
    // whole pixels, hence the tolerance of about one pixel.
    EXPECT_LE(std::abs(label().xOffset + anchorLogX(30)), near) << "left edge on the plot's";
    EXPECT_LE(std::abs(label().yPosition + anchorLogY(30) - 10000), near) << "top edge on the plot's";

    // Absolute: kept inside the view, which reaches beyond the plot.
    vurClearLabels(slot(1));
    ASSERT_EQ(vurAddLabelEx(1, "absolute", SPCLABELEX_ABSOLUTE, 5000, 5000, 0, nullptr), 1u);
    pressInDialog(kPlace, [] {
        postAt(WM_MOUSEMOVE, {-1800, 10900}, 0);
        postAt(WM_LBUTTONUP, {-1800, 10900}, 0);
    });
    RECT client{};
    GetClientRect(spectratest::viewWindow(), &client);
    // The client area's top left corner gives the smallest x and the largest y in logical units.
    // The tighter of this corner and the label's own coordinate limits applies on each axis.
    const POINT corner = vurViewToLogical({client.left, client.top});
    EXPECT_LT(label().absoluteX, 0) << "beyond the plot";
    EXPECT_GE(label().absoluteX, std::max<LONG>(corner.x, SPCLABEL_MIN_X));
    EXPECT_GT(label().absoluteY, 10000);
    EXPECT_LE(label().absoluteY, std::min<LONG>(corner.y, SPCLABEL_MAX_Y));
}

TEST_F(LabelMouse, PlacingIsCancelledByEscapeOrTheRightButton) {
    ASSERT_EQ(vurAddLabelEx(1, "kept", SPCLABELEX_ABSOLUTE, 5000, 5000, 0, nullptr), 1u);
    bool enabledAfter = true;
    // The same label serves both rounds, so the second also starts from what the first cancel left
    // behind.
    for (UINT cancel : {UINT(WM_KEYDOWN), UINT(WM_RBUTTONDOWN)}) {
        whenPicking([cancel] {
            postAt(WM_MOUSEMOVE, {2000, 2000}, 0);
            if (cancel == WM_KEYDOWN)
                PostMessage(spectratest::viewWindow(), WM_KEYDOWN, VK_ESCAPE, 0);
            else
                postAt(WM_RBUTTONDOWN, {2000, 2000}, MK_RBUTTON);
        });
        // Capturing by reference is fine here because the command does not return before the
        // dialog has closed. The control's state must be read inside, as the control is gone
        // afterwards.
        spectratest::pressWhenShown(IDOK, [&](HWND dialog) {
            RECT before{};
            GetWindowRect(dialog, &before);
            SendMessage(dialog, WM_COMMAND, MAKEWPARAM(kPlace, BN_CLICKED), 0);
            RECT after{};
            GetWindowRect(dialog, &after);
            EXPECT_EQ(after.left, before.left) << "the dialog is back in its place";
            EXPECT_EQ(after.top, before.top);
            enabledAfter = IsWindowEnabled(GetDlgItem(dialog, 201));
        });
        ASSERT_EQ(spectratest::runCommand(&vurCmdEditLabels), 1);
        // The dialog still closes with OK, so unchanged coordinates show that the cancelled loop
        // itself left the place alone.
        EXPECT_EQ(label().absoluteX, 5000);
        EXPECT_EQ(label().absoluteY, 5000);
        EXPECT_TRUE(enabledAfter) << "an absolute place inside the plot";
    }
}

TEST_F(LabelMouse, AbsoluteCheckIsOffWhileThePlaceLiesOutsideThePlot) {
    ASSERT_EQ(vurAddLabelEx(1, "outside", SPCLABELEX_ABSOLUTE, 5000, 5000, 0, nullptr), 1u);
    bool placeEnabled = false, absoluteEnabled = true;
    whenPicking([] {
        postAt(WM_MOUSEMOVE, {-1000, 5000}, 0);
        postAt(WM_LBUTTONUP, {-1000, 5000}, 0);
    });
    spectratest::pressWhenShown(IDOK, [&](HWND dialog) {
        SendMessage(dialog, WM_COMMAND, MAKEWPARAM(kPlace, BN_CLICKED), 0);
        const std::filesystem::path png = orvtest::binDir() / "test-artefacts" / "spectrum_labels_dialog.png";
        std::filesystem::create_directories(png.parent_path());
        EXPECT_TRUE(winRenderWindowToImage(dialog, png.string().c_str()));
        // Both states are read right after placing, before the text field is changed below.
        absoluteEnabled = IsWindowEnabled(GetDlgItem(dialog, 201));
        placeEnabled = IsWindowEnabled(GetDlgItem(dialog, kPlace));
        spectratest::typeInto(dialog, 200, "  ");
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, kPlace))) << "blank text";
        // The text is put back before OK is pressed, so the label is not confirmed with a blank
        // text.
        spectratest::typeInto(dialog, 200, "outside");
    });
    ASSERT_EQ(spectratest::runCommand(&vurCmdEditLabels), 1);
    EXPECT_LT(label().absoluteX, 0);
    EXPECT_FALSE(absoluteEnabled) << "x left of the plot";
    EXPECT_TRUE(placeEnabled);
}

TEST_F(LabelMouse, ChosenAnchorKeepsTheTextInItsPlace) {
    ASSERT_EQ(vurAddLabelEx(1, "moved", 0, 200, 1000, 20, nullptr), 1u);
    std::string field;
    int lineDark = -1;
    const auto drawnLine = [&] {
        // The vertical line at channel 60, halfway up the plot.
        HWND view = spectratest::viewWindow();
        HDC dc = GetDC(view);
        const POINT at = vurLogicalToView({anchorLogX(60), 2000});
        lineDark = 0;
        for (int dy = 0; dy < 10; ++dy) {
            const COLORREF c = GetPixel(dc, at.x, at.y + dy);
            // Adds 1 for a pixel whose three colour parts sum to less than 200: grey 60 gives 180
            // and counts, white gives 765 and does not. Ten dark rows in a column make the line.
            lineDark += GetRValue(c) + GetGValue(c) + GetBValue(c) < 200;
        }
        ReleaseDC(view, dc);
        const std::filesystem::path png = orvtest::binDir() / "test-artefacts" / "spectrum_label_anchor_pick.png";
        std::filesystem::create_directories(png.parent_path());
        winRenderWindowToImage(view, png.string().c_str());
        // The press ends the choice, so it is posted after the pixels have been read and the
        // picture taken.
        postAtChannel(WM_LBUTTONDOWN, 60, 3000);
    };
    whenPicking([&] {
        postAtChannel(WM_MOUSEMOVE, 35, 3000);
        postAtChannel(WM_MOUSEMOVE, 60, 3000);
        // Registered from inside the first callback so that it runs later in the loop: at this
        // point the moves are merely posted, and the line is not yet at channel 60.
        whenPicking(drawnLine);
    });
    // A copy taken before the command, as the reference for where the text stood.
    const RECT text = label().textRect;
    spectratest::pressWhenShown(IDOK, [&](HWND dialog) {
        SendMessage(dialog, WM_COMMAND, MAKEWPARAM(kPickAnchor, BN_CLICKED), 0);
        field = spectratest::textOf(dialog, 202);
    });
    ASSERT_EQ(spectratest::runCommand(&vurCmdEditLabels), 1);
    EXPECT_EQ(lineDark, 10) << "the vertical line is shown while choosing";
    EXPECT_EQ(label().anchor, 60);
    EXPECT_EQ(field, "60");
    // The old anchor plus the old offset is the text's x, from which the new anchor is taken away.
    // With anchors at 2000 and 6000 the text stands at 2200 and the new offset is -3800.
    EXPECT_EQ(label().xOffset, anchorLogX(20) + 200 - anchorLogX(60)) << "the text keeps its x";
    EXPECT_EQ(label().yPosition, text.top - anchorLogY(60)) << "and its y";
    EXPECT_EQ(label().textRect.top, text.top) << "drawn where it was";
    EXPECT_EQ(label().textRect.left, text.left);
}

TEST_F(LabelMouse, ChoosingTheAnchorIsCancelledByEscapeTheRightButtonOrAnAbort) {
    ASSERT_EQ(vurAddLabelEx(1, "kept", 0, 0, 1000, 20, nullptr), 1u);
    HWND main = mainFrame->m_hWnd;
    // Two of the cancels go to the view, while the loss of activation is posted to the main
    // window.
    const std::function<void()> cancels[] = {
        [] { PostMessage(spectratest::viewWindow(), WM_KEYDOWN, VK_ESCAPE, 0); },
        [] { postAtChannel(WM_RBUTTONDOWN, 70); },
        [main] { PostMessage(main, WM_ACTIVATEAPP, FALSE, 0); },
    };
    for (const auto& cancel : cancels) {
        pressInDialog(kPickAnchor, [cancel] {
            postAtChannel(WM_MOUSEMOVE, 70, 3000);
            cancel();
            postAtChannel(WM_LBUTTONDOWN, 80, 3000);  // after the end: for the dialog, not the loop
        });
        // Clears what the late press may have left in the queue, so that it cannot reach the loop
        // of the next round.
        drainQueue();
        EXPECT_EQ(label().anchor, 20);
        EXPECT_EQ(label().xOffset, 0);
        EXPECT_EQ(label().yPosition, 1000);
        EXPECT_FALSE(vurPickRunning());
    }
}
