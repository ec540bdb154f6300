#pragma once
// The base library's text documents: plain UTF-8 text files shown in an
// edit control. The document window's class is named "CTextDoc", the name
// by which the application core knows text document windows (type 1); the
// document and view classes have names of their own.
#include "afx/controls.h"
#include "afx/doctemplate.h"
#include "afx/document.h"
#include "afx/mdi.h"
#include "afx/view.h"

class CTextView;

class CTextDocument : public CDocument {
    DECLARE_DYNCREATE(CTextDocument)
public:
    // The file's bytes go to the view's edit control and back. Line ends
    // are "\r\n" in the control and are written back as the file had them
    // ("\n" for a new file); a UTF-8 byte-order mark is kept.
    void Serialize(CArchive& ar) override;
    void DeleteContents() override;
    // Modified when the document or its edit control says so.
    BOOL IsModified() override;
    void SetModifiedFlag(BOOL modified = TRUE) override;

private:
    CTextView* textView() const;

    bool m_crlf = false;
    bool m_byteOrderMark = false;
};

// A view that is filled by its edit control.
class CTextView : public CView {
    DECLARE_DYNCREATE(CTextView)
public:
    CEdit m_edit;

    void OnDraw(CDC*) override {}
    // Without a border of its own, so that the control fills the frame.
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;

    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnSetFocus(CWnd* oldWnd);
    afx_msg void OnEditCopy();
    afx_msg void OnUpdateEditCopy(CCmdUI* cmdUI);
    afx_msg void OnEditPaste();
    afx_msg void OnUpdateEditPaste(CCmdUI* cmdUI);

    DECLARE_MESSAGE_MAP()
};

// The MDI child frame of a text document.
class CTextDoc : public CMDIChildWnd {
    DECLARE_DYNCREATE(CTextDoc)
};

namespace zylbase {

// The template of text documents, named by its type string's
// regFileTypeId "Orvantix.Text"; the caller owns it.
CMultiDocTemplate* newTextDocTemplate();
bool isTextDocTemplate(CDocTemplate* docTemplate);

}  // namespace zylbase
