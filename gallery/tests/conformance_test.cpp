// The request protocol over every opcode: which pages each function asks,
// in which order, and what it answers. Two pages of the manager for image
// buffers (a list page and a gallery page) and a test tab for graphs with
// a callback.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "request_spy.h"
#include "test_page.h"
#include "zylgal/requests.h"
#include "zylgal/tab_container.h"

namespace {

// The request's address is read just after its magic number matched. For a show-info note the
// answer is 40 plus the LPARAM, so the 41 expected in the table proves that the callback ran and
// was given 1.
LRESULT CALLBACK graphTabNotify(HWND, UINT code, WPARAM wParam, LPARAM lParam) {
    if (code == WM_TBREQUEST && wParam == TBREQUEST_MAGIC) reinterpret_cast<tagTBREQUEST*>(lParam)->dwResult = 1;
    if (code == WM_TBNOTIFY && wParam == TBN_SHOWINFO) return 40 + lParam;
    return 0;
}

// Three tabs stand in a fixed order: list, gallery and graphs. The spy adds a letter to its log
// whenever one of their windows is asked, so the log reads as the order of the questions, for
// example LGT for one round over all three.
class Conformance : public ::testing::Test {
protected:
    void SetUp() override {
        zylgal::createContainer();
        host_ = CreateWindowEx(0, "STATIC", "", WS_POPUP, 0, 0, 200, 400, nullptr, nullptr, nullptr, nullptr);
        zylgal::setContainerWindow(host_);
        // Both image tabs are added without a callback, which the empty-item row for a visible tab
        // without one relies on. Their 8 items and the test tab's 50 tell the item count answers
        // apart.
        ASSERT_TRUE(tbAddTabItem(1, TBTYPE_IMAGE, 0, 31, 0, "List", nullptr, nullptr, 8, nullptr));
        ASSERT_TRUE(tbAddTabItem(2, TBTYPE_IMAGE, 1, 31, 1, "Gallery", nullptr, nullptr, 8, nullptr));
        graphs_ = std::make_unique<zylgaltest::TestPage>(TBTYPE_GRAPH, 50, &graphTabNotify, 4);
        spy_.watch(zylgal::pageAt(0)->window, 'L');
        spy_.watch(zylgal::pageAt(1)->window, 'G');
        spy_.watch(graphs_->window(), 'T');
    }
    void TearDown() override {
        // The test page goes first, while the container it was added to still exists.
        graphs_.reset();
        zylgal::destroyContainer();
        DestroyWindow(host_);
    }
    HWND host_ = nullptr;
    std::unique_ptr<zylgaltest::TestPage> graphs_;
    zylgaltest::RequestSpy spy_;
};

// One request with its expected trace and answer. The call returns a LONG_PTR so that all
// functions fit one table; those that answer nothing return none() instead.
struct Row {
    const char* what;
    size_t visible;  // index of the visible tab: 0 list, 1 gallery, 2 test tab
    std::function<LONG_PTR()> call;
    const char* asked;  // pages asked, in order
    LONG_PTR result;
};

// Shared by the rows that read text and cleared before each row, so a row cannot pass on text left
// by an earlier one.
char g_text[260];
LONG_PTR none() { return 0; }

}  // namespace

