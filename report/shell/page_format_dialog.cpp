/*
 * Edits the page format: paper, orientation, unit, margins, grid, rulers, numbering and scale bar
 * decimals. OnInitDialog copies the options into members and controls, OnUnitChange converts the
 * shown values, and OnOK takes the typed texts and hands everything to the options and the open
 * model. The margin members are held in the unit of m_unit while the options take millimetres, so
 * values are converted on the way in and out. Controls are looked up before use in many places, so
 * the dialog also works with a template that lacks some of them.
 */
#include "page_format_dialog.h"

#include "image_frame.h"
#include "paper_sizes.h"
#include "rep_util.h"
#include "report_accessors.h"
#include "report_errors.h"
#include "report_model.h"
#include "report_module.h"
#include "report_strings.h"
#include "report_view.h"

#include <afx/winapp.h>
#include <zylutil/numeric_fields.h>


namespace {

constexpr UINT kPageFormatHelp = 44078;
constexpr UINT kStrPortrait = 690, kStrLandscape = 691, kStrAutomaticDecimals = 692;
constexpr DWORD kPortrait = 1, kLandscape = 2;
constexpr WORD kMillimetres = 4, kHundredthsOfMillimetres = 8;
// The measuring units offered: inch, millimetre, metre and point.
constexpr WORD kOfferedUnits[] = {0, 4, 5, 8};
constexpr double kStep = 0.1;
constexpr double kGridMinimum = 0.1, kGridMaximum = 200.0;
constexpr int kNumberMinimum = -1000, kNumberMaximum = 1000;
// Decimals of scale bars: entry 0 lets the bar choose (-1), then 0 to 6.
constexpr int kMostDecimals = 6;
const int kUnitLabels[] = {174, 175, 197, 198, 199, 200};

CZylReportOptions& options() { return repGetModule().m_options; }

// Equal units return the value untouched, so no rounding is added when nothing has to change.
double convert(WORD from, WORD to, double value) {
    return from == to ? value : CRepUtil::ConvertUnits(from, to, value);
}

CString unitName(WORD unit) {
    char name[64] = "";
    repGetUnitName(unit, name, sizeof name);
    return name;
}

// Answers 0 and leaves *data alone when the box was never attached or has no selection; callers
// then keep the setting they have.
int selectedData(const CComboBox& box, DWORD_PTR* data) {
    if (!box.m_hWnd) return 0;
    const int index = box.GetCurSel();
    if (index < 0) return 0;
    *data = box.GetItemData(index);
    return 1;
}

}  // namespace

BEGIN_MESSAGE_MAP(CRepPageFormatDlg, CZylDialog)
    ON_CBN_SELCHANGE(kPfUnit, &CRepPageFormatDlg::OnUnitChange)
END_MESSAGE_MAP()

CRepPageFormatDlg::CRepPageFormatDlg(CWnd* parent) : CZylDialog(kPageFormatTemplate, parent, kPageFormatHelp) {}

void CRepPageFormatDlg::showUnitName(WORD unit) {
    const CString name = unitName(unit).Left(18);
    for (int id : kUnitLabels)
        if (GetDlgItem(id)) SetDlgItemText(id, name);
}

