// The step keys of numeric fields and the change notification.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <vector>

#include "zylutil/captions.h"
#include "zylutil/numeric_fields.h"
#include "zylutil/windows.h"

namespace {

// Both lists are at file scope because a window procedure is a plain function that cannot reach
// the fixture. SetUp empties them for each test.
std::vector<int> changes;  // ids of the NEDN_CHANGED notifications
std::vector<int> codes;    // NEDN_TYPED and NEDN_CHANGED in the order they came

// In a control's WM_COMMAND the low word of wParam is the control's id and the high word the
// notification code. The message is passed on after recording, so the window otherwise behaves as
// usual.
LRESULT CALLBACK recordingParent(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND && HIWORD(wParam) == NEDN_CHANGED) changes.push_back(LOWORD(wParam));
    if (message == WM_COMMAND && (HIWORD(wParam) == NEDN_TYPED || HIWORD(wParam) == NEDN_CHANGED))
        codes.push_back(HIWORD(wParam));
    return DefWindowProc(hwnd, message, wParam, lParam);
}

// Gives each test a hidden parent that records notifications and one edit field inside it. The
// tests bind the field to a variable of their own, then drive it by keys or texts and look at the
// variable, the text shown and the lists.
class NumericSteps : public ::testing::Test {
protected:
    void SetUp() override {
        changes.clear();
        codes.clear();
        dialog = CreateWindowEx(0, "Static", "", WS_POPUP, 0, 0, 200, 100, nullptr, nullptr, nullptr, nullptr);
        // The procedure is replaced before the field is created, so nothing the field tells its
        // parent can be missed.
        SetWindowLongPtr(dialog, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&recordingParent));
        // For a child window the menu argument carries the control's id, by which the dialog item
        // functions find the field and the parent knows the sender.
        field = CreateWindowEx(0, "Edit", "", WS_CHILD, 0, 0, 80, 20, dialog, reinterpret_cast<HMENU>(UINT_PTR(kId)),
                               nullptr, nullptr);
        ASSERT_NE(field, nullptr);
    }
    // Destroying the parent destroys the field with it.
    void TearDown() override { DestroyWindow(dialog); }

    // SendMessage returns only after the key has been handled, so the variable and the lists can
    // be checked straight away.
    void press(WPARAM key) { SendMessage(field, WM_KEYDOWN, key, 0); }
    // atof gives 0 for an empty or unreadable text, so a 0 from here does not prove that the field
    // shows one.
    double shown() {
        char text[64] = "";
        GetWindowText(field, text, sizeof text);
        return std::atof(text);
    }

    static constexpr int kId = 801;
    HWND dialog = nullptr, field = nullptr;
};

TEST_F(NumericSteps, KeysStepWithinTheRangeOnTheGrain) {
    double value = 3.0;
    // After the variable come the minimum 2, the maximum 50, the arrow step 1, the page step 10
    // and the grain 1.
    ASSERT_TRUE(nedInitExDlgItem(dialog, kId, &value, 2.0, 50.0, 1.0, 10.0, 1.0, 0));
    EXPECT_TRUE(changes.empty()) << "showing the variable is no change";
    // The steps build on each other. The third VK_DOWN stays at 2 instead of reaching 1, and the
    // last VK_PRIOR goes from 42 to 50 since 52 is over the maximum.
    struct Step {
        WPARAM key;
        double after;
    } steps[] = {{VK_UP, 4}, {VK_PRIOR, 14}, {VK_NEXT, 4}, {VK_DOWN, 3}, {VK_DOWN, 2}, {VK_DOWN, 2},
                 {VK_PRIOR, 12}, {VK_PRIOR, 22}, {VK_PRIOR, 32}, {VK_PRIOR, 42}, {VK_PRIOR, 50}, {VK_UP, 50}};
    int expectedChanges = 0;
    double before = value;
    for (const Step& s : steps) {
        press(s.key);
        EXPECT_EQ(value, s.after) << "key " << s.key << " from " << before;
        EXPECT_EQ(shown(), s.after);
        // Two of the twelve keys find the value already at its limit, so ten notifications are
        // expected.
        if (s.after != before) ++expectedChanges;
        before = value;
    }
    EXPECT_EQ(int(changes.size()), expectedChanges) << "a step at the end of the range changes nothing";
    // A typed value that is off the grain lands on it with the next step.
    SetWindowText(field, "7.4");
    // Typing stores the value as it stands, without rounding to the grain. The step then makes
    // 8.4, which the grain of 1 brings to 8.
    EXPECT_EQ(value, 7.4);
    press(VK_UP);
    EXPECT_EQ(value, 8.0);
    // Fine steps: a grain of 0.05 keeps 0.05 + 0.05 + ... free of drift.
    double share = 0.05;
    ASSERT_TRUE(nedInitExDlgItem(dialog, kId, &share, 0.0, 50.0, 0.05, 0.5, 0.05, 0));
    // Five steps from 0.05 make 0.30, shown without the trailing zero.
    for (int i = 0; i < 5; ++i) press(VK_UP);
    char text[64] = "";
    GetWindowText(field, text, sizeof text);
    EXPECT_STREQ(text, "0.3");
}

