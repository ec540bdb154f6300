// Factor markers: the factor series, free channels, copies between
// spectra and the energy position commands with their dialogs.
#include "spectra_fixture.h"

#include <hosa/records.h>

#include <filesystem>
#include <vector>

#include "dialog_driver.h"
#include "label_commands.h"
#include "markers.h"
#include "slots.h"

namespace {

// Slot 1 holds 500 channels of value 10 with x equal to the channel, so a marker's channel and x
// are the same number here. Tests place markers directly with addMarker, then call the marker
// functions or run the commands with a dialog, and compare the remaining channels in list order.
class Markers : public SpectraFixture {
protected:
    void SetUp() override {
        SpectraFixture::SetUp();
        start(20, true);
        fill(1, std::vector<double>(500, 10.0), 0, 1);  // x = channel
        activate(1);
    }
    static LRESULT run(LRESULT(CALLBACK* handler)(tagHOSACMD*), bool state = false) {
        return spectratest::runCommand(handler, state);
    }
    // Writes the marker directly into the slot, without sorting or keeping a distance, so tests
    // have to add channels in ascending order. The count in the header is set by hand because
    // nothing else keeps it in step here.
    void addMarker(LONG channel, double factor = 2) {
        slot(1).markers.push_back({channel, vurChannelToX(slot(1).header, channel), factor, 0, 0});
        slot(1).header.markerCount = static_cast<WORD>(slot(1).markers.size());
    }
    // The order of the list is kept, so comparing the result checks the sorting as well as the
    // channels.
    std::vector<LONG> channels() {
        std::vector<LONG> c;
        for (const tagSPCMARKER& m : slot(1).markers) c.push_back(m.channel);
        return c;
    }
};

}  // namespace

// Adds up the fields, 4 + 16 + 8 bytes, and not the size of a struct, which could include padding
// in front of the doubles.
TEST_F(Markers, RecordIsTwentyEightBytesInTheFile) {
    // channel, x value, factor, step point x and y.
    EXPECT_EQ(sizeof(LONG) + 2 * sizeof(double) + 2 * sizeof(LONG), 28u);
}

// A value between two factors moves on in the direction of the change: 7 typed over 5 goes up to
// 10, typed over 10 it goes down to 5. A value already in the series stays, and values outside it
// end at 2 or 1000000000. The 27 entries fit the steps 2, 5, 10 over nine decades.
TEST_F(Markers, FactorsSnapToTheSeries) {
    struct Case {
        double typed, previous, expected;
    } cases[] = {{7, 5, 10}, {7, 10, 5}, {2000000000, 1000000000, 1000000000}, {20, 5, 20}, {1, 2, 2},
                 {3, 5, 2},  {600000000, 500000000, 1000000000}};
    for (const Case& c : cases) EXPECT_EQ(vurSnapFactor(c.typed, c.previous), c.expected) << c.typed;
    DWORD count = 0;
    const double* series = vurFactorSeries(&count);
    EXPECT_EQ(count, 27u);
    EXPECT_EQ(series[26], 1000000000);
}

// A place is free when it is at least 5 channels from each marker and inside the displayed range.
// From 199 the search is pushed by 200 to 205 and by 205 to 210; to the left, 207 goes to 200 and
// then to 195. The third argument is the index of a marker to ignore, the fourth the channel to
// return when the range ends first.
TEST_F(Markers, FreeChannels) {
    for (LONG c : {98, 200, 205}) addMarker(c);
    slot(1).first = 0;
    slot(1).last = 499;
    EXPECT_EQ(vurFreeChannelRight(slot(1), 100, -1, -1), 103);
    EXPECT_EQ(vurFreeChannelRight(slot(1), 199, -1, -1), 210) << "walks past both";
    EXPECT_EQ(vurFreeChannelLeft(slot(1), 207, -1, -1), 195);
    EXPECT_EQ(vurFreeChannelRight(slot(1), 201, 1, -1), 210) << "marker 1 skipped, 205 still in the way";
    // With the view ending at 207 the free channel 210 can no longer be used.
    slot(1).last = 207;
    EXPECT_EQ(vurFreeChannelRight(slot(1), 203, -1, 7), 7) << "beyond the view: the fallback";
    EXPECT_EQ(vurFreeChannelRight(slot(1), 203, -1, 203), -1) << "blocked and the fallback is the start";
}

// The factors multiply from left to right, starting at the marker's own channel: 2 at channel 100,
// then 2 * 5 = 10 beyond 200. The 1000 at channel 0 is left out.
TEST_F(Markers, FactorAtAChannel) {
    addMarker(0, 1000);
    addMarker(100, 2);
    addMarker(200, 5);
    EXPECT_EQ(vurMarkerFactorAt(slot(1), 50), 1.0) << "a marker at the first displayed channel counts not";
    EXPECT_EQ(vurMarkerFactorAt(slot(1), 100), 2.0);
    EXPECT_EQ(vurMarkerFactorAt(slot(1), 499), 10.0);
}

