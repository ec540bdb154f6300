// A dialog from a template, driven only by messages, and message boxes
// answered by script.
#include <windows.h>

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "user_template_writer.h"

namespace {

// The ids reappear as text in the expected notifications, so "102:0" means the check box. kRadioA
// and kRadioB must stay consecutive, because CheckRadioButton works on a range of ids.
constexpr int kEdit = 101, kCheck = 102, kRadioA = 103, kRadioB = 104, kList = 105, kCombo = 106;
constexpr uint16_t kButton = 0x80, kEditClass = 0x81, kListBox = 0x83, kComboBox = 0x85;

// The order of the items is the tab order and the order GetNextDlgTabItem walks, so moving a line
// here changes what the Tab key and the tests reach.
std::vector<uint8_t> settingsTemplate() {
    TemplateWriter t;
    // The 8 matches the eight dialogItem calls below, as the 5 does in the mnemonics test. A
    // template header states its item count, so adding an item means changing both places.
    t.dialogEx(DS_SETFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU, 8, 10, 10, 220, 140, "Settings");
    const DWORD child = WS_CHILD | WS_VISIBLE;
    t.dialogItem(child | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, kEditClass, kEdit, 7, 7, 100, 14, "");
    t.dialogItem(child | WS_TABSTOP | BS_AUTOCHECKBOX, kButton, kCheck, 7, 25, 100, 10, "Enabled");
    // WS_GROUP opens the radio group here, and the next WS_GROUP, on the list box, closes it.
    // Checking one auto radio button clears the others between those two marks.
    t.dialogItem(child | WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON, kButton, kRadioA, 7, 40, 60, 10, "Linear");
    t.dialogItem(child | BS_AUTORADIOBUTTON, kButton, kRadioB, 70, 40, 60, 10, "Log");
    // Without LBS_NOTIFY the list box would send no LBN_SELCHANGE, and the expected "105:1"
    // entries would be missing.
    t.dialogItem(child | WS_TABSTOP | WS_GROUP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY, kListBox, kList, 7, 55, 80, 50, "");
    t.dialogItem(child | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, kComboBox, kCombo, 100, 55, 80, 60, "");
    t.dialogItem(child | WS_TABSTOP | BS_DEFPUSHBUTTON, kButton, IDOK, 100, 115, 50, 14, "OK");
    t.dialogItem(child | WS_TABSTOP | BS_PUSHBUTTON, kButton, IDCANCEL, 160, 115, 50, 14, "Cancel");
    return t.bytes;
}

// Filled by settingsProc through the pointer kept in DWLP_USER and read by the test afterwards.
// The test owns it, so it has to outlive the dialog. The indexes start at -1 to tell "never read"
// from the first item.
struct Results {
    std::string text;
    UINT checked = 0;
    UINT radioA = 0, radioB = 0;
    int listIndex = -1;
    std::string listText;
    int comboIndex = -1;
    std::string comboText;
    int focusAfterTab = 0;
    std::vector<std::string> notifications;
};

// Posts rather than sends, so nothing happens until a message loop runs, and the input is then
// handled in the order it was queued.
void post(HWND dlg, int id, UINT msg, WPARAM wp = 0, LPARAM lp = 0) { PostMessage(GetDlgItem(dlg, id), msg, wp, lp); }

// The pointer read here is null until WM_INITDIALOG has stored it, so only cases that run after
// that message may use it.
INT_PTR CALLBACK settingsProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto* r = reinterpret_cast<Results*>(GetWindowLongPtr(dlg, DWLP_USER));
    switch (msg) {
        case WM_INITDIALOG: {
            // Stored before the controls are touched, so that a WM_COMMAND they raise already
            // finds the results.
            SetWindowLongPtr(dlg, DWLP_USER, lParam);
            for (const char* s : {"alpha", "beta", "gamma"}) SendDlgItemMessage(dlg, kList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
            for (const char* s : {"red", "green", "blue"}) SendDlgItemMessage(dlg, kCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
            // Setting the selection by message raises no CBN_SELCHANGE. The combo therefore starts
            // silently at 0, "red", and the one "106:1" expected later comes from the Down key.
            SendDlgItemMessage(dlg, kCombo, CB_SETCURSEL, 0, 0);
            CheckRadioButton(dlg, kRadioA, kRadioB, kRadioA);
            // The user's part, as the input messages it would produce.
            for (char c : std::string("Hi!")) post(dlg, kEdit, WM_CHAR, static_cast<WPARAM>(c), 1);
            // Backspace is posted as a key, so the dialog's loop has to translate it into a
            // character before the edit drops the "!" and "Hi" remains.
            post(dlg, kEdit, WM_KEYDOWN, VK_BACK, 1);
            post(dlg, kEdit, WM_KEYDOWN, VK_TAB, 1);
            // Queued right behind Tab, so WM_APP records the focus before the mouse press further
            // down can move it.
            PostMessage(dlg, WM_APP, 0, 0);
            post(dlg, kCheck, BM_CLICK);
            // The click counts on release, so both messages are needed. The point (2, 2) is in the
            // radio button's own client coordinates.
            post(dlg, kRadioB, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
            post(dlg, kRadioB, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
            // Nothing is selected at first: the first Down selects index 0, "alpha", the second
            // index 1, "beta". Each step reports a change, which gives "105:1" twice.
            post(dlg, kList, WM_KEYDOWN, VK_DOWN, 1);
            post(dlg, kList, WM_KEYDOWN, VK_DOWN, 1);
            // Moves the combo from 0 to 1, "green". The resulting CBN_SELCHANGE is what posts the
            // closing Return.
            post(dlg, kCombo, WM_KEYDOWN, VK_DOWN, 1);
            // TRUE lets the dialog manager put the focus on the first tab stop, the edit. The
            // posted Tab relies on that to arrive at kCheck.
            return TRUE;
        }
        case WM_APP:
            r->focusAfterTab = GetDlgCtrlID(GetFocus());
            return TRUE;
        case WM_COMMAND: {
            int id = LOWORD(wParam);
            int code = HIWORD(wParam);
            // Return reaches this branch as an IDOK command from the default button. The controls
            // are read before EndDialog, since they are gone once the modal call has returned.
            if (id == IDOK) {
                char buffer[64];
                GetDlgItemText(dlg, kEdit, buffer, sizeof(buffer));
                r->text = buffer;
                r->checked = IsDlgButtonChecked(dlg, kCheck);
                r->radioA = IsDlgButtonChecked(dlg, kRadioA);
                r->radioB = IsDlgButtonChecked(dlg, kRadioB);
                r->listIndex = static_cast<int>(SendDlgItemMessage(dlg, kList, LB_GETCURSEL, 0, 0));
                // LB_GETTEXT takes no buffer length, so the buffer must be larger than the longest
                // entry; here that is five letters.
                SendDlgItemMessage(dlg, kList, LB_GETTEXT, static_cast<WPARAM>(r->listIndex), reinterpret_cast<LPARAM>(buffer));
                r->listText = buffer;
                r->comboIndex = static_cast<int>(SendDlgItemMessage(dlg, kCombo, CB_GETCURSEL, 0, 0));
                // A drop-down list has no edit field, and its window text is the selected entry.
                GetDlgItemText(dlg, kCombo, buffer, sizeof(buffer));
                r->comboText = buffer;
                EndDialog(dlg, IDOK);
                return TRUE;
            }
            if (id == IDCANCEL) {
                EndDialog(dlg, IDCANCEL);
                return TRUE;
            }
            // Only these four pairs are recorded. The edit's own notifications and those of other
            // controls would otherwise mix into the exact sequence the test compares.
            if ((id == kList && code == LBN_SELCHANGE) || (id == kCombo && code == CBN_SELCHANGE) ||
                (id == kCheck && code == BN_CLICKED) || (id == kRadioB && code == BN_CLICKED))
                r->notifications.push_back(std::to_string(id) + ":" + std::to_string(code));
            // Return comes last, after the character the backspace key made.
            if (id == kCombo && code == CBN_SELCHANGE) post(dlg, kRadioB, WM_KEYDOWN, VK_RETURN, 1);
            return TRUE;
        }
        // FALSE hands the message to the dialog manager's default handling.
        default: return FALSE;
    }
}

TEST(UserDialog, TemplateDialogDrivenByMessagesEndsWithOkAndValues) {
    auto bytes = settingsTemplate();
    Results r;
    // Runs its own message loop and returns only after EndDialog. The closing Return depends on
    // the combo's change, so if that notification never came this call would not return.
    INT_PTR result = DialogBoxIndirectParam(nullptr, bytes.data(), nullptr, settingsProc, reinterpret_cast<LPARAM>(&r));
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(r.text, "Hi");
    EXPECT_EQ(r.focusAfterTab, kCheck);
    EXPECT_EQ(r.checked, static_cast<UINT>(BST_CHECKED));
    EXPECT_EQ(r.radioA, static_cast<UINT>(BST_UNCHECKED));
    EXPECT_EQ(r.radioB, static_cast<UINT>(BST_CHECKED));
    EXPECT_EQ(r.listIndex, 1);
    EXPECT_EQ(r.listText, "beta");
    EXPECT_EQ(r.comboIndex, 1);
    EXPECT_EQ(r.comboText, "green");
    // BN_CLICKED is 0, while LBN_SELCHANGE and CBN_SELCHANGE are both 1. The order is that of the
    // posted input.
    std::vector<std::string> expected = {"102:0", "104:0", "105:1", "105:1", "106:1"};
    EXPECT_EQ(r.notifications, expected);
}

// Ends the dialog by keyboard alone: the dialog manager turns the posted Escape into an IDCANCEL
// command.
INT_PTR CALLBACK cancelProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM) {
    if (msg == WM_INITDIALOG) {
        PostMessage(GetDlgItem(dlg, kEdit), WM_KEYDOWN, VK_ESCAPE, 1);
        return TRUE;
    }
    if (msg == WM_COMMAND && LOWORD(wParam) == IDCANCEL) {
        // 77 differs from IDCANCEL, so the test can tell that the modal call returns the number
        // given to EndDialog and not the command's id.
        EndDialog(dlg, 77);
        return TRUE;
    }
    return FALSE;
}

TEST(UserDialog, EscapeCancelsAndOwnerIsEnabledAgain) {
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = "DialogOwner";
    RegisterClass(&wc);
    HWND owner = CreateWindowEx(0, "DialogOwner", "Owner", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr, nullptr,
                                nullptr, nullptr);
    auto bytes = settingsTemplate();
    EXPECT_EQ(DialogBoxIndirectParam(nullptr, bytes.data(), owner, cancelProc, 0), 77);
    // A modal dialog disables its owner while it runs; the owner must take input again once the
    // call has returned.
    EXPECT_TRUE(IsWindowEnabled(owner));
    DestroyWindow(owner);
}

TEST(UserDialog, ModelessDialogItemsByIdAndNumbers) {
    auto bytes = settingsTemplate();
    Results r;
    // WM_INITDIALOG posts input; here nothing pumps it, so the dialog stays.
    HWND dlg = CreateDialogIndirectParam(nullptr, bytes.data(), nullptr, settingsProc, reinterpret_cast<LPARAM>(&r));
    ASSERT_TRUE(dlg);
    MSG m;
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {}  // drop the scripted input
    char name[32];
    GetClassName(dlg, name, sizeof(name));
    EXPECT_STREQ(name, "#32770");
    GetClassName(GetDlgItem(dlg, kList), name, sizeof(name));
    EXPECT_STREQ(name, "ListBox");
    EXPECT_EQ(GetDlgCtrlID(GetDlgItem(dlg, kCombo)), kCombo);
    // With the last argument TRUE the value is treated as signed, so the unsigned form of -42 is
    // written as "-42" and reads back as -42.
    EXPECT_TRUE(SetDlgItemInt(dlg, kEdit, static_cast<UINT>(-42), TRUE));
    BOOL ok = FALSE;
    EXPECT_EQ(static_cast<int>(GetDlgItemInt(dlg, kEdit, &ok, TRUE)), -42);
    EXPECT_TRUE(ok);
    SetDlgItemText(dlg, kEdit, "12x");
    // "12x" is not a number as a whole, so the success flag turns FALSE; the returned value is
    // ignored.
    GetDlgItemInt(dlg, kEdit, &ok, FALSE);
    EXPECT_FALSE(ok);
    // The answer carries the id in its low word and a flag in its high word, hence LOWORD.
    EXPECT_EQ(LOWORD(SendMessage(dlg, DM_GETDEFID, 0, 0)), IDOK);
    CheckDlgButton(dlg, kCheck, BST_CHECKED);
    EXPECT_EQ(IsDlgButtonChecked(dlg, kCheck), static_cast<UINT>(BST_CHECKED));
    // Tab order follows the template; the group of radio buttons is one stop.
    EXPECT_EQ(GetNextDlgTabItem(dlg, GetDlgItem(dlg, kEdit), FALSE), GetDlgItem(dlg, kCheck));
    // Going backwards from the first tab stop wraps round to the last one, Cancel.
    EXPECT_EQ(GetNextDlgTabItem(dlg, GetDlgItem(dlg, kEdit), TRUE), GetDlgItem(dlg, IDCANCEL));
    EXPECT_EQ(GetNextDlgGroupItem(dlg, GetDlgItem(dlg, kRadioA), FALSE), GetDlgItem(dlg, kRadioB));
    // Four horizontal and eight vertical dialog units make one average character cell. Its size in
    // pixels depends on the font, so only positive results are asked for.
    RECT r4{0, 0, 4, 8};
    EXPECT_TRUE(MapDialogRect(dlg, &r4));
    EXPECT_GT(r4.right, 0);
    EXPECT_GT(r4.bottom, 0);
    DestroyWindow(dlg);
    EXPECT_FALSE(IsWindow(dlg));
}

struct Script {
    std::deque<int> answers;
    std::vector<std::string> seen;
};

// Takes the next answer from the front of the queue, so the script needs one answer for each
// message box; calling front() on an empty deque is undefined.
int CALLBACK scripted(HWND, LPCSTR text, LPCSTR caption, UINT type, void* context) {
    auto* s = static_cast<Script*>(context);
    s->seen.push_back(std::string(caption) + "|" + text + "|" + std::to_string(type));
    int answer = s->answers.front();
    s->answers.pop_front();
    return answer;
}

TEST(UserMessageBox, AnsweredByScriptOrByDefaultButton) {
    Script script;
    script.answers = {IDNO, IDRETRY};
    winSetMessageBoxHandler(scripted, &script);
    EXPECT_EQ(MessageBox(nullptr, "Save changes?", "Report", MB_YESNO | MB_ICONQUESTION), IDNO);
    EXPECT_EQ(MessageBox(nullptr, "Disk busy", "Archive", MB_RETRYCANCEL), IDRETRY);
    // The last number is the type: MB_YESNO (4) plus MB_ICONQUESTION (32) gives 36, and
    // MB_RETRYCANCEL alone is 5.
    std::vector<std::string> expected = {"Report|Save changes?|36", "Archive|Disk busy|5"};
    EXPECT_EQ(script.seen, expected);
    // The handler holds a pointer to the local script, so it is removed before the script goes out
    // of scope. The MessageBox call further down also needs the default answer.
    winSetMessageBoxHandler(nullptr, nullptr);

    struct Case {
        UINT type;
        int answer;
    };
    // The default button decides the answer: the third of abort, retry, ignore is IDIGNORE. A
    // fourth button does not exist in a three-button box, so MB_DEFBUTTON4 falls back to the
    // first, IDYES.
    for (Case c : {Case{MB_OK, IDOK}, Case{MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL}, Case{MB_YESNO | MB_ICONEXCLAMATION, IDYES},
                   Case{0x34 | MB_DEFBUTTON2, IDNO}, Case{MB_ABORTRETRYIGNORE | MB_DEFBUTTON3, IDIGNORE},
                   Case{MB_YESNOCANCEL | MB_DEFBUTTON4, IDYES}}) {
        EXPECT_EQ(winMessageBoxDefaultAnswer(c.type), c.answer) << c.type;
    }
    int buttons[3] = {};
    // Writes the ids in button order and returns their count. The array has room for three, the
    // largest set asked for here.
    ASSERT_EQ(winMessageBoxButtons(MB_YESNOCANCEL | MB_ICONQUESTION, buttons), 3);
    EXPECT_EQ(std::vector<int>(buttons, buttons + 3), (std::vector<int>{IDYES, IDNO, IDCANCEL}));
    ASSERT_EQ(winMessageBoxButtons(MB_OK, buttons), 1);
    EXPECT_EQ(buttons[0], IDOK);
    testing::internal::CaptureStderr();
    // With no handler set, the second button, No, is the answer, and the question has to show up
    // on stderr.
    EXPECT_EQ(MessageBox(nullptr, "Overwrite the file?", "DICOM", MB_YESNO | MB_DEFBUTTON2), IDNO);
    std::string logged = testing::internal::GetCapturedStderr();
    EXPECT_NE(logged.find("Overwrite the file?"), std::string::npos);
}

}  // namespace

namespace {

constexpr int kNameLabel = 201, kName = 202, kShow = 203, kRun = 204;

INT_PTR CALLBACK mnemonicProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM) {
    // The test stores the counter's address only after creating the dialog, so no kRun command may
    // arrive before that.
    if (msg == WM_COMMAND && LOWORD(wParam) == kRun) ++*reinterpret_cast<int*>(GetWindowLongPtr(dlg, DWLP_USER));
    return msg == WM_INITDIALOG;
}

// Sends a key's character through the dialog manager as the message loop would.
BOOL typeInDialog(HWND dlg, UINT msg, char ch) {
    // Addressed to the focused control, because the dialog manager decides from that control
    // whether a plain letter is text or a mnemonic.
    MSG m{GetFocus(), msg, static_cast<WPARAM>(ch), 1, 0, {}};
    return IsDialogMessage(dlg, &m);
}

TEST(UserDialog, MnemonicsReachTheMarkedControls) {
    TemplateWriter t;
    t.dialogEx(DS_SETFONT | WS_POPUP | WS_CAPTION | WS_VISIBLE, 5, 0, 0, 200, 80, "Mnemonics");
    const DWORD child = WS_CHILD | WS_VISIBLE;
    // The label must stand directly before kName, since its mnemonic passes the focus on to the
    // next control that can take it.
    t.dialogItem(child | SS_LEFT, 0x82, kNameLabel, 5, 5, 40, 10, "&Name:");
    t.dialogItem(child | WS_TABSTOP | WS_BORDER, 0x81, kName, 50, 5, 100, 12, "");
    t.dialogItem(child | WS_TABSTOP | BS_AUTOCHECKBOX, 0x80, kShow, 5, 25, 80, 10, "&Show && tell");
    t.dialogItem(child | WS_TABSTOP | BS_PUSHBUTTON, 0x80, kRun, 5, 45, 50, 14, "&Run");
    t.dialogItem(child | WS_TABSTOP | BS_PUSHBUTTON, 0x80, IDCANCEL, 60, 45, 50, 14, "Cancel");
    HWND dlg = CreateDialogIndirectParam(nullptr, t.bytes.data(), nullptr, mnemonicProc, 0);
    ASSERT_TRUE(dlg);
    int runs = 0;
    SetWindowLongPtr(dlg, DWLP_USER, reinterpret_cast<LONG_PTR>(&runs));
    // Starting on Cancel makes the first move to kName visible as a change of focus.
    SetFocus(GetDlgItem(dlg, IDCANCEL));

    // A label hands the focus to the control after it.
    EXPECT_TRUE(typeInDialog(dlg, WM_SYSCHAR, 'n'));
    EXPECT_EQ(GetFocus(), GetDlgItem(dlg, kName));
    // In the edit, letters are text; with Alt they are mnemonics.
    EXPECT_TRUE(typeInDialog(dlg, WM_CHAR, 's'));
    EXPECT_EQ(IsDlgButtonChecked(dlg, kShow), static_cast<UINT>(BST_UNCHECKED));
    // The upper-case letter works like the lower-case "n" above: mnemonics ignore case.
    EXPECT_TRUE(typeInDialog(dlg, WM_SYSCHAR, 'S'));
    EXPECT_EQ(IsDlgButtonChecked(dlg, kShow), static_cast<UINT>(BST_CHECKED));
    EXPECT_EQ(GetFocus(), GetDlgItem(dlg, kShow));
    // On a button, the letter alone presses the button that marks it.
    EXPECT_TRUE(typeInDialog(dlg, WM_CHAR, 'r'));
    EXPECT_EQ(runs, 1);
    // "&&" is no mnemonic; an unknown letter reaches nothing.
    SetFocus(GetDlgItem(dlg, kRun));
    // "t" begins "tell", which follows the escaped ampersand, so it must move nothing. The call
    // still returns TRUE because the dialog manager dealt with the message.
    EXPECT_TRUE(typeInDialog(dlg, WM_CHAR, 't'));
    EXPECT_EQ(GetFocus(), GetDlgItem(dlg, kRun));
    DestroyWindow(dlg);
}

}  // namespace
