#include "drag_support.h"

#include <afx/docmanager.h>
#include <afx/doctemplate.h>
#include <afx/winapp.h>

#include <cstring>
#include <string>

#include "zylbase/image_buffers.h"
#include "zylbase/image_events.h"
#include "zylbase/image_files.h"
#include "zylbase/image_properties.h"
#include "zylgal/requests.h"
#include "kpx/camera.h"
#include "page.h"
#include "zylutil/drag_service.h"
#include "zylutil/stock_objects.h"

namespace zylgal {

namespace {

HWND g_acceptedSource = nullptr;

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
    if (item.dwItem && !item.szPath[0]) return true;
    if (!item.szPath[0]) return false;
    if (docIsImageFile(item.szPath, 0, 0x1000001)) return true;
    if (other) *other = true;
    return !isOpenDocument(item.szPath);
}

bool checkDragSource(HWND target, WPARAM state, LPARAM lParam) {
    if (state != DRAG_FEEDBACK_ENTER) return g_acceptedSource != nullptr;
    const HWND source = reinterpret_cast<HWND>(lParam);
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
    const bool graphs = tbGetVisibleType() == TBTYPE_GRAPH;
    WORD position = graphs ? tbGetItem(TBTYPE_IMAGE, TBROLE_CURRENT) : targetItem;
    const WORD last = tbGetItemCount(TBTYPE_IMAGE);
    tagDRAGITEM item;
    for (DWORD index = 0; dragReadItem(source, target, index, 0, item); ++index) {
        bool other = false;
        if (!isDropAcceptable(item, &other)) continue;
        if (other) {
            CWinApp* app = AfxGetApp();
            if (!app || !app->OpenDocumentFile(item.szPath)) break;
            continue;
        }
        if (position < 1 || position > last || !imgLoad(position, item.szPath)) break;
        const std::string full(item.szPath);
        const size_t slash = full.find_last_of("/\\");
        imgSetPropStr(position, 1, full.substr(slash == std::string::npos ? 0 : slash + 1).c_str());
        imgRaiseChanged(position, IMGCHANGE_TITLE | IMGCHANGE_SIZE | IMGCHANGE_TYPE);
        if (position + 1 > last) break;  // the last item: nothing more is loaded
        ++position;
    }
    return true;
}

}  // namespace zylgal

namespace zylgal {

LRESULT dropOnItem(HWND window, HWND source, WORD target, WORD* moved) {
    if (moved) *moved = 0;
    if (loadDroppedFiles(window, source, target)) return target;
    if (dragGetID(source) != kListDragId) return static_cast<LRESULT>(target) - 1;
    const WORD sourceItem = static_cast<WORD>(dragRequest(source, 0, 0));
    if (sourceItem != target && target != 255) {
        tbSendNotification(WM_TBNOTIFY, TBN_ITEM,
                           static_cast<LPARAM>((((target & 255) << 8) | (sourceItem & 255)) << 16) | 5);
        if (moved) *moved = sourceItem;
    }
    return 0;
}

void tellSourceDropDone(HWND source, HWND target) {
    if (::IsWindow(source)) ::SendMessage(source, WM_DRAGDONE, reinterpret_cast<WPARAM>(target), 0);
}

}  // namespace zylgal