// Converts the four margin members from `from` to `unit` and sets their limits: the printer's
// border at the low end, half the paper at the high end, so that opposite margins cannot cross.
// The first call binds the fields to the members; later calls only change the limits.
void CRepPageFormatDlg::setUpMargins(WORD from, WORD unit, BOOL firstTime) {
    int32_t borders[4] = {0, 0, 0, 0};  // left, top, right, bottom in 0.01 mm
    CRepUtil::GetPrinterMargins(AfxGetApp(), borders, kHundredthsOfMillimetres);
    const UINT row = options().PageSize;
    // The table's sizes are in tenths of a millimetre: a width of 2100 is 210 mm, which limits the
    // left and right margins to 105 mm each.
    const double paperWidth = row < UINT(repPaperSizeCount) ? repPaperSizes[row].width * 0.1 : 0.0;
    const double paperHeight = row < UINT(repPaperSizeCount) ? repPaperSizes[row].height * 0.1 : 0.0;
    struct Field {
        int id;
        double* value;
        int border;
        double half;
    } fields[] = {{kPfLeft, &m_left, borders[0], paperWidth / 2},
                  {kPfRight, &m_right, borders[2], paperWidth / 2},
                  {kPfTop, &m_top, borders[1], paperHeight / 2},
                  {kPfBottom, &m_bottom, borders[3], paperHeight / 2}};
    for (const Field& f : fields) {
        // The borders come in hundredths of a millimetre, so 635 is 6.35 mm before it is converted
        // to the shown unit.
        const double minimum = convert(kMillimetres, unit, f.border * 0.01);
        const double maximum = convert(kMillimetres, unit, f.half);
        *f.value = convert(from, unit, *f.value);
        CWnd* window = GetDlgItem(f.id);
        if (!window) continue;
        const HWND field = window->m_hWnd;
        if (firstTime) {
            nedInit(field, f.value, minimum, maximum);
            nedSetPropDouble(field, NED_PROP_INCREMENT, kStep);
        } else {
            nedSetPropDouble(field, NED_PROP_MAXIMUM, maximum);
            nedSetPropDouble(field, NED_PROP_MINIMUM, minimum);
        }
        nedUpdate(field, FALSE);
    }
}

