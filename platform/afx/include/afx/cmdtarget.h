#pragma once
// Command targets and message maps.
//
// A class that handles messages or commands declares DECLARE_MESSAGE_MAP()
// and lists its handlers between BEGIN_MESSAGE_MAP(Class, Base) and
// END_MESSAGE_MAP(). Each entry stores a small thunk that calls the member
// handler with the message unpacked into the handler's parameters, so the
// table holds no casts between member-pointer types. Handlers are named
// with their class: ON_COMMAND(ID_FILE_OPEN, &CMyApp::OnFileOpen).
//
// Lookup walks the class's own table first and then the tables of its
// bases; the first matching entry wins.
#include <windows.h>

#include "afx/object.h"
#include "afx/string.h"

class CCmdTarget;
class CCmdUI;
class CWnd;
class CMenu;

// Notification codes carried with a command id through OnCmdMsg.
#define CN_COMMAND 0
#define CN_UPDATE_COMMAND_UI ((UINT)(-1))

// Framework messages.
#define WM_SETMESSAGESTRING 0x0362
#define WM_IDLEUPDATECMDUI 0x0363
#define WM_INITIALUPDATE 0x0364
#define WM_RECALCPARENT 0x0368
#define WM_SIZEPARENT 0x0361
#define WM_FLOATSTATUS 0x036D
#define WM_HELPHITTEST 0x0366  // help context of a point (lParam: the client point)

// Filled by OnCmdMsg when a caller only asks whether a handler exists.
struct AFX_CMDHANDLERINFO {
    CCmdTarget* pTarget;
};

// The extra data of a WM_NOTIFY routed through OnCmdMsg.
struct AFX_NOTIFY {
    LRESULT* pResult;
    NMHDR* pNMHDR;
};

// One message or command as it reaches a message-map thunk.
struct AfxMsgCall {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    UINT nID;    // command or control id (commands, notifications)
    UINT nCode;  // notification code (commands, notifications)
    void* pExtra;  // CCmdUI* for updates, AFX_NOTIFY* for notifications
};

// Calls one handler. The result is the message's result; for ON_COMMAND_EX
// and the _EX notifications it is the handler's "handled" answer.
using AfxMsgThunk = LRESULT (*)(CCmdTarget* target, AfxMsgCall& call);

// How an entry is matched.
enum AfxEntryKind : UINT {
    AfxEntry_Message,     // window message nMessage
    AfxEntry_Registered,  // registered message whose number is in *pnMessage
    AfxEntry_Command,     // WM_COMMAND with code nCode and id in [nID, nLastID]
    AfxEntry_CommandEx,   // as Command; thunk answers whether it handled it
    AfxEntry_Notify,      // WM_NOTIFY with code nCode and id in [nID, nLastID]
    AfxEntry_NotifyEx,    // as Notify; thunk answers whether it handled it
    AfxEntry_Reflect,     // in a control's map: message nMessage (with code nCode
                          // for WM_COMMAND and WM_NOTIFY) that its parent got from it
    AfxEntry_ReflectEx,   // as Reflect; a thunk answering 0 leaves it to the parent
    AfxEntry_End
};

struct AFX_MSGMAP_ENTRY {
    AfxEntryKind kind;
    UINT nMessage;
    UINT nCode;
    UINT nID;
    UINT nLastID;
    const UINT* pnMessage;  // AfxEntry_Registered only
    AfxMsgThunk pfn;
};

struct AFX_MSGMAP {
    const AFX_MSGMAP* (*pfnGetBaseMap)();
    const AFX_MSGMAP_ENTRY* lpEntries;
};

#define afx_msg

#define DECLARE_MESSAGE_MAP()                      \
protected:                                         \
    static const AFX_MSGMAP* GetThisMessageMap();  \
    const AFX_MSGMAP* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                       \
    const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); } \
    const AFX_MSGMAP* theClass::GetThisMessageMap() {                                \
        using ThisClass = theClass;                                                  \
        using TheBaseClass = baseClass;                                              \
        static const AFX_MSGMAP_ENTRY entries[] = {

#define END_MESSAGE_MAP()                                                     \
    { AfxEntry_End, 0, 0, 0, 0, nullptr, nullptr }                            \
    }                                                                         \
    ;                                                                         \
    static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap, entries}; \
    return &messageMap;                                                       \
    }

// The thunk of one entry: `body` sees `self` (the target as ThisClass*) and
// `call` (the AfxMsgCall) and yields an LRESULT.
#define AFX_THUNK(body)                                                   \
    [](CCmdTarget* target, AfxMsgCall& call) -> LRESULT {                 \
        [[maybe_unused]] ThisClass* self = static_cast<ThisClass*>(target); \
        (void)call;                                                       \
        body;                                                             \
    }

#define AFX_COMMAND_ENTRY(kind, code, first, last, body) \
    {kind, WM_COMMAND, (UINT)(code), (UINT)(first), (UINT)(last), nullptr, AFX_THUNK(body)},

// ---- commands -------------------------------------------------------------
// void f()
#define ON_COMMAND(id, memberFxn) \
    AFX_COMMAND_ENTRY(AfxEntry_Command, CN_COMMAND, id, id, (self->*(memberFxn))(); return TRUE)
