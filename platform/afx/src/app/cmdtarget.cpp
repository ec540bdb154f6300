/*
 * Finds the message map entry that answers a window message or command, and for commands also
 * calls its handler. AfxDispatchCmdMsg walks a target's map and then its base maps, filtering by
 * message, code and id range; the two find methods hand similar tests to FindEntry. The wait
 * cursor calls go to the application object as a step of 1, -1 or 0.
 */
#include "afx/cmdtarget.h"

#include "afx/winapp.h"

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

namespace {

const AFX_MSGMAP_ENTRY kNoEntries[] = {{AfxEntry_End, 0, 0, 0, 0, nullptr, nullptr}};
// The null base getter ends the walk up the maps in AfxDispatchCmdMsg.
const AFX_MSGMAP kCmdTargetMap = {nullptr, kNoEntries};

bool isCommandKind(AfxEntryKind kind) {
    return kind == AfxEntry_Command || kind == AfxEntry_CommandEx || kind == AfxEntry_Notify ||
           kind == AfxEntry_NotifyEx;
}

}  // namespace

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap() { return &kCmdTargetMap; }
const AFX_MSGMAP* CCmdTarget::GetMessageMap() const { return GetThisMessageMap(); }

const AFX_MSGMAP_ENTRY* CCmdTarget::FindMessageEntry(UINT message) const {
    return FindEntry([message](const AFX_MSGMAP_ENTRY& e) {
        // A registered message gets its number at run time, so the entry points at it; while that
        // number is zero the entry matches nothing.
        return (e.kind == AfxEntry_Message && e.nMessage == message) ||
               (e.kind == AfxEntry_Registered && e.pnMessage && *e.pnMessage != 0 && *e.pnMessage == message);
    });
}

const AFX_MSGMAP_ENTRY* CCmdTarget::FindCommandEntry(UINT message, UINT nCode, UINT nID) const {
    return FindEntry([=](const AFX_MSGMAP_ENTRY& e) {
        return isCommandKind(e.kind) && e.nMessage == message && e.nCode == nCode && nID >= e.nID && nID <= e.nLastID;
    });
}

BOOL AfxDispatchCmdMsg(CCmdTarget* target, UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    // Notifications travel with their WM_NOTIFY code in the high word.
    UINT message = WM_COMMAND;
    UINT code = UINT(nCode);
    if (nCode != int(CN_UPDATE_COMMAND_UI) && HIWORD(UINT(nCode)) == WM_NOTIFY) {
        message = WM_NOTIFY;
        // Sign-extended to equal the entry's code, since many notification codes are negative:
        // 0xFFFE in the low word becomes -2, held as 0xFFFFFFFE.
        code = UINT(short(LOWORD(UINT(nCode))));
    }
    // Walk every matching entry: a _EX handler may decline and let the next
    // entry (or the next target) have the command.
    for (const AFX_MSGMAP* map = target->GetMessageMap(); map;
         map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
        for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e->kind != AfxEntry_End; ++e) {
            if (!isCommandKind(e->kind) || e->nMessage != message || e->nCode != code || nID < e->nID ||
                nID > e->nLastID)
                continue;
            // With pHandlerInfo the call is a query: it names the target and runs no handler, so a
            // _EX entry counts as found though it might decline.
            if (pHandlerInfo) {
                pHandlerInfo->pTarget = target;
                return TRUE;
            }
            AfxMsgCall call{message, 0, 0, nID, code, pExtra};
            LRESULT handled = e->pfn(target, call);
            if (e->kind == AfxEntry_CommandEx || e->kind == AfxEntry_NotifyEx) {
                if (handled) return TRUE;
                continue;
            }
            // A plain entry takes the command whatever its handler returned.
            return TRUE;
        }
    }
    return FALSE;
}

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    return AfxDispatchCmdMsg(this, nID, nCode, pExtra, pHandlerInfo);
}

namespace {
void waitCursor(int code) {
    if (CWinApp* app = AfxGetApp()) app->DoWaitCursor(code);
}
}  // namespace

void CCmdTarget::BeginWaitCursor() { waitCursor(1); }
void CCmdTarget::EndWaitCursor() { waitCursor(-1); }
void CCmdTarget::RestoreWaitCursor() { waitCursor(0); }
