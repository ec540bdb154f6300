// The request protocol: no-manager answers, asking orders and answer rules
// against test pages.
#include <gtest/gtest.h>

#include <orvtest/message_boxes.h>

#include "test_page.h"
#include "zylgal/requests.h"
#include "zylgal/tab_container.h"

using zylgaltest::TestPage;

namespace {

// Checks how the tb calls find a page to answer them, from no container at all up to two pages of
// different types. Test pages log the opcodes they receive, so the order of asking can be compared
// as well as the result. A counting callback shows which calls reach a tab. The later tests cover
// the tracking state and the text of the protection warning.
int g_notifications = 0;
// Counts every call and echoes the message code, so the caller's result shows which message
// arrived. For a request the answer travels in dwResult, and the 1 set here is what tbIsEmptyItem
// returns below.
LRESULT CALLBACK countingNotify(HWND, UINT code, WPARAM wParam, LPARAM lParam) {
    ++g_notifications;
    if (code == WM_TBREQUEST) reinterpret_cast<tagTBREQUEST*>(lParam)->dwResult = 1;
    return code == WM_TBNOTIFY && wParam == 1281 ? 7 : static_cast<LRESULT>(code);
}

class Requests : public ::testing::Test {
protected:
    // Runs after the test body, when the test pages declared there have already been destroyed.
    void TearDown() override { zylgal::destroyContainer(); }
};

}  // namespace

TEST_F(Requests, NoManagerAnswers) {
    ASSERT_FALSE(zylgal::containerExists());
    // The values for no answer differ from real ones: 255 means no item, while a page with an
    // unassigned role answers 0. In the same way -1 differs from a property that is 0.
    EXPECT_EQ(tbGetItem(TBTYPE_GRAPH, TBROLE_CURRENT), 255);
    EXPECT_EQ(tbGetList(TBTYPE_GRAPH, 1, TBPROP_PROTECTION, 0), -1);
    EXPECT_EQ(tbGetItemCount(TBTYPE_GRAPH), 0);
    EXPECT_EQ(tbShowInfoItem(0xFF), 0);
    EXPECT_EQ(tbDisplay(2), 0);
    EXPECT_EQ(tbGetVisibleType(), -1);
    EXPECT_EQ(tbSendNotification(WM_TBNOTIFY, 1010, 1), 0);
    tbSetList(TBTYPE_GRAPH, 1, TBPROP_TITLE, reinterpret_cast<DWORD_PTR>("x"), 0);  // nothing happens
}

TEST_F(Requests, PagesOfAnotherTypeDoNotAnswer) {
    // A container exists now, but its one page holds images, so graph questions get the same
    // answers as without a manager.
    TestPage images(TBTYPE_IMAGE, 8);
    EXPECT_EQ(tbGetItem(TBTYPE_GRAPH, TBROLE_CURRENT), 255);
    EXPECT_EQ(tbGetList(TBTYPE_GRAPH, 1, TBPROP_PROTECTION, 0), -1);
    EXPECT_EQ(tbGetItemCount(TBTYPE_GRAPH), 0);
    EXPECT_EQ(tbGetItemCount(TBTYPE_IMAGE), 8);
}

