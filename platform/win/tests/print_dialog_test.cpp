// The print dialog's copies, collating, page range and print-to-file
// choices, its hook, and the caller's device mode kept with the copies.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace {

// Runs the dialog with `step` acting on it once it shows; its answer.
BOOL runPrintDialog(PRINTDLG& record, const std::function<int(HWND)>& step) {
    // The handler is a plain function pointer, so the lambda can't capture anything and `step`
    // travels through the context pointer. The const_cast is needed because that pointer is a
    // plain void*; the function itself is just called.
    winSetModalDialogHandler([](HWND dialog, void* context) { return (*static_cast<std::function<int(HWND)>*>(context))(dialog); },
                             const_cast<std::function<int(HWND)>*>(&step));
    const BOOL chosen = PrintDlg(&record);
    // The handler must go before returning, since the context points to `step`, which belongs to
    // the caller and may be a temporary.
    winSetModalDialogHandler(nullptr, nullptr);
    return chosen;
}

// The starting record for the tests: pages 2 to 4 out of 1 to 5, three collated copies. The
// numbers all differ, so a mixed-up field shows. The empty braces leave the handles null.
PRINTDLG pagesRecord() {
    PRINTDLG record{};
    record.lStructSize = sizeof record;
    record.nMinPage = 1;
    record.nMaxPage = 5;
    record.nFromPage = 2;
    record.nToPage = 4;
    record.nCopies = 3;
    record.Flags = PD_PAGENUMS | PD_COLLATE;
    return record;
}

void freeRecord(PRINTDLG& record) {
    // The context is there if the test asked for it with PD_RETURNDC, so it can be null here.
    if (record.hDC) DeleteDC(record.hDC);
    GlobalFree(record.hDevNames);
    GlobalFree(record.hDevMode);
}

TEST(PrintDialogChoices, TheRecordFillsTheControlsAndTheControlsComeBack) {
    PRINTDLG record = pagesRecord();
    ASSERT_TRUE(runPrintDialog(record, [](HWND dialog) {
        EXPECT_EQ(GetDlgItemInt(dialog, ORV_IDC_PRINT_COPIES, nullptr, FALSE), 3u);
        EXPECT_EQ(IsDlgButtonChecked(dialog, ORV_IDC_PRINT_COLLATE), BST_CHECKED);
        EXPECT_EQ(IsDlgButtonChecked(dialog, ORV_IDC_PRINT_PAGES), BST_CHECKED);
        EXPECT_EQ(GetDlgItemInt(dialog, ORV_IDC_PRINT_FROM, nullptr, FALSE), 2u);
        EXPECT_EQ(GetDlgItemInt(dialog, ORV_IDC_PRINT_TO, nullptr, FALSE), 4u);
        // The new range 3 to 5 still lies within 1 to 5, so OK accepts it. The changes below each
        // differ from the record's starting values, which shows that the controls are read back.
        SetDlgItemInt(dialog, ORV_IDC_PRINT_FROM, 3, FALSE);
        SetDlgItemInt(dialog, ORV_IDC_PRINT_TO, 5, FALSE);
        SetDlgItemInt(dialog, ORV_IDC_PRINT_COPIES, 2, FALSE);
        CheckDlgButton(dialog, ORV_IDC_PRINT_COLLATE, BST_UNCHECKED);
        CheckDlgButton(dialog, ORV_IDC_PRINT_TO_FILE, BST_CHECKED);
        return int(IDOK);
    }));
    EXPECT_EQ(record.nFromPage, 3);
    EXPECT_EQ(record.nToPage, 5);
    EXPECT_EQ(record.nCopies, 2);
    // The mask leaves out unrelated flags. PD_COLLATE has to be gone and PD_PRINTTOFILE added,
    // while PD_PAGENUMS stays.
    EXPECT_EQ(record.Flags & (PD_PAGENUMS | PD_SELECTION | PD_COLLATE | PD_PRINTTOFILE), DWORD(PD_PAGENUMS | PD_PRINTTOFILE));
    // The record came in without a device mode, so the dialog has to supply one, and the copies
    // must be there as well as in nCopies.
    const auto* mode = static_cast<const DEVMODE*>(GlobalLock(record.hDevMode));
    ASSERT_NE(mode, nullptr);
    EXPECT_EQ(mode->dmCopies, 2);
    GlobalUnlock(record.hDevMode);
    freeRecord(record);
}

