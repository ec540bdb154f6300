#pragma once
// The base class of every document window, with its sub-documents, and
// the document templates of the modules.
#include <afx/doctemplate.h>
#include <afx/mdi.h>

class CZylMDI;

// Called once per sub-document by EnumSubDocs; nonzero goes on.
typedef int (*ZYLMDIENUMPROC)(CZylMDI* window, DWORD subDoc, long lParam);

// m_dwRectFlags
#define ZYLMDI_RECT_NOSTORE 0x1   // never store this window's rectangle for its type
#define ZYLMDI_RECT_NOPLACE 0x2   // do not place the window at the stored rectangle
#define ZYLMDI_RECT_PLACED 0x4    // the window was placed at the stored rectangle

class CZylMDI : public CMDIChildWnd {
    DECLARE_DYNCREATE(CZylMDI)
public:
    CZylMDI();
    ~CZylMDI() override;

    DWORD m_dwRectFlags = 0;
    // The last normal window rectangle in MDI client coordinates.
    CRect m_rectRestore;
    // The document window whose command routing is under way.
    static CZylMDI* m_pCmdMDI;

    // ---- sub-documents (derived windows with several documents override all eleven)
    virtual DWORD CloseSubDoc(int ask, int passOn, DWORD subDoc);
    virtual int EnumSubDocs(ZYLMDIENUMPROC callback, long lParam);
    virtual DWORD GetActiveSubDoc();
    virtual int GetSubDocPathName(char* buffer, DWORD size, DWORD subDoc);
    virtual int GetSubDocTitle(char* buffer, DWORD size, DWORD subDoc);
    virtual int IsModifiedSubDoc(DWORD subDoc);
    virtual DWORD SaveSubDoc(int saveAs, DWORD subDoc);
    virtual int SaveModifiedSubDoc(DWORD subDoc);
    virtual int SetActiveSubDoc(DWORD subDoc);
    virtual void SetModifiedSubDocFlag(int modified, DWORD subDoc);
    virtual int SetSubDocPathName(const char* path, DWORD subDoc);
    virtual int ReadRestoreRect(CRect* rect);
    virtual int SaveRestoreRect();

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void GetMessageString(UINT id, CString& message) const override;

    // The framework's own window procedure of the window, bypassing WindowProc.
    LRESULT CallBaseWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // The active document's default menu when it has one, else the shared menu.
    HMENU GetMDIMenu();

    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnDestroy();
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnMove(int x, int y);
    afx_msg BOOL OnNcActivate(BOOL active);
    afx_msg void OnGetMinMaxInfo(MINMAXINFO* info);
    afx_msg BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
    afx_msg void OnInitMenuPopup(CMenu* popup, UINT index, BOOL sysMenu);
    afx_msg void OnMenuSelect(UINT itemId, UINT flags, HMENU menu);

    DECLARE_MESSAGE_MAP()
};

// A module's document template without menus or accelerators of its own
// (the host owns all menus).
class CZylDocTemplate : public CMultiDocTemplate {
    DECLARE_DYNAMIC(CZylDocTemplate)
public:
    CZylDocTemplate(UINT nIDResource, const CRuntimeClass* docClass, const CRuntimeClass* frameClass,
                    const CRuntimeClass* viewClass);
    ~CZylDocTemplate() override;
    void LoadTemplate() override;
};

// A template that keeps its document type to one document at most; the
// document lives in a slot that the caller owns and clears when that
// document is destroyed.
class CSnglDocTemplate : public CMultiDocTemplate {
    DECLARE_DYNAMIC(CSnglDocTemplate)
public:
    CSnglDocTemplate(UINT nIDResource, const CRuntimeClass* docClass, const CRuntimeClass* frameClass,
                     const CRuntimeClass* viewClass, CDocument** slot);
    ~CSnglDocTemplate() override;
    void LoadTemplate() override;
    CDocument* OpenDocumentFile(LPCSTR pathName, BOOL makeVisible = TRUE) override;

    CDocument** m_ppDocument;
};
