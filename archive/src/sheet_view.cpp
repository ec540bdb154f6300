/*
 * Shows the archive's records in a spread grid with a separate scroll bar. The grid holds just the
 * cached records while the bar spans them all, and SheetPager keeps page and cache together. When
 * scrolling, the pager moves first, FillTable rewrites the rows if the cache changed, the bar is
 * renewed, and Place sets the active cell, top row and marks. Table rows count from 1 within the
 * cache, so a record's row changes when the cache moves. Selection and current record live in the
 * archive; printing and copying go to arcSheetPrintOrCopy.
 */
#include "sheet_view.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <set>
#include <vector>

#include <spread/spread.h>

#include "document.h"
#include "main_window.h"
#include "texts.h"
#include "util.h"
#include "zylmain/documents.h"

IMPLEMENT_DYNCREATE(CArcVwSheet, CFormView)

BEGIN_MESSAGE_MAP(CArcVwSheet, CFormView)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_VSCROLL()
ON_WM_MOUSEWHEEL()
ON_MESSAGE(SPN_ROWCLICK, &CArcVwSheet::OnGridRowClick)
ON_MESSAGE(SPN_CELLCLICK, &CArcVwSheet::OnGridCellClick)
ON_MESSAGE(SPN_KEYDOWN, &CArcVwSheet::OnGridKey)
ON_MESSAGE(kSpreadDoubleClick, &CArcVwSheet::OnGridDoubleClick)
ON_MESSAGE(kSpreadResized, &CArcVwSheet::OnGridResized)
ON_COMMAND(3453, &CArcVwSheet::OnPreviousRecord)
ON_COMMAND(3454, &CArcVwSheet::OnNextRecord)
// The archive's Up and Down keys (row up, row down) move by a record here.
ON_COMMAND(3485, &CArcVwSheet::OnPreviousRecord)
ON_COMMAND(3486, &CArcVwSheet::OnNextRecord)
ON_COMMAND(3487, &CArcVwSheet::OnPageDown)
ON_COMMAND(3488, &CArcVwSheet::OnPageUp)
ON_COMMAND(3482, &CArcVwSheet::OnFirstRecord)
ON_COMMAND(3483, &CArcVwSheet::OnLastRecord)
ON_COMMAND(3481, &CArcVwSheet::OnSelectAll)
ON_COMMAND(107, &CArcVwSheet::OnPrint)
ON_COMMAND(110, &CArcVwSheet::OnQuickPrint)
ON_UPDATE_COMMAND_UI(110, &CArcVwSheet::OnUpdateQuickPrint)
ON_COMMAND(202, &CArcVwSheet::OnCopy)
// Edit > Copy does the same in the sheet (the image commands hold 202).
ON_COMMAND(ID_EDIT_COPY, &CArcVwSheet::OnCopy)
ON_UPDATE_COMMAND_UI(ID_EDIT_COPY, &CArcVwSheet::OnUpdateNeedsSelection)
ON_COMMAND(3507, &CArcVwSheet::OnAsSpreadsheet)
ON_UPDATE_COMMAND_UI(3507, &CArcVwSheet::OnUpdateNeedsSelection)
END_MESSAGE_MAP()

namespace arc_sheet_view {

constexpr int kScrollBarWidth = 16;
// The header row's height, read when the first sheet is set up.
int g_headerHeight = 0;

// The high bit tells whether the key is down, as of the message being handled; the low bit is just
// the toggle state.
bool keyDown(int key) { return (::GetKeyState(key) & 0x8000) != 0; }

}  // namespace arc_sheet_view

CArcVwSheet::CArcVwSheet() : CFormView(kTemplateId) {}

CArcVwSheet::~CArcVwSheet() {
    if (boldFont_) ::DeleteObject(boldFont_);
}

