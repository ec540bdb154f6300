// Drops on a viewport: image-manager items shown in or copied into it,
// image files loaded into it and the viewports after it.
#include "mvp_internal.h"

#include <kpx/monitors.h>
#include <kpx/views.h>
#include <kpx/display.h>
#include <zylbase/image_buffers.h>
#include <zylbase/image_events.h>
#include <zylbase/image_properties.h>
#include <zylbase/multi_load.h>
#include <zylgal/requests.h>
#include <zylmain/documents.h>
#include <zylutil/drag_service.h>
#include <zylutil/stock_objects.h>

namespace mvp {

namespace {

// The image manager's lists drag with this id.
constexpr DWORD kManagerListDragId = 16;
constexpr DWORD kViewportDragId = 256;
constexpr DWORD kViewportDragFlags = 0x22028;
// RegisterDropTarget passes the length of this list as a literal 3, so a new id needs that number
// raised too.
constexpr DWORD kAcceptedDragIds[] = {kManagerListDragId, 2048, 1024};
constexpr DWORD kImageFileFlags = 0x1000001;

// Shared by all viewports: set when a drag enters one, read while it moves over it and cleared
// when it leaves.
HWND acceptedSource = nullptr;

// The drop menu's commands and what they act on: the buffer dropped with
// the right button and the engine view it was dropped on.
enum : UINT { kDropMenuCopy = 40001, kDropMenuShow = 40002, kDropMenuImageList = 40003 };
// These two outlive ShowDropMenu because the menu answers through OnCommand, which receives just
// the command number.
WORD dropMenuSource = 0;
int dropMenuTarget = 0;

// An item without a path must carry a non-zero number; an item with a path must name a file
// recognised as an image.
bool acceptable(const tagDRAGITEM& item) {
    if (item.szPath[0] == '\0') return item.dwItem != 0;
    return docIsImageFile(item.szPath, 0, kImageFileFlags) != FALSE;
}

// An entry in either of the two lists is enough to make the buffer refuse a drop.
bool protectedBuffer(WORD buffer) {
    return tbGetList(1, buffer, 103, 0) != 0 || tbGetList(1, buffer, 107, 0) != 0;
}

// Where the files of a drop go: the view the drop began at and the view
// whose buffer takes the next file.
struct DropLoad {
    int startView = 0;
    int currentView = 0;
    WORD buffer = 0;
};

// Called back by the multi-file loader when it needs another place for an image. It moves on to
// the next image viewport and hands over that viewport's buffer, or answers FALSE when there is
// none, leaving the position unchanged.
BOOL nextViewport(void* context, WORD* buffer) {
    auto* load = static_cast<DropLoad*>(context);
    const int next = viewGetNextImageViewport(load->startView, load->currentView);
    if (next == 0) return FALSE;
    load->currentView = next;
    load->buffer = viewGetImage(next);
    *buffer = load->buffer;
    return TRUE;
}

}  // namespace

}  // namespace mvp

void CMvpViewport::RegisterDropTarget() {
    dragRegister(m_hWnd, mvp::kViewportDragFlags, mvp::kViewportDragId, mvp::kAcceptedDragIds, 3, nullptr);
}

// The answer is the cursor to show. Entering looks through the source's items once and then falls
// through to the same answer as moving, so later moves need not read the items again.
LRESULT CMvpViewport::OnDragFeedback(WPARAM state, LPARAM lParam) {
    switch (state) {
    case DRAG_FEEDBACK_ENTER: {
        mvp::acceptedSource = nullptr;
        HWND source = reinterpret_cast<HWND>(lParam);
        if (::IsWindow(source)) {
            tagDRAGITEM item;
            // One acceptable item is enough; DropFiles skips the unsuitable ones later.
            for (DWORD index = 0; dragReadItem(source, m_hWnd, index, 1, item); ++index)
                if (mvp::acceptable(item)) {
                    mvp::acceptedSource = source;
                    break;
                }
        }
        [[fallthrough]];
    }
    case DRAG_FEEDBACK_OVER: {
        // Protection is tested on each move, because the buffer shown may change during the drag.
        const bool open = mvp::acceptedSource != nullptr && m_pRecord != nullptr && !mvp::protectedBuffer(m_pRecord->buffer);
        return reinterpret_cast<LRESULT>(utlGetStockObject(open ? UTL_STOCK_DROP : UTL_STOCK_NODROP));
    }
    case DRAG_FEEDBACK_LEAVE:
        mvp::acceptedSource = nullptr;
        return reinterpret_cast<LRESULT>(utlGetStockObject(UTL_STOCK_NODROP));
    default: return 0;
    }
}

LRESULT CMvpViewport::OnDragBegin(WPARAM, LPARAM) { return 1; }

