// Spectrum overlays: the overlay dialog driven by posted clicks, the
// removal of a spectrum from every overlay list and the adjust mode's need
// of a current overlay.
#include "spectra_fixture.h"

#include <hosa/records.h>

#include <string>
#include <vector>

#include "dialog_driver.h"
#include "label_commands.h"
#include "labels.h"
#include "overlays.h"
#include "slots.h"
#include "spectra/spectra.h"

namespace {

// The tests share nine spectra, S1 to S9, in slots 1 to 9 with S1 active, and check the overlay
// list of S1. A callback is queued first; run() then opens the dialog, the callback clicks and
// checks while it is up, and the named button closes it. Overlay entries hold zero-based slot
// indices, so S2 appears as 1, and -1 marks a free position.
class Overlays : public SpectraFixture {
protected:
    void SetUp() override {
        SpectraFixture::SetUp();
        start(20, true);
        for (WORD n = 1; n <= 9; ++n) fill(n, std::vector<double>(64, n), 0, 1, ("S" + std::to_string(n)).c_str());
        activate(1);
    }
    static LRESULT run(bool state = false) {
        tagHOSACMD c{};
        if (state) c.nFlags = HOSACMD_QUERYSTATE;
        return vurCmdOverlays(&c);
    }
    // Sent rather than posted: the dialog has handled the click when this returns, so the next
    // line may check its effect.
    static void click(HWND dialog, int id) { SendMessage(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }
    static void selectPosition(HWND dialog, int p) { SendDlgItemMessage(dialog, 1200, LB_SETCURSEL, p, 0); }
    static std::string item(HWND dialog, int list, int index) {
        // LB_GETTEXT takes no buffer size, so an entry must fit 199 characters. For an index that
        // does not exist the text stays empty and the comparison fails.
        char text[200] = "";
        SendDlgItemMessage(dialog, list, LB_GETTEXT, index, reinterpret_cast<LPARAM>(text));
        return text;
    }
    std::vector<LONG> entries(WORD number) {
        std::vector<LONG> e;
        for (const tagSPCOVERLAY& o : slot(number).overlays) e.push_back(o.slotIndex);
        return e;
    }
};

}  // namespace

TEST_F(Overlays, SevenPositionsFillAndAddIsDisabled) {
    spectratest::pressWhenShown(IDOK, [](HWND dialog) {
        EXPECT_EQ(item(dialog, 1200, 0), "[green]");
        EXPECT_EQ(item(dialog, 1201, 0), "[2] S2");
        EXPECT_EQ(SendDlgItemMessage(dialog, 1201, LB_GETCOUNT, 0, 0), 8);
        // No position is chosen between the clicks, as each add moves on to the next free one. S2
        // to S8 are used up and S9 remains, so the button goes grey for want of a position, not of
        // a candidate.
        for (int i = 0; i < 7; ++i) click(dialog, 1202);
        EXPECT_EQ(item(dialog, 1200, 6), "[dark green: 8] S8");
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, 1202))) << "seven overlays";
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, 1204)));
    });
    EXPECT_EQ(run(), 1);
    EXPECT_EQ(entries(1), (std::vector<LONG>{1, 2, 3, 4, 5, 6, 7}));
    for (int p = 0; p < SPC_OVERLAYS; ++p) {
        EXPECT_EQ(slot(1).overlays[p].colour, p);
        EXPECT_EQ(slot(1).overlays[p].xFactor, 1.0);
        EXPECT_EQ(slot(1).overlays[p].yOffset, 0.0);
    }
}

TEST_F(Overlays, AddingIntoAnOccupiedPositionSwaps) {
    spectratest::pressWhenShown(IDOK, [](HWND dialog) {
        click(dialog, 1202);  // S2 into green
        // The first add moved the selection on, so green has to be chosen again to hit the
        // occupied position.
        selectPosition(dialog, 0);
        // S2 has left the candidates, which makes S3 the entry at index 0.
        SendDlgItemMessage(dialog, 1201, LB_SETCURSEL, 0, 0);  // S3
        click(dialog, 1202);
        EXPECT_EQ(item(dialog, 1200, 0), "[green: 3] S3");
        const LRESULT n = SendDlgItemMessage(dialog, 1201, LB_GETCOUNT, 0, 0);
        EXPECT_EQ(item(dialog, 1201, static_cast<int>(n) - 1), "(2) S2") << "back among the candidates";
    });
    EXPECT_EQ(run(), 1);
    EXPECT_EQ(slot(1).overlays[0].slotIndex, 2);
    EXPECT_EQ(slot(1).overlays[1].slotIndex, -1);
}