int CArcVwSheet::OnCreate(LPCREATESTRUCT cs) {
    if (CFormView::OnCreate(cs) == -1) return -1;
    CRect client;
    GetClientRect(&client);
    const int bar = arc_sheet_view::kScrollBarWidth;
    const CRect gridRect(0, 0, std::max(0, client.Width() - bar), client.Height());
    if (!grid_.Create(WS_CHILD | WS_VISIBLE, gridRect, this, kGridId)) return -1;
    const CRect barRect(gridRect.right, 0, gridRect.right + bar, client.Height());
    if (!scrollBar_.Create(WS_CHILD | WS_VISIBLE | SBS_VERT, barRect, this, kGridId + 1)) return -1;
    return 0;
}

void CArcVwSheet::LayOut(int cx, int cy) {
    const int bar = arc_sheet_view::kScrollBarWidth;
    scrollBar_.MoveWindow(std::max(0, cx - bar), 0, bar, cy);
    grid_.MoveWindow(0, 0, std::max(0, cx - bar), cy);
}

void CArcVwSheet::OnSize(UINT type, int cx, int cy) {
    CFormView::OnSize(type, cx, cy);
    // Sizes can arrive before the grid exists, and the row count has to wait for the pager as
    // well.
    if (!grid_.m_hWnd) return;
    LayOut(cx, cy);
    if (pager_) ComputeRows(true);
}

void CArcVwSheet::OnInitialUpdate() {
    CFormView::OnInitialUpdate();
    archive_ = dynamic_cast<CArcDoc*>(GetDocument());
    if (!archive_ || !grid_.m_hWnd) return;
    // The order matters: the pager keeps a reference to the object in cache_, SetUpGrid reads the
    // header height that ComputeRows needs, and OnViewSwitched needs both. That call returns early
    // without records and fills the table only after a change, so FillTable follows in any case.
    cache_ = std::make_unique<GalleryDocument>(*archive_);
    pager_ = std::make_unique<SheetPager>(*cache_);
    SetUpGrid();
    CRect client;
    GetClientRect(&client);
    LayOut(client.Width(), client.Height());
    OnViewSwitched(static_cast<uint32_t>(-1));
    FillTable();
}

void CArcVwSheet::SetUpGrid() {
    const HWND grid = grid_.m_hWnd;
    spreadSetRowCount(grid, archive_->CachedRows());
    spreadSetLock(grid, SPREAD_ALL, SPREAD_ALL, TRUE);
    // Options kept with the grid for callers that ask for them.
    spreadSetBool(grid, 0, TRUE);
    spreadSetBool(grid, 11, FALSE);
    spreadSetBool(grid, 15, TRUE);
    spreadSetMode(grid, 5);
    spreadSetOption(grid, 3912, 10);
    spreadSetOption(grid, 3916, 1);
    auto* font = static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
    LOGFONT bold{};
    ::GetObject(font, sizeof bold, &bold);
    bold.lfWeight = FW_BOLD;
    if (!boldFont_) boldFont_ = ::CreateFontIndirect(&bold);
    spreadSetFont(grid, SPREAD_ALL, SPREAD_ALL, font);
    spreadSetFont(grid, SPREAD_ALL, SPREAD_HEADER, boldFont_);
    spreadSetFont(grid, SPREAD_HEADER, SPREAD_ALL, boldFont_);
    spreadSetRowHeight(grid, SPREAD_HEADER, spreadGetRowHeight(grid, SPREAD_HEADER) + 2);
    // Read back after the change, because ComputeRows subtracts this height from the client area
    // to count the data rows.
    arc_sheet_view::g_headerHeight = spreadGetRowHeight(grid, SPREAD_HEADER);
    spreadSetColors(grid, ::GetSysColor(COLOR_WINDOW), ::GetSysColor(COLOR_WINDOWTEXT));
    SetColumns();
}

