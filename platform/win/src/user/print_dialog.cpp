// The print dialog, made from a template written here: the printer's name,
// the copies, the print range (all, or the caller's selection unless it
// offers none), OK and Cancel. Its answers are the device names and device
// mode of the one printer.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include <windows.h>

namespace {

constexpr DWORD kErrorStructSize = 0x0001;  // CDERR_STRUCTSIZE
constexpr DWORD kErrorMemory = 0x0009;      // CDERR_MEMALLOCFAILURE
constexpr const char kPrintDriver[] = "winspool";
constexpr const char kPrintPort[] = "PDF:";

DWORD g_printDialogError = 0;

// A DIALOG template in memory.
class PrintDialogTemplate {
public:
    PrintDialogTemplate(const char* title, short cx, short cy) {
        dword(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME);
        dword(0);
        countAt_ = bytes_.size();
        word(0);
        shorts({0, 0, cx, cy});
        word(0);
        word(0);
        text(title);
    }
    void item(WORD atom, DWORD style, short x, short y, short cx, short cy, WORD id, const char* title) {
        while (bytes_.size() % 4) bytes_.push_back(0);
        dword(WS_CHILD | WS_VISIBLE | style);
        dword(0);
        shorts({x, y, cx, cy});
        word(id);
        word(0xFFFF);
        word(atom);
        text(title);
        word(0);
        ++count_;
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
    void shorts(std::initializer_list<short> values) {
        for (short v : values) word(WORD(v));
    }
    void text(const char* s) {  // ASCII texts only
        for (; *s; ++s) word(WORD(BYTE(*s)));
        word(0);
    }
    std::vector<BYTE> bytes_;
    size_t countAt_ = 0;
    int count_ = 0;
};

constexpr WORD kButtonAtom = 0x0080, kEditAtom = 0x0081, kStaticAtom = 0x0082;

INT_PTR CALLBACK printDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG: {
            SetWindowLongPtr(dialog, DWLP_USER, lParam);
            const auto* record = reinterpret_cast<const PRINTDLG*>(lParam);
            SetDlgItemInt(dialog, ORV_IDC_PRINT_COPIES, std::clamp<UINT>(record->nCopies, 1, 999), FALSE);
            const bool offered = !(record->Flags & PD_NOSELECTION);
            EnableWindow(GetDlgItem(dialog, ORV_IDC_PRINT_SELECTION), offered);
            const bool selection = offered && (record->Flags & PD_SELECTION);
            CheckRadioButton(dialog, ORV_IDC_PRINT_ALL, ORV_IDC_PRINT_SELECTION,
                             selection ? ORV_IDC_PRINT_SELECTION : ORV_IDC_PRINT_ALL);
            return TRUE;
        }
        case WM_COMMAND:
            if (LOWORD(wParam) == IDOK) {
                auto* record = reinterpret_cast<PRINTDLG*>(GetWindowLongPtr(dialog, DWLP_USER));
                BOOL read = FALSE;
                const UINT copies = GetDlgItemInt(dialog, ORV_IDC_PRINT_COPIES, &read, FALSE);
                if (!read || copies < 1 || copies > 999) {
                    MessageBox(dialog, "Enter a number of copies from 1 to 999.", "Print", MB_OK | MB_ICONEXCLAMATION);
                    return TRUE;
                }
                record->nCopies = WORD(copies);
                if (IsDlgButtonChecked(dialog, ORV_IDC_PRINT_SELECTION) == BST_CHECKED)
                    record->Flags |= PD_SELECTION;
                else
                    record->Flags &= ~DWORD(PD_SELECTION);
                EndDialog(dialog, IDOK);
                return TRUE;
            }
            if (LOWORD(wParam) == IDCANCEL) {
                EndDialog(dialog, IDCANCEL);
                return TRUE;
            }
            return FALSE;
        default: return FALSE;
    }
}

HGLOBAL makeDevNames() {
    const std::string device = ORV_PRINTER_NAME;
    const size_t driverAt = sizeof(DEVNAMES), deviceAt = driverAt + sizeof kPrintDriver,
                 portAt = deviceAt + device.size() + 1;
    HGLOBAL block = GlobalAlloc(GHND, portAt + sizeof kPrintPort);
    auto* bytes = static_cast<char*>(GlobalLock(block));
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
    std::strncpy(reinterpret_cast<char*>(mode->dmDeviceName), ORV_PRINTER_NAME, sizeof mode->dmDeviceName - 1);
    mode->dmSize = sizeof(DEVMODE);
    mode->dmFields = DM_ORIENTATION | DM_PAPERSIZE | DM_COPIES;
    mode->dmOrientation = DMORIENT_PORTRAIT;
    mode->dmPaperSize = DMPAPER_A4;
    mode->dmCopies = SHORT(copies);
    GlobalUnlock(block);
    return block;
}

}  // namespace

BOOL PrintDlg(LPPRINTDLG record) {
    g_printDialogError = 0;
    if (!record || record->lStructSize != sizeof(PRINTDLG)) {
        g_printDialogError = kErrorStructSize;
        return FALSE;
    }
    if (!(record->Flags & PD_RETURNDEFAULT)) {
        PrintDialogTemplate t("Print", 200, 88);
        t.item(kStaticAtom, SS_LEFT, 8, 10, 40, 10, 0xFFFF, "Printer:");
        t.item(kStaticAtom, SS_LEFT, 50, 10, 140, 10, ORV_IDC_PRINT_PRINTER, ORV_PRINTER_NAME);
        t.item(kStaticAtom, SS_LEFT, 8, 28, 40, 10, 0xFFFF, "Copies:");
        t.item(kEditAtom, WS_BORDER | WS_TABSTOP | ES_NUMBER | ES_AUTOHSCROLL, 50, 26, 40, 12, ORV_IDC_PRINT_COPIES, "");
        t.item(kStaticAtom, SS_LEFT, 8, 48, 40, 10, 0xFFFF, "Print:");
        t.item(kButtonAtom, BS_AUTORADIOBUTTON | WS_TABSTOP | WS_GROUP, 50, 47, 40, 12, ORV_IDC_PRINT_ALL, "&All");
        t.item(kButtonAtom, BS_AUTORADIOBUTTON, 96, 47, 60, 12, ORV_IDC_PRINT_SELECTION, "&Selection");
        t.item(kButtonAtom, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 86, 68, 50, 14, IDOK, "OK");
        t.item(kButtonAtom, BS_PUSHBUTTON | WS_TABSTOP, 142, 68, 50, 14, IDCANCEL, "Cancel");
        if (DialogBoxIndirectParam(nullptr, t.data(), record->hwndOwner, printDialogProc,
                                   reinterpret_cast<LPARAM>(record)) != IDOK)
            return FALSE;
    }
    if (record->hDevNames) GlobalFree(record->hDevNames);
    if (record->hDevMode) GlobalFree(record->hDevMode);
    record->hDevNames = makeDevNames();
    record->hDevMode = makeDevMode(std::max<WORD>(record->nCopies, 1));
    if (!record->hDevNames || !record->hDevMode) {
        g_printDialogError = kErrorMemory;
        return FALSE;
    }
    if (record->Flags & PD_RETURNDC) record->hDC = CreateDC(kPrintDriver, ORV_PRINTER_NAME, nullptr, nullptr);
    return TRUE;
}

DWORD CommDlgExtendedError() { return g_printDialogError; }
