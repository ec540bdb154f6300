// Spectrum labels: the exported functions, copies between spectra and the
// label commands with their dialogs driven by posted clicks.
#include "spectra_fixture.h"

#include <hosa/arguments.h>
#include <hosa/records.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "dialog_driver.h"
#include "label_commands.h"
#include "labels.h"
#include "slots.h"
#include "spectra/spectra.h"
#include "zylgal/requests.h"

namespace {

// Each test starts with slot 1 holding 100 channels of value 10, active, with x equal to the
// channel number, so an expected anchor or x can be read straight off the test. Tests then call
// the exported functions directly, or send a command handler a request through run or runWith, and
// afterwards read the slot's label list and the label count in its header, which have to agree.
class Labels : public SpectraFixture {
protected:
    void SetUp() override {
        SpectraFixture::SetUp();
        start(20, true);
        // With 100 channels the last valid anchor is 99; the tests use 100 as the first one to be
        // refused.
        fill(1, std::vector<double>(100, 10.0), 0, 1);  // x = channel
        activate(1);
    }
    static LRESULT run(LRESULT(CALLBACK* handler)(tagHOSACMD*), bool state = false) {
        return spectratest::runCommand(handler, state);
    }
    // Hands a handler the request a macro would make. The argument vector is taken by value and
    // the list and request are locals, so the pointers stay good until the handler returns and no
    // longer. Both lArgument and pArgs point to the same list.
    static LRESULT runWith(LRESULT (*handler)(tagHOSACMD*), std::vector<tagHOSAARG> args) {
        tagHOSAARGS list{static_cast<UINT>(args.size()), args.data()};
        tagHOSACMD c{};
        c.nFlags = HOSACMD_ARGUMENTS;
        c.lArgument = reinterpret_cast<LPARAM>(&list);
        c.pArgs = &list;
        return handler(&c);
    }
    // The first member tells the two kinds of argument apart: FALSE for a number, TRUE for a text.
    // A text is held as a pointer, so it must outlive the call; the tests pass literals.
    static tagHOSAARG number(LONG_PTR v) { return {FALSE, v, nullptr}; }
    static tagHOSAARG text(const char* t) { return {TRUE, 0, t}; }
};

}  // namespace

