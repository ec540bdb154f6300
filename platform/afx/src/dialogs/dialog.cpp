// Dialog boxes from templates, modal and modeless.
#include "afx/dialog.h"

#include "afx/extension.h"
#include "afx/gdi.h"
#include "afx/winapp.h"
#include "afx/module_state.h"

namespace {

// The dialog whose window is being created; DialogProc attaches it on the
// first message that reaches the dialog procedure.
CDialog* g_dialogBeingCreated = nullptr;

}  // namespace

// Runs dialog boxes built from a resource or an in-memory template. DoModal and CreateIndirect
// share one path: PrepareAttach parks the object in g_dialogBeingCreated, the system creates the
// window, and DialogProc ties the two together on the first message. From then on messages reach
// the object through its message map. Field data moves through UpdateData, into the controls in
// OnInitDialog and back out in OnOK.
IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
    ON_MESSAGE(WM_INITDIALOG, &CDialog::HandleInitDialog)
    ON_MESSAGE(WM_SETFONT, &CDialog::HandleSetFont)
    ON_COMMAND(IDOK, &CDialog::OnOK)
    ON_COMMAND(IDCANCEL, &CDialog::OnCancel)
END_MESSAGE_MAP()

CDialog::CDialog(LPCSTR templateName, CWnd* parent) : m_lpszTemplateName(templateName), m_pParentWnd(parent) {}

CDialog::CDialog(UINT templateId, CWnd* parent)
    : m_lpszTemplateName(MAKEINTRESOURCE(templateId)), m_nIDHelp(templateId), m_pParentWnd(parent) {}

INT_PTR CALLBACK CDialog::DialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // Once the window has its object, or when none is waiting, FALSE leaves the message to the
    // dialog manager's default handling.
    if (CWnd::FromHandlePermanent(hwnd) || !g_dialogBeingCreated) return FALSE;
    CDialog* dialog = g_dialogBeingCreated;
    // Cleared before the object sees a message, so a handler such as OnInitDialog can create
    // another dialog of its own.
    g_dialogBeingCreated = nullptr;
    dialog->SubclassWindow(hwnd);
    // This message came through the dialog procedure before the object was
    // attached: hand it to the object now (the later ones reach it directly).
    if (message == WM_INITDIALOG || message == WM_SETFONT)
        return AfxCallWndProc(dialog, hwnd, message, wParam, lParam);
    return FALSE;
}

void CDialog::PrepareAttach() { g_dialogBeingCreated = this; }

HINSTANCE CDialog::TemplateModule() const {
    if (m_hTemplateModule) return m_hTemplateModule;
    // A template in memory names no module, so the default resource handle is used; a template
    // known by name is searched for.
    if (m_lpDialogTemplate || !m_lpszTemplateName) return AfxGetResourceHandle();
    return AfxFindResourceHandle(m_lpszTemplateName, RT_DIALOG);
}

const void* CDialog::FindTemplate() const {
    // Bytes in memory win over a name, which is why Create resets m_lpDialogTemplate before it
    // looks a name up.
    if (m_lpDialogTemplate) return m_lpDialogTemplate;
    if (!m_lpszTemplateName) return nullptr;
    HINSTANCE instance = TemplateModule();
    HRSRC found = ::FindResource(instance, m_lpszTemplateName, RT_DIALOG);
    return found ? ::LockResource(::LoadResource(instance, found)) : nullptr;
}

HWND CDialog::ParentHandle() const {
    if (m_pParentWnd) return m_pParentWnd->m_hWnd;
    return nullptr;
}

HWND CDialog::OwnerHandle() const {
    if (m_pParentWnd) return m_pParentWnd->m_hWnd;
    CWnd* main = AfxGetMainWnd();
    // A dialog that is itself the main window must not become its own owner. ParentHandle has no
    // fallback to the main window.
    return main && main != this ? main->m_hWnd : nullptr;
}

BOOL CDialog::Create(LPCSTR templateName, CWnd* parent) {
    m_lpszTemplateName = templateName;
    m_lpDialogTemplate = nullptr;
    if (IS_INTRESOURCE(templateName) && !m_nIDHelp) m_nIDHelp = UINT(reinterpret_cast<UINT_PTR>(templateName));
    if (parent) m_pParentWnd = parent;
    const void* bytes = FindTemplate();
    return bytes ? CreateIndirect(bytes, m_pParentWnd) : FALSE;
}

BOOL CDialog::Create(UINT templateId, CWnd* parent) { return Create(MAKEINTRESOURCE(templateId), parent); }

