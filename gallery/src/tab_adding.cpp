// Adding a tab: its record, its page and its last-used flag from the
// profile.
#include <cstdio>
#include <cstring>

#include "local_strings.h"
#include "page_kinds.h"
#include "tab_window.h"
#include "zylgal/tab_container.h"
#include "zylutil/profile.h"

BOOL tbAddTabItem(int style, int type, int subtype, DWORD iconMask, int, LPCSTR title, void* bitmap, void* bitmap2, int itemCount,
                  TBNOTIFYPROC notify) {
    if (!zylgal::containerExists() || style < zylgal::kListPage || style > zylgal::kInfoPage) return FALSE;
    zylgal::GalleryPage* page = zylgal::makePage(static_cast<WORD>(style), static_cast<WORD>(type),
                                                 static_cast<WORD>(subtype), iconMask, itemCount);
    RECT area{0, 0, 0, 0};
    HWND parent = zylgal::pageParent();
    if (parent) ::GetClientRect(parent, &area);
    // The page belongs to this function until addPage stores it; from then on destroyContainer
    // deletes it.
    if (!page->create(parent, area)) {
        delete page;
        return FALSE;
    }
    zylgal::TabPage record{page->window(), static_cast<WORD>(type), static_cast<WORD>(subtype),
                           static_cast<WORD>(style), notify};
    record.iconMask = iconMask;
    record.page = page;
    record.image = zylgal::addTabImage(bitmap, bitmap2);
    const std::string section = zylgal::plainString(zylgal::kSectionImageManager);
    // writeTabSettings stores the flag under the same tabKey, so the last used tab is known again
    // at the next start.
    record.lastUsed = appGetProfileInt(section.c_str(), zylgal::tabKey(record.type, record.subtype).c_str(), 1, 3) != 0;
    std::snprintf(record.title, sizeof(record.title), "%s", title ? title : "");
    // Label and title start out equal, so tabTipTextAt gives no tip until drawTab has shortened
    // the label.
    std::memcpy(record.label, record.title, sizeof(record.label));
    zylgal::addPage(record);
    // The record must be in place first, because insertTabItem reads it by index. While the
    // container adds its default tabs in WM_CREATE this call does nothing; their items are
    // inserted there afterwards.
    zylgal::insertAddedTabItem(zylgal::pageCount() - 1);
    return TRUE;
}