// Runs one table through vurAddLabel and compares the stored record. A label becomes absolute when
// both absolute arguments are set; with one of them it stays anchored. The fraction of x is
// dropped, 300.7 giving 300. Without a line x is stored as given (40 with anchor 20 stays 40), but
// with a line x 10 and anchor 30 become the offset -2000.
TEST_F(Labels, AddLabelFlagsAndPlaces) {
    // ok is both the expected return value and the number of labels expected afterwards, so it has
    // to be 0 or 1. For a refused case the columns behind it are not looked at.
    struct Case {
        const char* what;
        DWORD absoluteX, absoluteY, centred, line;
        double x, y, anchor;
        DWORD ok;
        WORD flags;
        LONG xStored, yStored, anchorStored;
    } cases[] = {
        {"absolute", 1, 1, 1, 1, 300.7, -1500, 0, 1, SPCLABEL_ABSOLUTE | SPCLABEL_CENTRED, 300, -1500, 0},
        {"one absolute argument: anchored", 1, 0, 0, 0, 40, 700, 20, 1, 0, 40, 700, 20},
        {"line left of the anchor", 0, 0, 1, 1, 10, 1000, 30, 1, SPCLABEL_LINE | SPCLABEL_CENTRED, -2000, 1000, 30},
        {"centred and line take bit 0", 0, 0, 2, 2, 5, 5, 3, 1, 0, 5, 5, 3},
        {"absolute x beyond 10500", 1, 1, 0, 0, 10501, 0, 0, 0, 0, 0, 0, 0},
        {"absolute y below -1500", 1, 1, 0, 0, 0, -1501, 0, 0, 0, 0, 0, 0},
        {"anchor beyond the last channel", 0, 0, 0, 0, 0, 0, 100, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // Clearing first makes the label of this case the one at index 0, whatever the case before
        // it left.
        vurClearLabels(slot(1));
        EXPECT_EQ(vurAddLabel(1, "a", c.absoluteX, c.absoluteY, c.centred, c.line, 0, c.x, c.y, c.anchor), c.ok)
            << c.what;
        // A refused call must leave no half-made label behind. This is an ASSERT because the code
        // below reads element 0.
        ASSERT_EQ(slot(1).labels.size(), c.ok) << c.what;
        if (!c.ok) continue;
        const tagSPCLABEL& l = slot(1).labels[0];
        EXPECT_EQ(l.flags, c.flags) << c.what;
        // Absolute and anchored labels keep their position in different fields, so the flag
        // decides which pair is compared.
        const bool absolute = c.flags & SPCLABEL_ABSOLUTE;
        EXPECT_EQ(absolute ? l.absoluteX : l.xOffset, c.xStored) << c.what;
        EXPECT_EQ(absolute ? l.absoluteY : l.yPosition, c.yStored) << c.what;
        // The anchor is compared for anchored labels alone, since an absolute label does not hang
        // on a channel.
        if (!absolute) EXPECT_EQ(l.anchor, c.anchorStored) << c.what;
        EXPECT_EQ(slot(1).header.labelCount, 1u);
    }
    // Position 0, 0 is valid for an absolute label, so the slot number is what gets these two
    // calls refused.
    EXPECT_EQ(vurAddLabel(5, "empty slot", 1, 1, 0, 0, 0, 0, 0, 0), 0u);
    EXPECT_EQ(vurAddLabel(21, "beyond the table", 1, 1, 0, 0, 0, 0, 0, 0), 0u);
}

// Adds one anchored and one absolute label, then reads both back through the two readers, which
// take an index from 0 while the ids start at 1. Asking for line and arrow together leaves the
// arrow, and an absolute label loses its line.
TEST_F(Labels, AddLabelExAndTheDataReaders) {
    DWORD id = 0;
    EXPECT_EQ(vurAddLabelEx(1, "both", SPCLABELEX_LINE | SPCLABELEX_ARROW | SPCLABELEX_CENTRED, 12, 34, 50, &id), 1u);
    EXPECT_EQ(id, 1u);
    // Slot number 0 stands for the active spectrum, here slot 1, which is why this label gets id
    // 2. The position 10500, 11000 is still accepted, while x 10501 below is refused.
    EXPECT_EQ(vurAddLabelEx(0, "absolute", SPCLABELEX_ABSOLUTE | SPCLABELEX_LINE, 10500, 11000, 0, &id), 1u);
    EXPECT_EQ(id, 2u);
    // The id pointer may be null when the caller has no use for the id.
    EXPECT_EQ(vurAddLabelEx(1, "outside", SPCLABELEX_ABSOLUTE, 10501, 0, 0, nullptr), 0u);
    EXPECT_EQ(vurAddLabelEx(1, "no channel", 0, 0, 0, -1, nullptr), 0u);
    WORD count = 0;
    // One label was added through number 1 and one through 0; a count of 2 shows that both went to
    // the same spectrum and that the two refused calls added nothing.
    EXPECT_EQ(vurGetLabelCount(0, &count), 1u);
    EXPECT_EQ(count, 2u);

    char text[SPC_LABELTEXT];
    DWORD flags = 0;
    LONG x = 0, y = 0, anchor = 0;
    ASSERT_EQ(vurGetLabelDataEx(1, 0, text, &flags, &x, &y, &anchor), 1);
    EXPECT_STREQ(text, "both");
    EXPECT_EQ(flags, DWORD(SPCLABELEX_ARROW | SPCLABELEX_CENTRED)) << "the arrow only";
    EXPECT_EQ(x, 12);
    EXPECT_EQ(y, 34);
    EXPECT_EQ(anchor, 50);
    ASSERT_EQ(vurGetLabelDataEx(1, 1, text, &flags, &x, &y, &anchor), 1);
    EXPECT_EQ(flags, DWORD(SPCLABELEX_ABSOLUTE)) << "no line on an absolute label";
    // Two labels have the indexes 0 and 1, so 2 is the first index without a label and the reader
    // answers 0.
    EXPECT_EQ(vurGetLabelDataEx(1, 2, text, &flags, &x, &y, &anchor), 0);

    // This reader gives the flags as separate numbers and the positions as doubles, where
    // vurGetLabelDataEx gives one flag word and LONGs.
    DWORD ax = 0, ay = 0, centred = 0, line = 0, anchored = 0;
    double fx = 0, fy = 0, anchorX = 0;
    ASSERT_EQ(vurGetLabelData(1, 0, text, &ax, &ay, &centred, &line, &anchored, &fx, &fy, &anchorX), 1u);
    // The sum is 0 when neither absolute flag is set; for the second label the product is 1 when
    // both are.
    EXPECT_EQ(ax + ay, 0u);
    EXPECT_EQ(centred, 1u);
    // The first label has an arrow, and this reader does not report that as a line.
    EXPECT_EQ(line, 0u);
    EXPECT_EQ(anchored, 1u);
    EXPECT_EQ(fx, 12);
    EXPECT_EQ(anchorX, 50);
    ASSERT_EQ(vurGetLabelData(1, 1, text, &ax, &ay, &centred, &line, &anchored, &fx, &fy, &anchorX), 1u);
    EXPECT_EQ(ax * ay, 1u);
    EXPECT_EQ(fy, 11000);
    EXPECT_EQ(vurGetLabelData(1, 2, text, &ax, &ay, &centred, &line, &anchored, &fx, &fy, &anchorX), 0u);
}

// A text of 150 characters is cut to 99, with the NUL at index 99. The buffer is 8 bytes longer
// than SPC_LABELTEXT and filled with '#', so a write past the NUL would show at index 100. The
// other output pointers are null, which both readers must accept.
TEST_F(Labels, TextsCopyAtMostNinetyNineCharactersAndTheNul) {
    const std::string longText(150, 'x');
    ASSERT_EQ(vurAddLabelEx(1, longText.c_str(), SPCLABELEX_ABSOLUTE, 0, 0, 0, nullptr), 1u);
    char buffer[SPC_LABELTEXT + 8];
    std::memset(buffer, '#', sizeof buffer);
    ASSERT_EQ(vurGetLabelDataEx(1, 0, buffer, nullptr, nullptr, nullptr, nullptr), 1);
    EXPECT_EQ(std::strlen(buffer), 99u);
    EXPECT_EQ(buffer[100], '#') << "nothing written beyond the NUL";
    // The buffer is filled again because the text left by the first reader would pass the checks
    // even if the second one wrote nothing.
    std::memset(buffer, '#', sizeof buffer);
    ASSERT_EQ(vurGetLabelData(1, 0, buffer, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr),
              1u);
    EXPECT_EQ(std::strlen(buffer), 99u);
    EXPECT_EQ(buffer[100], '#');
}

// Four labels get the ids 1 to 4. Deleting id 3 closes the gap in the list but leaves the other
// ids as they are, and the next id is the lowest free one: 3, not 5.
TEST_F(Labels, IdsAndDeletion) {
    for (const char* t : {"one", "two", "three", "four"}) vurAddLabelEx(1, t, SPCLABELEX_ABSOLUTE, 0, 0, 0, nullptr);
    EXPECT_EQ(vurDeleteLabelByID(1, 3), 1);
    EXPECT_EQ(vurNextLabelID(slot(1).labels), 3u) << "ids 1, 2 and 4";
    EXPECT_STREQ(slot(1).labels[2].text, "four") << "the following labels move up";
    // The id is gone by now, so a second deletion finds nothing and answers 0.
    EXPECT_EQ(vurDeleteLabelByID(1, 3), 0);
    // Label "four" still answers to id 4 although it has moved to index 2; ids must not be
    // confused with positions in the list.
    for (DWORD id : {1u, 2u, 4u}) EXPECT_EQ(vurDeleteLabelByID(1, id), 1);
    EXPECT_TRUE(slot(1).labels.empty());
    EXPECT_EQ(slot(1).header.labelCount, 0u);
    EXPECT_EQ(vurNextLabelID(slot(1).labels), 1u);
}

// An anchored label is copied by its x value, not by its channel number. The target covers x 20 to
// 69: x 30 becomes channel 30 - 20 = 10, while x 10 and x 70 have no channel there and are left
// out. The label at 25 does have one, channel 5, but its offset of -2000 takes it off the plot.
// The absolute label needs no channel and is copied.
TEST_F(Labels, CopyingFollowsTheTargetsChannels) {
    fill(2, std::vector<double>(50, 1.0), 20, 1);  // x 20 .. 69
    vurAddLabelEx(1, "absolute", SPCLABELEX_ABSOLUTE, 100, 200, 0, nullptr);
    vurAddLabelEx(1, "at 30", 0, 0, 1000, 30, nullptr);
    vurAddLabelEx(1, "at 10, left of the target", 0, 0, 1000, 10, nullptr);
    vurAddLabelEx(1, "at 70, the target's end", 0, 0, 1000, 70, nullptr);
    vurAddLabelEx(1, "at 25, pushed off the plot", 0, -2000, 1000, 25, nullptr);
    // The target comes first and the source second.
    vurCopyLabels(slot(2), slot(1));
    ASSERT_EQ(slot(2).labels.size(), 2u);
    EXPECT_STREQ(slot(2).labels[0].text, "absolute");
    EXPECT_STREQ(slot(2).labels[1].text, "at 30");
    EXPECT_EQ(slot(2).labels[1].anchor, 10) << "x 30 is the target's channel 10";
    EXPECT_EQ(slot(2).labels[1].id, 2u);
    EXPECT_EQ(slot(2).header.labelCount, 2u);
    vurCopyLabels(slot(2), slot(1));
    EXPECT_EQ(slot(2).labels.size(), 2u) << "a second copy adds nothing";
}

// A state query answers 1 when the command can be used and 2 when it cannot. Adding needs a
// filled, unprotected spectrum; editing and deleting also need at least one label.
TEST_F(Labels, CommandStates) {
    EXPECT_EQ(run(&vurCmdAddLabel, true), 1);
    EXPECT_EQ(run(&vurCmdEditLabels, true), 2) << "no labels";
    EXPECT_EQ(run(&vurCmdDeleteAllLabels, true), 2);
    vurAddLabelEx(1, "a", SPCLABELEX_ABSOLUTE, 0, 0, 0, nullptr);
    EXPECT_EQ(run(&vurCmdEditLabels, true), 1);
    EXPECT_EQ(run(&vurCmdDeleteAllLabels, true), 1);
    // The label added above is still there, so the protection alone turns the answers for editing
    // and deleting from 1 to 2.
    page->item(1).protection = 1;
    for (auto handler : {&vurCmdAddLabel, &vurCmdEditLabels, &vurCmdDeleteAllLabels})
        EXPECT_EQ(run(handler, true), 2) << "write protected";
    // Slot 3 was not filled and is not protected, so here it is the missing spectrum that counts.
    activate(3);
    EXPECT_EQ(run(&vurCmdAddLabel, true), 2) << "an empty slot";
}

// The macro's arguments are text, absolute, centred, line, x, y and anchor, in this order. The
// first call gives 0, 1, 1, -300, 800, 40 and so makes a centred label with a line at channel 40.
TEST_F(Labels, AddLabelFromMacroArguments) {
    EXPECT_EQ(runWith(&vurCmdAddLabel, {text("Cu K"), number(0), number(1), number(1), number(-300), number(800),
                                        number(40)}),
              1);
    ASSERT_EQ(slot(1).labels.size(), 1u);
    const tagSPCLABEL& l = slot(1).labels[0];
    EXPECT_STREQ(l.text, "Cu K");
    EXPECT_EQ(l.flags, SPCLABEL_CENTRED | SPCLABEL_LINE);
    EXPECT_EQ(l.xOffset, -300);
    EXPECT_EQ(l.yPosition, 800);
    EXPECT_EQ(l.anchor, 40);
    // Arguments left off at the end take defaults: a text alone gives a centred absolute label
    // with x 5000.
    EXPECT_EQ(runWith(&vurCmdAddLabel, {text("defaults")}), 1);
    EXPECT_EQ(slot(1).labels[1].flags, SPCLABEL_ABSOLUTE | SPCLABEL_CENTRED);
    EXPECT_EQ(slot(1).labels[1].absoluteX, 5000);
    // Recording starts after the two good calls, so the count below belongs to the refused ones.
    recordMessages();
    // One step beyond the limits each time: x 10501 for an absolute label, then anchor 100 for an
    // anchored one in a spectrum of 100 channels.
    EXPECT_EQ(runWith(&vurCmdAddLabel, {text("far"), number(1), number(0), number(0), number(10501)}), 0);
    EXPECT_EQ(runWith(&vurCmdAddLabel, {text("far"), number(0), number(0), number(0), number(0), number(0),
                                        number(100)}),
              0);
    EXPECT_EQ(messages.size(), 2u) << "message 3001 each time";
    EXPECT_EQ(slot(1).labels.size(), 2u);
}

// The command does not return until its dialog is closed, so the button press and the checks are
// arranged first and happen while run is waiting. A new label begins without text, and both OK and
// the button for placing it stay disabled until something is typed.
TEST_F(Labels, AddLabelDialogTypedTextAndCancel) {
    spectratest::pressWhenShown(IDOK, [](HWND dialog) {
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, IDOK))) << "blank text";
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, 204)));
        spectratest::typeInto(dialog, 200, "Fe L3");
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, IDOK)));
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, 204))) << "placed with the mouse";
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, 205))) << "an absolute label has no anchor to pick";
        const std::filesystem::path png = orvtest::binDir() / "test-artefacts" / "spectrum_new_label_dialog.png";
        // The folder has to exist before the picture of the dialog can be written into it.
        std::filesystem::create_directories(png.parent_path());
        EXPECT_TRUE(winRenderWindowToImage(dialog, png.string().c_str()));
    });
    EXPECT_EQ(run(&vurCmdAddLabel), 1);
    ASSERT_EQ(slot(1).labels.size(), 1u);
    EXPECT_STREQ(slot(1).labels[0].text, "Fe L3");
    EXPECT_EQ(slot(1).labels[0].flags, SPCLABEL_ABSOLUTE | SPCLABEL_CENTRED);
    // A text is typed before Cancel, so there is a changed label to be thrown away. The label from
    // the first dialog must survive.
    spectratest::pressWhenShown(IDCANCEL, [](HWND dialog) { spectratest::typeInto(dialog, 200, "gone"); });
    EXPECT_EQ(run(&vurCmdAddLabel), 2);
    EXPECT_EQ(slot(1).labels.size(), 1u) << "Cancel removes the new label";
    EXPECT_EQ(slot(1).header.labelCount, 1u);
}

