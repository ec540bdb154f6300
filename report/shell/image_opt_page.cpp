/*
 * Fills a property page from one image frame and turns its controls into a single command for the
 * sheet. OnInitDialog calls fill, which stores the frame's values in m_opened and shows them;
 * IsChanged later compares the controls with that record. CreateCommand reads the boxes and the
 * scale-bar list directly, but takes the magnification from m_chosen, which ValidateInput must
 * first have set from the text field. With a null m_frame there is no validation, no change and no
 * command. The frame-line switch is also held in m_outline, because a sibling page can change it.
 */
#include "image_opt_page.h"

#include "image_frame.h"
#include "report_accessors.h"
#include "report_errors.h"
#include "report_image_prop_command.h"
#include "report_model.h"
#include "report_module.h"
#include "report_property_ids.h"

#include <zylutil/numbers.h>
#include <afx/frame.h>
#include <zylutil/property_sheets.h>
#include <zylutil/text.h>

#include <algorithm>
#include <cstdlib>
#include <string>

IMPLEMENT_DYNCREATE(CImageOptPage, CPropertyPage)

namespace {

constexpr UINT kStrNoMagnification = 2519, kStrTypeMagnification = 2520;
constexpr UINT kImagePageHelp = 44117;
// drawScaleBar draws every style other than 0 and 1 as the thin bar, so a higher count here needs
// a further branch there.
constexpr int kScaleBarStyles = 3;
constexpr int kTypedLength = 49;
// The list starts this far below the frame's magnification.
constexpr double kListStart = 0.02;

int valueOf(const CODComponent& component, DWORD id) { return repOptionalValue(component, id).value_or(0); }

// A number as the user wrote it, the user's decimal separator taken for a
// point; 0 for no number.
double readNumber(std::string text) {
    // With a comma as separator, "2,5" becomes "2.5" and gives 2.5. strtod skips leading blanks
    // and stops at the first character that does not fit, so "20 x" gives 20.
    const char separator = utlGetDecimalSeparator();
    if (separator != '.') std::replace(text.begin(), text.end(), separator, '.');
    return std::strtod(text.c_str(), nullptr);
}

}  // namespace

BEGIN_MESSAGE_MAP(CImageOptPage, CPropertyPage)
    ON_BN_CLICKED(kImageRecordedBox, &CImageOptPage::OnSwitchChanged)
    ON_BN_CLICKED(kImageFitBox, &CImageOptPage::OnSwitchChanged)
    ON_BN_CLICKED(kImageStandardBox, &CImageOptPage::OnSwitchChanged)
    ON_BN_CLICKED(kImageMagnificationBox, &CImageOptPage::OnSwitchChanged)
    ON_BN_CLICKED(kImageXScaleBox, &CImageOptPage::OnSwitchChanged)
    ON_BN_CLICKED(kImageYScaleBox, &CImageOptPage::OnSwitchChanged)
    ON_BN_CLICKED(kImageZScaleBox, &CImageOptPage::OnSwitchChanged)
    ON_BN_CLICKED(kImageFixedBox, &CImageOptPage::OnFixedChanged)
    ON_BN_CLICKED(kImageOutlineBox, &CImageOptPage::OnOutlineChanged)
    ON_CBN_SELCHANGE(kImageMagnificationList, &CImageOptPage::OnSwitchChanged)
    ON_CBN_EDITCHANGE(kImageMagnificationList, &CImageOptPage::OnSwitchChanged)
    ON_CBN_SELCHANGE(kImageScaleBarList, &CImageOptPage::OnSwitchChanged)
    ON_WM_MEASUREITEM()
    ON_WM_DRAWITEM()
    ON_MESSAGE(PSM_QUERYSIBLINGS, &CImageOptPage::OnQuerySiblings)
    ON_COMMAND(ID_HELP, &CImageOptPage::OnPageHelp)
END_MESSAGE_MAP()

CImageOptPage::CImageOptPage() : CPropertyPage(kImagePageTemplate) {}

