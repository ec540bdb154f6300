// The property sheet of a diagram: its type page and one page per axis.
#include <algorithm>
#include <cfloat>
#include <cstdio>
#include <cstring>
#include <string>

#include <zylutil/numeric_fields.h>
#include <zylutil/palette16.h>
#include <zylutil/property_sheets.h>

#include "../res/resource.h"
#include "options_page.h"
#include "record.h"
#include "style_group.h"

namespace dgm {
namespace {

// The flags the axis pages change, written back on OK.
struct Scratch {
    // The x page changes bit 1 and the y page bit 128.
    WORD grid = 0;
    // The x page changes bit 8 and the y page bit 4.
    WORD axes = 0;
};

// The buffer starts empty, so a property call that writes nothing gives an empty title.
std::string titleText(int id, size_t limit) {
    char text[260] = "";
    dgmGetProp(dgmGetSelWindow(), id, text, sizeof text);
    std::string value = text;
    return value.substr(0, limit);
}

class CTypePage : public CZylPropertyPage {
public:
    CTypePage() { ConstructIndirect(dialogTemplate(IDD_TYPE_PAGE)); }

    BOOL OnInitDialog() override {
        CZylPropertyPage::OnInitDialog();
        m_type = dgmGetPropWord(1000);
        // Without a selected window the page starts with type 3. The value is kept because OnApply
        // hands it to the style group again.
        if (!dgmGetSelWindow()) m_type = 3;
        m_style.init(m_hWnd, m_type, dgmGetPropWord(1008));
        DWORD colour = 0;
        dgmGetProp(dgmGetSelWindow(), 1001, &colour, sizeof colour);
        // While property 1013 is set, -1 is sent instead of a colour, so no single colour is put
        // forward as the current one.
        SendDlgItemMessage(IDC_TYPE_COLOUR, PAL16_SETSEL, dgmGetPropWord(1013) ? WPARAM(-1) : WPARAM(colour));
        SetDlgItemText(IDC_TYPE_TITLE, titleText(1010, 40).c_str());
        return TRUE;
    }

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        if (m_style.onCommand(m_hWnd, LOWORD(wParam))) return TRUE;
        if (LOWORD(wParam) == IDC_TYPE_COLOUR && HIWORD(wParam) == PAL16N_SELECT) {
            // Only a selection made by the user sets this. OnApply depends on it to leave the
            // colours alone when the palette was not touched.
            m_colourChosen = true;
            return TRUE;
        }
        if (LOWORD(wParam) == IDHELP) return ShowHelp(1, 11261), TRUE;
        return CZylPropertyPage::OnCommand(wParam, lParam);
    }

    // There are no number fields to check here, so the page can be left at any time.
    BOOL OnKillActive() override { return TRUE; }

    BOOL OnApply() override {
        dgmSetPropWord(1000, m_style.type(m_hWnd, m_type));
        dgmSetPropWord(1008, m_style.style(m_hWnd));
        CString title;
        GetDlgItemText(IDC_TYPE_TITLE, title);
        dgmSetTitle(title.GetString());
        const int colour = int(SendDlgItemMessage(IDC_TYPE_COLOUR, PAL16_GETSEL));
        if (m_colourChosen && colour >= 0) dgmSetColor(colour);
        // Set on each OK, even when no value on the page differs from before.
        const DWORD modified = 1;
        dgmSetProp(dgmGetSelWindow(), 1, &modified, sizeof modified);
        return CZylPropertyPage::OnApply();
    }

private:
    StyleGroup m_style{IDC_TYPE_BAR, IDC_TYPE_AREA, IDC_TYPE_XY, IDC_TYPE_LINES, IDC_TYPE_SYMBOLS, IDC_TYPE_STICKS};
    WORD m_type = 3;
    bool m_colourChosen = false;
};

// One class serves both axes, with m_x choosing the controls, messages and property ids. The
// range, interval, origin and tick ids of the y axis lie 50 above those of the x axis, such as
// 1100 and 1150; the title and mode ids are only one apart.
class CAxisPage : public CZylPropertyPage {
public:
    CAxisPage(bool xAxis, Scratch& scratch) : m_x(xAxis), m_scratch(scratch) {
        ConstructIndirect(dialogTemplate(xAxis ? IDD_X_AXIS_PAGE : IDD_Y_AXIS_PAGE));
    }