TEST_F(Overlays, CancelAfterRemovingAllRestoresEveryOverlay) {
    vurPlaceOverlay(slot(1), 0, 1);
    vurPlaceOverlay(slot(1), 3, 4);
    // Values other than the defaults 0 and 1 show that Cancel brings back the whole entry and does
    // not just place the spectrum anew.
    slot(1).overlays[3].xOffset = 12.5;
    slot(1).overlays[3].yFactor = 3;
    spectratest::pressWhenShown(IDCANCEL, [this](HWND dialog) {
        click(dialog, 1204);
        // The removal reaches the slot while the dialog is still open, so Cancel has to put the
        // old entries back.
        EXPECT_EQ(entries(1), std::vector<LONG>(7, -1));
        EXPECT_EQ(item(dialog, 1200, 3), "[magenta]");
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, 1204)));
    });
    EXPECT_EQ(run(), IDCANCEL);
    EXPECT_EQ(entries(1), (std::vector<LONG>{1, -1, -1, 4, -1, -1, -1}));
    EXPECT_EQ(slot(1).overlays[3].xOffset, 12.5);
    EXPECT_EQ(slot(1).overlays[3].yFactor, 3);
}

TEST_F(Overlays, OkCopiesTheOverlaidSpectrasLabels) {
    vurAddLabelEx(2, "from S2", 0, 0, 1000, 5, nullptr);
    spectratest::pressWhenShown(IDOK, [](HWND dialog) {
        click(dialog, 1202);
        CheckDlgButton(dialog, 1205, BST_CHECKED);
    });
    EXPECT_EQ(run(), 1);
    ASSERT_EQ(slot(1).labels.size(), 1u);
    EXPECT_STREQ(slot(1).labels[0].text, "from S2");
}

TEST_F(Overlays, ReciprocalUnitsAreNoCandidates) {
    // With S2 as the sole other spectrum, its xDomain alone decides whether there is a candidate.
    for (WORD n = 3; n <= 9; ++n) vurDelete(n);
    slot(2).xDomain = 1;
    EXPECT_EQ(run(true), 2) << "no other spectrum with the active one's unit kind";
    slot(2).xDomain = 0;
    EXPECT_EQ(run(true), 1);
    page->item(1).protection = 1;
    EXPECT_EQ(run(true), 2) << "write protected";
}

TEST_F(Overlays, DeletingASpectrumFreesItsEntriesEverywhere) {
    vurPlaceOverlay(slot(1), 2, 4);  // S5 over S1 (active) and S3
    vurPlaceOverlay(slot(3), 0, 4);
    vurPlaceOverlay(slot(3), 1, 5);
    slot(1).currentOverlay = 2;
    slot(1).overlayEdit = 1;
    EXPECT_TRUE(vurOverlayAdjusting(slot(1)));
    // The argument is a slot index, so 4 means S5. Entries behind a freed one keep their position,
    // and a current overlay that pointed to the freed entry becomes -1.
    vurRemoveOverlayRefs(4);
    EXPECT_EQ(slot(1).overlays[2].slotIndex, -1);
    EXPECT_EQ(slot(3).overlays[0].slotIndex, -1);
    EXPECT_EQ(slot(3).overlays[1].slotIndex, 5);
    EXPECT_EQ(slot(1).currentOverlay, -1);
    EXPECT_FALSE(vurOverlayAdjusting(slot(1)));
}

TEST_F(Overlays, AdjustModeNeedsACurrentOverlay) {
    struct Case {
        LONG current;
        bool occupied;
        bool adjusting;
    } cases[] = {{-1, true, false}, {7, true, false}, {0, false, false}, {0, true, true}, {6, true, true}};
    for (const Case& c : cases) {
        for (tagSPCOVERLAY& o : slot(1).overlays) o = tagSPCOVERLAY{};
        // The cases -1 and 7 lie outside the list of seven, so nothing is placed for them; 0 and 6
        // are its two ends.
        if (c.occupied && c.current >= 0 && c.current < SPC_OVERLAYS) vurPlaceOverlay(slot(1), c.current, 1);
        slot(1).currentOverlay = c.current;
        slot(1).overlayEdit = 1;
        EXPECT_EQ(vurOverlayAdjusting(slot(1)), c.adjusting) << c.current;
    }
}

TEST_F(Overlays, OverlayAtAChosenPosition) {
    spectratest::pressWhenShown(IDOK, [](HWND dialog) {
        EXPECT_EQ(SendDlgItemMessage(dialog, 1200, LB_GETCURSEL, 0, 0), 0) << "the first free position";
        // No add click follows: OK itself places the spectrum at the selected position.
        selectPosition(dialog, 4);
    });
    EXPECT_EQ(vurOverlayAt(6), IDOK);
    EXPECT_EQ(slot(1).overlays[4].slotIndex, 6);
    EXPECT_EQ(slot(1).overlays[4].colour, 4);
}