void CImageOptPage::OnPageHelp() { ShowHelp(1, kImagePageHelp); }

BOOL CImageOptPage::checked(int id) const { return IsDlgButtonChecked(id) == BST_CHECKED; }

// ---- reading the frame ----

BOOL CImageOptPage::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    try {
        repGetCurrentModel(FALSE);
        // fill can refuse with m_frame still set, for example when two components are selected, so
        // it is cleared here.
        if (!fill()) m_frame = nullptr;
    } catch (CException* e) {
        // The page shows what it read so far; it gives no command.
        m_frame = nullptr;
        repReportException(e);
    }
    return TRUE;
}

BOOL CImageOptPage::fill() {
    const CODComponentSet* selection = repGetCurrentSelection(FALSE);
    if (selection->GetSize() == 0) return FALSE;
    // A frame given through SetImageFrame is kept; otherwise the cast gives null when the first
    // component is no image frame. Either way the selection must hold exactly one component.
    if (!m_frame) m_frame = dynamic_cast<CZylReportImage*>(selection->GetAt(0));
    if (!m_frame || selection->GetSize() != 1) return FALSE;

    CZylReportImage& frame = *m_frame;
    m_opened.recorded = valueOf(frame, REP_PROP_FIXED_MAGNIFICATION_RECORDED);
    if (!frame.GetProperty(REP_PROP_FIXED_MAGNIFICATION)) frame.SetValue(REP_PROP_FIXED_MAGNIFICATION, 0);
    m_opened.fixed = valueOf(frame, REP_PROP_FIXED_MAGNIFICATION);
    CheckDlgButton(kImageRecordedBox, m_opened.recorded ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(kImageFixedBox, m_opened.fixed ? BST_CHECKED : BST_UNCHECKED);
    GetDlgItem(kImageMagnificationList)->EnableWindow(m_opened.fixed != 0);
    fillMagnifications();

    m_opened.fit = valueOf(frame, REP_PROP_FIT_TO_FRAME);
    m_opened.standard = valueOf(frame, REP_PROP_STANDARD_MAGNIFICATION);
    m_opened.magnification = valueOf(frame, REP_PROP_SHOW_MAGNIFICATION);
    m_opened.xScale = valueOf(frame, REP_PROP_SHOW_X_SCALE);
    m_opened.yScale = valueOf(frame, REP_PROP_SHOW_Y_SCALE);
    m_opened.zScale = valueOf(frame, REP_PROP_SHOW_Z_SCALE);
    m_opened.outline = valueOf(frame, REP_PROP_SHOW_OUTLINE);
    const struct {
        int id, value;
    } boxes[] = {{kImageFitBox, m_opened.fit},
                 {kImageStandardBox, m_opened.standard},
                 {kImageMagnificationBox, m_opened.magnification},
                 {kImageXScaleBox, m_opened.xScale},
                 {kImageYScaleBox, m_opened.yScale},
                 {kImageZScaleBox, m_opened.zScale},
                 {kImageOutlineBox, m_opened.outline}};
    for (const auto& box : boxes) CheckDlgButton(box.id, box.value ? BST_CHECKED : BST_UNCHECKED);
    // A frame without Z data has no Z scale to show.
    if (!frame.IsZScaleCleared()) {
        CheckDlgButton(kImageZScaleBox, BST_UNCHECKED);
        GetDlgItem(kImageZScaleBox)->EnableWindow(FALSE);
    }
    m_outline = m_opened.outline;

    m_opened.scaleBar = valueOf(frame, REP_PROP_SCALE_BAR_STYLE);
    fillScaleBars();
    return TRUE;
}

void CImageOptPage::fillMagnifications() {
    CZylReportImage& frame = *m_frame;
    const bool holdsImage = frame.GetCalibration().valid && !frame.IsEmpty();
    double value = holdsImage ? frame.GetShownMagnification() : 0;
    // Written as a negation so that a NaN is replaced by 1.0 too, not just 0 and negative values.
    if (!(value > 0)) value = 1.0;
    const CString fallback = frame.FormatMagnification(value, FALSE, TRUE);
    // A shown magnification of 500 starts the list from 500 * 0.02 = 10; each pass then feeds its
    // result into the next. The fallback text had to be made before this scaling.
    value *= kListStart;
    const HWND list = ::GetDlgItem(m_hWnd, kImageMagnificationList);
    for (int i = 0; i < kImageMagnificationCount; ++i) {
        value = utlGetNextLog(value, 1);
        ::SendMessage(list, CB_ADDSTRING, 0, LPARAM(LPCSTR(frame.FormatMagnification(value, FALSE, TRUE))));
    }
    if (holdsImage) {
        const CString chosen = frame.FormatMagnification(frame.GetFixedMagnification(), FALSE, FALSE);
        // Searching from -1 covers the whole list. If neither text is found, index stays negative
        // and CB_SETCURSEL leaves nothing selected.
        LRESULT index = ::SendMessage(list, CB_FINDSTRINGEXACT, WPARAM(-1), LPARAM(LPCSTR(chosen)));
        if (index < 0) index = ::SendMessage(list, CB_FINDSTRINGEXACT, WPARAM(-1), LPARAM(LPCSTR(fallback)));
        ::SendMessage(list, CB_SETCURSEL, WPARAM(index), 0);
    }
    // Both start equal, so the magnification does not count as changed until ValidateInput takes
    // another one.
    m_chosen = m_chosenOpened = frame.GetFixedMagnification();
    if (m_chosen != 0) ::SetWindowText(list, frame.FormatMagnification(m_chosen, FALSE, FALSE));
}

void CImageOptPage::fillScaleBars() {
    const HWND list = ::GetDlgItem(m_hWnd, kImageScaleBarList);
    ::SendMessage(list, CB_SETITEMHEIGHT, WPARAM(-1), itemHeight());
    ::SendMessage(list, CB_SETITEMHEIGHT, 0, itemHeight());
    // The index doubles as the style in OnDrawItem, IsChanged and CreateCommand, so the items must
    // stay in the order 0, 1, 2.
    for (int style = 0; style < kScaleBarStyles; ++style) {
        const LRESULT index = ::SendMessage(list, CB_ADDSTRING, 0, LPARAM(""));
        ::SendMessage(list, CB_SETITEMDATA, WPARAM(index), LPARAM(style));
    }
    ::SendMessage(list, CB_SETCURSEL, WPARAM(m_opened.scaleBar), 0);
}

// ---- the values ----

double CImageOptPage::ParseMagnification(const CString& text) {
    const std::string typed(text);
    if (typed.find_first_not_of(" \t") == std::string::npos) return 0;
    // Only the first colon splits the text: "1 : 250" gives 1 / 250 = 0.004. "20 :" has no second
    // number, so b is 0 and the result is 0, which ValidateInput refuses.
    const size_t colon = typed.find(':');
    if (colon == std::string::npos) return readNumber(typed);
    const double a = readNumber(typed.substr(0, colon)), b = readNumber(typed.substr(colon + 1));
    return a != 0 && b != 0 ? a / b : 0;
}

BOOL CImageOptPage::ValidateInput(BOOL tell) {
    CWnd* list = m_hWnd && m_frame ? GetDlgItem(kImageMagnificationList) : nullptr;
    // Nothing is read while the fixed box is off or the page is hidden; m_chosen then keeps its
    // last value.
    if (!list || !checked(kImageFixedBox) || !list->IsWindowVisible()) return TRUE;
    char typed[kTypedLength + 1] = "";
    list->GetWindowText(typed, sizeof typed);
    const double value = ParseMagnification(typed);
    if (value == 0) {
        if (tell) {
            CString message;
            if (typed[0]) message.Format(repLoadString(kStrNoMagnification), typed);
            repMessageBox(WORD(typed[0] ? kStrNoMagnification : kStrTypeMagnification),
                          typed[0] ? LPCSTR(message) : nullptr, MB_OK | MB_ICONEXCLAMATION, IDOK);
            list->SetFocus();
        }
        return FALSE;
    }
    list->SetWindowText(m_frame->FormatMagnification(value, FALSE, FALSE));
    m_chosen = value;
    return TRUE;
}

BOOL CImageOptPage::IsChanged() const {
    if (!m_hWnd || !m_frame) return FALSE;
    const int scaleBar = int(SendDlgItemMessage(kImageScaleBarList, CB_GETCURSEL, 0, 0));
    // checked gives 0 or 1 but a property may hold another nonzero value, so each is reduced
    // first: a stored 2 becomes 1 and equals a ticked box. m_chosen counts only what ValidateInput
    // has accepted, not text still being typed.
    return checked(kImageRecordedBox) != (m_opened.recorded != 0) || checked(kImageFixedBox) != (m_opened.fixed != 0) ||
           checked(kImageFitBox) != (m_opened.fit != 0) || checked(kImageStandardBox) != (m_opened.standard != 0) ||
           checked(kImageMagnificationBox) != (m_opened.magnification != 0) ||
           checked(kImageXScaleBox) != (m_opened.xScale != 0) || checked(kImageYScaleBox) != (m_opened.yScale != 0) ||
           checked(kImageZScaleBox) != (m_opened.zScale != 0) || checked(kImageOutlineBox) != (m_opened.outline != 0) ||
           scaleBar != m_opened.scaleBar || m_chosen != m_chosenOpened;
}

CODCommand* CImageOptPage::CreateCommand() {
    if (!m_hWnd || !m_frame) return nullptr;
    auto* command = new CZylReportImagePropCommand(repGetCurrentModel(FALSE));
    command->GetComponents().Add(m_frame);
    const int index = int(SendDlgItemMessage(kImageScaleBarList, CB_GETCURSEL, 0, 0));
    // The boxes are told apart by position alone, so two swapped arguments would still compile.
    // Without a selected scale bar the index is -1 and the style read at opening is passed on, for
    // example a stored 7 that the list of three lacks.
    command->SetValues(checked(kImageOutlineBox), checked(kImageMagnificationBox), checked(kImageXScaleBox),
                       checked(kImageYScaleBox), checked(kImageZScaleBox), checked(kImageRecordedBox),
                       checked(kImageFitBox), checked(kImageStandardBox), checked(kImageFixedBox), m_chosen,
                       index < 0 ? m_opened.scaleBar : index);
    return command;
}

// ---- the controls ----

BOOL CImageOptPage::OnSetActive() {
    const BOOL active = CPropertyPage::OnSetActive();
    // The line page may have changed the frame line meanwhile.
    if (m_frame) CheckDlgButton(kImageOutlineBox, m_outline ? BST_CHECKED : BST_UNCHECKED);
    return active;
}

// A refused magnification returns FALSE before the base class runs, which keeps the page active.
// The sheet also asks this on OK, so m_chosen is up to date by then.
BOOL CImageOptPage::OnKillActive() { return ValidateInput(TRUE) && CPropertyPage::OnKillActive(); }

void CImageOptPage::OnSwitchChanged() { SetModified(TRUE); }

void CImageOptPage::OnFixedChanged() {
    GetDlgItem(kImageMagnificationList)->EnableWindow(checked(kImageFixedBox));
    SetModified(TRUE);
}

void CImageOptPage::OnOutlineChanged() {
    SetModified(TRUE);
    // Stored before the siblings are told, so a page that queries back during the message gets the
    // new state.
    m_outline = checked(kImageOutlineBox);
    QuerySiblings(kOutlineTellLinePage, m_outline ? 0 : 1);
}

LRESULT CImageOptPage::OnQuerySiblings(WPARAM code, LPARAM value) {
    if (!m_frame) return 0;
    // The sheet passes the message from page to page until one answers nonzero. So off is answered
    // as -1, and 0 leaves a message, such as the one meant for the line page, to the others.
    switch (code) {
        case kOutlineQuery: return m_outline ? 1 : -1;
        case kOutlineSet:
            m_outline = value != 0;
            CheckDlgButton(kImageOutlineBox, m_outline ? BST_CHECKED : BST_UNCHECKED);
            return 1;
        default: return 0;
    }
}

// ---- the scale-bar pictures ----

int CImageOptPage::itemHeight() {
    // MapDialogRect turns dialog units into pixels for the page's font: with a vertical base unit
    // of 16, 12 units are 12 * 16 / 8 = 24 pixels, and less 4 that gives 20.
    RECT r{0, 0, 20, 12};
    MapDialogRect(&r);
    return r.bottom - r.top - 4;
}

void CImageOptPage::OnMeasureItem(int id, LPMEASUREITEMSTRUCT item) {
    if (item->CtlType == ODT_COMBOBOX) item->itemHeight = UINT(itemHeight());
    else CPropertyPage::OnMeasureItem(id, item);
}

void CImageOptPage::OnDrawItem(int id, LPDRAWITEMSTRUCT item) {
    if (id != kImageScaleBarList) {
        CPropertyPage::OnDrawItem(id, item);
        return;
    }
    const RECT& r = item->rcItem;
    if (item->itemAction & (ODA_DRAWENTIRE | ODA_SELECT)) {
        // An item ID of -1, sent for a combo box without a selection, becomes a negative style and
        // paints no picture.
        const int style = int(item->itemID);
        if (style >= 0 && style < kScaleBarStyles) {
            const bool marked = (item->itemState & (ODS_SELECTED | ODS_FOCUS)) != 0;
            FillRect(item->hDC, &r, GetSysColorBrush(marked ? COLOR_HIGHLIGHT : COLOR_WINDOW));
            drawScaleBar(item->hDC, style, r,
                         marked ? GetSysColorBrush(COLOR_HIGHLIGHTTEXT) : HBRUSH(GetStockObject(BLACK_BRUSH)));
        }
    }
    // DrawFocusRect inverts pixels, so an ODA_FOCUS call shows the rectangle or removes it again.
    // It comes after the fill, which would cover it.
    if ((item->itemAction & ODA_FOCUS) || (item->itemState & ODS_FOCUS)) DrawFocusRect(item->hDC, &r);
}

// Style 0 alternating black and white blocks in a frame, 1 a solid bar,
// 2 a thin bar with a tick at each end.
void CImageOptPage::drawScaleBar(HDC dc, int style, const RECT& item, HBRUSH ink) {
    // The width is cut to a multiple of 5 so that the blocks are equal: an item 120 wide gives 104
    // / 5 * 5 = 100, or five blocks of 20.
    const int width = (item.right - item.left - 16) / 5 * 5, left = item.left + 8;
    const int top = item.top + (item.bottom - item.top - 6) / 2;
    if (style == 0) {
        const RECT frame{left, top, left + width + 1, top + 6};
        FrameRect(dc, &frame, ink);
        const int segment = width / 5;
        for (int i = 0; i < 5; ++i) {
            const RECT block{left + i * segment, top + 1, left + (i + 1) * segment, top + 5};
            FillRect(dc, &block, HBRUSH(GetStockObject(i % 2 ? WHITE_BRUSH : BLACK_BRUSH)));
        }
    } else if (style == 1) {
        const RECT bar{left, top, left + width, top + 6};
        FillRect(dc, &bar, ink);
    } else {
        const int barTop = item.top + 6;
        const RECT bar{left, barTop, left + width, barTop + 3};
        const RECT startTick{left, barTop, left + 1, barTop + 8};
        const RECT endTick{left + width - 1, barTop, left + width, barTop + 8};
        for (const RECT* part : {&bar, &startTick, &endTick}) FillRect(dc, part, ink);
    }
}
