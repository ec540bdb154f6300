#pragma once
// The archive window's table view: one row per record of the record cache,
// one column per field of the sheet's field view, a scroll bar over the
// whole record count, printing and copying through a sheet window.
#include <afx/controls.h>
#include <afx/view.h>

#include <cstdint>

#include "arc_spread.h"

class CArcDoc;

class CArcVwSheet : public CFormView {
    DECLARE_DYNCREATE(CArcVwSheet)
public:
    // The dialog template of the view and the grid's child id.
    static constexpr UINT kTemplateId = 101, kGridId = 1001;

    CArcVwSheet();
    ~CArcVwSheet() override;

    void OnInitialUpdate() override;
    void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject) override;
    // The archive window made this view the shown one; previousKind is the
    // view kind shown before (-1 at the first filling).
    void OnViewSwitched(uint32_t previousKind);
    // The record position shown under a client point, -1 for none; sets
    // *overScrollBar when the point lies on the view's scroll bar.
    int RecordAt(CPoint client, bool* overScrollBar) const;

    CArcDoc* Archive() const { return archive_; }
    int RowsPerPage() const { return rowsPerPage_; }
    int FirstVisible() const { return firstVisible_; }
    CArcSpread& Grid() { return grid_; }

protected:
    CScrollBar scrollBar_;
    CArcSpread grid_;
    int rowsPerPage_ = 26;
    uint32_t rowsComputed_ = 0;
    int switchRecord_ = -1;
    int clickedRow_ = 0;
    CArcDoc* archive_ = nullptr;
    int firstVisible_ = 0;

    DECLARE_MESSAGE_MAP()
};
