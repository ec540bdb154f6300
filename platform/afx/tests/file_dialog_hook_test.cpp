// The file dialog's extension: a template's controls beside the chooser's
// own and a hook that hears the dialog start and the selection change.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <orvtest/orvtest.h>

#include "afx/commdlg.h"
#include "afx/extension.h"
#include "afx/winapp.h"
#include "afx_tests_ids.h"

namespace file_dialog_hook_test {

// One record for each message the hook acts on. The tests compare records by position, so the
// order in which they are added is part of what is checked.
struct HookEvent {
    UINT message;
    UINT code;             // the notification's code for WM_NOTIFY
    bool ofnGiven;         // lParam (or the notification) carries the dialog's OPENFILENAME
    std::string filePath;  // the chooser's answer to CDM_GETFILEPATH
};
// Kept at namespace scope because the hook is a plain function pointer. Each test that reads it
// clears it before DoModal, or it would count messages from an earlier dialog.
std::vector<HookEvent> g_hookEvents;
// Only its address is compared. It must be set before DoModal, because the first message already
// checks it.
OPENFILENAME* g_expectedOfn = nullptr;

// The window passed in is the template's child dialog, so the chooser is reached through its
// parent. lParam differs by message: for WM_INITDIALOG it is the OPENFILENAME itself, for
// WM_NOTIFY an OFNOTIFY whose lpOFN points to it.
UINT_PTR CALLBACK recordingHook(HWND child, UINT message, WPARAM, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        g_hookEvents.push_back({message, 0, reinterpret_cast<OPENFILENAME*>(lParam) == g_expectedOfn, ""});
        return TRUE;
    }
    if (message == WM_NOTIFY) {
        auto* notify = reinterpret_cast<OFNOTIFY*>(lParam);
        // Starts empty so that a chooser with nothing selected is recorded as "", which is what
        // the test expects at CDN_INITDONE.
        char path[MAX_PATH] = "";
        ::SendMessage(::GetParent(child), CDM_GETFILEPATH, sizeof path, reinterpret_cast<LPARAM>(path));
        g_hookEvents.push_back({message, notify->hdr.code, notify->lpOFN == g_expectedOfn, path});
    }
    // Zero leaves the message to the dialog's default handling.
    return FALSE;
}

// stateMask names the bits to change and state gives their new values, so other state bits of the
// item stay as they are.
void selectListItem(HWND chooser, int item) {
    LVITEM state{};
    state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    state.state = LVIS_SELECTED | LVIS_FOCUSED;
    ::SendDlgItemMessage(chooser, AFX_IDC_FILE_LIST, LVM_SETITEMSTATE, WPARAM(item), reinterpret_cast<LPARAM>(&state));
}

HWND g_templateChild = nullptr;
RECT g_listRect{}, g_childRect{};

// Runs from the message loop inside DoModal, since the timer has no window of its own. Killing the
// timer first keeps it to one run. Cancel is posted rather than sent, so the dialog ends only
// after this function has taken its measurements.
void driveChooser(HWND, UINT, UINT_PTR id, DWORD) {
    ::KillTimer(nullptr, id);
    HWND chooser = ::GetActiveWindow();
    ASSERT_NE(chooser, nullptr);
    // Entries: "..", "a.tif", "b.tif".
    selectListItem(chooser, 2);
    HWND count = nullptr;
    // The template's controls are grandchildren of the chooser, so each direct child is asked for
    // IDC_COUNT. The child that has it is the template's window.
    for (HWND c = ::GetWindow(chooser, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT))
        if (HWND inner = ::GetDlgItem(c, IDC_COUNT)) g_templateChild = c, count = inner;
    // Both rectangles are in screen coordinates and are copied now, because the windows no longer
    // exist once DoModal has returned.
    if (g_templateChild) ::GetWindowRect(g_templateChild, &g_childRect);
    ::GetWindowRect(::GetDlgItem(chooser, AFX_IDC_FILE_LIST), &g_listRect);
    EXPECT_NE(count, nullptr);
    ::PostMessage(chooser, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
}

TEST(FileDialogHook, TemplateShowsBesideTheChooserAndHookHearsStartInitDoneThenSelection) {
    const std::filesystem::path dir = orvtest::tempDir() / "hooked";
    std::filesystem::create_directory(dir);
    for (const char* name : {"a.tif", "b.tif"}) orvtest::writeFile(dir / name, "x");

    CFileDialog dialog(TRUE, nullptr, nullptr, OFN_ALLOWMULTISELECT | OFN_ENABLETEMPLATE | OFN_ENABLEHOOK,
                       "Images|*.tif||");
    dialog.m_strInitialDir = dir.c_str();
    // Names the module whose resources hold the template. The flags given to the constructor make
    // the dialog use this, the template name and the hook.
    dialog.m_ofn.hInstance = AfxFindResourceHandle(MAKEINTRESOURCE(IDD_FORM), RT_DIALOG);
    dialog.m_ofn.lpTemplateName = MAKEINTRESOURCE(IDD_FORM);
    dialog.m_ofn.lpfnHook = &recordingHook;
    g_expectedOfn = &dialog.m_ofn;
    g_hookEvents.clear();
    g_templateChild = nullptr;
    ::SetTimer(nullptr, 0, 10, &driveChooser);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);

    // Selecting one item must give one change, so a repeated or additional notification fails here
    // before the records are indexed.
    ASSERT_EQ(g_hookEvents.size(), 3u);
    EXPECT_EQ(g_hookEvents[0].message, UINT(WM_INITDIALOG));
    EXPECT_TRUE(g_hookEvents[0].ofnGiven);
    EXPECT_EQ(g_hookEvents[1].message, UINT(WM_NOTIFY));
    EXPECT_EQ(g_hookEvents[1].code, CDN_INITDONE) << "the chooser is set up before anything is selected";
    EXPECT_EQ(g_hookEvents[1].filePath, "");
    EXPECT_EQ(g_hookEvents[2].message, UINT(WM_NOTIFY));
    EXPECT_EQ(g_hookEvents[2].code, CDN_SELCHANGE);
    EXPECT_TRUE(g_hookEvents[2].ofnGiven);
    EXPECT_EQ(g_hookEvents[2].filePath, (dir / "b.tif").string());
    ASSERT_NE(g_templateChild, nullptr);
    // Beside means that the template's left edge lies at or beyond the right edge of the file
    // list.
    EXPECT_GE(g_childRect.left, g_listRect.right);
}

