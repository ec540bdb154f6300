// The selection rule as click sequences, checked on the base library's
// selection of image buffers.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "kpx/monitors.h"
#include "selection.h"
#include "zylbase/image_buffers.h"
#include "zylgal/requests.h"
#include "zylgal/tab_container.h"

namespace {

// Plays clicks against the selection rule and compares the base library's selected buffers with
// the expected set. A test first sets the selection and the active buffer directly, then applies
// the rule to one item after another with the modifier keys it wants. The rule's state is shared
// and depends on earlier clicks, so SetUp clears it together with the selection and the recorded
// notes. The last test leaves out the key helper and uses queued key input to check which key
// state a click sees.
std::vector<LPARAM> g_itemNotes;
// Keeps item notes alone and drops other notifications, so the list can be compared exactly.
LRESULT CALLBACK recordingNotify(HWND, UINT code, WPARAM wParam, LPARAM lParam) {
    if (code == WM_TBNOTIFY && wParam == TBN_ITEM) g_itemNotes.push_back(lParam);
    return 0;
}

enum Keys { kNone = 0, kShiftKey = 1, kCtrlKey = 2 };
struct Click {
    WORD item;
    int keys;
};

// The selection belongs to the base library and outlives the container, so it has to be emptied by
// hand.
void clearSelection() {
    for (WORD b = imgGetFirstSelectedFB(); b != 0xFFFF; b = imgGetNextSelectedFB(b)) imgSetSelection(b, FALSE);
}

std::set<WORD> selectedBuffers() {
    std::set<WORD> s;
    for (WORD b = imgGetFirstSelectedFB(); b != 0xFFFF; b = imgGetNextSelectedFB(b)) s.insert(b);
    return s;
}

class Selection : public ::testing::Test {
protected:
    void SetUp() override {
        zylgal::createContainer();
        host_ = CreateWindowEx(0, "STATIC", "", WS_POPUP, 0, 0, 200, 400, nullptr, nullptr, nullptr, nullptr);
        zylgal::setContainerWindow(host_);
        ASSERT_TRUE(tbAddTabItem(1, TBTYPE_IMAGE, 0, 31, 0, "List", nullptr, nullptr, 16, &recordingNotify));
        zylgal::selectionState() = {};
        clearSelection();
        g_itemNotes.clear();
    }
    // The key state is global as well; a key left down would turn the next test's plain click into
    // a Shift or Ctrl click.
    void TearDown() override {
        winSetKeyDown(VK_SHIFT, false);
        winSetKeyDown(VK_CONTROL, false);
        clearSelection();
        zylgal::destroyContainer();
        DestroyWindow(host_);
    }
    // Sets the starting point without going through the rule, so its state still counts as having
    // seen no click.
    void start(std::set<WORD> selected, WORD active) {
        for (WORD b : selected) imgSetSelection(b, TRUE);
        tbSetItem(TBTYPE_IMAGE, TBROLE_CURRENT, active);
    }
    // Sets both keys for every click, up as well as down, so nothing carries over from the click
    // before.
    void click(const Click& c) {
        winSetKeyDown(VK_SHIFT, (c.keys & kShiftKey) != 0);
        winSetKeyDown(VK_CONTROL, (c.keys & kCtrlKey) != 0);
        zylgal::applySelectionRule(c.item);
    }
    HWND host_ = nullptr;
};

}  // namespace