// Making an anchored label absolute must not move it on the plot. The old offsets 100 and 200 are
// added to the plot position of the anchor, channel 40 with value 10, and the sums become the
// absolute position.
TEST_F(Labels, EditDialogSwitchesPlaceAndFlags) {
    vurAddLabelEx(1, "first", 0, 100, 200, 40, nullptr);
    vurAddLabelEx(1, "second", SPCLABELEX_ABSOLUTE, 300, 400, 0, nullptr);
    const double units = vurXUnitsPerChannel(slot(1));
    spectratest::pressWhenShown(IDOK, [](HWND dialog) {
        EXPECT_EQ(SendDlgItemMessage(dialog, 210, CB_GETCOUNT, 0, 0), 2);
        SendMessage(dialog, WM_COMMAND, MAKEWPARAM(218, BN_CLICKED), 0);  // arrow: unchecked, stays so
        // CheckDlgButton changes the mark without telling the dialog, so the click has to be sent
        // separately for the dialog to take the new state over.
        CheckDlgButton(dialog, 218, BST_CHECKED);
        SendMessage(dialog, WM_COMMAND, MAKEWPARAM(218, BN_CLICKED), 0);
        CheckDlgButton(dialog, 201, BST_CHECKED);
        SendMessage(dialog, WM_COMMAND, MAKEWPARAM(201, BN_CLICKED), 0);
    });
    EXPECT_EQ(run(&vurCmdEditLabels), 1);
    const tagSPCLABEL& l = slot(1).labels[0];
    EXPECT_EQ(l.flags, SPCLABEL_ABSOLUTE) << "absolute drops the arrow; the selection is cleared on OK";
    EXPECT_EQ(l.absoluteX, vurChannelToLogX(slot(1), 40, units) + 100);
    EXPECT_EQ(l.absoluteY, vurValueToLogY(10.0, slot(1), vurYUnitsPerValue(slot(1))) + 200);
}

