// The spectrum window and its view. The window's sub-documents are the
// slots; it is made once and is not closed by the user (Close minimises).
#include <afx/module_state.h>
#include <afx/gdi.h>
#include <afx/exception.h>
#include <afx/winapp.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "document.h"
#include "graph_tools.h"
#include "helpers.h"
#include "hosa/bars.h"
#include "hosa/commands.h"
#include "module.h"
#include "shell.h"
#include "slots.h"
#include "spectra/spectra.h"
#include "view_state.h"
#include "zylgal/requests.h"
#include "zylmain/documents.h"
#include "zylutil/messages.h"
#include "zylutil/profile.h"

IMPLEMENT_DYNCREATE(CVurFrm, CZylMDI)

BEGIN_MESSAGE_MAP(CVurFrm, CZylMDI)
ON_WM_CREATE()
ON_WM_CLOSE()
ON_WM_DESTROY()
ON_WM_MDIACTIVATE()
ON_WM_NCACTIVATE()
ON_COMMAND(7500, &CVurFrm::OnZoomXIn)
ON_COMMAND(7501, &CVurFrm::OnZoomXOut)
ON_COMMAND(7502, &CVurFrm::OnXCursors)
ON_COMMAND(7503, &CVurFrm::OnYCursors)
ON_COMMAND(7504, &CVurFrm::OnZoomYIn)
ON_COMMAND(7505, &CVurFrm::OnZoomYOut)
ON_COMMAND(7506, &CVurFrm::OnAutoScaleYOnce)
ON_COMMAND(7507, &CVurFrm::OnFullView)
ON_COMMAND(7508, &CVurFrm::OnLogX)
ON_COMMAND(7509, &CVurFrm::OnLogY)
ON_COMMAND(7510, &CVurFrm::OnUseDisplayedRange)
ON_COMMAND(7512, &CVurFrm::OnFitOverlay)
ON_COMMAND(7513, &CVurFrm::OnOverlayAdjust)
ON_COMMAND(7573, &CVurFrm::OnScaleDialog)
ON_COMMAND(7578, &CVurFrm::OnAutoScaleY)
ON_UPDATE_COMMAND_UI(7514, &CVurFrm::OnUpdateOverlayBox)
END_MESSAGE_MAP()

namespace spectra_frame {

// Sets the document's slot for the length of one operation.
class SlotScope {
public:
    // Slot 0 is stored as 0xFFFF. The former slot is remembered and put back by the destructor, so
    // scopes can be nested and every return path restores it.
    explicit SlotScope(WORD slot) : previous_(spectra::module().documentSlot) {
        spectra::module().documentSlot = slot ? slot : 0xFFFF;
    }
    ~SlotScope() { spectra::module().documentSlot = previous_; }
    // A copy would restore the former slot a second time, possibly in the middle of another
    // operation.
    SlotScope(const SlotScope&) = delete;
    SlotScope& operator=(const SlotScope&) = delete;

private:
    WORD previous_;
};

constexpr const char* kWindowClass = "ZylGraphFrmClass";
constexpr WORD kWindowIcon = 1001;
constexpr UINT kToolBarId = 7515;
constexpr UINT kToolBarCaption = 1000;

// A sub-document number as a slot number (0 and 0xFFFF and above: the active slot).
WORD slotOf(DWORD subDoc) {
    // Sub-document numbers count from 1 and the active index from 0, hence the added one.
    if (subDoc == 0 || subDoc >= 0xFFFF) return static_cast<WORD>(vurActiveIndex() + 1);
    return static_cast<WORD>(subDoc);
}

}  // namespace spectra_frame

// The free functions at the end reach the window through this pointer.
CVurFrm::CVurFrm() { spectra::module().frame = this; }

CVurFrm::~CVurFrm() {
    // The pointer is cleared only when it is still this window's, so a window registered later
    // keeps its place.
    if (spectra::module().frame == this) spectra::module().frame = nullptr;
}

