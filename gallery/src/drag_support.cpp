/*
 * Decides whether a drag may be dropped on a list and carries out the drop. On entering,
 * checkDragSource looks for one acceptable item and remembers its source; later drag states reuse
 * that answer without reading the items again. On a drop, dropOnItem first tries to load files,
 * and only a source that offers none is treated as a list item to be moved. The move itself is
 * sent out as a notification and not done here.
 */
#include "drag_support.h"

#include <afx/docmanager.h>
#include <afx/doctemplate.h>
#include <afx/winapp.h>

#include <cstring>
#include <string>

#include "zylbase/file_types.h"
#include "zylbase/image_buffers.h"
#include "zylbase/image_events.h"
#include "zylbase/multi_load.h"
#include "zylgal/requests.h"
#include "kpx/camera.h"
#include "page.h"
#include "zylutil/drag_service.h"
#include "zylutil/stock_objects.h"

namespace zylgal {

namespace {

// Null means that the last source to enter was refused.
HWND g_acceptedSource = nullptr;

// Document type codes of the base library, and the flag of loads that come
// from a drop.
constexpr WORD kSpectrumWindow = 4;
constexpr WORD kImageDatabaseWindow = 12;
constexpr DWORD kLoadFlags = 0x10000;

// After each dropped file the load moves on to the next item of the type
// (the context); past the last item the load stops.
BOOL advanceLoadPosition(void* context, WORD* position) {
    // TRUE lets the load go on and FALSE stops it. With 3 items, position 2 becomes 3; from 3 the
    // next would be 4, so the load stops and the position stays 3.
    if (!context || !position) return TRUE;
    const WORD next = static_cast<WORD>(*position + 1);
    if (next > tbGetItemCount(*static_cast<const WORD*>(context))) return FALSE;
    *position = next;
    return TRUE;
}

// A template that has the file open says so when asked to match it.
bool isOpenDocument(const char* path) {
    CWinApp* app = AfxGetApp();
    if (!app || !app->m_pDocManager) return false;
    for (POSITION pos = app->m_pDocManager->GetFirstDocTemplatePosition(); pos;) {
        CDocument* open = nullptr;
        if (app->m_pDocManager->GetNextDocTemplate(pos)->MatchDocType(path, open) == CDocTemplate::yesAlreadyOpen)
            return true;
    }
    return false;
}

}  // namespace

bool severalSelected(GalleryPage* page) {
    if (!page) return false;
    const WORD first = page->table().firstSelected();
    // Equal first and last items mean a single selection, so no counting is needed.
    return first != 0xFFFF && first != page->table().lastSelected();
}

bool isLiveBuffer(GalleryPage* page, WORD item) {
    return page && page->type() == TBTYPE_IMAGE && tbGetVisibleType() == TBTYPE_IMAGE && camGetAcquisitionStatus() &&
           camGetAcquisitionBuffer() == item;
}

bool liveBufferAlone(GalleryPage* page, WORD item) { return isLiveBuffer(page, item) && !severalSelected(page); }

LRESULT stockCursorResult(int index) { return reinterpret_cast<LRESULT>(utlGetStockObject(index)); }

bool isDropAcceptable(const tagDRAGITEM& item, bool* other) {
    if (other) *other = false;
    // An item with a number but no path is accepted without any file test; one with neither is
    // refused.
    if (item.dwItem && !item.szPath[0]) return true;
    if (!item.szPath[0]) return false;
    if (docIsImageFile(item.szPath, 0, 0x1000001)) return true;
    const WORD documentType = sysFileToMDIType(1, item.szPath, 0);
    if (documentType == kSpectrumWindow) return true;
    // Marks files that loadDroppedFiles must open without an item position. It is set even if the
    // next line refuses the file, so callers must look at the result first.
    if (other) *other = true;
    return documentType == kImageDatabaseWindow || !isOpenDocument(item.szPath);
}

bool checkDragSource(HWND target, WPARAM state, LPARAM lParam) {
    if (state != DRAG_FEEDBACK_ENTER) return g_acceptedSource != nullptr;
    const HWND source = reinterpret_cast<HWND>(lParam);
    // Cleared before the checks, so a refused source cannot inherit the acceptance of an earlier
    // one.
    g_acceptedSource = nullptr;
    if (!::IsWindow(source)) return false;
    tagDRAGITEM item;
    for (DWORD index = 0; dragReadItem(source, target, index, 1, item); ++index)
        if (isDropAcceptable(item, nullptr)) {
            g_acceptedSource = source;
            return true;
        }
    return false;
}

bool loadDroppedFiles(HWND target, HWND source, WORD targetItem) {
    if (!::IsWindow(source) || !(dragGetProps(source) & DRAG_FILESOURCE)) return false;
    // Files go into image buffers: from the active one when graphs are shown.
    WORD itemType = TBTYPE_IMAGE;
    WORD position = tbGetVisibleType() == TBTYPE_GRAPH ? tbGetItem(TBTYPE_IMAGE, TBROLE_CURRENT) : targetItem;
    tagDRAGITEM item;
    // One position serves the whole loop, so each file carries on from where the one before left
    // it. Unacceptable items are skipped, while a load that does not answer 1 ends the loop.
    for (DWORD index = 0; dragReadItem(source, target, index, 0, item); ++index) {
        bool other = false;
        if (!isDropAcceptable(item, &other)) continue;
        const int loaded = other ? sysMultiLoad(item.szPath, 0, kLoadFlags, 0, 0)
                                 : sysMultiLoadEx(item.szPath, &position, kLoadFlags, 0, index, &advanceLoadPosition,
                                                  &itemType);
        if (loaded != 1) break;
    }
    // True says that the source offered files, even if none was loaded, so dropOnItem does not go
    // on to a move.
    return true;
}

}  // namespace zylgal

namespace zylgal {

LRESULT dropOnItem(HWND window, HWND source, WORD target, WORD* moved) {
    if (moved) *moved = 0;
    if (loadDroppedFiles(window, source, target)) return target;
    if (dragGetID(source) != kListDragId) return static_cast<LRESULT>(target) - 1;
    const WORD sourceItem = static_cast<WORD>(dragRequest(source, 0, 0));
    // Dropping an item on itself or on no item (255) sends nothing and leaves moved at 0. For
    // source 5 and target 3 the parameter is 0x03050005: target, source, then the constant 5 in
    // the low word.
    if (sourceItem != target && target != 255) {
        tbSendNotification(WM_TBNOTIFY, TBN_ITEM,
                           static_cast<LPARAM>((((target & 255) << 8) | (sourceItem & 255)) << 16) | 5);
        if (moved) *moved = sourceItem;
    }
    return 0;
}

void tellSourceDropDone(HWND source, HWND target) {
    // Sent, not posted, so the source has dealt with the end of the drop before this returns.
    if (::IsWindow(source)) ::SendMessage(source, WM_DRAGDONE, reinterpret_cast<WPARAM>(target), 0);
}

}  // namespace zylgal