// Answers the buffer number counted from zero: buffer 5 gives 4.
LRESULT CMvpViewport::OnDragEnd(WPARAM, LPARAM) { return m_pRecord ? LRESULT(m_pRecord->buffer) - 1 : 0; }

// A drag from the image manager's lists opens the menu if it was made with the right button and
// otherwise acts at once; other sources are read as a list of items. The source is told when
// handling is finished, but not if the drop was turned away at the first test.
LRESULT CMvpViewport::OnDrop(WPARAM wParam, LPARAM lParam) {
    HWND source = reinterpret_cast<HWND>(wParam);
    CMvpView* view = mvp::view();
    if (!::IsWindow(source) || m_pRecord == nullptr || view == nullptr) return 0;
    const int target = viewGetIDFromMvpID(int(m_index));
    if (dragGetID(source) == mvp::kManagerListDragId && !dragLeftButton())
        ShowDropMenu(WORD(dragRequest(source, 0, 0)), target, reinterpret_cast<const tagDRAGSTATE*>(lParam));
    else if (dragGetID(source) == mvp::kManagerListDragId)
        DropItem(WORD(dragRequest(source, 0, 0)), target);
    else
        DropFiles(source, target);
    ::SendMessage(source, WM_DRAGDONE, reinterpret_cast<WPARAM>(m_hWnd), 0);
    return 1;
}

void CMvpViewport::ShowDropMenu(WORD source, int target, const tagDRAGSTATE* state) {
    if (state == nullptr) return;
    POINT point{state->x, state->y};
    // The drag reports a position inside this window, while the menu is placed in screen
    // coordinates.
    ClientToScreen(&point);
    mvp::dropMenuSource = source;
    mvp::dropMenuTarget = target;
    kpxTrackDropMenu(m_hWnd, point);
}

BOOL CMvpViewport::OnCommand(WPARAM wParam, LPARAM lParam) {
    // The remembered values are those of the last menu opened on any viewport, so they are
    // meaningful just for the three drop commands; other commands go to the base class.
    const WORD source = mvp::dropMenuSource;
    const int target = mvp::dropMenuTarget;
    switch (LOWORD(wParam)) {
    case mvp::kDropMenuCopy: {
        const WORD shown = viewGetImage(target);
        // The copy overwrites the buffer the view shows now, so that buffer's protection is
        // tested, not the source's.
        if (!imgGetProtection(shown)) imgCopy(source, shown);
        return TRUE;
    }
    case mvp::kDropMenuShow: viewSetImage(target, source); return TRUE;
    case mvp::kDropMenuImageList: monSetImageList(target, source, nullptr); return TRUE;
    default: return CWnd::OnCommand(wParam, lParam);
    }
}

// Control copies, Shift sets the image list, and with neither key the dropped item is shown.
// Control is tested first, so it wins when both are held. The caller has already made sure that
// the record exists.
void CMvpViewport::DropItem(WORD source, int target) {
    // Read before anything changes, since the last branch still needs the former image after the
    // view has been given a new one.
    const WORD shown = viewGetImage(target);
    if (::GetKeyState(VK_CONTROL) & 0x8000) {
        if (imgAreMultiSelected())
            monCopySelectionFBToViewportFB(0, target, 1);
        else if (!imgGetProtection(shown) && imgCopy(source, shown))
            dspUpdateIdle();
    } else if (::GetKeyState(VK_SHIFT) & 0x8000) {
        monSetImageList(target, source, nullptr);
        dspUpdateIdle();
    } else if (imgAreMultiSelected() && imgGetSelection(source)) {
        monLinkSelectionToViewport(0, target, 1);
    } else if (source != m_pRecord->buffer) {
        viewSetImage(target, source);
        recViewSetImage(target, shown);
    }
}

void CMvpViewport::DropFiles(HWND source, int target) {
    CSetLoadMdiType scope(0);
    // Loading starts with the buffer of the viewport under the drop. The loader and nextViewport
    // both work on this structure, so the position carries over from one item to the next.
    mvp::DropLoad load{target, target, m_pRecord->buffer};
    tagDRAGITEM item;
    for (DWORD index = 0; dragReadItem(source, m_hWnd, index, 0, item); ++index) {
        // Stops once the destination number exceeds the item count of list 1, before another file
        // is read.
        if (load.buffer > tbGetItemCount(1)) break;
        if (!mvp::acceptable(item)) continue;
        // Any result but 1 ends the whole drop, while an unsuitable item above is merely skipped.
        // The update after the loop runs either way, so images already loaded are shown.
        if (sysMultiLoadEx(item.szPath, &load.buffer, 0x10000, 0, item.dwItem, &mvp::nextViewport, &load) != 1) break;
    }
    bmpUpdateView(0);
}
