// The request functions that act on the visible page's list: scrolling it
// while a drag rests near its edge and its pictures' colours.
#include <afx/wnd.h>

#include "drag_feedback.h"
#include "page_kinds.h"
#include "thumb_list.h"
#include "zylgal/requests.h"
#include "zylgal/tab_container.h"

namespace {

zylgal::GalleryPage* visibleManagerPage() {
    const zylgal::TabPage* tab = zylgal::visibleTab();
    return tab ? tab->page : nullptr;
}

}  // namespace

extern "C" BOOL tbDragDropScroll(void) {
    zylgal::GalleryPage* page = visibleManagerPage();
    const HWND list = page ? page->listWindow() : nullptr;
    if (!::IsWindow(list)) return FALSE;
    return zylgal::autoScrollWhileDragging(list, page->scrollZone(), zylgal::kDragScrollDelay, nullptr, true);
}

extern "C" int tbUpdateGalleryColors(CWnd*, CPalette* palette, BOOL background) {
    const zylgal::TabPage* tab = zylgal::visibleTab();
    if (!tab || tab->style != zylgal::kGalleryPage || !tab->page) return 0;
    zylgal::ThumbList* list = static_cast<zylgal::ImagePage*>(tab->page)->list();
    return list ? list->updatePalette(palette, background) : 0;
}