BOOL CVurFrm::PreCreateWindow(CREATESTRUCT& cs) {
    cs.style &= ~WS_VISIBLE;
    // The base class goes first, because the class name in cs is the pattern for the class made
    // below, and is replaced only at the end.
    if (!CZylMDI::PreCreateWindow(cs)) return FALSE;
    // The window's own class: the framework's, without the redraw styles
    // (a resize repaints only what it uncovers), with the module's icon.
    WNDCLASS wc{};
    if (!::GetClassInfo(nullptr, spectra_frame::kWindowClass, &wc)) {
        if (!::GetClassInfo(AfxGetInstanceHandle(), cs.lpszClass, &wc)) AfxThrowResourceException();
        wc.style &= ~(CS_HREDRAW | CS_VREDRAW);
        wc.hIcon = ::LoadIcon(spectra::resources(), MAKEINTRESOURCE(spectra_frame::kWindowIcon));
        wc.lpszClassName = spectra_frame::kWindowClass;
        if (!::RegisterClass(&wc)) AfxThrowResourceException();
    }
    cs.lpszClass = spectra_frame::kWindowClass;
    return TRUE;
}

int CVurFrm::OnCreate(LPCREATESTRUCT cs) {
    if (CZylMDI::OnCreate(cs) == -1) return -1;
    static const UINT indicators[] = {1};
    spectra::ResourceScope resources;
    m_toolBar.SetFlags(ZYLBAR_CUSTOMIZE | ZYLBAR_MODULE | ZYLBAR_MDIBUTTONS);
    const DWORD barStyle = WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_BORDER_TOP | CBRS_BORDER_RIGHT |
                           CBRS_BORDER_BOTTOM | CBRS_FLYBY | CBRS_TOOLTIPS | CBRS_HIDE_INPLACE | CBRS_SIZE_DYNAMIC;
    if (!m_toolBar.Create(this, barStyle, spectra_frame::kToolBarId)) return -1;
    HOSASetButtons(&m_toolBar, spectra_frame::kToolBarId);
    m_toolBar.PlaceOverlayBox();
    m_toolBar.SetWindowText(vurLoadString(spectra_frame::kToolBarCaption));
    m_toolBar.SetMenuID(spectra_frame::kToolBarId);
    // The order of the two tests matters: the indicators are set only on a bar that was created.
    // Answering -1 from OnCreate makes the creation of the whole window fail.
    if (!m_statusBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM | CBRS_BORDER_TOP, AFX_IDW_STATUS_BAR) ||
        !m_statusBar.SetIndicators(indicators, 1))
        return -1;
    m_statusBar.SetPaneInfo(0, 1, SBPS_STRETCH, 0);
    m_statusBar.SetPaneText(0, "");
    return 0;
}

void CVurFrm::OnClose() { ShowWindow(SW_MINIMIZE); }

void CVurFrm::OnDestroy() {
    // The state is stored before the base class runs, while the window can still be asked whether
    // it is minimised.
    appWriteProfileInt("Spectra", "Iconic", IsIconic() ? 1 : 0, 0);
    CZylMDI::OnDestroy();
}

void CVurFrm::OnMDIActivate(BOOL activate, CWnd* activated, CWnd* deactivated) {
    CZylMDI::OnMDIActivate(activate, activated, deactivated);
    if (activate) tbDisplay(TBTYPE_GRAPH);
}

BOOL CVurFrm::OnNcActivate(BOOL active) {
    // The crosshair ends both when the window gains and when it loses activation, whereas the
    // graph is invalidated only on gaining it.
    vurEndCrosshair();
    if (active) vurInvalidateGraph(16);
    return CZylMDI::OnNcActivate(active);
}

void CVurFrm::SetReadout(const char* text) {
    // The text may arrive before the status bar exists or after it is gone, and is then dropped. A
    // null text empties the pane.
    if (::IsWindow(m_statusBar.m_hWnd)) m_statusBar.SetPaneText(0, text ? text : "");
}