void CArcVwSheet::SetColumns() {
    const HWND grid = grid_.m_hWnd;
    const std::vector<int>& fields = archive_->ViewMap(kFieldView);
    spreadSetColumnCount(grid, static_cast<int>(fields.size()));
    // Columns at least as wide as their names in the header font.
    HDC dc = ::GetDC(grid);
    HGDIOBJ old = ::SelectObject(dc, boldFont_ ? boldFont_ : ::GetStockObject(DEFAULT_GUI_FONT));
    for (size_t i = 0; i < fields.size(); ++i) {
        const char* name = archive_->FieldTable()[static_cast<size_t>(fields[i])].name;
        const int column = static_cast<int>(i) + 1;
        spreadSetText(grid, column, SPREAD_HEADER, name);
        SIZE extent{};
        ::GetTextExtentPoint32(dc, name, static_cast<int>(std::strlen(name)), &extent);
        // Widths only grow here: a name 60 pixels wide asks for 68, and a column already at 100
        // stays at 100.
        spreadSetColumnWidth(grid, column, std::max(spreadGetColumnWidth(grid, column), extent.cx + 8));
    }
    ::SelectObject(dc, old);
    ::ReleaseDC(grid, dc);
}

void CArcVwSheet::FillTable() {
    if (!archive_ || !grid_.m_hWnd) return;
    const HWND grid = grid_.m_hWnd;
    const int top = archive_->CacheTop(), rows = archive_->CachedRows();
    spreadClearData(grid);
    spreadSetRowCount(grid, rows);
    // Grid row 1 is the cache's first record, so with CacheTop() at 40 the row numbers start at
    // 41.
    spreadSetFirstRowNumber(grid, top + 1);
    const std::vector<int>& fields = archive_->ViewMap(kFieldView);
    for (int row = 0; row < rows; ++row)
        for (size_t column = 0; column < fields.size(); ++column) {
            const int field = fields[column];
            const std::string text =
                arcSheetCellText(*archive_, field, archive_->CacheValue(row, field), archive_->CacheFlags(row, field));
            spreadSetText(grid, static_cast<int>(column) + 1, row + 1, text.c_str());
        }
    // The row numbers' column fits the largest number shown, and never less
    // than the one for 100.
    char sample[32];
    // The two zeros leave room for two more digits: 260 is measured as 26000, and anything below
    // 100 as 10000.
    std::snprintf(sample, sizeof sample, "%lu00", static_cast<unsigned long>(std::max(100, top + rows)));
    HDC dc = ::GetDC(grid);
    HGDIOBJ old = ::SelectObject(dc, boldFont_);
    SIZE extent{};
    ::GetTextExtentPoint32(dc, sample, static_cast<int>(std::strlen(sample)), &extent);
    ::SelectObject(dc, old);
    ::ReleaseDC(grid, dc);
    spreadSetColumnWidth(grid, SPREAD_HEADER, extent.cx);
}

void CArcVwSheet::ComputeRows(bool fromGrid) {
    if (!pager_ || !grid_.m_hWnd) return;
    int rows = 0;
    int column = 0, bottom = 0;
    spreadGetBottomRight(grid_.m_hWnd, &column, &bottom);
    // The grid's bottom row tells the page size only while more rows lie below it. At the end of
    // the table there may be empty space under the last row, so the height is used instead.
    if (fromGrid && bottom < spreadGetRowCount(grid_.m_hWnd)) {
        // The bottom row counts from 1 within the cache: with CacheTop() at 40, First() at 50 and
        // bottom at 30, records 50 to 69 show and rows is 20.
        rows = bottom + archive_->CacheTop() - pager_->First();
    } else {
        // Whole data rows below the header row.
        CRect client;
        grid_.GetClientRect(&client);
        // At least 1, to keep the division valid. A client height of 420 with a header of 20 and
        // rows of 18 gives 22 whole rows; a result of 0 or less is ignored by SetRows.
        const int rowHeight = std::max(1, spreadGetRowHeight(grid_.m_hWnd, SPREAD_ALL));
        rows = (client.Height() - arc_sheet_view::g_headerHeight) / rowHeight;
    }
    const SheetPager::Step step = pager_->SetRows(rows);
    rowsPerPage_ = pager_->Rows();
    rowsComputed_ = 1;
    if (step.reloaded) FillTable();
    RenewScrollBar();
}