TEST_F(NumericSteps, TypingTellsTheParentOnlyOfValidValues) {
    double value = 50.0;
    ASSERT_TRUE(nedInitExDlgItem(dialog, kId, &value, 0.0, 100.0, 1.0, 10.0, 1.0, 0));
    SetWindowText(field, "25");
    EXPECT_EQ(value, 25.0);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0], kId);
    // Besides empty, unreadable and out-of-range texts there is "nan", which the C conversion
    // functions accept as a number. Testing only for below the minimum or above the maximum would
    // let it through, as comparisons with NaN are false.
    for (const char* bad : {"", "abc", "150", "-1", "nan"}) {
        SetWindowText(field, bad);
        EXPECT_EQ(value, 25.0) << bad;
    }
    EXPECT_EQ(changes.size(), 1u);
    // A key on an invalid text steps from the variable.
    press(VK_UP);
    EXPECT_EQ(value, 26.0);
    // Characters typed one by one: each valid intermediate value counts.
    SetWindowText(field, "");
    // Cleared after the field is emptied, so that only the two characters count. Both 4 and 42 lie
    // within 0 to 100, which makes two changes.
    changes.clear();
    SendMessage(field, WM_CHAR, '4', 0);
    SendMessage(field, WM_CHAR, '2', 0);
    EXPECT_EQ(value, 42.0);
    EXPECT_EQ(changes.size(), 2u);
    // Refreshing the field from the variable tells nothing.
    value = 12.0;
    changes.clear();
    // FALSE copies the variable into the field; TRUE would read the field into the variable.
    EXPECT_TRUE(nedUpdateDlgItem(dialog, kId, FALSE));
    EXPECT_EQ(shown(), 12.0);
    EXPECT_TRUE(changes.empty());
}

TEST_F(NumericSteps, WholeNumberFieldsStepAndRefuseFractions) {
    DWORD smooth = 3;
    // The grain is 0 here, so the steps alone decide where the value lands.
    ASSERT_TRUE(nedInitExDlgItem(dialog, kId, &smooth, 0.0, 20.0, 1.0, 4.0, 0.0, 0));
    press(VK_PRIOR);
    EXPECT_EQ(smooth, 7u);
    press(VK_NEXT);
    // The first VK_NEXT goes from 7 to 3. The second would give -1, which must be held at 0 before
    // it is stored, because a DWORD would wrap to a huge number.
    press(VK_NEXT);
    EXPECT_EQ(smooth, 0u);
    // A fraction is refused as a whole and not cut to 2: the variable keeps its 0.
    SetWindowText(field, "2.5");
    EXPECT_EQ(smooth, 0u);
    SetWindowText(field, "19");
    EXPECT_EQ(smooth, 19u);
    press(VK_PRIOR);
    EXPECT_EQ(smooth, 20u);
    EXPECT_FALSE(nedInitExDlgItem(dialog, 999, &smooth, 0.0, 20.0, 1.0, 4.0, 0.0, 0)) << "no such item";
}

// nedInit takes only the range; the arrow and page steps are set as properties afterwards. With no
// grain given, 1 steps by a half to 1.5 and by a page to 6.5.
TEST_F(NumericSteps, PlainFieldsStepWithTheirIncrements) {
    double value = 1.0;
    ASSERT_TRUE(nedInit(field, &value, 0.0, 100.0));
    ASSERT_TRUE(nedSetPropDouble(field, NED_PROP_INCREMENT, 0.5));
    ASSERT_TRUE(nedSetPropDouble(field, NED_PROP_PAGE, 5.0));
    press(VK_UP);
    EXPECT_EQ(value, 1.5);
    press(VK_PRIOR);
    EXPECT_EQ(value, 6.5);
}

