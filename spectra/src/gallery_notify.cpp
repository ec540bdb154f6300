// The module's tab in the image manager: adding it, and the callback that
// answers the manager's questions about graph items (empty, picture, texts,
// protection) and carries out the user's actions on them (delete, activate,
// operand roles, copy by dragging, information, selection clicks).
#include <afx/gdi.h>
#include <afx/mdi.h>
#include <afx/winapp.h>
#include <afx/wnd.h>

#include <cstdio>

#include "helpers.h"
#include "info_sheet.h"
#include "module.h"
#include "overlays.h"
#include "print.h"
#include "selection.h"
#include "slots.h"
#include "spectra/spectra.h"
#include "gallery_tab.h"
#include "zylgal/requests.h"
#include "zylgal/tab_container.h"
#include "zylutil/profile.h"

namespace spectra_gallery_notify {

constexpr WORD kOriginPlain = 1, kOriginList = 5, kOriginDouble = 515;

bool graphTabExists() {
    for (size_t i = 0; i < zylgal::pageCount(); ++i)
        if (const zylgal::TabPage* page = zylgal::pageAt(i); page && page->type == TBTYPE_GRAPH) return true;
    return false;
}

constexpr WORD kOriginRecord = 513;
constexpr UINT kCmdSaveSubDoc = 104, kCmdFileSpectrum = 3480, kCmdRepeatQuery = 3479;

void postCommand(UINT id) {
    if (CWnd* main = AfxGetMainWnd()) ::PostMessage(main->m_hWnd, WM_COMMAND, MAKEWPARAM(id, 0x100), 0);
}

void sendCommand(UINT id, WORD notification) {
    if (CWnd* main = AfxGetMainWnd()) ::SendMessage(main->m_hWnd, WM_COMMAND, MAKEWPARAM(id, notification), 0);
}

// The items an action on `item` covers: the whole selection when the item
// is part of it (or, with `anySelection`, when several spectra are
// selected at all), else the item alone. 0xFFFF ends the walk.
template <class Action>
void forEachItem(WORD item, Action action, bool anySelection = false) {
    if (anySelection ? !vurAreMultiSelected() : !vurGetSelection(item)) {
        if (item != 0xFFFF) action(item);
        return;
    }
    for (WORD i = vurGetFirstSelectedLB(); i != 0xFFFF; i = vurGetNextSelectedLB()) action(i);
}

void deleteItems(WORD item) {
    // Nothing at all when any selected spectrum is write-protected.
    DWORD isProtected = 1;
    if (vurGetPropertyOfSelection(SPCPROP_PROTECTION, &isProtected) != 0) return;
    forEachItem(item, [](WORD number) {
        if (number == 0 || number > vurSlotCount() || vurIsProtected(number)) return;
        const WORD index = static_cast<WORD>(number - 1);
        if (vurConfirmDelete(index)) vurDeleteSlot(index);
    });
}

// Each item that may serve as a source is saved by the host's save command,
// which reaches the spectrum window's save with the item as its override.
void saveItems(WORD item) {
    WORD& saving = spectra::module().saveOverride;
    forEachItem(
        item,
        [&](WORD number) {
            saving = number;
            if (vurCheckSourceSlot(number, true, true)) sendCommand(kCmdSaveSubDoc, 0);
        },
        true);
    saving = 0xFFFF;
}

// Files the items as records of the image database, through its entry
// point bound by name while the archive module is loaded.
void fileItems(WORD item) {
    auto& insert = spectra::module().insertSpectrumRecord;
    if (!insert) {
        if (HMODULE archive = ::GetModuleHandle("archive.dlx"))
            insert = reinterpret_cast<int (*)(int)>(::GetProcAddress(archive, "dbInsertSpectrumRecord"));
    }
    if (!insert) return;
    forEachItem(item, [insert](WORD number) { insert(number); });
}

// The graph tab came into view: the spectrum window becomes the active
// document window as it is (a minimised window stays minimised).
void activateSpectrumWindow() {
    CFrameWnd* frame = spectra::module().frame;
    auto* main = dynamic_cast<CMDIFrameWnd*>(AfxGetMainWnd());
    if (frame && ::IsWindow(frame->m_hWnd) && main && main->m_hWndMDIClient)
        ::SendMessage(main->m_hWndMDIClient, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(frame->m_hWnd), 0);
}

void activate(WORD item) {
    tbSetItem(TBTYPE_GRAPH, TBROLE_CURRENT, item);
    tbSetItem(TBTYPE_GRAPH, TBROLE_SRC, item);
    const WORD next = vurNextWritableSlot(item);
    if (next != 0xFFFF) tbSetItem(TBTYPE_GRAPH, TBROLE_DEST, next);
    vurShowSlot(static_cast<WORD>(item - 1));
    vurShowFrame();
}

// Each source is offered for the next free target; a declined copy moves
// on to the next source with the same target.
void dragCopy(WORD item, WORD target) {
    const WORD tableSize = static_cast<WORD>(vurSlotCount() + 1);
    forEachItem(item, [&](WORD source) {
        if (target > tableSize || !vurConfirmCopy(static_cast<WORD>(source - 1))) return;
        vurCopySpectrum(source, target);
        ++target;
    });
}

// The document and the printer act on the given slot while it prints.
class CommandSlotScope {
public:
    explicit CommandSlotScope(WORD number) : previous_(spectra::module().documentSlot) {
        spectra::module().documentSlot = number;
    }
    ~CommandSlotScope() { spectra::module().documentSlot = previous_; }
    CommandSlotScope(const CommandSlotScope&) = delete;
    CommandSlotScope& operator=(const CommandSlotScope&) = delete;

private:
    WORD previous_;
};

void printItems(WORD item) {
    forEachItem(
        item,
        [](WORD number) {
            CommandSlotScope scope(number);
            vurPrintSlot(number, 1);
        },
        true);
}

// A graph dropped on the active one becomes one of its overlays, through
// the dialog that chooses the overlay's position.
void overlay(WORD item) {
    const WORD active = static_cast<WORD>(vurActiveIndex() + 1);
    if (vurIsProtected(active)) {
        vurProtectedWarning(nullptr, active);
        return;
    }
    if (item != 0 && item <= vurSlotCount() + 1 && vurCanOverlay(vurActiveIndex(), static_cast<WORD>(item - 1)))
        vurOverlayAt(static_cast<WORD>(item - 1));
}

void assignRole(WORD role, WORD item) {
    if (role == TBROLE_DEST && tbGetList(TBTYPE_GRAPH, item, TBPROP_PROTECTION, 0) > 0) {
        vurProtectedWarning(nullptr, item);
        return;
    }
    tbSetItem(TBTYPE_GRAPH, role, item);
}

LRESULT onRequest(LPARAM argument) {
    auto* r = reinterpret_cast<tagTBREQUEST*>(argument);
    if (!r || r->dwMagic != TBREQUEST_MAGIC || r->dwOpcode != 25 || r->wType != TBTYPE_GRAPH) return 0;
    DWORD inUse = 0;
    vurGetProp(r->wItem, SPCPROP_INUSE, &inUse);
    r->dwResult = inUse ? 0 : 1;
    return 0;
}

LRESULT onAction(WPARAM code, LPARAM argument) {
    const auto packed = static_cast<DWORD>(argument);
    const WORD origin = LOWORD(packed);
    const WORD item = static_cast<WORD>((packed >> 16) & 0xFF), second = static_cast<WORD>(packed >> 24);
    switch (code) {
    case 1000:
        if (origin == kOriginList) deleteItems(item);
        return 0;
    case 1001:
        if (origin == kOriginList) saveItems(item);
        if (origin == kOriginDouble) postCommand(101);
        return 0;
    case 1002:
        if (origin == kOriginList) printItems(item);
        if (origin == kOriginDouble) postCommand(106);
        return 0;
    case 1003:
        if (origin == kOriginList) fileItems(item);
        if (origin == kOriginRecord || origin == kOriginDouble) sendCommand(kCmdFileSpectrum, 0x100);
        if (origin == kOriginDouble) sendCommand(kCmdRepeatQuery, 0x100);
        return 0;
    case TBN_ITEM:
        if (origin == kOriginPlain && HIWORD(packed) != 0 && HIWORD(packed) <= vurSlotCount() + 1u)
            activate(HIWORD(packed));
        else if (origin == kOriginList)
            dragCopy(item, second);
        else if (origin == kOriginDouble)
            vurShowInfoSheet(0);
        return 0;
    case TBN_OPERAND:
        if (origin == kOriginList) assignRole(item, second);
        return 0;
    case TBN_FOREIGNDROP:
        if (origin == kOriginList) overlay(HIWORD(packed));
        return 0;
    }
    return 0;
}

}  // namespace spectra_gallery_notify

