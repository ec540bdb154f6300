/*
 * Adds two arrow pickers to the kit's line page and keeps the line-off box in step with the other
 * pages of the sheet. The controls are built by hand once the base page has its own, because their
 * places are computed from those. The pickers draw through the page, which owns the arrow bitmap
 * and knows the line colour. A choice only marks the page as modified; CreateArrowCommand later
 * compares the pickers with the record and builds the undoable command.
 */
#include "line_comp_page.h"

#include "line_component.h"
#include "report_module.h"
#include "report_property_commands.h"

IMPLEMENT_DYNAMIC(CZylLineCompPP, CODLineCompPP)

namespace {

constexpr UINT kArrowBitmap = 1010;
constexpr UINT kStrStartArrow = 2990, kStrEndArrow = 2991;
constexpr int kCellWidth = 28, kCellHeight = 19;
constexpr int kPickerHeight = 23, kItemHeight = kCellHeight + 2;
const COLORREF kFigure = RGB(128, 0, 128);

}  // namespace

// ---- picker ----

BEGIN_MESSAGE_MAP(CZylArrowPicker, CComboBox)
    ON_WM_DRAWITEM_REFLECT()
END_MESSAGE_MAP()

void CZylArrowPicker::DrawItem(LPDRAWITEMSTRUCT item) {
    // A drop-down list with nothing selected asks for item -1 to be drawn, which has no style.
    if (int(item->itemID) < 0) return;
    const CRect r(item->rcItem);
    const bool selected = (item->itemState & ODS_SELECTED) != 0;
    HBRUSH ground = GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW);
    FillRect(item->hDC, &r, ground);
    const POINT at{r.left + (r.Width() - kCellWidth) / 2, r.top + (r.Height() - kCellHeight) / 2};
    // The ground must be filled before this call, as DrawArrow sets only the pixels of the figure.
    m_page.DrawArrow(item->hDC, int(item->itemData), m_atEnd, at);
    if (item->itemState & ODS_FOCUS) DrawFocusRect(item->hDC, &r);
}

int CZylArrowPicker::GetStyle() const {
    // The style comes from the item data, not from the index. An empty selection gives CB_ERR (-1)
    // and so style 0.
    const int index = GetCurSel();
    return index < 0 ? 0 : int(GetItemData(index));
}

// ---- page ----

BEGIN_MESSAGE_MAP(CZylLineCompPP, CODLineCompPP)
    ON_MESSAGE(OD_WM_COLOR_CHANGED, &CZylLineCompPP::OnRefreshArrows)
    ON_BN_CLICKED(kOdLineOff, &CZylLineCompPP::OnLineOffChanged)
    ON_CBN_SELCHANGE(kArrowStartPicker, &CZylLineCompPP::OnArrowChanged)
    ON_CBN_SELCHANGE(kArrowEndPicker, &CZylLineCompPP::OnArrowChanged)
    ON_MESSAGE(PSM_QUERYSIBLINGS, &CZylLineCompPP::OnQuerySiblings)
END_MESSAGE_MAP()

CZylLineCompPP::CZylLineCompPP(CODLineRecord* record) : CODLineCompPP(record) {}

CZylLineCompPP::~CZylLineCompPP() {
    if (m_arrows) DeleteObject(m_arrows);
}

BOOL CZylLineCompPP::OnInitDialog() {
    CODLineCompPP::OnInitDialog();
    AddArrowControls();
    // Another page may own the line-off state (a frame's outline switch);
    // it answers negative when the line is off.
    const LRESULT owner = QuerySiblings(kLineQueryOwner, 0);
    // The sheet passes the query from page to page until one answers nonzero, so 0 means that no
    // page owns the state and the box's own check mark decides.
    if (owner != 0) {
        SetLineOff(owner < 0);
        ShowLineOff();
    } else {
        SetLineOff(IsDlgButtonChecked(kOdLineOff) == BST_CHECKED);
    }
    return TRUE;
}

