// Copies and one-operand operations, the selection of several spectra and
// its commands, the processing history.
#include "spectra_fixture.h"

#include <cmath>
#include <cstring>
#include <string>

#include "commands.h"
#include "helpers.h"
#include "history.h"
#include "hosa/arguments.h"
#include "hosa/commands.h"
#include "hosa/hooks.h"
#include "info.h"
#include "selection.h"
#include "slots.h"
#include "spectra/spectra.h"
#include "zylbase/properties.h"
#include "zylutil/recorder.h"

namespace {

// The macro text recorded so far.
std::string recordedMacroText() {
    // The call without a buffer sizes the string, with one byte to spare, and the count from the
    // second call trims it to what was written.
    std::string text(recGetRecordedText(nullptr, 0) + 1, '\0');
    text.resize(recGetRecordedText(text.data(), DWORD(text.size())));
    return text;
}


class Operations : public SpectraFixture {
protected:
    void SetUp() override {
        SpectraFixture::SetUp();
        start();
    }
    // With the query flag a command handler reports its state as the return value; a command with
    // zero flags, as in the delete test, carries out the work.
    static tagHOSACMD query(DWORD flags = 0) {
        tagHOSACMD c{};
        c.nFlags = HOSACMD_QUERYSTATE | flags;
        return c;
    }
    void select(std::initializer_list<WORD> numbers) {
        // All 20 items are cleared first, so the selection is exactly the given numbers whatever
        // an earlier step left behind.
        for (WORD n = 1; n <= 20; ++n) page->item(n).selection = 0;
        for (WORD n : numbers) page->item(n).selection = 1;
    }
};

}  // namespace

TEST_F(Operations, CopySpectrum) {
    std::vector<double> v(1000);
    for (size_t i = 0; i < v.size(); ++i) v[i] = static_cast<double>(i);
    // Each value equals its channel number, so a copied value shows which channel it came from.
    // The x axis starts at 50 in steps of 0.5.
    fill(1, v, 50, 0.5);
    ASSERT_TRUE(vurSetInfo(1, "OtherModule", "abc", 3));
    slot(1).history = "line\r\n";
    slot(1).generation = 4;
    EXPECT_FALSE(vurCopySpectrum(3, 3)) << "the same slot";
    ASSERT_TRUE(vurCopySpectrum(1, 2));
    EXPECT_EQ(slot(2).values, v);
    EXPECT_EQ(slot(2).generation, 5) << "the source's plus one";
    EXPECT_EQ(slot(2).history, "line\r\n");
    EXPECT_EQ(vurGetInfoSize(2, "OtherModule"), 3u);
    EXPECT_EQ(page->item(2).generation, 5);
    // With the displayed range only: channels 100 to 199.
    slot(1).useDisplayed = 1;
    // Both ends belong to the range: 199 - 100 + 1 = 100 channels. Channel 100 lies at x = 50 +
    // 100 * 0.5 = 100, and its value is 100 as well.
    slot(1).first = 100;
    slot(1).last = 199;
    slot(1).count = 100;
    ASSERT_TRUE(vurCopySpectrum(1, 3));
    EXPECT_EQ(slot(3).header.channels, 100u);
    EXPECT_EQ(slot(3).header.xStart, 100) << "x of channel 100";
    EXPECT_EQ(slot(3).values[0], 100);
    // An empty source empties the target.
    ASSERT_TRUE(vurCopySpectrum(10, 3));
    EXPECT_EQ(slot(3).inUse, 0u);
}