BOOL CRepPageFormatDlg::OnInitDialog() {
    BeginWaitCursor();
    CZylDialog::OnInitDialog();
    try {
        CZylReportOptions& o = options();
        // Attached only when the template has the control; otherwise the box keeps a null window
        // handle, which the tests below and selectedData rely on.
        if (GetDlgItem(kPfPaper)) m_paperBox.SubclassDlgItem(kPfPaper, this);
        if (GetDlgItem(kPfUnit)) m_unitBox.SubclassDlgItem(kPfUnit, this);
        if (GetDlgItem(kPfOrientation)) m_orientationBox.SubclassDlgItem(kPfOrientation, this);

        m_unit = o.DocumentUnit;
        if (m_unitBox.m_hWnd) {
            // The unit code travels as item data, because the position in the list does not tell
            // it: the box may sort its entries.
            for (WORD code : kOfferedUnits)
                m_unitBox.SetItemData(m_unitBox.AddString(repLoadString(kStrUnitNames + code)), code);
            m_unitBox.SetCurSel(m_unitBox.FindStringExact(-1, unitName(m_unit)));
        }
        if (m_paperBox.m_hWnd) {
            for (int row = 0; row < repPaperSizeCount; ++row) {
                if (!repPaperSizes[row].listed) continue;
                const CString name = repLoadString(kStrPaperNames + repPaperSizes[row].code);
                // The item data is the row in the paper table, not the paper code; apply() turns
                // it back into the code.
                m_paperBox.SetItemData(m_paperBox.AddString(name), DWORD_PTR(row));
            }
            m_paperBox.SetCurSel(m_paperBox.FindStringExact(-1, repLoadString(kStrPaperNames + o.PageSize)));
        }
        if (m_orientationBox.m_hWnd) {
            m_orientationBox.SetItemData(m_orientationBox.AddString(repLoadString(kStrPortrait)), kPortrait);
            m_orientationBox.SetItemData(m_orientationBox.AddString(repLoadString(kStrLandscape)), kLandscape);
            // Compared with the data of entry 0 instead of a fixed position, so the right entry is
            // found even if the box has sorted the two names.
            m_orientationBox.SetCurSel(o.PageOrientation == m_orientationBox.GetItemData(0) ? 0 : 1);
        }

        // The margins arrive in millimetres; the next call converts them to the document's unit
        // and binds the fields.
        o.GetPrintMargins(&m_left, &m_right, &m_top, &m_bottom);
        setUpMargins(kMillimetres, m_unit, TRUE);

        CheckDlgButton(kPfShowGrid, o.GetShowGrid(TRUE) ? BST_CHECKED : BST_UNCHECKED);
        CheckDlgButton(kPfSnap, o.GetSnapToGrid(TRUE) ? BST_CHECKED : BST_UNCHECKED);
        m_gridX = o.GridDistanceX;
        m_gridY = o.GridDistanceY;
        for (const auto& [id, value] : {std::pair{kPfGridX, &m_gridX}, std::pair{kPfGridY, &m_gridY}}) {
            if (!GetDlgItem(id)) continue;
            const HWND field = GetDlgItem(id)->m_hWnd;
            // The field is given the address of the member, and later nedUpdate calls pass only
            // the window: FALSE shows the member's value, TRUE takes the typed text into it.
            nedInit(field, value, kGridMinimum, kGridMaximum);
            nedSetPropDouble(field, NED_PROP_INCREMENT, kStep);
            nedUpdate(field, FALSE);
        }

        m_firstPage = int(o.FirstPageNumber);
        m_firstAutoNumber = int(o.FirstAutoNumber);
        for (const auto& [id, value] :
             {std::pair{kPfFirstPage, &m_firstPage}, std::pair{kPfFirstAutoNumber, &m_firstAutoNumber}}) {
            if (!GetDlgItem(id)) continue;
            nedInit(GetDlgItem(id)->m_hWnd, value, kNumberMinimum, kNumberMaximum);
            nedUpdate(GetDlgItem(id)->m_hWnd, FALSE);
        }

        CheckDlgButton(kPfBorder, o.ShowBorder ? BST_CHECKED : BST_UNCHECKED);
        for (const auto& [id, decimals] : {std::pair{kPfScaleDecimals, o.ScaleDecimals},
                                           std::pair{kPfZScaleDecimals, o.ZScaleDecimals}}) {
            CWnd* box = GetDlgItem(id);
            if (!box) continue;
            box->SendMessage(CB_ADDSTRING, 0, LPARAM(LPCSTR(repLoadString(kStrAutomaticDecimals))));
            for (int n = 0; n <= kMostDecimals; ++n) {
                const CString text = std::to_string(n).c_str();
                box->SendMessage(CB_ADDSTRING, 0, LPARAM(LPCSTR(text)));
            }
            // Entry 0 is the automatic choice, so the index is the value plus one: -1 selects
            // entry 0, 0 selects entry 1 and 6 selects entry 7.
            box->SendMessage(CB_SETCURSEL, WPARAM(decimals + 1), 0);
        }
        UINT horizontal = 0, vertical = 0;
        o.GetRulers(&horizontal, &vertical);
        CheckDlgButton(kPfHRuler, horizontal ? BST_CHECKED : BST_UNCHECKED);
        CheckDlgButton(kPfVRuler, vertical ? BST_CHECKED : BST_UNCHECKED);

        showUnitName(WORD(o.GridUnit));
    } catch (CException* e) {
        repReportException(e);
    }
    EndWaitCursor();
    return TRUE;
}

// The order counts: m_unit must name the old unit until every value is converted, and is replaced
// only at the end.
void CRepPageFormatDlg::OnUnitChange() {
    DWORD_PTR data = 0;
    if (!selectedData(m_unitBox, &data)) return;
    const WORD unit = WORD(data);
    // Typed texts are still in the old unit, so they are taken before the conversion; otherwise
    // the refresh below would overwrite them.
    takeFields();
    showUnitName(unit);
    // Only the grid is converted here; setUpMargins converts the margins itself, and doing it here
    // as well would convert them twice.
    m_gridX = convert(m_unit, unit, m_gridX);
    m_gridY = convert(m_unit, unit, m_gridY);
    for (int id : {kPfGridX, kPfGridY})
        if (GetDlgItem(id)) nedUpdate(GetDlgItem(id)->m_hWnd, FALSE);
    setUpMargins(m_unit, unit, FALSE);
    m_unit = unit;
}

