#pragma once
// The archive window's form view: the current record's thumbnail panel at
// the left and, beside it, tab pages of read-only field controls built from
// the archive's form arrangement (field view 1).
#include <afx/view.h>

#include <cstdint>
#include <vector>

#include "form_images.h"
#include "form_layout.h"

class CArcDoc;
class CPalMsgHandler;
class CPalette;

class CArcVwForm : public CFormView {
    DECLARE_DYNCREATE(CArcVwForm)
public:
    // Controls of field i: its label, its long-text button (memo fields)
    // and its entry.
    static constexpr int kLabelBase = 500, kButtonBase = 600, kEntryBase = 0;
    static constexpr int kTabId = 2000;

    CArcVwForm();
    ~CArcVwForm() override;

    // The archive window made this view the visible one: the current record
    // is brought into the cache and shown.
    void OnViewSwitched(uint32_t previousKind);
    // The thumbnail panel's picture rectangle in client co-ordinates, the
    // scroll position applied.
    CRect ImageRect() const;
    // Shows the record at a position of the archive's record cache.
    void ShowRecord(int position);
    // Command 3458: loads the selected records' images from the image
    // manager's current buffer on; the number loaded, -1 on failure.
    int OnLoadImages(WORD startBuffer);
    // The palette handler's request: realises the palette in the view and
    // redraws it when colours changed or when forced; the changed colours.
    int RealizePalette(CPalette* palette, bool force);

    CArcDoc* Archive() const;
    int FieldCount() const { return static_cast<int>(fields_.size()); }
    int PageCount() const { return pages_.pageCount; }
    int SelectedPage() const { return selectedPage_; }
    int PageOfField(int field) const { return pages_.page[field]; }
    // Shows the controls of a page and selects its tab.
    void ShowPage(int page);

    void OnInitialUpdate() override;
    void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject) override;
    void OnDraw(CDC* dc) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnDestroy();
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnLButtonDblClk(UINT flags, CPoint point);
    afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);
    afx_msg void OnTabChanged(NMHDR* header, LRESULT* result);
    afx_msg void OnPrevious();
    afx_msg void OnNext();
    afx_msg void OnRowUp();
    afx_msg void OnRowDown();
    afx_msg void OnFirst();
    afx_msg void OnLast();
    afx_msg void OnUpdateBackward(CCmdUI* cmdUI);
    afx_msg void OnUpdateForward(CCmdUI* cmdUI);
    afx_msg void OnLoadImagesCommand();
    afx_msg void OnPrint();
    afx_msg void OnQuickPrint();
    DECLARE_MESSAGE_MAP()

private:
    // Lays the fields out on pages whose area ends at pageBottom_: with
    // create, the field list and its controls are made anew; otherwise the
    // controls are moved.
    void BuildPages(bool create);
    void RebuildFieldList();
    void DestroyFieldControls();
    void CreateFieldControls(int field, const FormFieldControls& place);
    void MoveFieldControls(int field, const FormFieldControls& place);
    void UpdateTabItems();
    // The tab's left edge and the page area from the scroll position and
    // the page bottom.
    CRect TabRectFor(int pageBottom) const;
    void UpdateScrollSize();
    // The height of the client area of the archive window, without a
    // record bar docked in it.
    int ParentRoom() const;
    void MoveTo(int position);
    // Arrow-key commands typed while an edit of the view has the caret move
    // the caret: the key a running command stands for, 0 when it is a move.
    UINT CaretKeyOf(UINT id);
    // True when the command went to the edit as its key.
    bool CommandIsCaretKey(UINT id);
    void ShowLongText(int field);

    std::vector<int> fields_;  // positions in the field table
    std::vector<bool> memo_;
    FormUnits units_;
    FormPages pages_;
    CRect tabRect_, pageRect_;
    int pageBottom_ = 0;
    int selectedPage_ = 0;
    bool built_ = false, laying_ = false;
    HWND tab_ = nullptr;
    HGLOBAL picture_ = nullptr;  // the cache's, not owned
    CPalMsgHandler* palette_ = nullptr;
};