BOOL CDialog::CreateIndirect(const void* templateBytes, CWnd* parent) {
    if (parent) m_pParentWnd = parent;
    m_bModal = FALSE;
    PrepareAttach();
    HWND hwnd = ::CreateDialogIndirectParam(TemplateModule(), templateBytes, ParentHandle(), DialogProc, 0);
    // DialogProc clears this on the first message; when creation fails before that, the pointer
    // must not outlive the call.
    g_dialogBeingCreated = nullptr;
    if (!hwnd) {
        // DialogProc may have attached a window whose creation then failed; the object must not
        // keep its handle.
        if (m_hWnd) Detach();
        return FALSE;
    }
    return m_hWnd == hwnd;
}

// Keeps only the pointer, so the bytes must stay valid until DoModal has used them. Nothing is
// created here.
BOOL CDialog::InitModalIndirect(const void* templateBytes, CWnd* parent) {
    m_lpDialogTemplate = templateBytes;
    if (parent) m_pParentWnd = parent;
    return templateBytes != nullptr;
}

INT_PTR CDialog::DoModal() {
    const void* bytes = FindTemplate();
    if (!bytes) return -1;
    // Set before the call, because PreTranslateMessage reads it while the modal loop runs.
    m_bModal = TRUE;
    PrepareAttach();
    INT_PTR result = ::DialogBoxIndirectParam(TemplateModule(), bytes, OwnerHandle(), DialogProc, 0);
    g_dialogBeingCreated = nullptr;
    m_bModal = FALSE;
    return result;
}

void CDialog::EndDialog(int result) {
    if (m_hWnd) ::EndDialog(m_hWnd, result);
}

LRESULT CDialog::HandleInitDialog(WPARAM, LPARAM) {
    Default();  // the dialog manager's own work first
    return OnInitDialog();
}

LRESULT CDialog::HandleSetFont(WPARAM wParam, LPARAM) {
    OnSetFont(CFont::FromHandle(reinterpret_cast<HFONT>(wParam)));
    return Default();
}

BOOL CDialog::OnInitDialog() {
    UpdateData(FALSE);
    return TRUE;  // focus to the first control
}

void CDialog::OnSetFont(CFont*) {}

void CDialog::OnOK() {
    // When the data exchange fails, the dialog stays open.
    if (!UpdateData(TRUE)) return;
    EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }


void CDialog::NextDlgCtrl() const {
    ::SendMessage(m_hWnd, WM_NEXTDLGCTL, 0, 0);
}

void CDialog::PrevDlgCtrl() const { ::SendMessage(m_hWnd, WM_NEXTDLGCTL, 1, 0); }

void CDialog::GotoDlgCtrl(CWnd* control) {
    // TRUE makes the message read wParam as a window handle; with 0, as in NextDlgCtrl, it is a
    // direction.
    if (control) ::SendMessage(m_hWnd, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control->m_hWnd), TRUE);
}

void CDialog::SetDefID(UINT id) { ::SendMessage(m_hWnd, DM_SETDEFID, id, 0); }

DWORD CDialog::GetDefID() const { return DWORD(::SendMessage(m_hWnd, DM_GETDEFID, 0, 0)); }

void CDialog::MapDialogRect(LPRECT rect) const { ::MapDialogRect(m_hWnd, rect); }

// Gives the lowest checked id in the inclusive range, or 0 when none is checked.
int CDialog::GetCheckedRadioButton(int firstId, int lastId) const {
    for (int id = firstId; id <= lastId; ++id)
        if (::IsDlgButtonChecked(m_hWnd, id)) return id;
    return 0;
}

void CDialog::CheckRadioButton(int firstId, int lastId, int checkId) {
    ::CheckRadioButton(m_hWnd, firstId, lastId, checkId);
}

BOOL CDialog::PreTranslateMessage(MSG* msg) {
    // A modal dialog's loop does the dialog keys itself.
    if (m_bModal || !m_hWnd) return FALSE;
    if (msg->message >= WM_KEYFIRST && msg->message <= WM_KEYLAST && ::IsDialogMessage(m_hWnd, msg)) return TRUE;
    return FALSE;
}

BOOL CDialog::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    // Commands the dialog does not handle go on to its owner, so menu-like
    // commands of a dialog reach the frame that opened it.
    if ((nCode != int(CN_COMMAND) && nCode != int(CN_UPDATE_COMMAND_UI)) || nID >= 0xF000) return FALSE;
    CWnd* owner = GetParent();
    // The test against this keeps the command from recursing forever; without an owner it counts
    // as unhandled.
    return owner && owner != this && owner->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}