TEST_F(NumericSteps, SignedWholeNumbersAndWhatTheFieldTells) {
    int offset = 0;
    ASSERT_TRUE(nedInit(field, &offset, -255, 255));
    ASSERT_TRUE(nedSetPropDouble(field, NED_PROP_INCREMENT, 2.0));
    // Binding writes the text once, which gives one NEDN_TYPED and no NEDN_CHANGED. Setting the
    // increment adds nothing.
    EXPECT_EQ(codes, std::vector<int>{NEDN_TYPED}) << "bound: the variable shown";
    codes.clear();
    press(VK_DOWN);
    press(VK_DOWN);
    EXPECT_EQ(offset, -4);
    EXPECT_EQ(shown(), -4.0);
    EXPECT_EQ(codes, (std::vector<int>{NEDN_TYPED, NEDN_CHANGED, NEDN_TYPED, NEDN_CHANGED}))
        << "a step shows the value, then tells it";
    // Each new text gives NEDN_TYPED, and only one that is taken adds NEDN_CHANGED. The refused
    // rows keep the -120 of the first: -256 is one below the minimum, and a lone minus sign is
    // what stands in the field when a negative number is begun.
    struct Case {
        const char* text;
        int value;
        std::vector<int> told;
    } cases[] = {
        {"-120", -120, {NEDN_TYPED, NEDN_CHANGED}},
        {"-256", -120, {NEDN_TYPED}},
        {"2.5", -120, {NEDN_TYPED}},
        {"-", -120, {NEDN_TYPED}},
        {"255", 255, {NEDN_TYPED, NEDN_CHANGED}},
    };
    for (const Case& c : cases) {
        codes.clear();
        SetWindowText(field, c.text);
        EXPECT_EQ(offset, c.value) << c.text;
        EXPECT_EQ(codes, c.told) << c.text;
    }
    offset = -7;
    codes.clear();
    // Without a second argument the update goes from the variable to the field.
    EXPECT_TRUE(nedUpdate(field));
    EXPECT_EQ(shown(), -7.0);
    EXPECT_EQ(codes, std::vector<int>{NEDN_TYPED}) << "showing the variable is only a new text";
}

}  // namespace