void CZylLineCompPP::AddArrowControls() {
    if (!m_arrows)
        m_arrows = LoadBitmap(repGetModule().GetResourceHandle(), MAKEINTRESOURCE(kArrowBitmap));
    // A row of labels and a row of pickers below the line's controls, the
    // start under the colour and the end under the width, as wide as they.
    const RECT r70 = odControlRect(*this, kOdLineColour), r71 = odControlRect(*this, kOdLineWidthLabel),
               r72 = odControlRect(*this, kOdLineWidth);
    // The distance from the width label to the width control serves as the row step: the labels go
    // one step below that control and the pickers one step further. dx is the offset between the
    // two columns.
    const int rowStep = r72.top - r71.top;
    const int labelWidth = r70.right - r70.left + 2, labelHeight = r71.bottom - r71.top + 2;
    const int labelY = r72.bottom + rowStep, dx = r72.left - r70.left;
    HFONT font = HFONT(GetStockObject(DEFAULT_GUI_FONT));
    auto label = [&](int id, UINT text, int x) {
        HWND window = CreateWindowEx(0, "Static", repLoadString(text), WS_CHILD | WS_VISIBLE, x, labelY, labelWidth,
                                     labelHeight, m_hWnd, HMENU(INT_PTR(id)), nullptr, nullptr);
        ::SendMessage(window, WM_SETFONT, WPARAM(font), FALSE);
    };
    label(kArrowStartLabel, kStrStartArrow, r70.left);
    label(kArrowEndLabel, kStrEndArrow, r70.left + dx);

    const int pickerY = labelY + rowStep;
    const CODLineRecord* record = GetRecord();
    auto picker = [&](CZylArrowPicker& box, int id, int x, int style) {
        HWND window = CreateWindowEx(WS_EX_CLIENTEDGE, "ComboBox", "",
                                     WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST |
                                         CBS_OWNERDRAWFIXED,
                                     x, pickerY, labelWidth, kPickerHeight + kItemHeight * kArrowStyleCount, m_hWnd,
                                     HMENU(INT_PTR(id)), nullptr, nullptr);
        ::SendMessage(window, WM_SETFONT, WPARAM(font), FALSE);
        // Draw requests reach DrawItem only after subclassing, so this comes before the items are
        // added.
        box.SubclassWindow(window);
        box.SendMessage(CB_SETITEMHEIGHT, WPARAM(-1), kItemHeight);
        box.SendMessage(CB_SETITEMHEIGHT, 0, kItemHeight);
        // The list is owner-drawn without CBS_HASSTRINGS, so the texts are not kept; each item's
        // data is replaced by its style number, which DrawItem and GetStyle read back.
        for (int s = 0; s < kArrowStyleCount; ++s) box.SetItemData(box.AddString(""), DWORD_PTR(s));
        box.SetCurSel(style);
        // Without a record, or with a selection the arrows do not apply to, the picker stays
        // visible but disabled.
        box.EnableWindow(record && record->arrowsApply);
    };
    picker(m_startPicker, kArrowStartPicker, r70.left - 1, record ? record->startArrow : 0);
    picker(m_endPicker, kArrowEndPicker, r70.left - 1 + dx, record ? record->endArrow : 0);
}

void CZylLineCompPP::DrawArrow(HDC dc, int style, bool atEnd, POINT topLeft) const {
    if (!m_arrows || style < 0 || style >= kArrowStyleCount) return;
    HDC cells = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(cells, m_arrows);
    // The bitmap is one row of cells, start and end head side by side for each style. Style 2 at
    // the end lies at 28 * (2 * 2 + 1) = 140.
    const int cellX = kCellWidth * (2 * style + (atEnd ? 1 : 0));
    const COLORREF ink = GetLineColour();
    for (int y = 0; y < kCellHeight; ++y)
        for (int x = 0; x < kCellWidth; ++x)
            if (GetPixel(cells, cellX + x, y) == kFigure) SetPixel(dc, topLeft.x + x, topLeft.y + y, ink);
    SelectObject(cells, old);
    DeleteDC(cells);
}

LRESULT CZylLineCompPP::OnRefreshArrows(WPARAM id, LPARAM colour) {
    OnColourChanged(id, colour);
    // The heads are drawn in the line colour, so both pickers must be repainted; one without a
    // window yet is skipped.
    for (CZylArrowPicker* picker : {&m_startPicker, &m_endPicker})
        if (picker->m_hWnd) picker->Invalidate();
    return 1;
}

void CZylLineCompPP::OnLineOffChanged() {
    OnLineOffClicked();
    // The value here means that the line is on (1) or off (0), the reverse of kLineQuerySet, where
    // nonzero means off.
    QuerySiblings(kLineQueryChanged, IsDlgButtonChecked(kOdLineOff) == BST_CHECKED ? 0 : 1);
}

// Setting the selection from code sends no CBN_SELCHANGE, so filling the pickers does not mark the
// page as modified.
void CZylLineCompPP::OnArrowChanged() { SetModified(TRUE); }

LRESULT CZylLineCompPP::OnQuerySiblings(WPARAM code, LPARAM value) {
    // Returning 0 for other codes lets the sheet carry the query on to the next page; the 1 below
    // ends it.
    if (code != kLineQuerySet) return 0;
    SetLineOff(value != 0);
    ShowLineOff();
    return 1;
}

CODCommand* CZylLineCompPP::CreateArrowCommand(CODModel* model, const CODComponentSet& selection) {
    CODLineRecord* record = GetRecord();
    if (!record || !record->arrowsApply || !m_startPicker.m_hWnd) return nullptr;
    const int start = m_startPicker.GetStyle(), end = m_endPicker.GetStyle();
    // Styles the lines have already make no change to undo.
    if (start == record->startArrow && end == record->endArrow) return nullptr;
    auto* command = new CZylReportLineArrowCommand(model);
    command->m_startArrow = start;
    command->m_endArrow = end;
    command->GetComponents() = selection;
    // The record takes the new styles so that a second call without another choice returns null
    // instead of a second command.
    record->startArrow = start;
    record->endArrow = end;
    return command;
}