TEST_F(Operations, OneOperandOperations) {
    // Codes 5 and 6 raise e and 10 to each value. e^800 is beyond a double, but 10^264.5 would
    // still fit, so that refusal comes from a limit of the operation itself: 264 passes and 264.5
    // does not.
    const struct {
        int code;
        std::vector<double> in, out;
        // 0 means the operation must succeed; otherwise this is the id of the string shown in the
        // message box.
        UINT refusal;
    } cases[] = {
        {1, {1, -2, 3}, {-1, 2, -3}, 0},
        {2, {1, -2, 3}, {1, 2, 3}, 0},
        {4, {1, 10, 100}, {0, 1, 2}, 0},
        {3, {1, 0, 2}, {}, 3020},
        {4, {-1, 5}, {}, 3020},
        {6, {264, 1}, {1e264, 10}, 0},
        {6, {264.5, 1}, {}, 3021},
        {5, {800, 1}, {}, 3021},
        {5, {0, 1}, {1, std::exp(1.0)}, 0},
    };
    for (const auto& c : cases) {
        fill(1, c.in);
        // The roles are set again for each row because a successful run moves them: the source
        // goes to 2 and the destination to 4.
        page->setRole(TBROLE_SRC, 1);
        page->setRole(TBROLE_DEST, 2);
        page->item(3).protection = 1;
        boxes.clear();
        if (c.refusal) answers = {IDOK};
        const BOOL done = vurOneOperand(c.code);
        EXPECT_EQ(done, c.refusal == 0) << c.code;
        if (c.refusal) {
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0], vurString(c.refusal));
            // Slot 2 held a result from the row before the first refusal, so a refused operation
            // has to empty the destination, not just leave it alone.
            EXPECT_EQ(slot(2).inUse, 0u) << "the destination is left empty";
            continue;
        }
        for (size_t i = 0; i < c.out.size(); ++i) EXPECT_DOUBLE_EQ(slot(2).values[i], c.out[i]) << c.code;
        EXPECT_EQ(page->role(TBROLE_CURRENT), 2) << "the result is the current graph";
        EXPECT_EQ(page->role(TBROLE_SRC), 2) << "and the source";
        EXPECT_EQ(page->role(TBROLE_DEST), 4) << "the destination moves past the protected slot 3";
        // Still 1 when slot 2 is overwritten row after row, so the count does not build on the
        // destination's earlier contents.
        EXPECT_EQ(slot(2).generation, 1);
    }
    fill(1, {1, 2});
    page->setRole(TBROLE_SRC, 1);
    page->setRole(TBROLE_DEST, 1);
    answers = {IDOK};
    EXPECT_FALSE(vurOneOperand(1));
    EXPECT_EQ(boxes.back(), "Source and destination are the same spectrum.");
    tagHOSACMD q = query();
    // Source and destination are both still 1 here, yet the state is enabled: the query does not
    // look at that clash, which is reported only when the operation runs.
    EXPECT_EQ(vurCmdOneOperand(&q, 1), HOSASTATE_ENABLED);
    const DWORD one = 1;
    vurSetProp(1, SPCPROP_LOCKED, &one);
    EXPECT_EQ(vurCmdOneOperand(&q, 1), HOSASTATE_DISABLED) << "a locked source";
}

TEST_F(Operations, SelectionWalk) {
    select({2, 5, 9});
    EXPECT_EQ(vurGetFirstSelectedLB(), 2);
    // The walk takes no argument and goes on from the item found last, so vurGetFirstSelectedLB
    // has to come first. Past the end it keeps answering 0xFFFF.
    EXPECT_EQ(vurGetNextSelectedLB(), 5);
    EXPECT_EQ(vurGetNextSelectedLB(), 9);
    EXPECT_EQ(vurGetNextSelectedLB(), 0xFFFF);
    EXPECT_EQ(vurGetNextSelectedLB(), 0xFFFF);
    EXPECT_EQ(vurGetLastSelectedLB(), 9);
    EXPECT_TRUE(vurAreMultiSelected());
    select({});
    EXPECT_FALSE(vurAreMultiSelected());
    DWORD one = 1;
    EXPECT_EQ(vurGetPropertyOfSelection(14, &one), 0);
    select({1, 2, 3, 4});
    for (WORD n : {1, 2, 3}) page->item(n).protection = 1;
    // 2 stands for a mixed selection: items 1 to 3 are protected and 4 is not. With nothing
    // selected the answer above was 0.
    EXPECT_EQ(vurGetPropertyOfSelection(14, &one), 2);
    EXPECT_EQ(vurGetPropertyOfSelection(8, &one), 2);
    EXPECT_EQ(vurGetPropertyOfSelection(7, &one), 2);
    tagHOSACMD q = query();
    EXPECT_EQ(vurCmdDeleteSelected(&q), HOSASTATE_DISABLED);
    // The state tells three cases apart: 10 for a partly protected selection, 5 for a fully
    // protected one and 9 for item 6, which is unprotected.
    EXPECT_EQ(vurCmdToggleProtection(&q), 10);
    page->item(4).protection = 1;
    EXPECT_EQ(vurCmdToggleProtection(&q), 5) << "all protected: checked";
    select({6});
    EXPECT_EQ(vurCmdToggleProtection(&q), 9);
    page->setRole(TBROLE_CURRENT, 3);
    select({2, 6});
    // The selection collapses to the current graph, 3, although 3 was not among the selected
    // items, and its number is returned.
    EXPECT_EQ(vurDeleteMultiSel(), 3);
    EXPECT_EQ(page->item(3).selection, 1);
    EXPECT_EQ(page->item(6).selection, 0);
    // FALSE does not mean failure here, since the next line finds item 8 selected.
    EXPECT_EQ(vurSetSelection(8, TRUE), FALSE);
    EXPECT_TRUE(vurGetSelection(8));
}

