#pragma once
// The edit bar of a report window: page navigation buttons, the page box
// (an edit field with the current page number) and the zoom box (a
// drop-down list of zoom factors). A page-template window's bar has no
// page box.
#include <afx/controls.h>
#include <zylmain/toolbar.h>

inline constexpr UINT kReportEditBar = 1512;    // the edit bar of a report window
inline constexpr UINT kTemplateEditBar = 1578;  // the edit bar of a page-template window
inline constexpr UINT kZoomBoxId = 1518;
inline constexpr UINT kPageBoxId = 1577;
inline constexpr int kZoomBoxWidth = 68;
inline constexpr int kPageBoxWidth = 30;
inline constexpr int kPageBoxHeight = 23;

// The top of a box of that height centred on a bar button's rectangle.
int repEditBoxTop(const RECT& item, int boxHeight);
// The page a typed text goes to: its number (0 when it does not start
// with one) within 1 and the highest page.
LONG repPageBoxTarget(LPCSTR text, LONG highestPage);

// A box's tool entry: the bar's, named by the box's window, its text asked
// back.
void repFillBoxToolInfo(const CWnd& box, TOOLINFO* ti);
// In context-help mode a press on the box (or a child of it) shows the
// topic instead; TRUE when it did.
BOOL repBoxHelpOnPress(const CWnd& box, const MSG* msg, DWORD topic);

class CZylZoomBox : public CComboBox {
public:
    CZylZoomBox() = default;
    ~CZylZoomBox() override;
    // The box with its fixed entries (the whole page, 10 % to 800 %); it
    // becomes the current zoom box.
    BOOL Create(CWnd* bar, BOOL visible);
    int GetFixedEntryCount() const { return m_fixedEntries; }

    // The typed zoom (the selected entry's text, else the window's text):
    // 0 with the factor, -1 for nothing typed, -2 for an unreadable text.
    int ReadTypedZoom(double* factor) const;
    // Applies the typed zoom; an unreadable one is answered with message
    // 2500.
    void ApplyTypedZoom();
    // Selects the factor's entry, or shows its text when none has it.
    void ShowZoom(double factor);
    // With the last entry or none selected, the view's zoom becomes an
    // entry of its own (the first entry in whole-page mode).
    void AddPresentZoom();
    // Drops the entries added beyond the fixed ones.
    void RemoveAddedEntries();
    // Closes the list without applying it.
    BOOL CloseList();

    BOOL PreTranslateMessage(MSG* msg) override;
    INT_PTR OnToolHitTest(CPoint point, TOOLINFO* ti) const override;

    afx_msg void OnCloseUp();
    afx_msg void OnKillFocus();
    afx_msg void OnDropDown();

private:
    int m_fixedEntries = 0;
    bool m_applyOnClose = true;
    DECLARE_MESSAGE_MAP()
};

class CZylPageBox : public CEdit {
public:
    CZylPageBox() = default;
    ~CZylPageBox() override;
    // The box showing the current page; it becomes the current page box.
    BOOL Create(CWnd* bar, BOOL visible);
    // The model goes to the typed page, clamped to its pages.
    void GotoTypedPage();

    BOOL PreTranslateMessage(MSG* msg) override;
    INT_PTR OnToolHitTest(CPoint point, TOOLINFO* ti) const override;

    afx_msg void OnKillFocus();

private:
    LONG typedNumber() const;
    DECLARE_MESSAGE_MAP()
};

class CZylEditBar : public CZylToolBar {
public:
    CZylEditBar() = default;
    UINT SetBarID(UINT id);
    UINT GetBarID() const { return m_barId; }
    CZylZoomBox& GetZoomBox() { return m_zoomBox; }
    CZylPageBox& GetPageBox() { return m_pageBox; }
    // Places the boxes over their buttons, which become separators as
    // wide as the boxes.
    void LayoutBoxes();

    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnToolbarChange(NMHDR* header, LRESULT* result);
    afx_msg void OnUpdateZoomBox(CCmdUI* ui);
    afx_msg void OnUpdatePageBox(CCmdUI* ui);

private:
    void placeZoomBox(int index);
    CZylZoomBox m_zoomBox;
    CZylPageBox m_pageBox;
    UINT m_barId = kReportEditBar;
    DECLARE_MESSAGE_MAP()
};

extern "C" {
// The current page box shows the current page. Returns 0.
int repUpdatePageBox();
// The current zoom box shows the view's zoom; 0 without a zoom box.
int repUpdateZoomBox();
// The whole-page entry is loaded again, the selection kept; 0 without a
// zoom box.
int repRefreshZoomBox();
}

// The boxes of the edit bar created last, or null.
CZylZoomBox* repGetCurrentZoomBox();
CZylPageBox* repGetCurrentPageBox();
