// The print dialog, made from a template written here or from the caller's:
// the printer's name, the copies and collating, the print range (all, the
// caller's selection, pages), printing to a file, OK and Cancel. Its
// answers are the device names and device mode of the one printer.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include <windows.h>

namespace {

// Runs the modal print dialog for a PRINTDLG record and leaves the answers in that record.
// PrintDlg checks the record, then shows the caller's template or one assembled in memory; both
// run through printDialogProc, which fills the controls on WM_INITDIALOG and reads them back on
// OK. The record is the shared state: its address travels as the dialog's lParam and is kept in
// DWLP_USER. After OK, or at once with PD_RETURNDEFAULT, global memory blocks for the device names
// and the device mode go into the record.
constexpr DWORD kErrorStructSize = 0x0001;  // CDERR_STRUCTSIZE
constexpr DWORD kErrorMemory = 0x0009;      // CDERR_MEMALLOCFAILURE
constexpr const char kPrintDriver[] = "winspool";
constexpr const char kPrintPort[] = "PDF:";

// Reset at the start of each PrintDlg call, so after a cancelled dialog CommDlgExtendedError gives
// 0, which tells a cancel from an error.
DWORD g_printDialogError = 0;

// A DIALOG template in memory.
class PrintDialogTemplate {
public:
    // Writes the DLGTEMPLATE header. The item count is not known yet, so its place is remembered
    // and item() fills it in.
    PrintDialogTemplate(const char* title, short cx, short cy) {
        dword(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME);
        dword(0);
        countAt_ = bytes_.size();
        word(0);
        shorts({0, 0, cx, cy});
        // Two zero words: no menu, and the default dialog class.
        word(0);
        word(0);
        // The title ends the header because the style has no DS_SETFONT; with that flag a point
        // size and a font name would have to follow.
        text(title);
    }
    // Appends one control. Each DLGITEMTEMPLATE must start on a DWORD boundary, so up to three
    // zero bytes are added first; texts of different lengths would otherwise leave the next item
    // misaligned.
    void item(WORD atom, DWORD style, short x, short y, short cx, short cy, WORD id, const char* title) {
        while (bytes_.size() % 4) bytes_.push_back(0);
        dword(WS_CHILD | WS_VISIBLE | style);
        dword(0);
        shorts({x, y, cx, cy});
        word(id);
        // 0xFFFF says that the class follows as a predefined atom instead of a name.
        word(0xFFFF);
        word(atom);
        text(title);
        // No creation data for the control.
        word(0);
        ++count_;
        // Sets only the low byte of the count word, whose high byte stays 0, so a template can
        // hold at most 255 items.
        bytes_[countAt_] = BYTE(count_);
    }
    const void* data() const { return bytes_.data(); }

private:
    void word(WORD w) {
        bytes_.push_back(BYTE(w));
        bytes_.push_back(BYTE(w >> 8));
    }
    void dword(DWORD d) {
        word(WORD(d));
        word(WORD(d >> 16));
    }
    // The coordinates are in dialog units, not pixels.
    void shorts(std::initializer_list<short> values) {
        for (short v : values) word(WORD(v));
    }
    // Template strings are UTF-16; each byte is widened to one word, which gives the right
    // character for ASCII alone.
    void text(const char* s) {  // ASCII texts only
        for (; *s; ++s) word(WORD(BYTE(*s)));
        word(0);
    }
    std::vector<BYTE> bytes_;
    // An index rather than a pointer, because bytes_ moves its storage as it grows.
    size_t countAt_ = 0;
    int count_ = 0;
};

constexpr WORD kButtonAtom = 0x0080, kEditAtom = 0x0081, kStaticAtom = 0x0082;

bool hasControl(HWND dialog, int id) { return GetDlgItem(dialog, id) != nullptr; }
bool checked(HWND dialog, int id) { return IsDlgButtonChecked(dialog, id) == BST_CHECKED; }

// The collate picture shows the order of the sheets.
void showCollatePicture(HWND dialog) {
    SetDlgItemText(dialog, ORV_IDC_PRINT_COLLATE_PICTURE,
                   checked(dialog, ORV_IDC_PRINT_COLLATE) ? "1 2 3   1 2 3" : "1 1   2 2   3 3");
}

// The controls the dialog (built-in or the caller's template) carries, filled
// in from the record.
void fillControls(HWND dialog, const PRINTDLG& record) {
    SetDlgItemText(dialog, ORV_IDC_PRINT_PRINTER, ORV_PRINTER_NAME);
    // A record with 0 copies shows 1, and one with more than 999 shows 999, the same limits that
    // readControls accepts.
    SetDlgItemInt(dialog, ORV_IDC_PRINT_COPIES, std::clamp<UINT>(record.nCopies, 1, 999), FALSE);
    CheckDlgButton(dialog, ORV_IDC_PRINT_COLLATE, (record.Flags & PD_COLLATE) ? BST_CHECKED : BST_UNCHECKED);
    showCollatePicture(dialog);
    if (HWND toFile = GetDlgItem(dialog, ORV_IDC_PRINT_TO_FILE)) {
        ShowWindow(toFile, (record.Flags & PD_HIDEPRINTTOFILE) ? SW_HIDE : SW_SHOW);
        CheckDlgButton(dialog, ORV_IDC_PRINT_TO_FILE, (record.Flags & PD_PRINTTOFILE) ? BST_CHECKED : BST_UNCHECKED);
    }
    // The caller's PD_NOSELECTION and PD_NOPAGENUMS switch a choice off; its controls stay visible
    // but disabled.
    const bool selectionOffered = !(record.Flags & PD_NOSELECTION);
    const bool pagesOffered = !(record.Flags & PD_NOPAGENUMS);
    EnableWindow(GetDlgItem(dialog, ORV_IDC_PRINT_SELECTION), selectionOffered);
    for (int id : {ORV_IDC_PRINT_PAGES, ORV_IDC_PRINT_FROM, ORV_IDC_PRINT_TO})
        EnableWindow(GetDlgItem(dialog, id), pagesOffered);
    if (pagesOffered) {
        SetDlgItemInt(dialog, ORV_IDC_PRINT_FROM, record.nFromPage, FALSE);
        SetDlgItemInt(dialog, ORV_IDC_PRINT_TO, record.nToPage, FALSE);
    }
    // "All" is the fallback. A range is preselected only if it is offered, and pages win when the
    // record has both PD_SELECTION and PD_PAGENUMS.
    int range = ORV_IDC_PRINT_ALL;
    if (selectionOffered && (record.Flags & PD_SELECTION)) range = ORV_IDC_PRINT_SELECTION;
    if (pagesOffered && (record.Flags & PD_PAGENUMS) && hasControl(dialog, ORV_IDC_PRINT_PAGES)) range = ORV_IDC_PRINT_PAGES;
    CheckRadioButton(dialog, ORV_IDC_PRINT_ALL, ORV_IDC_PRINT_PAGES, range);
}

// Reads a number of an edit into `value` when it lies within [low, high];
// else tells the user and gives false.
bool readNumber(HWND dialog, int id, UINT low, UINT high, UINT& value) {
    // GetDlgItemInt returns 0 for an empty or unreadable text as well as for a typed 0; `read`
    // tells the two apart.
    BOOL read = FALSE;
    const UINT number = GetDlgItemInt(dialog, id, &read, FALSE);
    if (read && number >= low && number <= high) {
        value = number;
        return true;
    }
    const std::string text = "Enter a number from " + std::to_string(low) + " to " + std::to_string(high) + ".";
    MessageBox(dialog, text.c_str(), "Print", MB_OK | MB_ICONEXCLAMATION);
    // The focus goes back to the edit at fault, so the user can correct it at once.
    SetFocus(GetDlgItem(dialog, id));
    return false;
}

void setFlag(DWORD& flags, DWORD flag, bool on) { flags = on ? flags | flag : flags & ~flag; }

// The user's choices into the record; false (the dialog stays) when a
// number is out of its range.
bool readControls(HWND dialog, PRINTDLG& record) {
    // A caller's template may lack some controls; what cannot be read keeps the value of the
    // record, here with at least one copy.
    UINT copies = std::max<UINT>(record.nCopies, 1);
    if (hasControl(dialog, ORV_IDC_PRINT_COPIES) && !readNumber(dialog, ORV_IDC_PRINT_COPIES, 1, 999, copies))
        return false;
    const bool pages = hasControl(dialog, ORV_IDC_PRINT_PAGES) && checked(dialog, ORV_IDC_PRINT_PAGES);
    UINT from = record.nFromPage, to = record.nToPage;
    if (pages) {
        // Missing limits still give a usable range: with nMinPage and nMaxPage both 0, low and
        // high are both 1.
        const UINT low = std::max<UINT>(record.nMinPage, 1), high = std::max<UINT>(record.nMaxPage, low);
        // The first page read becomes the lower limit of the last one. With pages 1 to 20 and 5
        // typed as the first, a last page of 3 is refused with "Enter a number from 5 to 20."
        if (!readNumber(dialog, ORV_IDC_PRINT_FROM, low, high, from) ||
            !readNumber(dialog, ORV_IDC_PRINT_TO, from, high, to))
            return false;
    }
    // The record changes only from here on, after all numbers have passed, so a refused OK leaves
    // it as it was.
    record.nCopies = WORD(copies);
    record.nFromPage = WORD(from);
    record.nToPage = WORD(to);
    setFlag(record.Flags, PD_PAGENUMS, pages);
    setFlag(record.Flags, PD_SELECTION, checked(dialog, ORV_IDC_PRINT_SELECTION));
    // Without the control the caller's flag stays; clearing it would report a choice the user
    // never had.
    if (hasControl(dialog, ORV_IDC_PRINT_COLLATE)) setFlag(record.Flags, PD_COLLATE, checked(dialog, ORV_IDC_PRINT_COLLATE));
    if (hasControl(dialog, ORV_IDC_PRINT_TO_FILE) && !(record.Flags & PD_HIDEPRINTTOFILE))
        setFlag(record.Flags, PD_PRINTTOFILE, checked(dialog, ORV_IDC_PRINT_TO_FILE));
    return true;
}

// The hook needs both the flag and a function; a function pointer without PD_ENABLEPRINTHOOK is
// ignored.
bool hooked(const PRINTDLG* record) { return record && (record->Flags & PD_ENABLEPRINTHOOK) && record->lpfnPrintHook; }

INT_PTR CALLBACK printDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        // Kept before anything else, because setting the controls below can send WM_COMMAND back
        // into this procedure, which then needs the record.
        SetWindowLongPtr(dialog, DWLP_USER, lParam);
        auto* record = reinterpret_cast<PRINTDLG*>(lParam);
        fillControls(dialog, *record);
        // The hook runs after the controls are filled, so it can change what they show. Its result
        // is not used for this message.
        if (hooked(record)) record->lpfnPrintHook(dialog, message, wParam, lParam);
        return TRUE;
    }
    auto* record = reinterpret_cast<PRINTDLG*>(GetWindowLongPtr(dialog, DWLP_USER));
    // Messages that arrive before WM_INITDIALOG find no record yet.
    if (!record) return FALSE;
    // A nonzero result from the hook means it has dealt with the message, and the handling below
    // is skipped, even for OK and Cancel.
    if (hooked(record) && record->lpfnPrintHook(dialog, message, wParam, lParam)) return TRUE;
    if (message != WM_COMMAND) return FALSE;
    switch (LOWORD(wParam)) {
    case IDOK:
        // When a number is refused, EndDialog is not called and the dialog stays open.
        if (readControls(dialog, *record)) EndDialog(dialog, IDOK);
        return TRUE;
    case IDCANCEL: EndDialog(dialog, IDCANCEL); return TRUE;
    // BS_AUTOCHECKBOX has already switched its mark when the click is reported, so the picture is
    // drawn from the new state.
    case ORV_IDC_PRINT_COLLATE: showCollatePicture(dialog); return FALSE;
    // SetDlgItemInt in fillControls causes EN_CHANGE too; the focus test keeps that from moving
    // the choice to pages.
    case ORV_IDC_PRINT_FROM:
    case ORV_IDC_PRINT_TO:
        // Typing a page number chooses the page range.
        if (HIWORD(wParam) == EN_CHANGE && GetFocus() == reinterpret_cast<HWND>(lParam))
            CheckRadioButton(dialog, ORV_IDC_PRINT_ALL, ORV_IDC_PRINT_PAGES, ORV_IDC_PRINT_PAGES);
        return FALSE;
    default: return FALSE;
    }
}