CString CVurFrm::GetReadout() const {
    return ::IsWindow(m_statusBar.m_hWnd) ? m_statusBar.GetPaneText(0) : CString();
}

DWORD CVurFrm::CloseSubDoc(int ask, int passOn, DWORD subDoc) {
    if (HOSAGetOnCommandInfo(503, nullptr)) return 1;
    // Number 0 means the window as a whole, which is minimised rather than closed, and left as it
    // is when passOn is set. The answer is 1 either way.
    if (subDoc == 0) {
        if (!passOn) docMinimize(m_hWnd);
        return 1;
    }
    // The bound is tested on the full 32 bits, before the number is narrowed: 65537 would
    // otherwise turn into slot 1.
    if (subDoc > vurSlotCount()) return 0;
    spectra_frame::SlotScope scope(static_cast<WORD>(subDoc));
    // The answer 2 means that the user cancelled or the save failed; the slot is then kept. With
    // ask at 0, changes are dropped without a question.
    if (ask && !SaveModifiedSubDoc(subDoc)) return 2;
    vurDeleteSlot(static_cast<WORD>(subDoc - 1));
    return 1;
}

int CVurFrm::EnumSubDocs(ZYLMDIENUMPROC callback, long lParam) {
    for (WORD n = 1; n <= vurSlotCount(); ++n) {
        const tagSPCSLOT* s = vurSlot(static_cast<WORD>(n - 1));
        // Empty slots are skipped, and the callback gets numbers counted from 1. Its first zero
        // answer ends the walk, which then answers 0 as well.
        if (s && s->inUse && !callback(this, n, lParam)) return 0;
    }
    return 1;
}

DWORD CVurFrm::GetActiveSubDoc() { return static_cast<DWORD>(vurActiveIndex() + 1); }

int CVurFrm::GetSubDocPathName(char* buffer, DWORD size, DWORD subDoc) {
    const tagSPCSLOT* s = vurSlot(static_cast<WORD>(spectra_frame::slotOf(subDoc) - 1));
    if (!s || !buffer || size == 0) return 0;
    // An empty path is copied too, so the caller finds a terminated text even when the answer is
    // 0.
    vurCopyText(buffer, size, s->path);
    return s->path[0] ? 1 : 0;
}

int CVurFrm::GetSubDocTitle(char* buffer, DWORD size, DWORD subDoc) {
    if (!buffer || size == 0) return 0;
    // Here 0 asks for the title of the window itself, unlike in GetSubDocPathName, where it stands
    // for the active slot.
    if (subDoc == 0) {
        GetWindowText(buffer, static_cast<int>(size));
        return 1;
    }
    const tagSPCSLOT* s = vurSlot(static_cast<WORD>(spectra_frame::slotOf(subDoc) - 1));
    vurCopyText(buffer, size, s ? s->header.title : "");
    return 1;
}

int CVurFrm::IsModifiedSubDoc(DWORD subDoc) {
    const tagSPCSLOT* s = vurSlot(static_cast<WORD>(spectra_frame::slotOf(subDoc) - 1));
    return s && s->modified ? 1 : 0;
}

DWORD CVurFrm::SaveSubDoc(int saveAs, DWORD subDoc) {
    // An override other than 0xFFFF takes precedence over the slot the caller asked for.
    const WORD forced = spectra::module().saveOverride;
    const WORD slot = forced != 0xFFFF                  ? forced
                      : subDoc >= 1 && subDoc <= 0xFFFE ? static_cast<WORD>(subDoc)
                                                        : static_cast<WORD>(vurActiveIndex() + 1);
    // The document learns from the module which slot it is to work on, so the scope has to last
    // until the save has returned.
    spectra_frame::SlotScope scope(slot);
    char path[MAX_PATH] = "";
    // For Save As the path stays empty, as it does for a spectrum that has none yet; DoSave then
    // asks for a name.
    if (!saveAs) GetSubDocPathName(path, sizeof path, slot);
    CDocument* doc = spectra::module().document;
    return doc && doc->DoSave(path, TRUE) ? 1 : 0;
}