// void f(UINT id)
#define ON_COMMAND_RANGE(id, idLast, memberFxn) \
    AFX_COMMAND_ENTRY(AfxEntry_Command, CN_COMMAND, id, idLast, (self->*(memberFxn))(call.nID); return TRUE)
// BOOL f(UINT id): FALSE lets the command go on to the next target.
#define ON_COMMAND_EX(id, memberFxn) \
    AFX_COMMAND_ENTRY(AfxEntry_CommandEx, CN_COMMAND, id, id, return (self->*(memberFxn))(call.nID))
#define ON_COMMAND_EX_RANGE(id, idLast, memberFxn) \
    AFX_COMMAND_ENTRY(AfxEntry_CommandEx, CN_COMMAND, id, idLast, return (self->*(memberFxn))(call.nID))
// void f(CCmdUI*)
#define ON_UPDATE_COMMAND_UI(id, memberFxn)                      \
    AFX_COMMAND_ENTRY(AfxEntry_Command, CN_UPDATE_COMMAND_UI, id, id, \
                      (self->*(memberFxn))(static_cast<CCmdUI*>(call.pExtra)); return TRUE)
#define ON_UPDATE_COMMAND_UI_RANGE(id, idLast, memberFxn)            \
    AFX_COMMAND_ENTRY(AfxEntry_Command, CN_UPDATE_COMMAND_UI, id, idLast, \
                      (self->*(memberFxn))(static_cast<CCmdUI*>(call.pExtra)); return TRUE)
// Control notifications sent as WM_COMMAND (BN_CLICKED, EN_CHANGE …): void f()
#define ON_CONTROL(code, id, memberFxn) \
    AFX_COMMAND_ENTRY(AfxEntry_Command, code, id, id, (self->*(memberFxn))(); return TRUE)
#define ON_CONTROL_RANGE(code, id, idLast, memberFxn) \
    AFX_COMMAND_ENTRY(AfxEntry_Command, code, id, idLast, (self->*(memberFxn))(call.nID); return TRUE)
#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(BN_CLICKED, id, memberFxn)
#define ON_BN_DOUBLECLICKED(id, memberFxn) ON_CONTROL(BN_DOUBLECLICKED, id, memberFxn)
#define ON_EN_CHANGE(id, memberFxn) ON_CONTROL(EN_CHANGE, id, memberFxn)
#define ON_EN_KILLFOCUS(id, memberFxn) ON_CONTROL(EN_KILLFOCUS, id, memberFxn)
#define ON_EN_SETFOCUS(id, memberFxn) ON_CONTROL(EN_SETFOCUS, id, memberFxn)
#define ON_LBN_SELCHANGE(id, memberFxn) ON_CONTROL(LBN_SELCHANGE, id, memberFxn)
#define ON_LBN_DBLCLK(id, memberFxn) ON_CONTROL(LBN_DBLCLK, id, memberFxn)
#define ON_CBN_SELCHANGE(id, memberFxn) ON_CONTROL(CBN_SELCHANGE, id, memberFxn)
#define ON_CBN_EDITCHANGE(id, memberFxn) ON_CONTROL(CBN_EDITCHANGE, id, memberFxn)
#define ON_CBN_DROPDOWN(id, memberFxn) ON_CONTROL(CBN_DROPDOWN, id, memberFxn)

// ---- notifications (WM_NOTIFY) --------------------------------------------
// void f(NMHDR*, LRESULT*)
#define AFX_NOTIFY_ARGS static_cast<AFX_NOTIFY*>(call.pExtra)->pNMHDR, static_cast<AFX_NOTIFY*>(call.pExtra)->pResult
#define ON_NOTIFY(code, id, memberFxn)                                                     \
    {AfxEntry_Notify, WM_NOTIFY, (UINT)(code), (UINT)(id), (UINT)(id), nullptr,            \
     AFX_THUNK((self->*(memberFxn))(AFX_NOTIFY_ARGS); return TRUE)},
// void f(UINT id, NMHDR*, LRESULT*)
#define ON_NOTIFY_RANGE(code, id, idLast, memberFxn)                                        \
    {AfxEntry_Notify, WM_NOTIFY, (UINT)(code), (UINT)(id), (UINT)(idLast), nullptr,         \
     AFX_THUNK((self->*(memberFxn))(call.nID, AFX_NOTIFY_ARGS); return TRUE)},
// BOOL f(UINT id, NMHDR*, LRESULT*): FALSE lets the notification go on.
#define ON_NOTIFY_EX(code, id, memberFxn)                                                  \
    {AfxEntry_NotifyEx, WM_NOTIFY, (UINT)(code), (UINT)(id), (UINT)(id), nullptr,          \
     AFX_THUNK(return (self->*(memberFxn))(call.nID, AFX_NOTIFY_ARGS))},
#define ON_NOTIFY_EX_RANGE(code, id, idLast, memberFxn)                                    \
    {AfxEntry_NotifyEx, WM_NOTIFY, (UINT)(code), (UINT)(id), (UINT)(idLast), nullptr,      \
     AFX_THUNK(return (self->*(memberFxn))(call.nID, AFX_NOTIFY_ARGS))},