TEST_F(Conformance, EveryOpcodeAsksInItsOrderAndAnswersByItsRule) {
    // The rows must stay in this order, as later ones read what earlier ones set: role 4, constant
    // mode 1 and the text -7, which as a WORD reads 65536 - 7 = 65529. In the traces, LLGT means
    // that the visible page was asked first and, without an answer, the whole round followed,
    // asking it again. TL means that the visible graph tab did not answer and the round stopped at
    // the list. LGTLGT comes from two calls in one row.
    const Row rows[] = {
        {"1 set: all", 0, [] { tbSetList(2, 3, TBPROP_TITLE, reinterpret_cast<DWORD_PTR>("Carbon K"), 1); return none(); }, "LGT", 0},
        {"1 set item 300: refused", 0, [] { tbSetList(2, 300, TBPROP_WORD, 9, 0); return none(); }, "", 0},
        {"2 get: current first, copied, result 0", 0, [] { return tbGetList(2, 3, TBPROP_TITLE, reinterpret_cast<DWORD_PTR>(g_text)); }, "LLGT", 0},
        {"2 get: answered by the visible page", 0, [] { return tbGetList(1, 3, TBPROP_PROTECTION, 0); }, "L", 0},
        {"2 get item 0: nobody answers", 0, [] { return tbGetList(1, 0, TBPROP_PROTECTION, 0); }, "LLGT", -1},
        {"2 get item 300: refused", 0, [] { return tbGetList(1, 300, TBPROP_PROTECTION, 0); }, "", -1},
        {"3 set role: all", 0, [] { tbSetItem(1, TBROLE_SRC, 4); return none(); }, "LGT", 0},
        {"4 get role: current first", 0, [] { return LONG_PTR(tbGetItem(1, TBROLE_SRC)); }, "L", 4},
        {"4 get role: visible page of another type first", 2, [] { return LONG_PTR(tbGetItem(1, TBROLE_SRC)); }, "TL", 4},
        {"4 get unknown role: answers 0", 0, [] { return LONG_PTR(tbGetItem(1, 77)); }, "L", 0},
        {"5 constant mode: all", 0, [] { tbSetConstMode(1, 1); return none(); }, "LGT", 0},
        {"15 constant mode: all until answered", 2, [] { return LONG_PTR(tbGetConstMode(1)); }, "L", 1},
        {"15 of a type nobody keeps: -1", 0, [] { return LONG_PTR(tbGetConstMode(2)); }, "LGT", -1},
        {"7 constant text: all", 0, [] { tbSetConst(1, "-7"); return none(); }, "LGT", 0},
        {"6 constant text read: all", 0, [] { tbGetConst(1, g_text, 40); return LONG_PTR(std::strcmp(g_text, "-7")); }, "LGT", 0},
        {"7 text without a number keeps the constant", 0, [] { tbSetConst(1, "x12"); return LONG_PTR(tbGetConstVal(1)); }, "LGTLGT", 65529},
        {"7 number then letters", 0, [] { tbSetConst(1, " 12ab"); return LONG_PTR(tbGetConstVal(1)); }, "LGTLGT", 12},
        {"9 mask active: all", 0, [] { tbSetMaskActive(1, 1); return none(); }, "LGT", 0},
        {"8 mask active: all until answered", 0, [] { return LONG_PTR(tbGetMaskActive(1)); }, "L", 1},
        {"11 mask mode: all", 0, [] { tbSetMaskMode(1, 1); return none(); }, "LGT", 0},
        {"10 mask mode: all until answered", 1, [] { return LONG_PTR(tbGetMaskMode(1)); }, "L", 1},
        {"12 dragged object protected: current first", 1, [] { return LONG_PTR(tbIsDraggedObjectProtected(1)); }, "G", 0},
        {"12 of graphs: nobody answers", 0, [] { return LONG_PTR(tbIsDraggedObjectProtected(2)); }, "LLGT", -1},
        {"13 icon text: all", 0, [] { tbSetIconText(1, 1003, "Apply"); return none(); }, "LGT", 0},
        {"14 icon text read: all", 0, [] { tbGetIconText(1, 1003, g_text); return LONG_PTR(std::strcmp(g_text, "Apply")); }, "LGT", 0},
        {"16 constant base: initially decimal", 0, [] { return LONG_PTR(tbGetConstBase(1)); }, "L", 1},
        {"17 constant base: all", 0, [] { tbSetConstBase(1, 0); return LONG_PTR(tbGetConstBase(1)); }, "LGTL", 0},
        {"20 active: all", 0, [] { tbSetActive(1, 0); return none(); }, "LGT", 0},
        {"21 display change: all, no type", 0, [] { tbDisplayChange(1, 2); return none(); }, "LGT", 0},
        {"22 show info: the visible tab's callback", 2, [] { return LONG_PTR(tbShowInfoItem(255)); }, "TL", 41},
        {"24 focus: current first", 1, [] { return LONG_PTR(tbSetFocus(0)); }, "G", 1},
        {"25 empty item: the visible tab's callback only", 2, [] { return LONG_PTR(tbIsEmptyItem(2, 5)); }, "", 1},
        {"25 empty item: a visible tab without callback", 0, [] { return LONG_PTR(tbIsEmptyItem(1, 5)); }, "", 0},
        {"30 item count: all until answered", 0, [] { return LONG_PTR(tbGetItemCount(2)); }, "LGT", 50},
        {"30 item count of the first page", 2, [] { return LONG_PTR(tbGetItemCount(1)); }, "L", 8},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // The page is switched before the log is cleared, so requests caused by the switch do not
        // count. ASSERT stops the test here, since the expected order depends on the visible page.
        ASSERT_TRUE(zylgal::setVisiblePage(row.visible));
        spy_.log.clear();
        std::memset(g_text, 0, sizeof(g_text));
        EXPECT_EQ(row.call(), row.result);
        EXPECT_EQ(spy_.log, row.asked);
    }
    EXPECT_EQ(graphs_->item(3).title, "Carbon K");
    // 300 cut to a byte is 300 - 256 = 44, so a missing range check would show on that item.
    EXPECT_EQ(graphs_->item(44).word, 0) << "item 300 does not reach item 44";
}