TEST_F(Operations, ShiftAndCtrlClicks) {
    // Shift and Ctrl as the keyboard reports them.
    auto click = [this](WORD item, bool shift, bool ctrl) {
        winSetKeyDown(VK_SHIFT, shift);
        winSetKeyDown(VK_CONTROL, ctrl);
        vurOnSelectClick(item);
        // The keys are released again so that the next click starts from a known keyboard state.
        winSetKeyDown(VK_SHIFT, false);
        winSetKeyDown(VK_CONTROL, false);
    };
    auto selected = [this] {
        std::vector<WORD> s;
        for (WORD n = 1; n <= 20; ++n)
            if (page->item(n).selection) s.push_back(n);
        return s;
    };
    click(3, false, false);
    // The clicks here do not rely on moving the current graph; the test sets it by hand, and the
    // Shift ranges below start from it.
    page->setRole(TBROLE_CURRENT, 3);
    EXPECT_EQ(selected(), (std::vector<WORD>{3}));
    click(8, true, false);
    EXPECT_EQ(selected(), (std::vector<WORD>{3, 4, 5, 6, 7, 8}));
    click(10, true, false);
    EXPECT_EQ(selected(), (std::vector<WORD>{3, 4, 5, 6, 7, 8, 9, 10}));
    // The range is measured from the current graph, not from the last click, and replaces the old
    // one: 3 to 10 shrinks to 3 to 5.
    click(5, true, false);
    EXPECT_EQ(selected(), (std::vector<WORD>{3, 4, 5}));
    // Ctrl adds a single item and keeps the range, where Shift would have selected everything from
    // 3 to 12.
    click(12, false, true);
    EXPECT_EQ(selected(), (std::vector<WORD>{3, 4, 5, 12}));
    click(3, false, true);
    EXPECT_EQ(selected(), (std::vector<WORD>{3, 4, 5, 12})) << "Ctrl on the current graph changes nothing";
}

TEST_F(Operations, RecordingAndTheDeleteCommands) {
    for (WORD n = 1; n <= 6; ++n) fill(n, {1, 2, 3});
    recEnable(TRUE);
    select({4, 6});
    recSpectraMultiSelection(TRUE);
    // The recorded text resets the selection before it adds 4 and 6, so a replay does not depend
    // on what was selected before.
    EXPECT_STREQ(recordedMacroText().c_str(), "vurDeleteMultiSel();\r\nvurSetSelection(4, TRUE);\r\nvurSetSelection(6, TRUE);\r\n");
    EXPECT_TRUE(recIsMarkedAsRecorded());
    tagHOSACMD run{};
    EXPECT_EQ(vurCmdDeleteSelected(&run), 1);
    EXPECT_EQ(slot(4).inUse, 0u);
    EXPECT_EQ(slot(6).inUse, 0u);
    EXPECT_EQ(slot(5).inUse, 1u);
    page->item(5).protection = 1;
    EXPECT_EQ(vurCmdDeleteAll(&run), 1);
    EXPECT_EQ(slot(5).inUse, 1u) << "without an argument protected spectra stay";
    EXPECT_EQ(slot(1).inUse, 0u);
    // One numeric argument with the value 1. The command only holds a pointer to it, so both
    // structures must outlive the call.
    const tagHOSAARG argument{FALSE, 1, nullptr};
    const tagHOSAARGS arguments{1, &argument};
    run.pArgs = const_cast<tagHOSAARGS*>(&arguments);
    EXPECT_EQ(vurCmdDeleteAll(&run), 1);
    EXPECT_EQ(slot(5).inUse, 0u) << "argument 1 deletes them too";
    EXPECT_EQ(menuGetRepeatID(), 7550u);
    // The argument is recorded with the command id, so a replay deletes the protected spectra as
    // well.
    EXPECT_NE(std::string(recordedMacroText().c_str()).find("ApiCommand(7550, 1);"), std::string::npos);
    run.pArgs = nullptr;
    EXPECT_EQ(vurCmdRemoveProtections(&run), 1);
    EXPECT_EQ(page->item(5).protection, 0);
}