TEST_F(Requests, PropertiesRolesAndOrder) {
    TestPage images(TBTYPE_IMAGE, 8, nullptr, 0);  // subtype 0: the tab tbDisplay seeks
    TestPage graphs(TBTYPE_GRAPH, 20, &countingNotify);
    tbSetList(TBTYPE_GRAPH, 3, TBPROP_TITLE, reinterpret_cast<DWORD_PTR>("Carbon K edge"), 1);
    tbSetList(TBTYPE_GRAPH, static_cast<BYTE>(300), TBPROP_PROTECTION, 1, 0);  // item 44: out of range
    EXPECT_EQ(graphs.item(3).title, "Carbon K edge");
    char title[40] = "";
    EXPECT_EQ(tbGetList(TBTYPE_GRAPH, 3, TBPROP_TITLE, reinterpret_cast<DWORD_PTR>(title)), 0) << "copied, result 0";
    EXPECT_STREQ(title, "Carbon K edge");
    // The graph page has 20 items, so 21 is the first number past its end.
    EXPECT_EQ(tbGetList(TBTYPE_GRAPH, 21, TBPROP_PROTECTION, 0), -1);

    // Set requests go to every page; a get asks the visible page first, then from the first page.
    images.opcodes.clear();
    graphs.opcodes.clear();
    tbSetItem(TBTYPE_GRAPH, TBROLE_CURRENT, 5);
    // Opcode 3 sets a role and 4 gets it. The image page also receives the set, although the type
    // is not its own.
    EXPECT_EQ(images.opcodes, std::vector<DWORD>{3});
    EXPECT_EQ(graphs.opcodes, std::vector<DWORD>{3});
    EXPECT_EQ(tbGetItem(TBTYPE_GRAPH, TBROLE_CURRENT), 5);
    EXPECT_EQ(images.opcodes, (std::vector<DWORD>{3, 4, 4})) << "the visible page first, then again from the first";
    EXPECT_EQ(graphs.opcodes, (std::vector<DWORD>{3, 4}));
    ASSERT_TRUE(zylgal::setVisiblePage(1));
    EXPECT_EQ(tbGetItem(TBTYPE_GRAPH, TBROLE_CURRENT), 5);
    EXPECT_EQ(images.opcodes.size(), 3u) << "answered by the visible graph page alone";
    EXPECT_EQ(tbGetItem(TBTYPE_GRAPH, TBROLE_SRC), 0) << "an unassigned role of a page";

    // The argument -1 asks for the visible type without switching.
    EXPECT_EQ(tbDisplay(-1), TBTYPE_GRAPH);
    EXPECT_EQ(tbDisplay(TBTYPE_IMAGE), TBTYPE_GRAPH) << "answers the type shown before";
    EXPECT_EQ(tbGetVisibleType(), TBTYPE_IMAGE);
    EXPECT_EQ(tbSendNotification(WM_TBNOTIFY, 1010, 1), 0) << "the image page has no callback";
    EXPECT_EQ(tbDisplay(TBTYPE_GRAPH), TBTYPE_IMAGE);
    EXPECT_EQ(tbGetVisibleType(), TBTYPE_IMAGE) << "no graph tab was used last, none has subtype 0";
    // Showing the graph tab once by its subtype makes it the tab used last. From then on tbDisplay
    // can return to it, which failed just above.
    ASSERT_TRUE(tbSetTab(TBTYPE_GRAPH, 4));
    tbDisplay(TBTYPE_IMAGE);
    EXPECT_EQ(tbDisplay(TBTYPE_GRAPH), TBTYPE_IMAGE) << "the graph tab shown last";
    g_notifications = 0;
    EXPECT_EQ(tbSendNotification(WM_TBNOTIFY, 1010, 1), WM_TBNOTIFY);
    EXPECT_EQ(tbIsEmptyItem(TBTYPE_GRAPH, 2), 1);
    // One call comes from the notification and one from tbIsEmptyItem, counted from the reset
    // above.
    EXPECT_EQ(g_notifications, 2);
}

TEST_F(Requests, TrackingState) {
    EXPECT_EQ(tbGetTrackingPoint(), 0xFFFFFFFFFFFFFFFFull);
    HWND w = CreateWindowEx(0, "STATIC", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(tbSetTracking(w, 10, 20), nullptr);
    EXPECT_EQ(tbGetTrackingWnd(), w);
    // The point is packed into 64 bits, y in the upper half and x in the lower. All bits set means
    // that there is no point.
    EXPECT_EQ(tbGetTrackingPoint(), (20ull << 32) | 10ull);
    DestroyWindow(w);
    EXPECT_EQ(tbGetTrackingWnd(), nullptr) << "no longer a window";
    tbClearTracking();
    EXPECT_EQ(tbGetTrackingPoint(), 0xFFFFFFFFFFFFFFFFull);
}

// Message boxes are answered from a list, in order, and their texts are kept in boxes. Two
// warnings therefore need two answers.
class ProtectionWarning : public ::testing::Test, protected orvtest::MessageBoxScript {};

TEST_F(ProtectionWarning, NamesTheItemByType) {
    answers = {IDOK, IDOK};
    EXPECT_EQ(tbIsProtectedWarning(nullptr, TBTYPE_GRAPH, 7), IDOK);
    EXPECT_EQ(tbIsProtectedWarning(nullptr, TBTYPE_IMAGE, 3), IDOK);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0], "Operation not possible. The graph buffer 7 is write protected.");
    EXPECT_EQ(boxes[1], "Operation not possible. The image buffer 3 is write protected.");
}