TEST(PrintDialogChoices, PagesOutsideTheRangeKeepTheDialogOpen) {
    PRINTDLG record = pagesRecord();
    int boxes = 0;
    // Stands in for the message box so that nobody has to click it. The comma expression counts
    // the box first and then answers IDOK.
    winSetMessageBoxHandler([](HWND, LPCSTR, LPCSTR, UINT, void* count) { return ++*static_cast<int*>(count), int(IDOK); },
                            &boxes);
    int shown = 0;
    EXPECT_FALSE(runPrintDialog(record, [&](HWND dialog) {
        // Page 9 lies above nMaxPage, which is 5.
        SetDlgItemInt(dialog, ORV_IDC_PRINT_TO, 9, FALSE);
        // OK is refused with a message; then the user gives up.
        SendMessage(dialog, WM_COMMAND, IDOK, 0);
        EXPECT_TRUE(IsWindow(dialog));
        ++shown;
        return int(IDCANCEL);
    }));
    winSetMessageBoxHandler(nullptr, nullptr);
    // The refusal must not start the step a second time, and it shows exactly one message.
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(boxes, 1);
    // Cancelling leaves the record alone: 4 stays, although the control said 9.
    EXPECT_EQ(record.nToPage, 4);
}

TEST(PrintDialogChoices, WithoutPageNumbersOrSelectionOnlyAllIsOffered) {
    PRINTDLG record = pagesRecord();
    // Assigned rather than added, so PD_PAGENUMS and PD_COLLATE from the starting record are
    // dropped and nothing asks for a page range.
    record.Flags = PD_NOPAGENUMS | PD_NOSELECTION | PD_HIDEPRINTTOFILE;
    ASSERT_TRUE(runPrintDialog(record, [](HWND dialog) {
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, ORV_IDC_PRINT_PAGES)));
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, ORV_IDC_PRINT_SELECTION)));
        EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, ORV_IDC_PRINT_TO_FILE)));
        EXPECT_EQ(IsDlgButtonChecked(dialog, ORV_IDC_PRINT_ALL), BST_CHECKED);
        return int(IDOK);
    }));
    EXPECT_EQ(record.Flags & (PD_PAGENUMS | PD_SELECTION | PD_PRINTTOFILE), 0u);
    freeRecord(record);
}

// Filled by noteHook, which finds it through the record's lCustData.
struct HookSeen {
    int init = 0;
    LPARAM custom = 0;
};

UINT_PTR CALLBACK noteHook(HWND, UINT message, WPARAM, LPARAM lParam) {
    // The record is read from lParam just for WM_INITDIALOG; with other messages lParam means
    // something else and must not be cast. Returning 0 leaves the message to the dialog.
    if (message != WM_INITDIALOG) return 0;
    const auto* record = reinterpret_cast<const PRINTDLG*>(lParam);
    auto* seen = reinterpret_cast<HookSeen*>(record->lCustData);
    ++seen->init;
    seen->custom = record->lCustData;
    return 0;
}

TEST(PrintDialogChoices, TheHookSeesTheDialogStartAndTheCallersDeviceModeIsKept) {
    HookSeen seen;
    PRINTDLG record = pagesRecord();
    // The hook pointer counts only with PD_ENABLEPRINTHOOK, and PD_RETURNDC asks for the context
    // that is measured at the end.
    record.Flags |= PD_ENABLEPRINTHOOK | PD_RETURNDC;
    record.lpfnPrintHook = &noteHook;
    record.lCustData = reinterpret_cast<LPARAM>(&seen);
    // GHND gives movable memory, which must be locked to be written, and fills it with zeros. The
    // name copied below therefore stays terminated even if it uses all CCHDEVICENAME - 1
    // characters.
    record.hDevMode = GlobalAlloc(GHND, sizeof(DEVMODE));
    auto* given = static_cast<DEVMODE*>(GlobalLock(record.hDevMode));
    std::strncpy(given->dmDeviceName, ORV_PRINTER_NAME, CCHDEVICENAME - 1);
    given->dmSize = sizeof(DEVMODE);
    // Names the members that hold a choice; orientation and paper size are set below to match.
    given->dmFields = DM_ORIENTATION | DM_PAPERSIZE;
    given->dmOrientation = DMORIENT_LANDSCAPE;
    given->dmPaperSize = DMPAPER_A4;
    GlobalUnlock(record.hDevMode);
    const HGLOBAL passed = record.hDevMode;
    ASSERT_TRUE(runPrintDialog(record, [](HWND) { return int(IDOK); }));
    EXPECT_EQ(seen.init, 1);
    EXPECT_EQ(record.hDevMode, passed);
    // The printer's context has the device mode's landscape paper.
    ASSERT_NE(record.hDC, nullptr);
    // A4 is 210 by 297 mm upright, so a width above the height shows that landscape was applied.
    EXPECT_GT(GetDeviceCaps(record.hDC, PHYSICALWIDTH), GetDeviceCaps(record.hDC, PHYSICALHEIGHT));
    freeRecord(record);
}

}  // namespace