// The order of the items is the tab order. WS_GROUP on "All" opens the radio group and WS_GROUP on
// the first page edit closes it, so the arrow keys move among the three ranges. Labels that are
// not addressed later share the id 0xFFFF. The template lives on this stack frame, which is enough
// because the call returns only when the dialog has ended.
INT_PTR runBuiltInDialog(PRINTDLG* record) {
    PrintDialogTemplate t("Print", 200, 124);
    t.item(kStaticAtom, SS_LEFT, 8, 10, 40, 10, 0xFFFF, "Printer:");
    t.item(kStaticAtom, SS_LEFT, 50, 10, 140, 10, ORV_IDC_PRINT_PRINTER, ORV_PRINTER_NAME);
    t.item(kStaticAtom, SS_LEFT, 8, 28, 40, 10, 0xFFFF, "Copies:");
    t.item(kEditAtom, WS_BORDER | WS_TABSTOP | ES_NUMBER | ES_AUTOHSCROLL, 50, 26, 40, 12, ORV_IDC_PRINT_COPIES, "");
    t.item(kButtonAtom, BS_AUTOCHECKBOX | WS_TABSTOP, 100, 27, 90, 12, ORV_IDC_PRINT_COLLATE, "C&ollate");
    t.item(kStaticAtom, SS_LEFT, 8, 48, 40, 10, 0xFFFF, "Print:");
    t.item(kButtonAtom, BS_AUTORADIOBUTTON | WS_TABSTOP | WS_GROUP, 50, 47, 40, 12, ORV_IDC_PRINT_ALL, "&All");
    t.item(kButtonAtom, BS_AUTORADIOBUTTON, 96, 47, 60, 12, ORV_IDC_PRINT_SELECTION, "&Selection");
    t.item(kButtonAtom, BS_AUTORADIOBUTTON, 50, 63, 40, 12, ORV_IDC_PRINT_PAGES, "Pa&ges");
    t.item(kEditAtom, WS_BORDER | WS_TABSTOP | WS_GROUP | ES_NUMBER | ES_AUTOHSCROLL, 96, 62, 30, 12, ORV_IDC_PRINT_FROM, "");
    t.item(kStaticAtom, SS_CENTER, 128, 64, 12, 10, 0xFFFF, "to");
    t.item(kEditAtom, WS_BORDER | WS_TABSTOP | ES_NUMBER | ES_AUTOHSCROLL, 142, 62, 30, 12, ORV_IDC_PRINT_TO, "");
    t.item(kButtonAtom, BS_AUTOCHECKBOX | WS_TABSTOP, 50, 82, 120, 12, ORV_IDC_PRINT_TO_FILE, "Print to &file");
    t.item(kButtonAtom, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 86, 104, 50, 14, IDOK, "OK");
    t.item(kButtonAtom, BS_PUSHBUTTON | WS_TABSTOP, 142, 104, 50, 14, IDCANCEL, "Cancel");
    return DialogBoxIndirectParam(nullptr, t.data(), record->hwndOwner, printDialogProc, reinterpret_cast<LPARAM>(record));
}