// The steps build on each other: the list is visible until tbSetTab brings up the gallery, and the
// failed calls after it must not add a page.
TEST_F(Conformance, ContainerFunctions) {
    EXPECT_EQ(tbGetProperty(0, 1), TBTYPE_IMAGE) << "tab 0: the visible tab";
    EXPECT_EQ(tbGetProperty(1, 1), TBTYPE_IMAGE) << "tab 1: the second record";
    EXPECT_EQ(tbGetProperty(1, 2), 1u);
    EXPECT_EQ(tbGetProperty(2, 1), TBTYPE_GRAPH);
    EXPECT_EQ(tbGetProperty(3, 1), 0u) << "beyond the tabs";
    EXPECT_EQ(tbGetProperty(1, 3), 0u);
    EXPECT_EQ(tbGetProperty(0, 4), reinterpret_cast<DWORD_PTR>(zylgal::pageAt(0)->window));
    EXPECT_EQ(tbGetProperty(0, 9), 0u);
    EXPECT_EQ(tbGetVisibleStyle(), 1);
    EXPECT_EQ(tbDisplay(-1), TBTYPE_IMAGE);
    EXPECT_EQ(tbGetVisibleSubType(), 0) << "tbDisplay(-1) changes nothing";
    EXPECT_EQ(tbDisplay(0), TBTYPE_IMAGE) << "a type no tab has";
    EXPECT_TRUE(tbSetTab(TBTYPE_IMAGE, 1));
    EXPECT_EQ(tbGetVisibleStyle(), 2);
    EXPECT_FALSE(tbSetTab(TBTYPE_IMAGE, 7));
    EXPECT_FALSE(tbAddTabItem(4, TBTYPE_IMAGE, 5, 31, 3, "None", nullptr, nullptr, 8, nullptr)) << "no such style";
    EXPECT_EQ(zylgal::pageCount(), 3u);
    // The answer is the former count, so the call with 0 serves to read it. The last line puts
    // back 16, since the count is shared with other tests.
    EXPECT_EQ(tbSetItemCount(0, 20), 16);
    EXPECT_EQ(tbSetItemCount(0, 0), 20) << "0 changes nothing";
    tbSetItemCount(0, 16);
}

TEST_F(Conformance, ConstantValueConversion) {
    // The test tab gives its constant as text as it is, so that the
    // conversion is seen on the texts a module's page may hold.
    const struct {
        const char* text;
        WORD value;
    } cases[] = {{"FFH", 255}, {"100", 100}, {"1AH", 26}, {"1AH0H", 26}, {"70000", 70000 & 0xFFFF}, {"", 0}, {"Q", 0}};
    // A text ending in H is read as hexadecimal and stops there, so 1AH0H gives 26 like 1AH. Other
    // digits are decimal, and a value too large for a WORD keeps its low 16 bits: 70000 becomes
    // 4464. Empty text and text without a number give 0.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        graphs_->constText = c.text;
        EXPECT_EQ(tbGetConstVal(TBTYPE_GRAPH), c.value);
    }
}

TEST(NoManager, EveryFunctionGivesItsNoManagerValue) {
    // No fixture is used, and the others destroy their container in TearDown. A container left
    // behind would make the answers below meaningless, so the test stops here.
    ASSERT_FALSE(zylgal::containerExists());
    // The same array goes to three reading functions and must come back unchanged: without a
    // manager they write nothing, not even an empty string.
    char text[40] = "kept";
    EXPECT_EQ(tbGetList(1, 1, TBPROP_TITLE, reinterpret_cast<DWORD_PTR>(text)), -1);
    // The answers without a manager are not uniform: 255 for a role, -1 for the list property and
    // the visible tab's type, subtype and style, and 0 or false for the rest. Callers can thus not
    // test for one common value.
    EXPECT_EQ(tbGetItem(1, TBROLE_SRC), 255);
    EXPECT_EQ(tbGetMaskActive(1), 0);
    EXPECT_EQ(tbGetMaskMode(1), 0);
    EXPECT_EQ(tbGetConstMode(1), 0);
    EXPECT_EQ(tbGetConstBase(1), 0);
    EXPECT_EQ(tbIsDraggedObjectProtected(1), 0);
    EXPECT_EQ(tbShowInfoItem(255), 0);
    EXPECT_EQ(tbSetFocus(0), 0);
    EXPECT_EQ(tbIsEmptyItem(1, 1), 0);
    EXPECT_EQ(tbGetItemCount(1), 0);
    EXPECT_EQ(tbGetConstVal(1), 0);
    tbGetConst(1, text, sizeof(text));
    tbGetIconText(1, 1000, text);
    EXPECT_STREQ(text, "kept");
    EXPECT_EQ(tbDisplay(-1), 0);
    EXPECT_FALSE(tbSetTab(1, 0));
    EXPECT_FALSE(tbAddTabItem(1, 1, 0, 31, 0, "List", nullptr, nullptr, 8, nullptr));
    EXPECT_EQ(tbGetProperty(0, 4), 0u);
    EXPECT_EQ(tbGetVisibleType(), -1);
    EXPECT_EQ(tbGetVisibleSubType(), -1);
    EXPECT_EQ(tbGetVisibleStyle(), -1);
    EXPECT_EQ(tbSendNotification(WM_TBNOTIFY, 1010, 1), 0);
}
