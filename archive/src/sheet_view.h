#pragma once
// The archive window's table view: one row per record of the record cache,
// one column per field of the sheet's field view, a scroll bar over the
// whole record count, printing and copying through a table window.
#include <afx/controls.h>
#include <afx/view.h>

#include <cstdint>
#include <memory>

#include "arc_spread.h"
#include "gallery_document.h"
#include "sheet_paging.h"
#include "sheet_table.h"

class CArcDoc;

class CArcVwSheet : public CFormView {
    DECLARE_DYNCREATE(CArcVwSheet)
public:
    // The dialog template of the view and the grid's child id.
    static constexpr UINT kTemplateId = 101, kGridId = 1001;
    // The field view the sheet shows.
    static constexpr int kFieldView = 2;

    CArcVwSheet();
    ~CArcVwSheet() override;

    void OnInitialUpdate() override;
    void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject) override;
    void OnDraw(CDC*) override {}
    // The archive window made this view the shown one; previousKind is the
    // view kind shown before (uint32_t(-1) at the first filling).
    void OnViewSwitched(uint32_t previousKind);
    // The record position shown under a client point, -1 for none; sets
    // *overScrollBar when the point lies on the view's scroll bar.
    int RecordAt(CPoint client, bool* overScrollBar) const;

    // Builds the table window of the records (see SheetTableKind): the
    // selection only, with the grid's column widths or sized to the texts.
    bool PrintOrCopy(SheetTableKind kind, bool selectionOnly, bool withWidths);

    CArcDoc* Archive() const { return archive_; }
    int RowsPerPage() const { return pager_ ? pager_->Rows() : rowsPerPage_; }
    int FirstVisible() const { return pager_ ? pager_->First() : 0; }
    CArcSpread& Grid() { return grid_; }
    CScrollBar& ScrollBar() { return scrollBar_; }

    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnVScroll(UINT code, UINT position, CScrollBar* bar);
    afx_msg BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
    afx_msg LRESULT OnGridRowClick(WPARAM id, LPARAM click);
    afx_msg LRESULT OnGridCellClick(WPARAM id, LPARAM cell);
    afx_msg LRESULT OnGridKey(WPARAM id, LPARAM key);
    afx_msg LRESULT OnGridDoubleClick(WPARAM id, LPARAM cell);
    afx_msg LRESULT OnGridResized(WPARAM id, LPARAM);
    afx_msg void OnPreviousRecord();
    afx_msg void OnNextRecord();
    afx_msg void OnPageDown();
    afx_msg void OnPageUp();
    afx_msg void OnFirstRecord();
    afx_msg void OnLastRecord();
    afx_msg void OnSelectAll();
    afx_msg void OnPrint();
    afx_msg void OnQuickPrint();
    afx_msg void OnUpdateQuickPrint(CCmdUI* ui);
    afx_msg void OnCopy();
    afx_msg void OnAsSpreadsheet();
    // Enabled while records are selected (3507, Edit > Copy).
    afx_msg void OnUpdateNeedsSelection(CCmdUI* ui);
    DECLARE_MESSAGE_MAP()

private:
    enum class Move { LineDown, LineUp, PageDown, PageUp, Bottom, Top, Thumb };
    // A scroll step followed by refilling, the scroll bar and the marks.
    void Scroll(Move move, int thumbPosition = 0);
    // Rows per page measured on the window: from the client height, or from
    // the grid's bottom-right visible cell.
    void ComputeRows(bool fromGrid);
    void SetUpGrid();
    void SetColumns();
    void FillTable();
    void RenewScrollBar();
    // Places the active cell, the grid's top row and the row marks.
    void Place(bool moved);
    void PlaceMarks();
    void LayOut(int cx, int cy);
    // A click on a table row with the key states of that moment.
    void HandleRowClick(int row, bool shift, bool control);
    void TakeMarksAsSelection();
    void RefreshFrameStatus();

    CScrollBar scrollBar_;
    CArcSpread grid_;
    int rowsPerPage_ = 26;
    uint32_t rowsComputed_ = 0;
    int switchRecord_ = -1;
    int clickedRow_ = 0;
    CArcDoc* archive_ = nullptr;
    std::unique_ptr<GalleryDocument> cache_;
    std::unique_ptr<SheetPager> pager_;
    HFONT boldFont_ = nullptr;
};