// An empty or null name succeeds and leaves the title alone, so the final text has just one name.
// Of a path only the last part is used.
TEST(DialogCaptions, NameGoesAfterTheTitle) {
    HWND window = CreateWindowEx(0, "Static", "Rank Filter", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    EXPECT_TRUE(utlAddNameToCaption(window, ""));
    EXPECT_TRUE(utlAddNameToCaption(window, nullptr));
    EXPECT_TRUE(utlAddNameToCaption(window, "/sets/median5"));
    char text[64] = "";
    GetWindowText(window, text, sizeof text);
    EXPECT_STREQ(text, "Rank Filter - median5");
    DestroyWindow(window);
    EXPECT_FALSE(utlAddNameToCaption(window, "x"));
}

TEST(DialogBoxNew, MissingTemplateEndsWithMinusOne) {
    EXPECT_EQ(DialogBoxNew(nullptr, 54321, nullptr, nullptr, 0), -1);
}

// The owner spans 100 to 500 and 50 to 350, so its centre is (300, 200). Half the dialog's 200 by
// 100 taken off gives (200, 150). The other window's centre (650, 450) gives (550, 400) in the
// same way, and a window that is given takes precedence over the owner.
TEST(DialogCenter, CentresOverTheOwnerOrTheGivenWindow) {
    HWND owner = CreateWindowEx(0, "Static", "Main", WS_POPUP, 100, 50, 400, 300, nullptr, nullptr, nullptr, nullptr);
    HWND other = CreateWindowEx(0, "Static", "Other", WS_POPUP, 600, 400, 100, 100, nullptr, nullptr, nullptr, nullptr);
    HWND dialog = CreateWindowEx(0, "Static", "Dialog", WS_POPUP, 0, 0, 200, 100, owner, nullptr, nullptr, nullptr);
    RECT at{};
    ASSERT_TRUE(dlgCenter(dialog, nullptr, 0));
    GetWindowRect(dialog, &at);
    EXPECT_EQ(at.left, 200);
    EXPECT_EQ(at.top, 150);
    EXPECT_EQ(at.right - at.left, 200) << "the size stays";
    ASSERT_TRUE(dlgCenter(dialog, other, 0));
    GetWindowRect(dialog, &at);
    EXPECT_EQ(at.left, 550);
    EXPECT_EQ(at.top, 400);
    // The dialog goes first, since destroying an owner also destroys the windows it owns.
    for (HWND window : {dialog, other, owner}) DestroyWindow(window);
    EXPECT_FALSE(dlgCenter(dialog, nullptr, 0));
}

// The field keeps the addresses of the limit variables and reads them anew when it needs a limit,
// so they must live as long as the field uses them. From 5 a page of 10 would reach 15 and is held
// at 8; once upper is 20 the next page goes from 8 to 18.
TEST_F(NumericSteps, LimitsFollowTheirVariables) {
    double value = 5.0, upper = 8.0, lower = 2.0;
    ASSERT_TRUE(nedInit(field, &value, 0.0, 100.0));
    ASSERT_TRUE(nedSetPropPtr(field, NED_PROP_MAXIMUM_FROM, &upper));
    ASSERT_TRUE(nedSetPropPtr(field, NED_PROP_MINIMUM_FROM, &lower));
    ASSERT_TRUE(nedSetPropDouble(field, NED_PROP_PAGE, 10.0));
    press(VK_PRIOR);
    EXPECT_EQ(value, 8.0);
    upper = 20.0;  // the limit moves with its variable, without binding again
    press(VK_PRIOR);
    EXPECT_EQ(value, 18.0);
    SetWindowText(field, "19");
    EXPECT_TRUE(nedUpdate(field, TRUE));
    EXPECT_EQ(value, 19.0);
    lower = 19.5;
    SetWindowText(field, "19");
    EXPECT_FALSE(nedUpdate(field, TRUE)) << "below the followed lower limit";
    // The lower limit has passed the value, so a step down raises it: 19 - 10 = 9 is held at 19.5.
    press(VK_NEXT);
    EXPECT_EQ(value, 19.5);
    // A null variable gives the limit of the binding back; other ids are refused.
    ASSERT_TRUE(nedSetPropPtr(field, NED_PROP_MINIMUM_FROM, nullptr));
    // With the bound minimum of 0 back, the two pages go from 19.5 to 9.5 and then, instead of
    // -0.5, to 0.
    press(VK_NEXT);
    press(VK_NEXT);
    EXPECT_EQ(value, 0.0);
    EXPECT_FALSE(nedSetPropPtr(field, NED_PROP_PAGE, &upper));
}

// The followed variable has the type of the bound one, here WORD where the double field followed
// doubles. 3 + 10 = 13 would fit the bound maximum of 21 but is held at the width of 5.
TEST_F(NumericSteps, WordLimitsFollowWordVariables) {
    WORD rank = 3, width = 5;
    ASSERT_TRUE(nedInit(field, &rank, WORD(1), WORD(21)));
    ASSERT_TRUE(nedSetPropPtr(field, NED_PROP_MAXIMUM_FROM, &width));
    ASSERT_TRUE(nedSetPropDouble(field, NED_PROP_PAGE, 10.0));
    press(VK_PRIOR);
    EXPECT_EQ(rank, 5);
}

// The limit set last counts. 3.5 would pass the followed minimum of 3 but not the 4 that replaced
// it, and 10, the maximum given at binding, is refused once 6 is set.
TEST_F(NumericSteps, LimitsMovedWhileTheFieldRuns) {
    double value = 5.0, follow = 3.0;
    ASSERT_TRUE(nedInit(field, &value, 0.0, 10.0));
    ASSERT_TRUE(nedSetPropPtr(field, NED_PROP_MINIMUM_FROM, &follow));
    ASSERT_TRUE(nedSetPropDouble(field, NED_PROP_MINIMUM, 4.0)) << "a moved limit replaces a followed one";
    ASSERT_TRUE(nedSetPropDouble(field, NED_PROP_MAXIMUM, 6.0));
    struct Typed {
        const char* text;
        double after;
    } typed[] = {{"3.5", 5.0}, {"4", 4.0}, {"6", 6.0}, {"6.5", 6.0}, {"10", 6.0}};
    for (const Typed& t : typed) {
        SetWindowText(field, t.text);
        EXPECT_EQ(value, t.after) << t.text;
    }
    press(VK_UP);
    EXPECT_EQ(value, 6.0) << "the keys stop at the moved limit";
}
