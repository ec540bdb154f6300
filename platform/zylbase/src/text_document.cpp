/*
 * Keeps a text file in the edit control of its view, so the document itself stores only how the
 * file was written: its line ends and its byte-order mark. Loading notes both and hands the text
 * to the control; saving takes the text back and restores them. The view must therefore exist,
 * with its control created, before anything is serialized. The modified state is likewise shared
 * between the document's flag and the control's. The functions at the end find the control from a
 * window handle.
 */
#include "text_document.h"

#include <string>

#include "afx/module_state.h"
#include "base_module.h"
#include "resource.h"
#include "zylbase/documents.h"

IMPLEMENT_DYNCREATE(CTextDocument, CDocument)
IMPLEMENT_DYNCREATE(CTextView, CView)
IMPLEMENT_DYNCREATE(CTextDoc, CMDIChildWnd)

namespace {

constexpr const char* kByteOrderMark = "\xEF\xBB\xBF";
constexpr const char* kTypeId = "Orvantix.Text";
constexpr UINT kEditId = 1;

// Every line end as "\r\n", as multi-line edit controls keep them.
std::string controlLineEnds(const std::string& text) {
    std::string out;
    out.reserve(text.size() + text.size() / 32);
    for (size_t i = 0; i < text.size(); ++i) {
        // "a\nb" becomes "a\r\nb", while a "\n" that already follows "\r" is left alone.
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out += '\r';
        out += text[i];
    }
    return out;
}

std::string plainLineEnds(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    // Drops a "\r" only directly before "\n"; one standing alone is text and stays.
    for (size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) out += text[i];
    return out;
}

}  // namespace

// ---- document -------------------------------------------------------------------

CTextView* CTextDocument::textView() const {
    // The first view of the right class is taken; null means that there is none, which every
    // caller checks.
    POSITION pos = GetFirstViewPosition();
    while (pos) {
        CView* view = GetNextView(pos);
        if (view->IsKindOf(RUNTIME_CLASS(CTextView))) return static_cast<CTextView*>(view);
    }
    return nullptr;
}

void CTextDocument::Serialize(CArchive& ar) {
    CTextView* view = textView();
    if (!view || !view->m_edit.m_hWnd) AfxThrowNotSupportedException();  // the text lives in the view
    if (ar.IsStoring()) {
        CString shown;
        view->m_edit.GetWindowText(shown);
        std::string bytes = m_crlf ? shown.str() : plainLineEnds(shown.str());
        // The mark is not part of the shown text, so it has to be put back in front.
        if (m_byteOrderMark) bytes.insert(0, kByteOrderMark);
        ar.Write(bytes.data(), static_cast<UINT>(bytes.size()));
        return;
    }
    std::string bytes;
    char chunk[65536];
    // Read may return less than a full chunk; only 0 ends the file.
    for (UINT read; (read = ar.Read(chunk, sizeof chunk)) > 0;) bytes.append(chunk, read);
    m_byteOrderMark = bytes.compare(0, 3, kByteOrderMark) == 0;
    if (m_byteOrderMark) bytes.erase(0, 3);
    // One "\r\n" anywhere marks the whole file, so a file with mixed line ends is saved with
    // "\r\n" throughout.
    m_crlf = bytes.find("\r\n") != std::string::npos;
    view->m_edit.SetWindowText(controlLineEnds(bytes).c_str());
}

// The flags are reset with the text; otherwise a new document would inherit the line ends and mark
// of the last file.
void CTextDocument::DeleteContents() {
    if (CTextView* view = textView(); view && view->m_edit.m_hWnd) view->m_edit.SetWindowText("");
    m_crlf = false;
    m_byteOrderMark = false;
}

// Typing sets the control's own flag and not the document's, so both have to be asked.
BOOL CTextDocument::IsModified() {
    if (CDocument::IsModified()) return TRUE;
    CTextView* view = textView();
    return view && view->m_edit.m_hWnd && view->m_edit.GetModify();
}

// Both flags change together. If only the document's were cleared after a save, IsModified would
// still answer TRUE from the control.
void CTextDocument::SetModifiedFlag(BOOL modified) {
    CDocument::SetModifiedFlag(modified);
    if (CTextView* view = textView(); view && view->m_edit.m_hWnd) view->m_edit.SetModify(modified);
}