// Markers are copied by x value. The target runs from x 50 to 150, so x 100 lands on channel 50. A
// marker on the target's last x is left out, just like those outside it.
TEST_F(Markers, CopiesTakeTheTargetsChannels) {
    addMarker(10, 5);   // x 10: below the target
    addMarker(100, 2);  // x 100
    addMarker(150, 10); // x 150: the target's last x
    addMarker(300, 20); // beyond
    fill(2, std::vector<double>(101, 1.0), 50, 1);  // x 50 .. 150
    vurCopyMarkers(slot(2), slot(1));
    ASSERT_EQ(slot(2).markers.size(), 1u);
    EXPECT_EQ(slot(2).markers[0].channel, 50);
    EXPECT_EQ(slot(2).markers[0].x, 100);
    EXPECT_EQ(slot(2).markers[0].factor, 2);
    EXPECT_EQ(slot(2).header.markerCount, 1u);
    fill(3, std::vector<double>(10, 1.0));
    vurCopyMarkers(slot(2), slot(3));
    EXPECT_EQ(slot(2).markers.size(), 1u) << "a source without markers changes nothing";
}

// The command starts from a current channel that outlives the dialog, so the test sets it before
// each of the first two runs. 800 is outside the view 0 to 499 and is replaced by its middle, 249.
TEST_F(Markers, AddingReplacesAnOldChannelAndKeepsDistance) {
    addMarker(98);
    slot(1).first = 0;
    slot(1).last = 499;
    // The current channel 800 of an earlier use lies outside: 249 instead.
    vurEnergyChannel() = 800;
    spectratest::pressWhenShown(IDOK);
    EXPECT_EQ(run(&vurCmdAddEnergyPosition), 1);
    EXPECT_EQ(channels(), (std::vector<LONG>{98, 249}));
    // Then from 100 beside the marker at 98: 103.
    vurEnergyChannel() = 100;
    std::string factor;
    spectratest::pressWhenShown(IDOK, [&](HWND dialog) {
        // The proposed factor is read before typing; it is checked after the command has returned.
        factor = spectratest::textOf(dialog, 2402);
        spectratest::typeInto(dialog, 2402, "7");
    });
    EXPECT_EQ(run(&vurCmdAddEnergyPosition), 1);
    EXPECT_EQ(channels(), (std::vector<LONG>{98, 103, 249}));
    EXPECT_EQ(factor, "2");
    EXPECT_EQ(slot(1).markers[1].factor, 10) << "7 typed over 2: the next above";
    EXPECT_EQ(slot(1).header.markerCount, 3u);
    spectratest::pressWhenShown(IDCANCEL);
    EXPECT_EQ(run(&vurCmdAddEnergyPosition), IDCANCEL);
    // The marker proposed by this dialog went from 103 to 103 + 5 = 108. Cancel removes the marker
    // but does not set the current channel back.
    EXPECT_EQ(vurEnergyChannel(), 108) << "the next free place after 103";
    EXPECT_EQ(channels(), (std::vector<LONG>{98, 103, 249})) << "Cancel leaves the markers";
}

// Deletions take effect in the slot while the dialog is open, so OK has nothing left to do for
// them and Cancel must put the old list back. Removing the last of three makes the one before it
// current.
TEST_F(Markers, EditingDeletesAndCancels) {
    for (LONG c : {10, 20, 30}) addMarker(c);
    EXPECT_EQ(run(&vurCmdEditEnergyPositions, true), 1);
    spectratest::pressWhenShown(IDOK, [this](HWND dialog) {
        SendDlgItemMessage(dialog, 2400, CB_SETCURSEL, 2, 0);
        // CB_SETCURSEL sends no notification to the dialog, so the selection change has to be
        // reported by hand.
        SendMessage(dialog, WM_COMMAND, MAKEWPARAM(2400, CBN_SELCHANGE), 0);
        SendMessage(dialog, WM_COMMAND, MAKEWPARAM(2405, BN_CLICKED), 0);
        EXPECT_EQ(SendDlgItemMessage(dialog, 2400, CB_GETCURSEL, 0, 0), 1) << "the second becomes current";
        EXPECT_EQ(spectratest::textOf(dialog, 2408), "20");
        EXPECT_EQ(slot(1).header.markerCount, 2u);
    });
    EXPECT_EQ(run(&vurCmdEditEnergyPositions), 1);
    EXPECT_EQ(channels(), (std::vector<LONG>{10, 20}));
    spectratest::pressWhenShown(IDCANCEL, [](HWND dialog) {
        SendMessage(dialog, WM_COMMAND, MAKEWPARAM(2406, BN_CLICKED), 0);
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, 2402))) << "no marker: fields disabled";
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, 2405)));
        // With the marker fields disabled, the focus has to go to a control that can still be
        // used.
        EXPECT_EQ(GetFocus(), GetDlgItem(dialog, IDOK));
    });
    EXPECT_EQ(run(&vurCmdEditEnergyPositions), IDCANCEL);
    EXPECT_EQ(channels(), (std::vector<LONG>{10, 20})) << "Cancel restores them";
    EXPECT_EQ(slot(1).header.markerCount, 2u);
}