// The hook pointer is set but the flags are 0. Without OFN_ENABLEHOOK the pointer must be ignored.
TEST(FileDialogHook, WithoutTemplateOrHookTheHookIsNeverCalled) {
    CFileDialog dialog(TRUE, nullptr, nullptr, 0, "All|*||");
    dialog.m_ofn.lpfnHook = &recordingHook;
    g_hookEvents.clear();
    ::SetTimer(nullptr, 0, 10, [](HWND, UINT, UINT_PTR id, DWORD) {
        ::KillTimer(nullptr, id);
        ::PostMessage(::GetActiveWindow(), WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(g_hookEvents.empty());
}

// The extension hears each type the user chooses, with the record's
// filter index (from 1); a name typed without extension takes the chosen
// type's when the default extension is empty (not null).
std::vector<DWORD> g_typeIndexes;

UINT_PTR CALLBACK typeHook(HWND, UINT message, WPARAM, LPARAM lParam) {
    if (message == WM_NOTIFY) {
        auto* notify = reinterpret_cast<OFNOTIFY*>(lParam);
        // The index is read during the notification, so it shows what the record holds at the
        // moment the extension is told.
        if (notify->hdr.code == CDN_TYPECHANGE) g_typeIndexes.push_back(notify->lpOFN->nFilterIndex);
    }
    return 0;
}

// CB_SETCURSEL does not notify the parent, so CBN_SELCHANGE is sent by hand as a user's choice
// would send it. List position 1, counted from 0, is the second type and becomes filter index 2.
void chooseSecondTypeAndName(HWND, UINT, UINT_PTR id, DWORD) {
    ::KillTimer(nullptr, id);
    HWND chooser = ::GetActiveWindow();
    ::SendDlgItemMessage(chooser, AFX_IDC_FILE_TYPE, CB_SETCURSEL, 1, 0);
    ::SendMessage(chooser, WM_COMMAND, MAKEWPARAM(AFX_IDC_FILE_TYPE, CBN_SELCHANGE),
                  reinterpret_cast<LPARAM>(::GetDlgItem(chooser, AFX_IDC_FILE_TYPE)));
    ::SetDlgItemText(chooser, AFX_IDC_FILE_NAME, "frames");
    ::PostMessage(chooser, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
}

TEST(FileDialogHook, TypeChangeIsToldAndAnEmptyDefaultExtensionTakesTheChosenTypes) {
    const std::filesystem::path dir = orvtest::tempDir() / "typed";
    std::filesystem::create_directory(dir);
    struct Case {
        const char* defaultExtension;
        const char* chosen;
    };
    // With "" the name "frames" takes its extension from "*.gif" and becomes "frames.gif". With
    // null it stays "frames".
    for (const Case& c : {Case{"", "frames.gif"}, Case{nullptr, "frames"}}) {
        CFileDialog dialog(FALSE, c.defaultExtension, nullptr, OFN_ENABLEHOOK, "Movies|*.avi|Animations|*.gif||");
        dialog.m_strInitialDir = dir.c_str();
        dialog.m_ofn.lpfnHook = &typeHook;
        // Set directly in the record so that the empty and the null case reach the dialog as
        // different values.
        dialog.m_ofn.lpstrDefExt = c.defaultExtension;
        g_typeIndexes.clear();
        ::SetTimer(nullptr, 0, 10, &chooseSecondTypeAndName);
        ASSERT_EQ(dialog.DoModal(), IDOK);
        EXPECT_EQ(g_typeIndexes, (std::vector<DWORD>{2}));
        EXPECT_EQ(dialog.m_nFilterIndex, 2);
        EXPECT_EQ(std::string(dialog.GetPathName().GetString()), (dir / c.chosen).string());
    }
}

}  // namespace file_dialog_hook_test