    BOOL OnInitDialog() override {
        CZylPropertyPage::OnInitDialog();
        SetDlgItemText(IDC_AXIS_LABEL, titleText(m_x ? 1011 : 1012, 30).c_str());
        m_origin = dgmGetPropDbl(m_x ? 1105 : 1155);
        // The fallback of 1.0 keeps the interval positive when no window is selected.
        m_interval = dgmGetSelWindow() ? dgmGetPropDbl(m_x ? 1103 : 1153) : 1.0;
        m_from = dgmGetPropDbl(m_x ? 1100 : 1150);
        m_to = dgmGetPropDbl(m_x ? 1101 : 1151);
        m_mode = dgmGetPropWord(m_x ? 1050 : 1051);
        m_ticks = dgmGetPropWord(m_x ? 1106 : 1156);
        nedInit(field(IDC_AXIS_BORDER), &m_origin, -DBL_MAX, DBL_MAX);
        // The field itself accepts 0; OnKillActive refuses it only when the user-defined intervals
        // are chosen.
        nedInit(field(IDC_AXIS_INTERVAL), &m_interval, 0.0, DBL_MAX);
        nedInit(field(IDC_AXIS_FROM), &m_from, -DBL_MAX, DBL_MAX);
        nedInit(field(IDC_AXIS_TO), &m_to, -DBL_MAX, DBL_MAX);
        nedSetPropWord(field(IDC_AXIS_FROM), NED_PROP_DIGITS, 5);
        nedSetPropWord(field(IDC_AXIS_TO), NED_PROP_DIGITS, 5);
        nedInit(field(IDC_AXIS_TICKS), &m_ticks, 0, 3);
        ::CheckRadioButton(m_hWnd, IDC_AXIS_AUTO, IDC_AXIS_USER, m_mode == 2 ? IDC_AXIS_USER : IDC_AXIS_AUTO);
        ::EnableWindow(field(IDC_AXIS_USER), m_mode != 3);
        // Has to follow the setting of the radio buttons, because userDefined reads the choice
        // from the control and not from m_mode.
        enableIntervals();
        // Both boxes come from the shared flags, of which this page shows just its own bits.
        CheckDlgButton(gridControl(), (m_scratch.grid & gridBit()) ? BST_CHECKED : BST_UNCHECKED);
        CheckDlgButton(axisControl(), (m_scratch.axes & axisBit()) ? BST_CHECKED : BST_UNCHECKED);
        return TRUE;
    }

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        const int id = LOWORD(wParam);
        if (id == IDC_AXIS_AUTO || id == IDC_AXIS_USER) {
            enableIntervals();
            return TRUE;
        }
        if (id == IDHELP) return ShowHelp(1, m_x ? 11262 : 11263), TRUE;
        return CZylPropertyPage::OnCommand(wParam, lParam);
    }

    // The page's values, checked; false keeps the page.
    BOOL OnKillActive() override {
        // These checks come first because the range tests below use the members the fields fill.
        // The first field refused gets the focus and the rest are not looked at.
        for (int id : {IDC_AXIS_BORDER, IDC_AXIS_INTERVAL, IDC_AXIS_FROM, IDC_AXIS_TO, IDC_AXIS_TICKS})
            if (!nedUpdate(field(id), TRUE)) {
                ::SetFocus(field(id));
                return FALSE;
            }
        // Equal ends are refused as well, so the length divided below is positive.
        if (m_from >= m_to) {
            message(m_hWnd, m_x ? IDS_X_MIN_MAX : IDS_Y_MIN_MAX, nullptr, MB_OK | MB_ICONINFORMATION);
            return FALSE;
        }
        const int limit = m_x ? 8 : 6;
        // Applies only to user-defined intervals. On the x axis 0 to 10 in steps of 1 makes 10
        // intervals, more than 8, and is refused; steps of 2 make 5 and pass. The test for an
        // interval of 0 or less stands first so that the division is never reached with it.
        if (userDefined() && (m_interval <= 0 || (m_to - m_from) / m_interval > limit)) {
            char count[32];
            // The message shows the number of intervals asked for: 10 in the example above, and 0
            // when the interval is not positive.
            std::snprintf(count, sizeof count, "%d", m_interval > 0 ? int((m_to - m_from) / m_interval) : 0);
            message(m_hWnd, m_x ? IDS_X_TOO_MANY : IDS_Y_TOO_MANY, count,
                    (m_x ? MB_OK : MB_OKCANCEL) | MB_ICONINFORMATION);
            return FALSE;
        }
        return TRUE;
    }

