/*
 * Maps a page style (1 list, 2 gallery, 3 information) to a newly allocated page object; for
 * another style the answer is null.
 */
#include "page_kinds.h"

namespace zylgal {

GalleryPage* makePage(WORD style, WORD type, WORD subtype, DWORD iconMask, int itemCount) {
    switch (style) {
    case kListPage: return new BufferPage(type, subtype, iconMask, itemCount);
    case kGalleryPage: return new ImagePage(type, subtype, iconMask, itemCount);
    case kInfoPage: return new InfoPage(type, subtype, iconMask, itemCount);
    default: return nullptr;
    }
}

}  // namespace zylgal