TEST_F(Operations, HistoryExportsAndRecording) {
    fill(1, {1, 2, 3});
    EXPECT_EQ(vurGetHistory(0, nullptr, 0), -1) << "0 names no slot here";
    EXPECT_TRUE(vurSetHistory(1, "0123456789012345678901234", FALSE));
    // The length leaves out the terminator: 25 characters. The 10-byte buffer below therefore
    // takes 9 of them plus the terminator, and the count returned is 9.
    EXPECT_EQ(vurGetHistory(1, nullptr, 0), 25);
    char buffer[10];
    EXPECT_EQ(vurGetHistory(1, buffer, sizeof buffer), 9);
    EXPECT_STREQ(buffer, "012345678");
    EXPECT_TRUE(vurSetHistory(1, "", FALSE));
    EXPECT_EQ(vurGetHistory(1, nullptr, 0), 0);
    // Setting 2 returns the old flag, 1, and stores 0.
    EXPECT_EQ(vurSetHistoryFlag(1, 2), 1) << "the previous flag";
    EXPECT_EQ(vurGetHistoryFlag(1), 0) << "only exactly 1 sets it";

    // Recording: command 40 assigned, command 41 not.
    HistoryState& h = vurHistory();
    h.commands[40] = {40, 1, "Smooth"};
    h.commands[41] = {41, 0, "Zoom"};
    h.built = true;
    const tagHOSAFUNC rows[] = {{40, 0, 0, 0, 1, nullptr}, {41, 0, 0, 0, 1, nullptr}};
    HOSARegisterFuncs(nullptr, rows, 2, 0);
    auto record = [](const char* line, UINT id) {
        // The record lives on the stack, which is enough because the handler is called directly
        // and not through a posted message.
        tagRECLINE r{line, id};
        vurOnRecorderLine(reinterpret_cast<LPARAM>(&r));
    };
    // The modes differ in what happens to an assigned line when no slot is flagged. Mode 2 drops
    // it, mode 4 gives it to both filled slots, and mode 3 holds it back: the first smooth()
    // waits, and once slot 1 is flagged the second call delivers both there.
    const struct {
        DWORD mode;
        const char* slot1;
        const char* slot2;
    } modes[] = {{2, "", ""}, {4, "smooth();", "smooth();"}, {3, "smooth();smooth();", ""}};
    for (const auto& m : modes) {
        h.unassignment = m.mode;
        // A line held back in one round would otherwise turn up in the next.
        h.pending.clear();
        fill(1, {1, 2, 3});
        fill(2, {1, 2, 3});
        // Cleared after the fills, so that the first recorded line finds no flagged slot.
        vurSetHistoryFlag(1, 0);
        vurSetHistoryFlag(2, 0);
        record("smooth();", 40);  // no spectrum touched
        if (m.mode == 3) {
            vurSetHistoryFlag(1, 1);
            record("smooth();", 40);
        }
        EXPECT_EQ(slot(1).history, m.slot1) << m.mode;
        EXPECT_EQ(slot(2).history, m.slot2) << m.mode;
    }
    // An unassigned command clears the flags: the next assigned line reaches nobody.
    h.unassignment = 2;
    // Refilling also drops the history left by the modes above. No flag is set by hand afterwards,
    // and mode 2 does not keep the smooth() line for later.
    fill(1, {1, 2, 3});
    record("zoom();", 41);
    record("smooth();", 40);
    EXPECT_EQ(slot(1).history, "");
    // A typed docLoad line with 22000 assigned.
    h.commands[22000] = {22000, 1, "Typed"};
    vurSetHistoryFlag(1, 1);
    record("docLoad(\"a.ovs\");", 0);
    EXPECT_EQ(slot(1).history, "docLoad(\"a.ovs\");");
    // The flag is set again so that a cleared flag cannot be the reason why the print() line is
    // left out.
    vurSetHistoryFlag(1, 1);
    record("print();", 0);
    EXPECT_EQ(slot(1).history, "docLoad(\"a.ovs\");") << "other typed lines are not recorded";
}