    BOOL OnApply() override {
        CString label;
        GetDlgItemText(IDC_AXIS_LABEL, label);
        if (m_x)
            dgmSetXTitle(label.GetString());
        else
            dgmSetYTitle(label.GetString());
        const WORD mode = userDefined() ? 2 : 1;
        const int idMode = m_x ? 1050 : 1051, idInterval = m_x ? 1103 : 1153, idOrigin = m_x ? 1105 : 1155;
        const int idFrom = m_x ? 1100 : 1150, idTo = m_x ? 1101 : 1151;
        // All comparisons are made before anything is set; after the first dgmSetPropDbl a
        // property would already hold the new value and the change would go unnoticed.
        const bool rangeChanged = m_from != dgmGetPropDbl(idFrom) || m_to != dgmGetPropDbl(idTo);
        const bool changed = mode != dgmGetPropWord(idMode) || m_interval != dgmGetPropDbl(idInterval) ||
                             m_origin != dgmGetPropDbl(idOrigin) || rangeChanged;
        // The bits are added to those already waiting, so the x page and the y page can both leave
        // work in property 1036 without wiping out each other's.
        WORD pending = dgmGetPropWord(1036);
        // A change of mode, interval, origin or range asks for new labels; the remap bit is added
        // only for the range. A new interval alone therefore leaves the remap bit as it was.
        if (changed) pending |= m_x ? kLabelsX : kLabelsY;
        if (mode != dgmGetPropWord(idMode)) dgmSetPropWord(idMode, mode);
        if (m_interval != dgmGetPropDbl(idInterval)) dgmSetPropDbl(idInterval, m_interval);
        if (m_origin != dgmGetPropDbl(idOrigin)) dgmSetPropDbl(idOrigin, m_origin);
        if (rangeChanged) {
            pending |= m_x ? kRemapX : kRemapY;
            // Both ends are written even if only one has changed.
            dgmSetPropDbl(idFrom, m_from);
            dgmSetPropDbl(idTo, m_to);
        }
        dgmSetPropWord(1036, pending);
        dgmSetPropWord(m_x ? 1106 : 1156, m_ticks);
        // Only the shared flags change here; dgmDlgParams writes them to the diagram after OK.
        m_scratch.grid = IsDlgButtonChecked(gridControl()) ? WORD(m_scratch.grid | gridBit())
                                                           : WORD(m_scratch.grid & ~gridBit());
        m_scratch.axes = IsDlgButtonChecked(axisControl()) ? WORD(m_scratch.axes | axisBit())
                                                           : WORD(m_scratch.axes & ~axisBit());
        return CZylPropertyPage::OnApply();
    }

private:
    HWND field(int id) const { return ::GetDlgItem(m_hWnd, id); }
    // Asks the control, so the answer follows a click at once, but it needs the dialog window to
    // exist.
    bool userDefined() const { return IsDlgButtonChecked(IDC_AXIS_USER) == BST_CHECKED; }
    void enableIntervals() const {
        for (int id : {IDC_AXIS_INTERVAL, IDC_AXIS_BORDER}) ::EnableWindow(field(id), userDefined());
    }
    int gridControl() const { return m_x ? IDC_AXIS_V_GRID : IDC_AXIS_H_GRID; }
    int axisControl() const { return m_x ? IDC_AXIS_TOP : IDC_AXIS_RIGHT; }
    // The x page owns the vertical grid and the top axis, the y page the horizontal grid and the
    // right axis. The bits are those the options page uses.
    WORD gridBit() const { return m_x ? 1 : 128; }
    WORD axisBit() const { return m_x ? 8 : 4; }

    bool m_x;
    // Both axis pages refer to the same object, which dgmDlgParams creates before the pages and
    // which must outlive them.
    Scratch& m_scratch;
    double m_origin = 0, m_interval = 1, m_from = 0, m_to = 1;
    WORD m_mode = 1, m_ticks = 1;
};

// Kept between calls, so the sheet opens on the page that was last active, whichever diagram is
// selected.
int g_lastPage = 0;

}  // namespace

}  // namespace dgm

namespace dgm {
extern "C" {

int dgmDlgParams(void) {
    Record* r = selectedRecord();
    if (!r) return 0;
    const WORD selector = dgmGetPropWord(1034);
    // Property 1034 stays 0 while the pages read and write the diagram; the old value is put back
    // at the end.
    dgmSetPropWord(1034, 0);
    Scratch scratch{dgmGetPropWord(1032), dgmGetPropWord(1033)};
    INT_PTR result = 0;
    {
        CZylPropertySheet sheet(languageString(IDS_CHANGE_DIAGRAM).c_str(), nullptr, UINT(g_lastPage));
        sheet.EnableStorePos("DiagramParams", POINT{32766, 0});
        CTypePage type;
        CAxisPage xAxis(true, scratch), yAxis(false, scratch);
        sheet.AddPage(&type);
        sheet.AddPage(&xAxis);
        sheet.AddPage(&yAxis);
        result = sheet.DoModal();
        // Asked while the pages are still in the sheet; a negative answer becomes the first page.
        g_lastPage = std::max(0, sheet.LastActivePage());
        // The pages are declared after the sheet and so are destroyed before it. Taking them out
        // first keeps the sheet from holding a destroyed page.
        sheet.RemovePage(&yAxis);
        sheet.RemovePage(&xAxis);
        sheet.RemovePage(&type);
    }
    // The selection can change while the sheet is open, so the flags are written only if the same
    // record is still selected. After Cancel they are dropped.
    if (result == IDOK && selectedRecord() == r) {
        dgmSetPropWord(1032, scratch.grid);
        dgmSetPropWord(1033, scratch.axes);
    }
    // This does not depend on the button used: Cancel must restore the selector too.
    if (selectedRecord() == r) dgmSetPropWord(1034, selector);
    return int(result);
}

}  // extern "C"
}  // namespace dgm
