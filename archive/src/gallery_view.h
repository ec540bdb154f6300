#pragma once
// The archive window's gallery: a page of thumbnail cells of the archive's
// records with their names, document badges and selection frames, its own
// vertical scroll bar, keyboard and mouse selection and double-click
// actions. The behaviour lives in GalleryModel; this is its window.
#include <afx/controls.h>
#include <afx/view.h>

#include <cstdint>
#include <memory>
#include <string>

#include "gallery_document.h"
#include "gallery_model.h"

class CArcDoc;
class CPalMsgHandler;

class CArcVwGallery : public CView {
    DECLARE_DYNCREATE(CArcVwGallery)
public:
    static constexpr const char* kWindowClass = "CViewArchiveGalleryClass";
    static constexpr UINT kScrollBarId = 1;

    CArcVwGallery();
    ~CArcVwGallery() override;

    CArcDoc* Archive() const;
    // The window shows the gallery again after another view (previousKind
    // is CArcMainMDI's kind of that view): the current record is brought
    // onto the page and the thumbnails are reloaded.
    void OnViewSwitched(uint32_t previousKind);
    // The record position under a client point, -1 for none.
    int RecordAt(CPoint client) const;
    // Selects the record alone and makes it current, repainting the
    // frames that changed (a drop with Shift attaching to one record).
    void SelectRecordAlone(int position);
    // The palette changed: the whole view is painted again.
    void RedrawAfterPalette();

    // Behaviour and arrangement, for the window's callers and tests.
    const GalleryModel* Model() const { return model_.get(); }
    bool HasFocusMark() const { return focus_; }

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void OnInitialUpdate() override;
    void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject) override;
    void OnDraw(CDC* dc) override;

    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnDestroy();
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnVScroll(UINT code, UINT pos, CScrollBar* scrollBar);
    afx_msg BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT flags, CPoint point);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnRButtonDown(UINT flags, CPoint point);
    afx_msg void OnContextMenu(CWnd* window, CPoint point);
    afx_msg void OnSetFocus(CWnd* oldWnd);
    afx_msg void OnKillFocus(CWnd* newWnd);

    afx_msg void OnPreviousRecord();
    afx_msg void OnNextRecord();
    afx_msg void OnRowUp();
    afx_msg void OnRowDown();
    afx_msg void OnPageUp();
    afx_msg void OnPageDown();
    afx_msg void OnFirstRecord();
    afx_msg void OnLastRecord();
    afx_msg void OnSelectAll();
    afx_msg void OnRecordBar();
    afx_msg void OnPrint();
    afx_msg void OnQuickPrint();
    afx_msg void OnUpdateNeedsRecords(CCmdUI* cmdUI);
    afx_msg void OnUpdateRecordBar(CCmdUI* cmdUI);

protected:
    DECLARE_MESSAGE_MAP()

private:
    // Arrangement and scroll bar follow the client size and record count.
    void Arrange();
    void UpdateScrollBar();
    // After the page moved or the selection changed: the scroll bar, the
    // repaint, the status texts and the record bar.
    void AfterScroll(bool moved);
    void AfterSelection();
    void AfterKey(int firstBefore);
    void Key(GalleryKey key);
    void RepaintChangedFrames();
    void RefreshStatus();
    // Sends a command of the module to the host as if chosen from a menu.
    void RunCommand(UINT id);
    // The record's image file name (field 3), read from the recordset; false
    // after a database error, which was reported.
    bool ReadImageFileName(int position, std::string* name);
    void DoubleClickOnThumbnail(int position);

    // Drawing (gallery_view_drawing.cpp).
    void DrawEmptyArchiveText(HDC dc, const RECT& client);
    void DrawCell(HDC dc, int cell, int row);
    std::string LabelText(int row) const;
    std::string FieldText(int row, int fieldId) const;
    long FieldNumber(int row, int fieldId) const;

    HBITMAP badge_ = nullptr, badgeSelected_ = nullptr, placeholder_ = nullptr, spectrumPlaceholder_ = nullptr;
    CScrollBar scrollBar_;
    std::unique_ptr<GalleryDocument> archive_;
    std::unique_ptr<GalleryModel> model_;
    std::unique_ptr<CPalMsgHandler> palette_;
    bool focus_ = false;
};
