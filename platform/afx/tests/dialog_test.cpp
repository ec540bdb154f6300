// Dialogs: modal and modeless creation, data exchange both ways and the
// validation failure path.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "afx/dialog.h"
#include "dialog_template.h"

namespace {

// The ids count up from 100. kRadioA and kRadioB must stay neighbours, because the radio calls
// below treat them as a range.
enum : WORD { kNumber = 100, kName, kFlag, kRadioA, kRadioB, kList, kCombo, kRatio };

// WS_GROUP on the first radio button opens the group, and WS_GROUP on the list box closes it, so
// the radio exchange sees just A and B. Neither list has a sort style, so entries keep the order
// in which they are added.
afxtest::DialogTemplate makeTemplate() {
    afxtest::DialogTemplate t(WS_POPUP | WS_CAPTION | WS_SYSMENU, 200, 160, "Exchange");
    t.item(afxtest::kEdit, kNumber, WS_TABSTOP | WS_BORDER, 5, 5, 60, 12)
        .item(afxtest::kEdit, kName, WS_TABSTOP | WS_BORDER, 5, 20, 60, 12)
        .item(afxtest::kButton, kFlag, BS_AUTOCHECKBOX | WS_TABSTOP, 5, 35, 60, 10, "Flag")
        .item(afxtest::kButton, kRadioA, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 5, 50, 60, 10, "A")
        .item(afxtest::kButton, kRadioB, BS_AUTORADIOBUTTON, 5, 62, 60, 10, "B")
        .item(afxtest::kListBox, kList, WS_GROUP | WS_BORDER | WS_TABSTOP, 80, 5, 60, 40)
        .item(afxtest::kComboBox, kCombo, CBS_DROPDOWNLIST | WS_TABSTOP, 80, 50, 60, 60)
        .item(afxtest::kEdit, kRatio, WS_TABSTOP | WS_BORDER, 80, 70, 60, 12)
        .item(afxtest::kButton, IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 5, 140, 40, 14, "OK")
        .item(afxtest::kButton, IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 50, 140, 40, 14, "Cancel");
    return t;
}

// The initial members differ from what empty controls would give, so the tests can tell that
// values really went from the members to the controls.
class ExchangeDialog : public CDialog {
public:
    int m_number = 42;
    CString m_name = "first";
    int m_flag = 1;
    int m_radio = 1;
    CString m_listItem = "beta";
    int m_comboIndex = 2;
    double m_ratio = 0.25;

    // What the test does once the controls show the members.
    std::function<void(ExchangeDialog&)> m_onShown;

