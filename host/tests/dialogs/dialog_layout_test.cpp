// Every dialog of every library of the product, as a user meets it. Each
// dialog template of each library is made off screen from the library's own
// resources (read as a data file: none of its code runs), pictured to PNG
// and checked: every control inside the dialog's client area, every text
// within its control as the dialog's font measures it, no control keeping
// Escape from the dialog, and Escape ending the dialog as Cancel. A property
// page is checked inside a property sheet, where its caption labels its tab.
// A template without a caption is part of another window (a bar, the file
// dialog's preview): those are listed with what they are, and checked
// inside a window of their own. The dialogs the window system and the
// framework make in code (the file chooser, the print dialog) are checked
// the same way as they open. The pictures are kept in test-artefacts/dialogs
// beside the test programs.
#include <gtest/gtest.h>

#include <windows.h>

#include <afx/commdlg.h>
#include <afx/propsheet.h>
#include <orvtest/orvtest.h>
#include <zylutil/busy_light.h>
#include <zylutil/colour_dropdown.h>
#include <zylutil/palette16.h>
#include <zylutil/palette_grid.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "product_libraries.h"

namespace {

constexpr UINT kProbeEscape = WM_APP + 1;
constexpr UINT kEscapeMissed = WM_APP + 2;
constexpr INT_PTR kNotEnded = -2;

// Templates that are parts of other windows, not dialogs of their own:
// checked inside a window of their own, without Escape, which belongs to
// the window they are part of.
struct PartOfAnotherWindow {
    const char* library;
    WORD id;
    const char* why;
};
constexpr PartOfAnotherWindow kPartsOfOtherWindows[] = {
    {"zylbase", 3012, "the preview beside the controls of the file dialog"},
    {"zylgal", 104, "the image manager bar's template, which the bar fills with its own windows"},
    {"Archive", 103, "the archive's record bar, which fills its template with the record's field lines"},
    {"Archive", 102, "the archive's form view, which the view fills with its field pages"},
    // The palette file dialog's preview beside the file dialog's controls, in each language block.
    {"pixutil", 10021, "the palette preview beside the controls of the file dialog"},
    {"pixutil", 13021, "the palette preview beside the controls of the file dialog"},
    {"pixutil", 16021, "the palette preview beside the controls of the file dialog"},
    {"pixutil", 19021, "the palette preview beside the controls of the file dialog"},
    {"pixutil", 22021, "the palette preview beside the controls of the file dialog"},
    // The save-sequence panel under the file dialog's controls, in each language block.
    {"pixutil", 10034, "the save-sequence panel under the controls of the file dialog"},
    {"pixutil", 13034, "the save-sequence panel under the controls of the file dialog"},
    {"pixutil", 16034, "the save-sequence panel under the controls of the file dialog"},
    {"pixutil", 19034, "the save-sequence panel under the controls of the file dialog"},
    {"pixutil", 22034, "the save-sequence panel under the controls of the file dialog"},
    {"Archive", 101, "the archive window's sheet view, which holds the grid and its scroll bar"},
};

struct DialogResource {
    std::string library;
    HMODULE module = nullptr;
    WORD id = 0;          // a numbered resource
    std::string name;     // or a named one
    std::string problem;  // why the library's dialogs could not be listed