// Control 215 empties the slot's own list at once, while the dialog is still open. Cancel
// therefore has to bring back both the labels, in their old order, and the count in the header.
TEST_F(Labels, CancelAfterDeletingAllBringsEveryLabelBack) {
    for (const char* t : {"a", "b", "c"}) vurAddLabelEx(1, t, SPCLABELEX_ABSOLUTE, 0, 0, 0, nullptr);
    spectratest::pressWhenShown(IDCANCEL, [this](HWND dialog) {
        SendMessage(dialog, WM_COMMAND, MAKEWPARAM(215, BN_CLICKED), 0);
        EXPECT_TRUE(slot(1).labels.empty());
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, 209)));
    });
    EXPECT_EQ(run(&vurCmdEditLabels), 2);
    ASSERT_EQ(slot(1).labels.size(), 3u);
    EXPECT_EQ(slot(1).header.labelCount, 3u);
    EXPECT_STREQ(slot(1).labels[2].text, "c");
}

TEST_F(Labels, DeleteAllAsksFirst) {
    vurAddLabelEx(1, "a", SPCLABELEX_ABSOLUTE, 0, 0, 0, nullptr);
    // The queued answers are used up in order: No for the first run, which returns 2 and keeps the
    // label, then Yes for the second.
    answers = {IDNO, IDYES};
    EXPECT_EQ(run(&vurCmdDeleteAllLabels), 2);
    EXPECT_EQ(slot(1).labels.size(), 1u);
    EXPECT_EQ(run(&vurCmdDeleteAllLabels), 1);
    EXPECT_TRUE(slot(1).labels.empty());
    EXPECT_EQ(slot(1).header.labelCount, 0u);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_NE(boxes[0].find("Test"), std::string::npos) << "the spectrum's title";
}