    BOOL OnInitDialog() override {
        // The entries must be there before the base call, which runs the exchange: "beta" and
        // index 2 could not be selected in empty lists.
        for (const char* s : {"alpha", "beta", "gamma"}) {
            SendDlgItemMessage(kList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
            SendDlgItemMessage(kCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
        }
        BOOL result = CDialog::OnInitDialog();
        if (m_onShown) m_onShown(*this);
        return result;
    }
    // One function serves both directions. Each check follows the exchange of its own value, and a
    // failure leaves the function at once: a bad number means that the name and everything after
    // it are not read.
    void DoDataExchange(CDataExchange* dx) override {
        DDX_Text(dx, kNumber, m_number);
        DDV_MinMaxInt(dx, m_number, 0, 100);
        DDX_Text(dx, kName, m_name);
        // While the controls are being filled this also limits the edit to 8 characters, which the
        // failure test has to lift before entering nine.
        DDV_MaxChars(dx, m_name, 8);
        DDX_Check(dx, kFlag, m_flag);
        // The member is the index within the group, so 1 stands for kRadioB and -1 would mean that
        // none is checked.
        DDX_Radio(dx, kRadioA, m_radio);
        DDX_LBString(dx, kList, m_listItem);
        DDX_CBIndex(dx, kCombo, m_comboIndex);
        DDX_Text(dx, kRatio, m_ratio);
    }
    CString text(int id) {
        CString s;
        GetDlgItemText(id, s);
        return s;
    }
    // Posted, not sent: the tests press from inside OnInitDialog, and the command has to wait
    // until the message loop runs.
    void press(int id) { PostMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }
};

TEST(Dialog, ModalDataExchangeRoundTrip) {
    afxtest::DialogTemplate t = makeTemplate();
    ExchangeDialog dlg;
    // The template object must outlive its use by the dialog, since the pointer leads into its
    // buffer.
    dlg.InitModalIndirect(t.bytes());
    dlg.m_onShown = [](ExchangeDialog& d) {
        // The controls show the members.
        EXPECT_EQ(d.text(kNumber), "42");
        EXPECT_EQ(d.text(kName), "first");
        EXPECT_EQ(d.IsDlgButtonChecked(kFlag), 1u);
        EXPECT_EQ(d.IsDlgButtonChecked(kRadioA), 0u);
        EXPECT_EQ(d.IsDlgButtonChecked(kRadioB), 1u);
        // "beta" was added second, so finding it by text selects index 1.
        EXPECT_EQ(d.SendDlgItemMessage(kList, LB_GETCURSEL), 1);
        EXPECT_EQ(d.SendDlgItemMessage(kCombo, CB_GETCURSEL), 2);
        EXPECT_EQ(d.text(kRatio), "0.25");
        // The user changes them and presses OK.
        d.SetDlgItemText(kNumber, " 7 ");
        d.SetDlgItemText(kName, "second");
        d.CheckDlgButton(kFlag, 0);
        d.CheckRadioButton(kRadioA, kRadioB, kRadioA);
        d.SendDlgItemMessage(kList, LB_SETCURSEL, 2);
        d.SendDlgItemMessage(kCombo, CB_SETCURSEL, 0);
        d.SetDlgItemText(kRatio, "-1.5e3");
        d.press(IDOK);
    };
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_hWnd, nullptr);
    // The blanks around " 7 " are accepted by the number exchange.
    EXPECT_EQ(dlg.m_number, 7);
    EXPECT_EQ(dlg.m_name, "second");
    EXPECT_EQ(dlg.m_flag, 0);
    EXPECT_EQ(dlg.m_radio, 0);
    // The list was set to index 2, and the exchange returns the text of that entry.
    EXPECT_EQ(dlg.m_listItem, "gamma");
    EXPECT_EQ(dlg.m_comboIndex, 0);
    EXPECT_DOUBLE_EQ(dlg.m_ratio, -1500.0);
}

struct FailureCase {
    const char* number;
    const char* name;
    const char* message;
    int numberAfter;  // the member: exchanged values before the failing one are kept
};

class DialogFailure : public testing::TestWithParam<FailureCase> {};

TEST_P(DialogFailure, TellsTheUserAndKeepsTheDialogOpen) {
    const FailureCase& c = GetParam();
    afxtest::DialogTemplate t = makeTemplate();
    ExchangeDialog dlg;
    dlg.InitModalIndirect(t.bytes());
    afxtest::MessageBoxRecorder boxes;
    // After the box, the user gives up.
    boxes.after = [](void* d) { static_cast<ExchangeDialog*>(d)->press(IDCANCEL); };
    boxes.afterContext = &dlg;
    // Runs at the end of OnInitDialog, when the exchange has already set the text limit and the
    // members still hold their first values.
    dlg.m_onShown = [&c](ExchangeDialog& d) {
        d.SetDlgItemText(kNumber, c.number);
        // As if typed past the limit the exchange gave the edit.
        d.SendDlgItemMessage(kName, EM_LIMITTEXT, 0);
        d.SetDlgItemText(kName, c.name);
        d.press(IDOK);
    };
    // A failed OK does not end the dialog, so the result comes from the cancel posted while the
    // box was up.
    ASSERT_EQ(dlg.DoModal(), IDCANCEL);
    // One box also shows that cancelling runs no exchange, as the bad input is still in the
    // controls.
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts[0], c.message);
    // "101" converts and is stored before the range check fails, so the member is 101. "abc" never
    // converts and leaves 42. With "ninechars" the 5 was already accepted.
    EXPECT_EQ(dlg.m_number, c.numberAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DialogFailure,
    testing::Values(FailureCase{"abc", "x", "Please enter an integer.", 42},
                    FailureCase{"", "x", "Please enter an integer.", 42},
                    FailureCase{"99999999999", "x", "Please enter an integer.", 42},
                    FailureCase{"101", "x", "Please enter an integer between 0 and 100.", 101},
                    FailureCase{"5", "ninechars", "Please enter no more than 8 characters.", 5}),
    [](const testing::TestParamInfo<FailureCase>& info) { return "Case" + std::to_string(info.index); });

TEST(Dialog, ModelessCreateUpdateAndDestroy) {
    afxtest::DialogTemplate t = makeTemplate();
    ExchangeDialog dlg;
    // No message loop is involved: the dialog is created and filled within this call, and the test
    // goes on beside it.
    ASSERT_TRUE(dlg.CreateIndirect(t.bytes()));
    ASSERT_NE(dlg.m_hWnd, nullptr);
    EXPECT_EQ(CWnd::FromHandlePermanent(dlg.m_hWnd), &dlg);
    EXPECT_EQ(dlg.text(kNumber), "42");
    dlg.SetDlgItemText(kNumber, "64");
    EXPECT_TRUE(dlg.UpdateData(TRUE));
    EXPECT_EQ(dlg.m_number, 64);
    // UpdateData(TRUE) reads the controls without changing them, so the button chosen by the
    // initial m_radio of 1 is still checked.
    EXPECT_EQ(dlg.GetCheckedRadioButton(kRadioA, kRadioB), int(kRadioB));
    EXPECT_TRUE(dlg.DestroyWindow());
    EXPECT_EQ(dlg.m_hWnd, nullptr);
}

TEST(Dialog, ControlIsSubclassedOnce) {
    afxtest::DialogTemplate t = makeTemplate();
    struct ControlDialog : CDialog {
        CWnd m_edit;
        // Runs first on creation, when it attaches m_edit to the control, and again on UpdateData,
        // when it must find it attached and leave it alone.
        void DoDataExchange(CDataExchange* dx) override { DDX_Control(dx, kName, m_edit); }
    } dlg;
    ASSERT_TRUE(dlg.CreateIndirect(t.bytes()));
    ASSERT_NE(dlg.m_edit.m_hWnd, nullptr);
    EXPECT_EQ(dlg.m_edit.GetDlgCtrlID(), int(kName));
    HWND first = dlg.m_edit.m_hWnd;
    EXPECT_TRUE(dlg.UpdateData(TRUE));
    EXPECT_EQ(dlg.m_edit.m_hWnd, first);
    dlg.DestroyWindow();
}

}  // namespace