    LPCSTR resourceName() const { return id ? MAKEINTRESOURCE(id) : name.c_str(); }
    std::string label() const { return library + "_" + (id ? std::to_string(id) : name); }
};

void PrintTo(const DialogResource& dialog, std::ostream* out) { *out << dialog.label(); }

BOOL addDialog(HMODULE module, LPCSTR, LPSTR name, LONG_PTR list) {
    auto* dialogs = reinterpret_cast<std::vector<DialogResource>*>(list);
    DialogResource d{dialogs->back().library, module};
    if (IS_INTRESOURCE(name))
        d.id = WORD(reinterpret_cast<ULONG_PTR>(name));
    else
        d.name = name;
    dialogs->push_back(d);
    return TRUE;
}

// The dialogs of every library, found when the tests are listed.
std::vector<DialogResource> productDialogs() {
    std::vector<DialogResource> all;
    for (const char* library : kProductLibraries) {
        HMODULE module = LoadLibraryEx(library, nullptr, LOAD_LIBRARY_AS_DATAFILE);
        if (!module) {
            all.push_back({library, nullptr, 0, "", "the library's file is missing"});
            continue;
        }
        std::vector<DialogResource> found{{library, module}};
        EnumResourceNames(module, RT_DIALOG, &addDialog, reinterpret_cast<LONG_PTR>(&found));
        all.insert(all.end(), found.begin() + 1, found.end());
    }
    return all;
}

// ---- the template's header ------------------------------------------------------

WORD wordAt(const BYTE* p, size_t at) { return WORD(p[at] | (p[at + 1] << 8)); }

DWORD templateStyle(const void* bytes) {
    const auto* p = static_cast<const BYTE*>(bytes);
    const bool extended = wordAt(p, 0) == 1 && wordAt(p, 2) == 0xFFFF;
    const size_t at = extended ? 12 : 0;
    return DWORD(wordAt(p, at)) | (DWORD(wordAt(p, at + 2)) << 16);
}

// ---- what a user sees -------------------------------------------------------------

std::string className(HWND window) {
    char name[64] = "";
    GetClassName(window, name, sizeof name);
    return name;
}

std::string windowText(HWND window) {
    char text[512] = "";
    GetWindowText(window, text, sizeof text);
    return text;
}

// A rectangle of a window in the client coordinates of another.
RECT rectIn(HWND window, HWND reference) {
    RECT r{};
    GetWindowRect(window, &r);
    MapWindowPoints(nullptr, reference, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

std::string describe(const RECT& r) {
    std::ostringstream s;
    s << "(" << r.left << "," << r.top << ")-(" << r.right << "," << r.bottom << ")";
    return s.str();
}

std::string describeControl(HWND control) {
    std::ostringstream s;
    s << className(control) << " " << GetDlgCtrlID(control) << " \"" << windowText(control) << "\"";
    return s.str();
}

// The size DrawText needs for the text in the control's font: on one line,
// or broken into lines at most `width` wide.
SIZE textSize(HWND control, const std::string& text, bool wrap, int width) {
    HDC dc = CreateCompatibleDC(nullptr);
    auto font = reinterpret_cast<HFONT>(SendMessage(control, WM_GETFONT, 0, 0));
    HGDIOBJ old = SelectObject(dc, font ? static_cast<HGDIOBJ>(font) : GetStockObject(DEFAULT_GUI_FONT));
    RECT r{0, 0, wrap ? width : 0, 0};
    DrawText(dc, text.c_str(), int(text.size()), &r, DT_CALCRECT | (wrap ? DT_WORDBREAK : DT_SINGLELINE));
    SelectObject(dc, old);
    DeleteDC(dc);
    return {r.right - r.left, r.bottom - r.top};
}

// The room a control gives its text, as the window system draws it; false
// for a control that shows no text of its own.
bool textRoom(HWND control, int& width, int& height, bool& wrap) {
    RECT r{};
    GetClientRect(control, &r);
    width = r.right;
    height = r.bottom;
    wrap = false;
    const DWORD style = DWORD(GetWindowLongPtr(control, GWL_STYLE));
    const std::string cls = className(control);
    if (cls == "Button") {
        switch (style & BS_TYPEMASK) {
            case BS_PUSHBUTTON:
            case BS_DEFPUSHBUTTON: width -= 2 * 4; return true;  // edge and focus mark
            case BS_CHECKBOX:
            case BS_AUTOCHECKBOX:
            case BS_3STATE:
            case BS_AUTO3STATE:
            case BS_RADIOBUTTON:
            case BS_AUTORADIOBUTTON: width -= 13 + 4; return true;  // the box and its gap
            case BS_GROUPBOX: width -= 2 * 8; return true;           // the label sits in the frame
            default: return false;
        }
    }
    if (cls == "Static") {
        switch (style & SS_TYPEMASK) {
            case SS_LEFT:
            case SS_CENTER:
            case SS_RIGHT: wrap = !(style & SS_CENTERIMAGE); return true;
            case SS_SIMPLE:
            case SS_LEFTNOWORDWRAP: return true;
            default: return false;
        }
    }
    return false;
}

// Every child control lies inside the window's client area and shows its
// whole text; the faults, one a line.
std::string layoutFaults(HWND window) {
    std::string faults;
    RECT client{};
    GetClientRect(window, &client);
    for (HWND control = GetWindow(window, GW_CHILD); control; control = GetWindow(control, GW_HWNDNEXT)) {
        const RECT r = rectIn(control, window);
        if (r.left < 0 || r.top < 0 || r.right > client.right || r.bottom > client.bottom)
            faults += describeControl(control) + " at " + describe(r) + " leaves the client area " + describe(client) +
                      "\n";
        int width = 0, height = 0;
        bool wrap = false;
        const std::string text = windowText(control);
        if (text.empty() || !textRoom(control, width, height, wrap)) continue;
        const SIZE needed = textSize(control, text, wrap, width);
        if (needed.cx > width || needed.cy > height)
            faults += describeControl(control) + " needs " + std::to_string(needed.cx) + "x" +
                      std::to_string(needed.cy) + " for its text but has " + std::to_string(width) + "x" +
                      std::to_string(height) + "\n";
    }
    return faults;
}

// Controls that would take Escape for themselves instead of the dialog.
std::string escapeTakers(HWND window) {
    std::string takers;
    for (HWND control = GetWindow(window, GW_CHILD); control; control = GetWindow(control, GW_HWNDNEXT)) {
        MSG escape{control, WM_KEYDOWN, VK_ESCAPE, 0};
        const LRESULT code = SendMessage(control, WM_GETDLGCODE, VK_ESCAPE, reinterpret_cast<LPARAM>(&escape));
        if (code & (DLGC_WANTALLKEYS | DLGC_WANTMESSAGE)) takers += describeControl(control) + " takes Escape\n";
    }
    return takers;
}

// The probe's messages still queued for a window that is gone.
void dropProbeMessages() {
    MSG stale;
    while (PeekMessage(&stale, nullptr, kProbeEscape, kEscapeMissed, PM_REMOVE)) {
    }
    while (PeekMessage(&stale, nullptr, WM_COMMAND, WM_COMMAND, PM_REMOVE)) {
    }
}

// Kept beside the tests' other pictures for a look.
void render(HWND window, const std::string& name) {
    const auto folder = orvtest::binDir() / "test-artefacts" / "dialogs";
    std::filesystem::create_directories(folder);
    const auto picture = folder / (name + ".png");
    EXPECT_TRUE(winRenderWindowToImage(window, picture.c_str())) << picture;
}

// ---- a dialog on its own ------------------------------------------------------------

struct DialogProbe {
    const DialogResource* dialog;
    std::string faults;
    bool cancelled = false;
};

// Checks and pictures the dialog when it starts, then presses Escape on the
// control that has the focus: the dialog must hear Cancel.
INT_PTR CALLBACK probeDialog(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* probe = reinterpret_cast<DialogProbe*>(GetWindowLongPtr(dialog, DWLP_USER));
    switch (message) {
        case WM_INITDIALOG:
            SetWindowLongPtr(dialog, DWLP_USER, lParam);
            PostMessage(dialog, kProbeEscape, 0, 0);
            return TRUE;
        case kProbeEscape: {
            probe->faults += layoutFaults(dialog) + escapeTakers(dialog);
            render(dialog, probe->dialog->label());
            HWND focus = GetFocus();
            PostMessage(focus && IsChild(dialog, focus) ? focus : dialog, WM_KEYDOWN, VK_ESCAPE, 0);
            PostMessage(dialog, kEscapeMissed, 0, 0);  // comes after the key
            return TRUE;
        }
        case kEscapeMissed: EndDialog(dialog, kNotEnded); return TRUE;
        case WM_COMMAND:
            if (LOWORD(wParam) == IDCANCEL) {
                probe->cancelled = true;
                EndDialog(dialog, IDCANCEL);
            }
            return TRUE;
        default: return FALSE;
    }
}

// ---- a property page in a sheet -------------------------------------------------------

class ProbePage : public CPropertyPage {
public:
    explicit ProbePage(const void* bytes) { ConstructIndirect(bytes); }
    BOOL OnInitDialog() override {
        CPropertyPage::OnInitDialog();
        PostMessage(kProbeEscape);
        return TRUE;
    }
    afx_msg LRESULT OnProbeEscape(WPARAM, LPARAM) {
        CWnd* sheet = GetParent();
        faults += layoutFaults(m_hWnd) + layoutFaults(sheet->m_hWnd) + escapeTakers(m_hWnd) + tabFaults(sheet);
        render(sheet->m_hWnd, dialog->label());
        HWND focus = ::GetFocus();
        ::PostMessage(focus ? focus : m_hWnd, WM_KEYDOWN, VK_ESCAPE, 0);
        sheet->PostMessage(WM_COMMAND, IDOK);  // ends the sheet unless Escape did
        return 0;
    }

    // The page's tab shows its caption whole.
    std::string tabFaults(CWnd* sheet) {
        HWND tab = static_cast<CPropertySheet*>(sheet)->GetTabControl();
        char text[128] = "";
        TCITEM item{};
        item.mask = TCIF_TEXT;
        item.pszText = text;
        item.cchTextMax = sizeof text;
        ::SendMessage(tab, TCM_GETITEM, 0, reinterpret_cast<LPARAM>(&item));
        if (!*text) return "the page's tab has no label\n";
        RECT r{}, client{};
        ::SendMessage(tab, TCM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&r));
        ::GetClientRect(tab, &client);
        const SIZE needed = textSize(tab, text, false, 0);
        if (needed.cx > r.right - r.left || r.right > client.right)
            return "the tab \"" + std::string(text) + "\" at " + describe(r) + " does not show its label\n";
        return {};
    }

    const DialogResource* dialog = nullptr;
    std::string faults;
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ProbePage, CPropertyPage)
    ON_MESSAGE(kProbeEscape, &ProbePage::OnProbeEscape)
END_MESSAGE_MAP()

// ---- the test -------------------------------------------------------------------------

class ProductDialog : public ::testing::TestWithParam<DialogResource> {
protected:
    static void SetUpTestSuite() {
        // The library's own controls, as the libraries register them.
        ASSERT_TRUE(utlRegisterPalette16());
        ASSERT_TRUE(utlRegisterPaletteGrid());
        ASSERT_TRUE(utlRegisterColourDropDown());
        ASSERT_TRUE(utlRegisterBusyLight());
        // The image utility library registers its curve control when it
        // loads; its code does not run here, so a plain window stands in.
        WNDCLASS curveControl{};
        curveControl.lpfnWndProc = &DefWindowProc;
        curveControl.lpszClassName = "BmpxCurveControl";
        ASSERT_TRUE(RegisterClass(&curveControl));
    }
};

TEST_P(ProductDialog, ShowsEveryControlAndTextWholeAndEscapeCancels) {
    const DialogResource& dialog = GetParam();
    ASSERT_TRUE(dialog.problem.empty()) << dialog.library << ": " << dialog.problem;
    HRSRC found = FindResource(dialog.module, dialog.resourceName(), RT_DIALOG);
    ASSERT_NE(found, nullptr);
    const void* bytes = LockResource(LoadResource(dialog.module, found));
    const DWORD style = templateStyle(bytes);

    if ((style & WS_CHILD) && (style & WS_CAPTION)) {
        CPropertySheet sheet("Sheet");
        ProbePage page(bytes);
        page.dialog = &dialog;
        sheet.AddPage(&page);
        EXPECT_EQ(sheet.DoModal(), IDCANCEL) << "Escape did not cancel the sheet";
        dropProbeMessages();
        EXPECT_EQ(page.faults, "");
        return;
    }
    if (style & WS_CHILD) {
        const auto* listed = std::find_if(std::begin(kPartsOfOtherWindows), std::end(kPartsOfOtherWindows),
                                        [&](const PartOfAnotherWindow& p) { return dialog.library == p.library && dialog.id == p.id; });
        ASSERT_NE(listed, std::end(kPartsOfOtherWindows))
            << "a child template without a caption: a page needs one for its tab, a part of another window is listed";
        SCOPED_TRACE(listed->why);
        HWND frame = CreateWindowEx(0, "Static", "", WS_POPUP, 0, 0, 800, 600, nullptr, nullptr, nullptr, nullptr);
        HWND part = CreateDialogIndirectParam(dialog.module, bytes, frame, nullptr, 0);
        ASSERT_NE(part, nullptr) << "the template does not make a window";
        EXPECT_EQ(layoutFaults(part), "");
        render(part, dialog.label());
        DestroyWindow(frame);
        return;
    }
    DialogProbe probe{&dialog};
    const INT_PTR answer =
        DialogBoxIndirectParam(dialog.module, bytes, nullptr, &probeDialog, reinterpret_cast<LPARAM>(&probe));
    dropProbeMessages();
    ASSERT_NE(answer, -1) << "the template does not make a dialog";
    EXPECT_EQ(answer, IDCANCEL) << "Escape did not cancel the dialog";
    EXPECT_TRUE(probe.cancelled);
    EXPECT_EQ(probe.faults, "");
}

// ---- the dialogs the window system and the framework make in code --------------------

struct CodeDialog {
    const char* name;
    std::function<void()> open;  // opens it modally
};

void PrintTo(const CodeDialog& dialog, std::ostream* out) { *out << dialog.name; }

struct ModalProbe {
    std::string name;
    std::string faults;
    HWND dialog = nullptr;
    HWND stopper = nullptr;  // ends a dialog that Escape did not end
    bool escapeMissed = false;
};

LRESULT CALLBACK stopperProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != kEscapeMissed) return DefWindowProc(hwnd, message, wParam, lParam);
    auto* probe = reinterpret_cast<ModalProbe*>(lParam);
    if (IsWindow(probe->dialog) && IsWindowVisible(probe->dialog)) {
        probe->escapeMissed = true;
        EndDialog(probe->dialog, kNotEnded);
    }
    return 0;
}