// ---- any message ----------------------------------------------------------
// LRESULT f(WPARAM, LPARAM)
#define ON_MESSAGE(message, memberFxn)                                  \
    {AfxEntry_Message, (UINT)(message), 0, 0, 0, nullptr,               \
     AFX_THUNK(return (self->*(memberFxn))(call.wParam, call.lParam))},
// `nMessageVariable` is a UINT set from RegisterWindowMessage before use.
#define ON_REGISTERED_MESSAGE(nMessageVariable, memberFxn)             \
    {AfxEntry_Registered, 0, 0, 0, 0, &(nMessageVariable),             \
     AFX_THUNK(return (self->*(memberFxn))(call.wParam, call.lParam))},
// A window message with a hand-written thunk body (used by the ON_WM_ macros).
#define AFX_WM_ENTRY(message, body) {AfxEntry_Message, (UINT)(message), 0, 0, 0, nullptr, AFX_THUNK(body)},

// ---- command targets ------------------------------------------------------
class CCmdTarget : public CObject {
    DECLARE_DYNAMIC(CCmdTarget)
public:
    CCmdTarget() = default;
    ~CCmdTarget() override = default;

    // Looks for a handler of command nID with code nCode in this target's
    // message map and calls it. With pHandlerInfo only says whether one
    // exists (and fills pHandlerInfo->pTarget). Frames, views, documents
    // and the application override it to route the command further.
    virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo);

    // Hourglass cursor while a long operation runs, through the
    // application's DoWaitCursor (nothing without an application).
    void BeginWaitCursor();
    void EndWaitCursor();
    void RestoreWaitCursor();

    static const AFX_MSGMAP* GetThisMessageMap();
    virtual const AFX_MSGMAP* GetMessageMap() const;

    // The first entry of this object's maps (own class first, then bases)
    // for which match(entry) holds; NULL when none does.
    template <class Match>
    const AFX_MSGMAP_ENTRY* FindEntry(Match match) const {
        for (const AFX_MSGMAP* map = GetMessageMap(); map; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr)
            for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e->kind != AfxEntry_End; ++e)
                if (match(*e)) return e;
        return nullptr;
    }
    // The first entry that matches a window message.
    const AFX_MSGMAP_ENTRY* FindMessageEntry(UINT message) const;
    // The first command or notification entry for code and id.
    const AFX_MSGMAP_ENTRY* FindCommandEntry(UINT message, UINT nCode, UINT nID) const;
};

// Dispatches command nID/nCode to `target` through its message map: the
// default work of CCmdTarget::OnCmdMsg, callable on any target.
BOOL AfxDispatchCmdMsg(CCmdTarget* target, UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo);

// ---- command user-interface updates ---------------------------------------
// Asks the command targets for the state of one command: enabled, checked,
// radio, text. The menu form is built in here; tool bars and status bars
// derive their own forms and override the virtual operations.
class CCmdUI {
public:
    CCmdUI() = default;
    virtual ~CCmdUI() = default;

    virtual void Enable(BOOL on = TRUE);
    virtual void SetCheck(int check = 1);  // 0 unchecked, 1 checked, 2 indeterminate
    virtual void SetRadio(BOOL on = TRUE);
    virtual void SetText(LPCSTR text);

    // Lets the next target in the route handle the update as well.
    void ContinueRouting() { m_bContinueRouting = TRUE; }

    // Routes the update request to `target`. When nobody handles it and
    // disableIfNoHandler is set, the item is disabled unless a command
    // handler exists for it. Returns whether a handler was found.
    virtual BOOL DoUpdate(CCmdTarget* target, BOOL disableIfNoHandler);

    UINT m_nID = 0;
    UINT m_nIndex = 0;
    UINT m_nIndexMax = 0;
    // Menu form: the menu and its item; NULL otherwise.
    HMENU m_hMenu = nullptr;
    HMENU m_hSubMenu = nullptr;  // the item opens this popup
    CMenu* m_pMenu = nullptr;
    CMenu* m_pSubMenu = nullptr;
    // Other forms (tool bar, status bar, dialog bar): the bar window.
    CWnd* m_pOther = nullptr;

    BOOL m_bEnableChanged = FALSE;
    BOOL m_bContinueRouting = FALSE;
};

// Asks a command's update handlers whether it is enabled, touching no menu
// or bar: the command is enabled unless a handler says otherwise.
class CTestCmdUI : public CCmdUI {
public:
    void Enable(BOOL on = TRUE) override {
        m_bEnabled = on;
        m_bEnableChanged = TRUE;
    }
    void SetCheck(int) override {}
    void SetRadio(BOOL) override {}
    void SetText(LPCSTR) override {}
    BOOL m_bEnabled = TRUE;
};

// Updates every item of a popup menu through `target` (the frame that owns
// the menu): what the frame does on WM_INITMENUPOPUP.
void AfxUpdateMenuCmdUI(HMENU popup, CCmdTarget* target, BOOL disableIfNoHandler);