LRESULT CALLBACK vurGalleryNotify(HWND, UINT message, WPARAM code, LPARAM argument) {
    namespace sg = spectra_gallery_notify;
    if (message == WM_TBREQUEST) return code == TBREQUEST_MAGIC ? sg::onRequest(argument) : 0;
    if (message != WM_TBNOTIFY) return 0;
    switch (code) {
    case TBN_MINIPIC: {
        auto* r = reinterpret_cast<tagTBMINIPIC*>(argument);
        INT width = static_cast<INT>(r->dwWidth), height = static_cast<INT>(r->dwHeight);
        if (CBitmap* picture = vurGetBitmapObject(CWnd::FromHandle(r->hSender), r->wItem, &width, &height)) {
            r->pPicture = picture;
            r->dwWidth = static_cast<DWORD>(width);
            r->dwHeight = static_cast<DWORD>(height);
        }
        return 0;
    }
    case TBN_LABELTIP: {
        auto* r = reinterpret_cast<tagTBTIPTEXT*>(argument);
        char title[SPC_TITLE + 1] = "";
        const BOOL found = vurGetProp(r->wItem, SPCPROP_TITLE, title);
        if (r->pszText && r->dwSize) std::snprintf(r->pszText, r->dwSize, "%s", title);
        return found;
    }
    case TBN_PICTURETIP: {
        auto* r = reinterpret_cast<tagTBTIPTEXT*>(argument);
        DWORD channels = 0;
        vurGetProp(r->wItem, SPCPROP_CHANNELS, &channels);
        if (!r->pszText || !r->dwSize) return 0;
        if (channels == 0)
            r->pszText[0] = 0;
        else
            std::snprintf(r->pszText, r->dwSize, "%u %s", static_cast<unsigned>(channels), vurLoadString(1005));
        return 0;
    }
    case TBN_PROTECTED: {
        auto* r = reinterpret_cast<tagTBREQUEST*>(argument);
        DWORD flag = 0;
        vurGetProp(r->wItem, SPCPROP_PROTECTION, &flag);
        r->dwResult = flag;
        return 0;
    }
    case TBN_TABVISIBLE: sg::activateSpectrumWindow(); return 0;
    case TBN_SHOWINFO: return vurShowInfoSheet(static_cast<WORD>(argument));
    case TBN_OTHERTYPECLICK: vurOnSelectClick(static_cast<WORD>(argument)); return 0;
    case TBN_CLEARMULTISEL: return vurDeleteMultiSel() & 0xFFFF;
    default: return sg::onAction(code, argument);
    }
}