INT_PTR runDialog(PRINTDLG* record) {
    if ((record->Flags & PD_ENABLEPRINTTEMPLATE) && record->lpPrintTemplateName)
        return DialogBoxParam(record->hInstance, record->lpPrintTemplateName, record->hwndOwner, printDialogProc,
                              reinterpret_cast<LPARAM>(record));
    return runBuiltInDialog(record);
}

// Builds one movable block: the DEVNAMES header, then the three strings, each with its terminator.
// The header is four words, 8 bytes, so the driver is at 8 and the device at 8 + 9 = 17; a device
// name of 7 characters puts the port at 25. Gives null when memory runs out; otherwise the block
// passes to the caller.
HGLOBAL makeDevNames() {
    const std::string device = ORV_PRINTER_NAME;
    const size_t driverAt = sizeof(DEVNAMES), deviceAt = driverAt + sizeof kPrintDriver,
                 portAt = deviceAt + device.size() + 1;
    HGLOBAL block = GlobalAlloc(GHND, portAt + sizeof kPrintPort);
    auto* bytes = static_cast<char*>(GlobalLock(block));
    // GlobalFree returns null on success, so a block that cannot be locked is released and null
    // returned in one step.
    if (!bytes) return block ? GlobalFree(block) : nullptr;
    auto* names = reinterpret_cast<DEVNAMES*>(bytes);
    names->wDriverOffset = WORD(driverAt);
    names->wDeviceOffset = WORD(deviceAt);
    names->wOutputOffset = WORD(portAt);
    names->wDefault = 1;  // DN_DEFAULTPRN: the one printer is the default
    std::memcpy(bytes + driverAt, kPrintDriver, sizeof kPrintDriver);
    std::memcpy(bytes + deviceAt, device.c_str(), device.size() + 1);
    std::memcpy(bytes + portAt, kPrintPort, sizeof kPrintPort);
    GlobalUnlock(block);
    return block;
}

