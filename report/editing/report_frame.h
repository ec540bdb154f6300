#pragma once
// The report window: an MDI child that holds the report view, a status
// bar with the page, read-only, position and size panes, and the edit
// bar. It keeps its caption, lets the report bars follow its activation,
// draws the page in the kit's sizing state while the user sizes it and in
// full afterwards, and opens files dropped on it.
#include "edit_bar.h"
#include "report_module.h"

#include <afx/bars.h>
#include <zylmain/zylmdi.h>

class CZylReportDoc;
class CZylReportModel;

inline constexpr UINT kOpeningReport = CZylReportModule::kOpeningReport;      // a report document is opened
inline constexpr UINT kOpeningTemplate = CZylReportModule::kOpeningTemplate;  // a page template is opened
inline constexpr UINT kPagePane = 300, kReadOnlyPane = 307, kPositionPane = 222, kSizePane = 223;

// The texts of the position and size panes for a document unit: the
// format string ids and the number of decimals.
struct ZylPaneFormat {
    UINT position;
    UINT size;
    int decimals;
};
ZylPaneFormat repPaneFormat(WORD documentUnit);
// A value with that many decimals and the user's decimal separator.
CString repPaneNumber(double value, int decimals, char decimalSeparator);
// The page pane's text for the current page and page count.
CString repPagePaneText(LONG page, LONG count, const CString& reportType);
// The message that asks whether a window shows a report file.
UINT repReportOpenMessage();

class CZylReportFrame : public CZylMDI {
    DECLARE_DYNCREATE(CZylReportFrame)
public:
    CZylReportFrame();
    ~CZylReportFrame() override;

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* info) override;
    void ActivateFrame(int cmdShow = -1) override;
    void OnUpdateFrameMenu(BOOL active, CWnd* activateWnd, HMENU menuAlt) override;
    // 0: a report takes another name only by being saved under it, with
    // its companion folder; a bare rename would leave it naming a file
    // that holds none of it.
    int SetSubDocPathName(const char* path, DWORD subDoc) override;

    // The caption and the four panes; x, y, width and height are in the
    // document unit; the current document when none is given.
    void UpdateStatusPanes(double x, double y, double width, double height, CZylReportDoc* document);
    static void UpdateTitle(CZylReportFrame* frame, CZylReportDoc* document, CZylReportModel* model);
    // 1 when the edit bar was made with its buttons.
    BOOL CreateEditBar();
    // Shows or hides the edit bar through the host; the former state.
    UINT ShowEditBar(UINT show);

    UINT GetEditBarID() const { return m_editBarId; }
    UINT GetSizeTimerDelay() const { return m_sizeTimerDelay; }
    UINT_PTR GetSizeTimer() const { return m_sizeTimer; }
    CZylEditBar& GetEditBar() { return m_editBar; }
    CStatusBar& GetStatusBar() { return m_statusBar; }
    // The window class name for the opening kind.
    static LPCSTR ClassNameFor(UINT openingKind);

    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnMove(int x, int y);
    afx_msg void OnClose();
    afx_msg void OnEnterSizeMove();
    afx_msg void OnExitSizeMove();
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnDropFiles(HDROP drop);
    afx_msg BOOL OnQueryNewPalette();
    afx_msg void OnPaletteChanged(CWnd* focusWnd);
    afx_msg void OnMDIActivate(BOOL activate, CWnd* activateWnd, CWnd* deactivateWnd);
    afx_msg LRESULT OnReportOpenMessage(WPARAM wParam, LPARAM lParam);

private:
    void setSizing(BOOL sizing);
    void setPaneWidths();

    UINT_PTR m_sizeTimer = 0;
    UINT m_sizeTimerDelay;
    CZylEditBar m_editBar;
    CStatusBar m_statusBar;
    UINT m_editBarShown = 1;
    UINT m_editBarId;

    DECLARE_MESSAGE_MAP()
};

// The opening kind that the next report window is made for.
UINT repGetOpeningKind();
void repSetOpeningKind(UINT kind);