BOOL vurAddGalleryTab() {
    if (!zylgal::containerExists()) return FALSE;
    if (spectra_gallery_notify::graphTabExists()) return TRUE;
    char title[81];
    std::snprintf(title, sizeof title, "%s", vurLoadString(1050));
    const bool asList = appGetProfileInt("Spectra", vurLoadString(2003), 0, 0) != 0;
    const int count = vurSlotCount();
    // The tab's picture and its mask join the manager's image list, which
    // copies them: the wrappers go when the tab is added.
    CBitmap picture, mask;
    picture.Attach(::LoadBitmap(vurGetModuleInstance(), MAKEINTRESOURCE(1000)));
    mask.Attach(::LoadBitmap(vurGetModuleInstance(), MAKEINTRESOURCE(1010)));
    if (!tbAddTabItem(asList ? 1 : 2, TBTYPE_GRAPH, asList ? 3 : 4, 31, 3, title, &picture, &mask, count,
                      &vurGalleryNotify))
        return FALSE;
    for (WORD number = 1; number <= count + 1; ++number) {
        const tagSPCSLOT* slot = vurSlot(static_cast<WORD>(number - 1));
        if (slot && slot->inUse)
            vurSetFilledItem(number, *slot, 0);
        else
            vurSetEmptyItem(number);
    }
    const DWORD one = 1;
    tbSetList(TBTYPE_GRAPH, 1, TBPROP_SELECTION, one, 0);
    return TRUE;
}