void CArcVwSheet::RenewScrollBar() {
    if (!scrollBar_.m_hWnd || !archive_) return;
    SCROLLINFO info{};
    info.fMask = SIF_ALL | SIF_DISABLENOSCROLL;
    info.nMin = 0;
    info.nMax = std::max(0, archive_->RecordCount() - 1);
    // With a page size set, Windows stops the thumb at nMax - nPage + 1. For 100 records and 20
    // rows that is 80, the last full page, where SheetPager::Thumb hands over to Bottom.
    info.nPage = static_cast<UINT>(std::max(0, pager_ ? pager_->Rows() : 0));
    info.nPos = pager_ ? pager_->First() : 0;
    scrollBar_.SetScrollInfo(&info, TRUE);
    scrollBar_.ShowWindow(SW_SHOW);
}

// Rebuilds the marks from the archive's selection. Selected records outside the cache have no row
// and are passed over; they get their marks when a later call finds them cached.
void CArcVwSheet::PlaceMarks() {
    const HWND grid = grid_.m_hWnd;
    spreadClearRowMarks(grid);
    for (int position : archive_->Selection().Selected())
        if (const int row = pager_->RowOf(position)) spreadSetRowMark(grid, row, TRUE);
    ::InvalidateRect(grid, nullptr, FALSE);
}

// Must run after the table was refilled, as the pager's rows refer to the cache as it is now. An
// active row of 0 leaves the cell where it is, and the grid is scrolled only when its top differs
// from the pager's.
void CArcVwSheet::Place(bool moved) {
    if (!pager_ || !grid_.m_hWnd) return;
    const HWND grid = grid_.m_hWnd;
    int leftColumn = 1, topRow = 1;
    spreadGetTopLeft(grid, &leftColumn, &topRow);
    if (const int row = pager_->ActiveRow(moved, archive_->Selection().Selected()))
        spreadSetActiveCell(grid, std::max(1, leftColumn), row);
    if (topRow != pager_->TopRow()) spreadSetTopLeft(grid, std::max(1, leftColumn), pager_->TopRow());
    PlaceMarks();
}

void CArcVwSheet::OnViewSwitched(uint32_t) {
    if (!pager_ || archive_->RecordCount() == 0) return;
    // The page size comes first because Switched builds the cache and the page from it. Afterwards
    // the current record lies on the page, so Place(true) puts the active cell on it.
    ComputeRows(false);
    int column = 1, topRow = 1;
    spreadGetTopLeft(grid_.m_hWnd, &column, &topRow);
    const SheetPager::Step step = pager_->Switched(topRow);
    switchRecord_ = archive_->CurrentPosition();
    spreadSetRowCount(grid_.m_hWnd, archive_->CachedRows());
    if (step.reloaded || step.moved) FillTable();
    RenewScrollBar();
    Place(true);
}

void CArcVwSheet::OnUpdate(CView*, LPARAM hint, CObject*) {
    if (!pager_) return;
    // Columns are renewed before the rows are written, because FillTable places its texts by the
    // same field list. Hints other than 1, 2, 3 and 6 change nothing here.
    if (hint == 2) SetColumns();
    if (hint == 1 || hint == 2 || hint == 3 || hint == 6) {
        FillTable();
        PlaceMarks();
        if (hint != 2) RenewScrollBar();
    }
}

void CArcVwSheet::Scroll(Move move, int thumbPosition) {
    if (!pager_) return;
    SheetPager::Step step;
    switch (move) {
        case Move::LineDown: step = pager_->LineDown(); break;
        case Move::LineUp: step = pager_->LineUp(); break;
        case Move::PageDown: step = pager_->PageDown(); break;
        case Move::PageUp: step = pager_->PageUp(); break;
        case Move::Bottom: step = pager_->Bottom(); break;
        case Move::Top: step = pager_->Top(); break;
        case Move::Thumb: step = pager_->Thumb(thumbPosition); break;
    }
    if (step.reloaded) FillTable();
    RenewScrollBar();
    // Passes on whether the page moved, so a step stopped at either end leaves the active cell
    // alone while the current record is on the page.
    Place(step.moved);
}