TEST_F(Selection, ClickSequences) {
    // State tells which branch the last click took, and direction how its run lies: 0x402 upward
    // from the active buffer, 0x201 downward, 0x100 for clicks without a run. In the toggling
    // case, 5 to 7 with 7 active first grows to 2 to 7; Shift 9 then drops 2 to 6, adds 8 and 9
    // and keeps the active 7.
    const struct Case {
        const char* what;
        std::set<WORD> selected;
        WORD active;
        std::vector<Click> clicks;
        std::set<WORD> expected;
        int state;
        WORD direction;
    } cases[] = {
        {"Shift 8 after a plain click: active to 8", {3, 4, 5}, 3, {{8, kShiftKey}}, {3, 4, 5, 6, 7, 8}, 128, 0x402},
        {"then Shift 6 gives up 7 and 8", {3, 4, 5}, 3, {{8, kShiftKey}, {6, kShiftKey}}, {3, 4, 5, 6}, 64, 0x402},
        {"Shift 2 below: 2 to the active", {5, 6, 7}, 7, {{2, kShiftKey}}, {2, 3, 4, 5, 6, 7}, 128, 0x201},
        {"then Shift 4 inside, downward", {5, 6, 7}, 7, {{2, kShiftKey}, {4, kShiftKey}}, {4, 5, 6, 7}, 16, 0x201},
        {"Shift beyond the last, upward run", {3, 4, 5}, 3, {{8, kShiftKey}, {10, kShiftKey}}, {3, 4, 5, 6, 7, 8, 9, 10}, 32, 0x402},
        {"Shift before the first, downward run", {5, 6, 7}, 7, {{2, kShiftKey}, {1, kShiftKey}}, {1, 2, 3, 4, 5, 6, 7}, 8, 0x201},
        {"Shift after a downward run toggles the span", {5, 6, 7}, 7, {{2, kShiftKey}, {9, kShiftKey}}, {7, 8, 9}, 4, 0x402},
        {"Ctrl adds and removes", {3}, 3, {{5, kCtrlKey}, {9, kCtrlKey}, {5, kCtrlKey}}, {3, 9}, 2, 0x100},
        {"Ctrl on the active buffer changes nothing", {3, 4}, 3, {{3, kCtrlKey}}, {3, 4}, 2, 0x100},
        {"plain click keeps only the item", {3, 4, 5}, 3, {{11, kNone}}, {11}, 1, 0x100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The framework has already called SetUp and will call TearDown at the end, so calling
        // them in this order keeps the pairs matched.
        TearDown();  // a fresh manager and selection for each sequence
        SetUp();
        start(c.selected, c.active);
        for (const Click& k : c.clicks) click(k);
        EXPECT_EQ(selectedBuffers(), c.expected);
        EXPECT_EQ(zylgal::selectionState().state, c.state);
        EXPECT_EQ(zylgal::selectionState().direction, c.direction);
    }
}

TEST_F(Selection, PlainClickTellsTheTabAndMirrorsTheTable) {
    start({3, 4}, 3);
    click({6, kNone});
    // The note carries the item in its upper word and 1 in its lower, and a plain click sends
    // exactly one.
    EXPECT_EQ(g_itemNotes, std::vector<LPARAM>{(6 << 16) | 1});
    // The tab's own table must follow the base library: the clicked item becomes selected and the
    // former one does not stay so.
    EXPECT_EQ(tbGetList(TBTYPE_IMAGE, 6, TBPROP_SELECTION, 0), 1);
    EXPECT_EQ(tbGetList(TBTYPE_IMAGE, 4, TBPROP_SELECTION, 0), 0);
}

TEST_F(Selection, SingleViewportKeepsTheSelection) {
    ASSERT_TRUE(monSetGrid(1, 1, 1));
    // While this monitor property is 1, neither a plain nor a Shift click changes the selection.
    // Setting it back to 0 restores the usual rule, and also leaves the monitor as later tests
    // expect it.
    monSetProp(1, 15, 1);
    start({3, 4}, 3);
    click({9, kNone});
    click({6, kShiftKey});
    EXPECT_EQ(selectedBuffers(), (std::set<WORD>{3, 4}));
    monSetProp(1, 15, 0);
    click({9, kNone});
    EXPECT_EQ(selectedBuffers(), (std::set<WORD>{9}));
}

TEST_F(Selection, ClicksWhileAnotherTypeIsVisibleOnlyTellTheTab) {
    ASSERT_TRUE(tbAddTabItem(2, TBTYPE_GRAPH, 4, 31, 1, "Graphs", nullptr, nullptr, 8, &recordingNotify));
    // With the graph tab in front, a click on an image item must leave the selected image buffers
    // alone.
    zylgal::selectTab(1);
    start({3}, 3);
    click({5, kNone});
    EXPECT_EQ(selectedBuffers(), (std::set<WORD>{3}));
}

// A key pressed at the display after a click, but before the program took
// the click from its queue (a busy program), does not change that click:
// the rule reads the keys as they were when the click happened, and the key
// counts from its own message on.
TEST_F(Selection, AKeyPressedAfterTheClickCountsOnlyForTheClicksAfterIt) {
    const struct Case {
        int key;
        int stateOnceTaken;
    } cases[] = {{VK_SHIFT, 128}, {VK_CONTROL, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        TearDown();
        SetUp();
        start({3}, 3);
        ASSERT_TRUE(winQueueKeyInput(c.key, TRUE, FALSE));
        MSG pressed;
        // PM_NOREMOVE looks at the key message and leaves it in the queue. GetAsyncKeyState
        // already reports the key as down, while the state that follows the processed messages
        // does not.
        ASSERT_TRUE(PeekMessage(&pressed, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_NOREMOVE));
        ASSERT_TRUE(GetAsyncKeyState(c.key) & 0x8000) << "the display has the key down";
        // The rule is called directly because click() would set both keys itself. State 1 shows
        // that this counted as a plain click.
        zylgal::applySelectionRule(6);
        EXPECT_EQ(selectedBuffers(), (std::set<WORD>{6}));
        EXPECT_EQ(zylgal::selectionState().state, 1);
        // Removing the message makes the key count, so the next click takes the Shift branch with
        // 128 or the Ctrl branch with 2.
        ASSERT_TRUE(PeekMessage(&pressed, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE));
        zylgal::applySelectionRule(8);
        EXPECT_EQ(zylgal::selectionState().state, c.stateOnceTaken);
    }
}
