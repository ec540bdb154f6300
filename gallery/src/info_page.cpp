#include "page_kinds.h"

namespace zylgal {

// Item properties are shown from the buffers themselves: sets only refresh
// the item's nodes, gets copy nothing.
LRESULT InfoPage::onRequest(tagTBREQUEST& r) {
    if ((r.dwOpcode == 1 || r.dwOpcode == 2) && r.wType == type()) {
        const bool valid = r.wItem >= 1 && r.wItem <= itemCount();
        if (r.dwOpcode == 2) r.dwResult = valid ? 0 : static_cast<DWORD_PTR>(-1);
        else if (valid && (r.wProperty == TBPROP_REFRESH || r.wProperty == TBPROP_PROTECTION || r.wProperty == TBPROP_PROTECTION2))
            repaintItem(r.wItem - 1, true, false);
        return 1;
    }
    return GalleryPage::onRequest(r);
}

}  // namespace zylgal