void CArcVwSheet::OnVScroll(UINT code, UINT, CScrollBar*) {
    SCROLLINFO info{};
    // The scroll message carries just 16 bits of thumb position. nTrackPos has the full 32, which
    // archives of more than 65536 records need.
    scrollBar_.GetScrollInfo(&info, SIF_TRACKPOS | SIF_POS);
    switch (code) {
        case SB_LINEDOWN: Scroll(Move::LineDown); break;
        case SB_LINEUP: Scroll(Move::LineUp); break;
        case SB_PAGEDOWN: Scroll(Move::PageDown); break;
        case SB_PAGEUP: Scroll(Move::PageUp); break;
        case SB_BOTTOM: Scroll(Move::Bottom); break;
        case SB_TOP: Scroll(Move::Top); break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: Scroll(Move::Thumb, info.nTrackPos); break;
        default: break;
    }
}

BOOL CArcVwSheet::OnMouseWheel(UINT, short delta, CPoint) {
    // Moves one record per wheel message, whatever the size of delta; a negative value means the
    // wheel was turned towards the user.
    Scroll(delta < 0 ? Move::LineDown : Move::LineUp);
    return TRUE;
}

int CArcVwSheet::RecordAt(CPoint client, bool* overScrollBar) const {
    if (overScrollBar) *overScrollBar = false;
    if (!pager_ || !grid_.m_hWnd) return -1;
    CRect bar;
    scrollBar_.GetWindowRect(&bar);
    ScreenToClient(&bar);
    // The bar is reported apart from the other places without a record, which give -1 as well.
    if (bar.PtInRect(client)) {
        if (overScrollBar) *overScrollBar = true;
        return -1;
    }
    CPoint inGrid = client;
    ::MapWindowPoints(m_hWnd, grid_.m_hWnd, &inGrid, 1);
    int column = 0, row = 0;
    if (!spreadCellFromPoint(grid_.m_hWnd, inGrid.x, inGrid.y, &column, &row) || row < 1) return -1;
    return pager_->PositionOf(row);
}

void CArcVwSheet::RefreshFrameStatus() {
    if (auto* frame = dynamic_cast<CArcMainMDI*>(GetParentFrame())) frame->UpdateStatus();
}

// The archive settles the selection and the grid's marks are then redrawn from it. Shift is tested
// before Control: Shift alone passes true as the second argument, both keys together false. A row
// outside the cache is ignored.
void CArcVwSheet::HandleRowClick(int row, bool shift, bool control) {
    const int position = pager_ ? pager_->PositionOf(row) : -1;
    if (position < 0) return;
    if (!shift && !control) archive_->SelectRecords(position, true, true);
    else if (shift) archive_->SelectRecords(position, !control, false);
    else archive_->SelectRecords(position, false, true);
    PlaceMarks();
    RefreshFrameStatus();
}

LRESULT CArcVwSheet::OnGridRowClick(WPARAM, LPARAM click) {
    const auto* record = reinterpret_cast<const SPREAD_ROWCLICK*>(click);
    // clickedRow_ holds the row while its click is handled, so a repeated notice for that row from
    // inside the handling is dropped. It goes back to 0 at the end, so the next click on the same
    // row counts again.
    if (!record || record->newRow == clickedRow_) return 0;
    clickedRow_ = record->newRow;
    HandleRowClick(record->newRow, arc_sheet_view::keyDown(VK_SHIFT), arc_sheet_view::keyDown(VK_CONTROL));
    clickedRow_ = 0;
    return 0;
}

LRESULT CArcVwSheet::OnGridCellClick(WPARAM, LPARAM cell) {
    const auto* at = reinterpret_cast<const SPREAD_CELL*>(cell);
    if (!at || !pager_ || at->column != SPREAD_HEADER || at->row != SPREAD_HEADER) return 0;
    OnSelectAll();
    return 0;
}