TEST_F(Markers, CommandStates) {
    EXPECT_EQ(run(&vurCmdAddEnergyPosition, true), 1);
    EXPECT_EQ(run(&vurCmdEditEnergyPositions, true), 2) << "no markers";
    // The marker is added before the protection, so the answer 2 for editing cannot come from an
    // empty list.
    addMarker(10);
    page->item(1).protection = 1;
    EXPECT_EQ(run(&vurCmdAddEnergyPosition, true), 2);
    EXPECT_EQ(run(&vurCmdEditEnergyPositions, true), 2);
}

// 22 is closer than 5 to the marker at 20, so it moves to 25. The edited marker has then passed
// its neighbour: the list is sorted again, the selection follows from index 0 to 1, and x follows
// the channel.
TEST_F(Markers, MovingAMarkerPastAnotherSortsTheList) {
    for (LONG c : {10, 20}) addMarker(c);
    std::string second;
    spectratest::pressWhenShown(IDOK, [&](HWND dialog) {
        spectratest::typeInto(dialog, 2408, "22");  // beside 20: moved on to 25
        second = spectratest::textOf(dialog, 2408);
        EXPECT_EQ(SendDlgItemMessage(dialog, 2400, CB_GETCURSEL, 0, 0), 1) << "the moved marker is now second";
    });
    EXPECT_EQ(run(&vurCmdEditEnergyPositions), 1);
    EXPECT_EQ(second, "25");
    EXPECT_EQ(channels(), (std::vector<LONG>{20, 25}));
    EXPECT_EQ(slot(1).markers[1].x, 25);
}

// Checks that the spin controls go through the same rules as typing, and that they are enabled and
// disabled together with the fields they belong to.
TEST_F(Markers, SpinButtonsStepTheFieldsAndFollowTheirEnabling) {
    addMarker(100, 5);
    addMarker(300);
    // A click on the upper or lower half of a spin control.
    const auto click = [](HWND dialog, int spin, bool up) {
        HWND control = GetDlgItem(dialog, spin);
        RECT r{};
        GetClientRect(control, &r);
        const LPARAM at = MAKELPARAM(r.right / 2, up ? 1 : r.bottom - 2);
        // SendMessage returns after the control has handled the click, so the field can be read
        // directly afterwards. Pressing and releasing at once gives a single step.
        SendMessage(control, WM_LBUTTONDOWN, MK_LBUTTON, at);
        SendMessage(control, WM_LBUTTONUP, 0, at);
    };
    std::vector<std::string> shown;
    spectratest::pressWhenShown(IDOK, [&](HWND dialog) {
        EXPECT_EQ(SendDlgItemMessage(dialog, 2403, UDM_GETBUDDY, 0, 0), LRESULT(GetDlgItem(dialog, 2402)));
        EXPECT_EQ(SendDlgItemMessage(dialog, 2411, UDM_GETBUDDY, 0, 0), LRESULT(GetDlgItem(dialog, 2408)));
        click(dialog, 2403, true);  // 5 and one more: the next factor above
        shown.push_back(spectratest::textOf(dialog, 2402));
        // Two steps down: from 10 to 5, then from 5 to 2.
        click(dialog, 2403, false);
        click(dialog, 2403, false);
        shown.push_back(spectratest::textOf(dialog, 2402));
        // The neighbour at 300 is far away, so the channel simply goes from 100 to 101.
        click(dialog, 2411, true);
        shown.push_back(spectratest::textOf(dialog, 2408));
        const std::filesystem::path png = orvtest::binDir() / "test-artefacts" / "spectrum_energy_positions.png";
        std::filesystem::create_directories(png.parent_path());
        EXPECT_TRUE(winRenderWindowToImage(dialog, png.string().c_str()));
        // The current marker moved out of the displayed range: its spins go off with its fields.
        slot(1).last = 50;
        // Index 1 is the marker at channel 300, outside a view that now ends at 50.
        SendDlgItemMessage(dialog, 2400, CB_SETCURSEL, 1, 0);
        SendMessage(dialog, WM_COMMAND, MAKEWPARAM(2400, CBN_SELCHANGE), 0);
        for (int id : {2402, 2403, 2408, 2409, 2411, 2407})
            EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, id))) << id;
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, 2401)));
        slot(1).last = 499;
        // Widening the view alone changes nothing in the dialog; reporting the selection again
        // makes it enable the fields.
        SendMessage(dialog, WM_COMMAND, MAKEWPARAM(2400, CBN_SELCHANGE), 0);
        for (int id : {2402, 2403, 2408, 2409, 2411, 2407})
            EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, id))) << id;
    });
    EXPECT_EQ(run(&vurCmdEditEnergyPositions), 1);
    EXPECT_EQ(shown, (std::vector<std::string>{"10", "2", "101"}));
    EXPECT_EQ(slot(1).markers[0].factor, 2);
    EXPECT_EQ(channels(), (std::vector<LONG>{101, 300}));
}