HGLOBAL makeDevMode(WORD copies) {
    HGLOBAL block = GlobalAlloc(GHND, sizeof(DEVMODE));
    auto* mode = static_cast<DEVMODE*>(GlobalLock(block));
    if (!mode) return block ? GlobalFree(block) : nullptr;
    // GHND zeroes the block, so copying at most one byte less than the field leaves a terminator
    // after a long name.
    std::strncpy(reinterpret_cast<char*>(mode->dmDeviceName), ORV_PRINTER_NAME, sizeof mode->dmDeviceName - 1);
    mode->dmSize = sizeof(DEVMODE);
    // dmFields names the members that count; a member set without its bit may be ignored by a
    // reader.
    mode->dmFields = DM_ORIENTATION | DM_PAPERSIZE | DM_COPIES;
    mode->dmOrientation = DMORIENT_PORTRAIT;
    mode->dmPaperSize = DMPAPER_A4;
    mode->dmCopies = SHORT(copies);
    GlobalUnlock(block);
    return block;
}

// The caller's device mode with the copies, or a new one.
HGLOBAL deviceModeFor(HGLOBAL given, WORD copies) {
    // A block smaller than DEVMODE is not written to, since dmCopies and dmFields might lie beyond
    // its end.
    if (given && GlobalSize(given) >= sizeof(DEVMODE)) {
        if (auto* mode = static_cast<DEVMODE*>(GlobalLock(given))) {
            mode->dmCopies = SHORT(copies);
            mode->dmFields |= DM_COPIES;
            GlobalUnlock(given);
            return given;
        }
    }
    // This function takes over the given handle: it is either returned or freed here, so the
    // caller must store the result over the old one.
    if (given) GlobalFree(given);
    return makeDevMode(copies);
}

}  // namespace