// The texts typed into the numeric fields go into their values (a text
// that is no number in range leaves the value it had).
void CRepPageFormatDlg::takeFields() {
    for (int id : {kPfLeft, kPfRight, kPfTop, kPfBottom, kPfGridX, kPfGridY, kPfFirstPage, kPfFirstAutoNumber})
        if (CWnd* field = GetDlgItem(id)) nedUpdate(field->m_hWnd, TRUE);
}

void CRepPageFormatDlg::OnOK() {
    BeginWaitCursor();
    try {
        takeFields();
        apply();
    } catch (CException* e) {
        // An error is reported and the dialog still closes; settings made before it stay in force.
        repReportException(e);
    }
    EndWaitCursor();
    CZylDialog::OnOK();
}

// Hands the values to the options in a fixed order; takeFields must have run before, because the
// numbers are read from the members and not from the fields.
void CRepPageFormatDlg::apply() {
    CZylReportOptions& o = options();
    o.FirstPageNumber = UINT(m_firstPage);
    o.FirstAutoNumber = UINT(m_firstAutoNumber);
    o.SetRulers(IsDlgButtonChecked(kPfHRuler) == BST_CHECKED, IsDlgButtonChecked(kPfVRuler) == BST_CHECKED);
    // Undoes the shift made when the box was filled: entry 0 gives -1, entry 3 gives two decimals.
    if (CWnd* box = GetDlgItem(kPfScaleDecimals)) o.ScaleDecimals = int(box->SendMessage(CB_GETCURSEL, 0, 0)) - 1;
    if (CWnd* box = GetDlgItem(kPfZScaleDecimals)) o.ZScaleDecimals = int(box->SendMessage(CB_GETCURSEL, 0, 0)) - 1;
    CZylReportModel* model = repGetCurrentModel(TRUE);
    if (model) model->UpdatePageProperties(0);
    repUpdateAllScaleBars();

    DWORD_PTR data = 0;
    if (selectedData(m_unitBox, &data)) o.SetDocumentUnit(WORD(data));
    if (selectedData(m_orientationBox, &data)) o.SetPageOrientation(UINT(data));
    // The paper size also hands the page model its extent in the
    // orientation set above.
    if (selectedData(m_paperBox, &data) && data < DWORD_PTR(repPaperSizeCount))
        o.SetPageSize(repPaperSizes[data].code);

    double oldLeft = 0, oldTop = 0;
    // The old margins are read before SetMargins replaces them, because the shift below is the
    // difference between the two.
    o.GetPrintMargins(&oldLeft, nullptr, &oldTop, nullptr);
    const double left = convert(m_unit, kMillimetres, m_left), right = convert(m_unit, kMillimetres, m_right);
    const double top = convert(m_unit, kMillimetres, m_top), bottom = convert(m_unit, kMillimetres, m_bottom);
    // Anchored components follow the upper left corner of the print area: a left margin going from
    // 20 to 25 mm moves them by 5 mm. A change of only the right or bottom margin moves nothing.
    if (model && (left != oldLeft || top != oldTop)) model->ShiftAnchoredComponents(left - oldLeft, top - oldTop);
    o.SetMargins(left, right, top, bottom);

    o.SetShowBorder(IsDlgButtonChecked(kPfBorder) == BST_CHECKED);
    o.SetGridDistanceX(float(m_gridX));
    o.SetGridDistanceY(float(m_gridY));
    o.SetShowGrid(IsDlgButtonChecked(kPfShowGrid) == BST_CHECKED);
    o.SetSnapToGrid(IsDlgButtonChecked(kPfSnap) == BST_CHECKED);
    // Comes last, when the paper size, orientation and margins are already set.
    if (o.DocumentAutoZ) CZylReportView::ApplyZoom(0.0);
}