LRESULT CArcVwSheet::OnGridKey(WPARAM, LPARAM key) {
    if (!pager_ || archive_->RecordCount() == 0) return 0;
    const int virtualKey = LOWORD(key);
    if (virtualKey != VK_UP && virtualKey != VK_DOWN) return 0;
    // Prepares the page for a move to the neighbouring record: a current record off the page is
    // brought back first, then a step at the page's edge makes room. With First() at 50 and 20
    // rows, Down on record 69 scrolls to 51, so that 70 shows.
    const int current = archive_->CurrentPosition();
    if (current < pager_->First() || current >= pager_->First() + pager_->Rows()) Scroll(Move::Thumb, current);
    if (virtualKey == VK_UP && pager_->First() == current) Scroll(Move::LineUp);
    if (virtualKey == VK_DOWN && pager_->First() + pager_->Rows() == current + 1) Scroll(Move::LineDown);
    return 0;
}

void CArcVwSheet::TakeMarksAsSelection() {
    std::vector<int> rows(static_cast<size_t>(std::max(0, spreadGetRowCount(grid_.m_hWnd))));
    const int marked = spreadGetMarkedRows(grid_.m_hWnd, rows.data(), static_cast<int>(rows.size()));
    rows.resize(static_cast<size_t>(std::min<int>(marked, static_cast<int>(rows.size()))));
    const int current = archive_->CurrentPosition();
    bool first = true;
    for (int row : rows) {
        const int position = pager_->PositionOf(row);
        if (position < 0) continue;
        // The flag is true for the first marked row alone, so the rows after it join the selection
        // instead of replacing it. Without a marked row it stays true, and selection and current
        // record are left as they were.
        archive_->SelectRecords(position, first, true);
        first = false;
    }
    if (!first && current >= 0) archive_->SetCurrentPosition(current);
}

LRESULT CArcVwSheet::OnGridDoubleClick(WPARAM, LPARAM cell) {
    const auto* at = reinterpret_cast<const SPREAD_CELL*>(cell);
    if (!at || !pager_ || at->row < 1 || at->column < 1) return 0;
    if (arc_sheet_view::keyDown(VK_SHIFT) || arc_sheet_view::keyDown(VK_CONTROL)) return 0;
    // The marks become the selection and the clicked record the current one before the command
    // goes out, because SendMessage runs the frame's handler at once. The active image is asked
    // for only after that handler has returned.
    TakeMarksAsSelection();
    if (const int position = pager_->PositionOf(at->row); position >= 0) archive_->SetCurrentPosition(position);
    if (CFrameWnd* frame = GetParentFrame()) frame->SendMessage(WM_COMMAND, 3458, 0);
    if (HWND image = docGetActiveImage()) docSetActive(image, 0);
    return 0;
}

LRESULT CArcVwSheet::OnGridResized(WPARAM, LPARAM) {
    ComputeRows(true);
    grid_.SetResized(false);
    return 0;
}

void CArcVwSheet::OnPreviousRecord() {
    if (!pager_) return;
    // After LineUp, First() is one less than the current position, so OnGridKey does not scroll a
    // second time for the same key. At record 0 there is nothing to scroll.
    if (pager_->First() == archive_->CurrentPosition()) Scroll(Move::LineUp);
    grid_.SendMessage(WM_KEYDOWN, VK_UP, 0);
}

void CArcVwSheet::OnNextRecord() {
    if (pager_) grid_.SendMessage(WM_KEYDOWN, VK_DOWN, 0);
}

void CArcVwSheet::OnPageDown() { Scroll(Move::PageDown); }

void CArcVwSheet::OnPageUp() { Scroll(Move::PageUp); }