// Without arguments the command copies from the spectrum with the source role to the one with the
// destination role; a macro names source and target by number, the source first. The two spectra
// must have the same y unit for the command to be available.
TEST_F(Labels, CopyCommandFromTheOperandsOrTheMacrosNumbers) {
    fill(2, std::vector<double>(100, 1.0), 0, 1);
    vurAddLabelEx(1, "a", 0, 0, 0, 10, nullptr);
    page->setRole(TBROLE_SRC, 1);
    page->setRole(TBROLE_DEST, 2);
    EXPECT_EQ(run(&vurCmdCopyLabels, true), 1);
    std::strcpy(slot(2).header.yUnit, "COUNTS2");
    EXPECT_EQ(run(&vurCmdCopyLabels, true), 2) << "other y units";
    // The units have to match again before the copy below can run.
    std::strcpy(slot(2).header.yUnit, slot(1).header.yUnit);
    EXPECT_EQ(run(&vurCmdCopyLabels), 1);
    EXPECT_EQ(slot(2).labels.size(), 1u);
    fill(3, std::vector<double>(100, 1.0), 0, 1);
    EXPECT_EQ(runWith(&vurCmdCopyLabels, {number(65535), number(3)}), 1);
    EXPECT_EQ(slot(3).labels.size(), 1u);
    // Slot 3 is filled and has just been a valid target, so it is the empty slot 4 that makes this
    // call fail.
    EXPECT_EQ(runWith(&vurCmdCopyLabels, {number(4), number(3)}), 0) << "an empty source";
}