int CVurFrm::SaveModifiedSubDoc(DWORD subDoc) {
    const WORD forced = spectra::module().saveOverride;
    const WORD slot = forced != 0xFFFF ? forced : spectra_frame::slotOf(subDoc);
    spectra_frame::SlotScope scope(slot);
    const tagSPCSLOT* s = vurSlot(static_cast<WORD>(slot - 1));
    // Nothing to save counts as success, so a caller that is closing the slot goes on without a
    // question.
    if (!s || !s->modified) return 1;
    const int answer = utlWarning(spectra::resources(), nullptr, 1523, MB_YESNOCANCEL | MB_ICONQUESTION,
                                  static_cast<unsigned>(slot), s->path[0] ? s->path : s->header.title);
    // No also answers 1: the caller may go on and the changes are lost. Anything other than Yes or
    // No is taken as Cancel and answers 0.
    if (answer == IDNO) return 1;
    if (answer != IDYES) return 0;
    CDocument* doc = spectra::module().document;
    return !doc || doc->DoFileSave() ? 1 : 0;
}

int CVurFrm::SetActiveSubDoc(DWORD subDoc) {
    if (subDoc == 0) return 1;
    const WORD slot = spectra_frame::slotOf(subDoc);
    // The image manager's current item is set as well as the displayed slot, so that the two
    // agree.
    tbSetItem(TBTYPE_GRAPH, TBROLE_CURRENT, slot);
    vurShowSlot(static_cast<WORD>(slot - 1));
    return 1;
}

void CVurFrm::SetModifiedSubDocFlag(int modified, DWORD subDoc) {
    // The signed comparison sends 0 and numbers from 0x80000000 up to the active slot, and the
    // second test does the same for those above 0xFFFE. Number 5 stays slot 5.
    const WORD slot = static_cast<LONG>(subDoc) <= 0 || subDoc > 0xFFFE ? static_cast<WORD>(vurActiveIndex() + 1)
                                                                         : static_cast<WORD>(subDoc);
    tagSPCSLOT* s = vurSlot(static_cast<WORD>(slot - 1));
    if (!s) return;
    s->modified = modified ? 1 : 0;
    // The list keeps its own copy of the flag, so it has to be told whenever the slot's flag
    // changes here.
    tbSetList(TBTYPE_GRAPH, static_cast<BYTE>(slot), TBPROP_FLAG, s->modified, 0);
}

int CVurFrm::SetSubDocPathName(const char* path, DWORD subDoc) {
    tagSPCSLOT* s = vurSlot(static_cast<WORD>(spectra_frame::slotOf(subDoc) - 1));
    // A null path clears the stored one. The answer is 1 even when there is no such slot.
    if (s) vurCopyText(s->path, path ? path : "");
    return 1;
}

void vurShowReadout(const char* text) {
    // The module keeps the window as a plain frame pointer; when it is null or of another class,
    // the cast gives null and the text is dropped.
    if (auto* frame = dynamic_cast<CVurFrm*>(spectra::module().frame)) frame->SetReadout(text);
}

void vurActivateFrame() {
    CFrameWnd* frame = spectra::module().frame;
    if (!frame || !::IsWindow(frame->m_hWnd)) return;
    // SW_SHOW would leave a minimised window minimised, so that case needs SW_RESTORE.
    if (frame->IsIconic())
        frame->ShowWindow(SW_RESTORE);
    else
        frame->ShowWindow(SW_SHOW);
    docSetActive(frame->m_hWnd, 0);
}

void vurShowFrame() {
    CFrameWnd* frame = spectra::module().frame;
    // Unlike vurActivateFrame, this does not restore or show the window itself before making it
    // the active document.
    if (frame && ::IsWindow(frame->m_hWnd)) docSetActive(frame->m_hWnd, 0);
}