void CArcVwSheet::OnFirstRecord() {
    if (!pager_ || archive_->RecordCount() == 0) return;
    archive_->SetCurrentPosition(0);
    Scroll(Move::Top);
    int column = 1, row = 1;
    spreadGetTopLeft(grid_.m_hWnd, &column, &row);
    // Place leaves the active cell alone when the page did not move, so it is set here in any
    // case. After Top the cache starts at record 0, which makes that row 1.
    spreadSetActiveCell(grid_.m_hWnd, std::max(1, column), 1);
    archive_->SelectRecords(0, true, true);
    PlaceMarks();
    RefreshFrameStatus();
}

void CArcVwSheet::OnLastRecord() {
    if (!pager_ || archive_->RecordCount() == 0) return;
    const int last = archive_->RecordCount() - 1;
    archive_->SetCurrentPosition(last);
    Scroll(Move::Bottom);
    int column = 1, row = 1;
    spreadGetTopLeft(grid_.m_hWnd, &column, &row);
    // The last record's row depends on where the cache begins, so it is looked up; 0 means it is
    // not cached.
    if (const int lastRow = pager_->RowOf(last)) spreadSetActiveCell(grid_.m_hWnd, std::max(1, column), lastRow);
    archive_->SelectRecords(last, true, true);
    PlaceMarks();
    RefreshFrameStatus();
}

void CArcVwSheet::OnSelectAll() {
    if (!pager_ || archive_->RecordCount() == 0) return;
    // The range runs from the current position to the record given, so the current record is moved
    // to 0 for the call and put back afterwards.
    const int current = archive_->CurrentPosition();
    archive_->SetCurrentPosition(0);
    archive_->SelectRecords(archive_->RecordCount() - 1, true, false);
    archive_->SetCurrentPosition(current);
    PlaceMarks();
    RefreshFrameStatus();
}

bool CArcVwSheet::PrintOrCopy(SheetTableKind kind, bool selectionOnly, bool withWidths) {
    if (!archive_) return false;
    SheetTableRequest request;
    request.kind = kind;
    request.selectionOnly = selectionOnly;
    request.owner = m_hWnd;
    if (CFrameWnd* frame = GetParentFrame()) {
        CString text;
        frame->GetWindowText(text);
        request.windowText = static_cast<LPCSTR>(text);
    }
    // Without widths columnPixels stays empty, and the table sizes its columns to their texts.
    if (withWidths && grid_.m_hWnd) {
        const int columns = spreadGetColumnCount(grid_.m_hWnd);
        for (int c = 1; c <= columns; ++c) request.columnPixels.push_back(spreadGetColumnWidth(grid_.m_hWnd, c));
        HDC dc = ::GetDC(m_hWnd);
        // Measured in the font of the grid's data cells, because the table divides the pixel
        // widths by a value taken from it.
        HGDIOBJ old = ::SelectObject(dc, ::GetStockObject(DEFAULT_GUI_FONT));
        TEXTMETRIC metrics{};
        ::GetTextMetrics(dc, &metrics);
        ::SelectObject(dc, old);
        ::ReleaseDC(m_hWnd, dc);
        request.averageCharWidth = metrics.tmAveCharWidth;
    }
    return arcSheetPrintOrCopy(*archive_, request);
}

// The selection flag has no effect here, since the print dialog's answer replaces it.
void CArcVwSheet::OnPrint() { PrintOrCopy(SheetTableKind::PrintDialog, false, false); }

void CArcVwSheet::OnQuickPrint() { PrintOrCopy(SheetTableKind::DefaultPrinter, true, false); }

void CArcVwSheet::OnUpdateQuickPrint(CCmdUI* ui) {
    // Quick printing needs at least two selected records, while one is enough for copying.
    ui->Enable(archive_ && archive_->Selection().Selected().size() > 1);
}

void CArcVwSheet::OnCopy() { PrintOrCopy(SheetTableKind::Clipboard, true, false); }

void CArcVwSheet::OnUpdateNeedsSelection(CCmdUI* ui) { ui->Enable(archive_ && !archive_->Selection().Selected().empty()); }

// The one command here that carries the grid's column widths over to the table.
void CArcVwSheet::OnAsSpreadsheet() { PrintOrCopy(SheetTableKind::Window, true, true); }
