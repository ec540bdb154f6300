// The options page: the chart type, x/y style, ticks, grids, second axes
// and colour that new diagrams start with.
#include "options_page.h"

#include <zylutil/numeric_fields.h>
#include <zylutil/palette16.h>
#include <zylutil/property_sheets.h>

#include "../res/resource.h"
#include "options.h"
#include "record.h"
#include "style_group.h"

namespace dgm {
namespace {

// Shows the shared options for new diagrams on a page of the host's option sheet and stores them
// when the sheet is applied. OnInitDialog copies the shared fields into the controls, and OnApply
// checks the tick counts, copies the controls back, writes the profile line and records the
// changes. A single page exists at a time, held in g_page from insertOptionsPage until
// removeOptionsPage deletes it.
constexpr int kPagePosition = 5;
constexpr DWORD kHelpContext = 11264;

class COptionsPage : public CZylPropertyPage {
public:
    COptionsPage() { ConstructIndirect(dialogTemplate(IDD_OPTIONS_PAGE)); }

    BOOL OnInitDialog() override {
        CZylPropertyPage::OnInitDialog();
        const Shared& s = shared();
        m_xTicks = s.xTickCount;
        m_yTicks = s.yTickCount;
        SendDlgItemMessage(IDC_OPT_COLOUR, PAL16_SETSEL, WPARAM(s.baseColour));
        m_style.init(m_hWnd, s.defaultType, s.defaultStyle);
        // The number fields are given the addresses of the two members, which therefore have to
        // outlive the dialog window.
        nedInit(::GetDlgItem(m_hWnd, IDC_OPT_X_TICKS), &m_xTicks, 0, 3);
        nedInit(::GetDlgItem(m_hWnd, IDC_OPT_Y_TICKS), &m_yTicks, 0, 3);
        CheckDlgButton(IDC_OPT_V_GRID, (s.gridFlags & 1) ? BST_CHECKED : BST_UNCHECKED);
        CheckDlgButton(IDC_OPT_H_GRID, (s.gridFlags & 128) ? BST_CHECKED : BST_UNCHECKED);
        CheckDlgButton(IDC_OPT_TOP_AXIS, (s.axisFlags & 8) ? BST_CHECKED : BST_UNCHECKED);
        CheckDlgButton(IDC_OPT_RIGHT_AXIS, (s.axisFlags & 4) ? BST_CHECKED : BST_UNCHECKED);
        return TRUE;
    }

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        // The style group sees each command first; only what it does not handle reaches the help
        // button and the base class.
        if (m_style.onCommand(m_hWnd, LOWORD(wParam))) return TRUE;
        if (LOWORD(wParam) == IDHELP) {
            ShowHelp(1, kHelpContext);
            return TRUE;
        }
        return CZylPropertyPage::OnCommand(wParam, lParam);
    }

    BOOL OnKillActive() override {
        return nedUpdate(::GetDlgItem(m_hWnd, IDC_OPT_X_TICKS), TRUE) &&
               nedUpdate(::GetDlgItem(m_hWnd, IDC_OPT_Y_TICKS), TRUE);
    }

    BOOL OnApply() override {
        // The tick members are used further down, so the fields must be read and accepted before
        // any shared option changes.
        if (!OnKillActive()) return FALSE;
        // Taken before the first assignment, or recordChangedOptions would find no difference.
        const OptionValues before = currentOptions();
        Shared& s = shared();
        s.defaultType = m_style.type(m_hWnd, s.defaultType);
        s.defaultStyle = m_style.style(m_hWnd);
        const int colour = int(SendDlgItemMessage(IDC_OPT_COLOUR, PAL16_GETSEL));
        // A negative answer means that no colour is selected, and the old one stays.
        if (colour >= 0) s.baseColour = DWORD(colour);
        auto flag = [this](int id, WORD& flags, WORD bit) {
            flags = IsDlgButtonChecked(id) ? WORD(flags | bit) : WORD(flags & ~bit);
        };
        flag(IDC_OPT_V_GRID, s.gridFlags, 1);
        flag(IDC_OPT_H_GRID, s.gridFlags, 128);
        flag(IDC_OPT_TOP_AXIS, s.axisFlags, 8);
        flag(IDC_OPT_RIGHT_AXIS, s.axisFlags, 4);
        s.xTickCount = m_xTicks;
        s.yTickCount = m_yTicks;
        writeOptionLine();
        recordChangedOptions(before);
        return CZylPropertyPage::OnApply();
    }

private:
    StyleGroup m_style{IDC_OPT_BAR, IDC_OPT_AREA, IDC_OPT_XY, IDC_OPT_LINES, IDC_OPT_SYMBOLS, IDC_OPT_STICKS};
    WORD m_xTicks = 1, m_yTicks = 1;
};

COptionsPage* g_page = nullptr;

}  // namespace

// Gives null when the module has no such dialog. The bytes belong to the loaded module, so the
// caller frees nothing.
const void* dialogTemplate(unsigned baseId) {
    HINSTANCE instance = shared().instance;
    HRSRC found = FindResource(instance, MAKEINTRESOURCE(languageId(baseId)), RT_DIALOG);
    return found ? LockResource(LoadResource(instance, found)) : nullptr;
}

void insertOptionsPage(CPropertySheet* sheet) {
    // A second opening while a page exists is ignored, which keeps the first page from being lost.
    if (!sheet || g_page) return;
    g_page = new COptionsPage;
    dlgInsertPageAt(sheet, g_page, kPagePosition);
}

void removeOptionsPage(CPropertySheet* sheet) {
    if (!g_page) return;
    // The sheet lets go of the page before it is deleted; clearing the pointer afterwards allows
    // the next insertion.
    dlgRemovePage(sheet, g_page);
    delete g_page;
    g_page = nullptr;
}

}  // namespace dgm