BOOL PrintDlg(LPPRINTDLG record) {
    g_printDialogError = 0;
    if (!record || record->lStructSize != sizeof(PRINTDLG)) {
        g_printDialogError = kErrorStructSize;
        return FALSE;
    }
    // With PD_RETURNDEFAULT no dialog is shown. A cancel returns before the handles are touched,
    // so the caller's blocks stay valid.
    if (!(record->Flags & PD_RETURNDEFAULT) && runDialog(record) != IDOK) return FALSE;
    // The old names are released and replaced; copies of the old handle that the caller kept are
    // invalid from here on.
    if (record->hDevNames) GlobalFree(record->hDevNames);
    record->hDevNames = makeDevNames();
    record->hDevMode = deviceModeFor(record->hDevMode, std::max<WORD>(record->nCopies, 1));
    if (!record->hDevNames || !record->hDevMode) {
        g_printDialogError = kErrorMemory;
        return FALSE;
    }
    if (record->Flags & PD_RETURNDC) {
        // The mode stays locked while CreateDC reads it.
        const auto* mode = static_cast<const DEVMODE*>(GlobalLock(record->hDevMode));
        record->hDC = CreateDC(kPrintDriver, ORV_PRINTER_NAME, nullptr, mode);
        GlobalUnlock(record->hDevMode);
    }
    return TRUE;
}

DWORD CommDlgExtendedError() { return g_printDialogError; }