// ---- view -------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CTextView, CView)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_SETFOCUS()
    ON_COMMAND(ID_EDIT_COPY, &CTextView::OnEditCopy)
    ON_UPDATE_COMMAND_UI(ID_EDIT_COPY, &CTextView::OnUpdateEditCopy)
    ON_COMMAND(ID_EDIT_PASTE, &CTextView::OnEditPaste)
    ON_UPDATE_COMMAND_UI(ID_EDIT_PASTE, &CTextView::OnUpdateEditPaste)
END_MESSAGE_MAP()

BOOL CTextView::PreCreateWindow(CREATESTRUCT& cs) {
    if (!CView::PreCreateWindow(cs)) return FALSE;
    cs.style &= ~WS_BORDER;
    cs.dwExStyle &= ~WS_EX_CLIENTEDGE;
    return TRUE;
}

int CTextView::OnCreate(LPCREATESTRUCT cs) {
    if (CView::OnCreate(cs) == -1) return -1;
    // With WS_HSCROLL and ES_AUTOHSCROLL long lines scroll instead of wrapping; ES_NOHIDESEL keeps
    // the selection visible while another window has the focus.
    const DWORD style = WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE | ES_AUTOVSCROLL |
                        ES_AUTOHSCROLL | ES_NOHIDESEL | ES_WANTRETURN;
    RECT client;
    ::GetClientRect(m_hWnd, &client);
    // Returning -1 makes the creation of the view fail, so no view is left without its control.
    return m_edit.Create(style, client, this, kEditId) ? 0 : -1;
}

void CTextView::OnSize(UINT type, int cx, int cy) {
    CView::OnSize(type, cx, cy);
    // A size message can arrive before the control has been created.
    if (m_edit.m_hWnd) m_edit.MoveWindow(0, 0, cx, cy);
}

void CTextView::OnSetFocus(CWnd*) {
    if (m_edit.m_hWnd) m_edit.SetFocus();
}

// The copy command (Ctrl+C reaches the view as the command, not as a key)
// copies the selected text.
void CTextView::OnEditCopy() {
    if (m_edit.m_hWnd) m_edit.Copy();
}

void CTextView::OnUpdateEditCopy(CCmdUI* cmdUI) {
    int start = 0, end = 0;
    // Without a control both ends stay 0, which disables the command just as an empty selection
    // does.
    if (m_edit.m_hWnd) m_edit.GetSel(start, end);
    cmdUI->Enable(start != end);
}

// Paste (Ctrl+V reaches the view as the command too) puts the clipboard's
// text in place of the selection.
void CTextView::OnEditPaste() {
    if (m_edit.m_hWnd) m_edit.Paste();
}

void CTextView::OnUpdateEditPaste(CCmdUI* cmdUI) {
    cmdUI->Enable(m_edit.m_hWnd && ::IsClipboardFormatAvailable(CF_TEXT));
}

// ---- template and control ----------------------------------------------------

namespace zylbase {

CMultiDocTemplate* newTextDocTemplate() {
    // The type string comes from the base library's own resources.
    const HINSTANCE previous = AfxGetResourceHandle();
    AfxSetResourceHandle(baseInstance());
    auto* docTemplate = new CMultiDocTemplate(IDR_TEXTDOC, RUNTIME_CLASS(CTextDocument), RUNTIME_CLASS(CTextDoc),
                                              RUNTIME_CLASS(CTextView));
    // The resource handle is shared by the module, so it is changed only while the template is
    // constructed.
    AfxSetResourceHandle(previous);
    return docTemplate;
}

bool isTextDocTemplate(CDocTemplate* docTemplate) {
    CString typeId;
    return docTemplate && docTemplate->GetDocString(typeId, CDocTemplate::regFileTypeId) && typeId == kTypeId;
}

}  // namespace zylbase

BOOL txtSetSel(HWND window, DWORD start, DWORD end) {
    HWND edit = txtGetControl(window);
    if (!edit) return FALSE;
    ::SendMessage(edit, EM_SETSEL, start, end);
    return TRUE;
}

// FromHandlePermanent finds only windows that already have a lasting C++ object, so foreign
// handles give null. Both classes are checked before the cast: the frame must be a CTextDoc and
// its first pane a CTextView.
HWND txtGetControl(HWND window) {
    CWnd* frame = CWnd::FromHandlePermanent(window);
    if (!frame || !frame->IsKindOf(RUNTIME_CLASS(CTextDoc))) return nullptr;
    CWnd* pane = CWnd::FromHandlePermanent(::GetDlgItem(window, AFX_IDW_PANE_FIRST));
    if (!pane || !pane->IsKindOf(RUNTIME_CLASS(CTextView))) return nullptr;
    return static_cast<CTextView*>(pane)->m_edit.m_hWnd;
}