// Called as the modal dialog starts: checks and pictures it, then presses
// Escape on the control with the focus.
int probeModal(HWND dialog, void* context) {
    auto* probe = static_cast<ModalProbe*>(context);
    probe->dialog = dialog;
    probe->faults = layoutFaults(dialog) + escapeTakers(dialog);
    render(dialog, probe->name);
    HWND focus = GetFocus();
    PostMessage(focus && IsChild(dialog, focus) ? focus : dialog, WM_KEYDOWN, VK_ESCAPE, 0);
    PostMessage(probe->stopper, kEscapeMissed, 0, reinterpret_cast<LPARAM>(probe));  // comes after the key
    return 0;
}

class CodeMadeDialog : public ::testing::TestWithParam<CodeDialog> {};

TEST_P(CodeMadeDialog, ShowsEveryControlAndTextWholeAndEscapeCancels) {
    WNDCLASS stopperClass{};
    stopperClass.lpfnWndProc = stopperProc;
    stopperClass.lpszClassName = "DialogStopper";
    RegisterClass(&stopperClass);
    ModalProbe probe{GetParam().name};
    probe.stopper = CreateWindowEx(0, "DialogStopper", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    winSetModalDialogHandler(&probeModal, &probe);
    GetParam().open();
    winSetModalDialogHandler(nullptr, nullptr);
    dropProbeMessages();
    DestroyWindow(probe.stopper);
    ASSERT_NE(probe.dialog, nullptr) << "no dialog opened";
    EXPECT_FALSE(probe.escapeMissed) << "Escape did not cancel the dialog";
    EXPECT_EQ(probe.faults, "");
}

INSTANTIATE_TEST_SUITE_P(
    MadeInCode, CodeMadeDialog,
    ::testing::Values(CodeDialog{"file_open", [] { CFileDialog(TRUE).DoModal(); }},
                      CodeDialog{"file_save_as", [] { CFileDialog(FALSE).DoModal(); }},
                      CodeDialog{"print",
                                 [] {
                                     PRINTDLG record{};
                                     record.lStructSize = sizeof record;
                                     PrintDlg(&record);
                                 }}),
    [](const ::testing::TestParamInfo<CodeDialog>& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(EveryLibrary, ProductDialog, ::testing::ValuesIn(productDialogs()),
                         [](const ::testing::TestParamInfo<DialogResource>& info) { return info.param.label(); });

}  // namespace
