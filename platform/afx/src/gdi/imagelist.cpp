// Image-list wrapper.
#include "afx/imagelist.h"

#include "afx/module_state.h"
#include "gdi/handle_map.h"

namespace {

// Never freed, so it outlives wrappers that have static lifetime.
orv_afx::HandleMap<CImageList, HIMAGELIST>& imageListMap() {
    static auto* map = new orv_afx::HandleMap<CImageList, HIMAGELIST>;
    return *map;
}

}  // namespace

IMPLEMENT_DYNCREATE(CImageList, CObject)

CImageList::~CImageList() { DeleteImageList(); }

CImageList* CImageList::FromHandle(HIMAGELIST h) {
    return imageListMap().fromHandle(h, [](HIMAGELIST list) {
        auto* o = new CImageList;
        o->m_hImageList = list;
        return o;
    });
}

void CImageList::DeleteTempMap() {
    // With the handle cleared, ~CImageList has nothing to destroy and the borrowed list survives.
    imageListMap().deleteTemporary([](CImageList* o) { o->m_hImageList = nullptr; });
}

BOOL CImageList::Attach(HIMAGELIST h) {
    if (!h) return FALSE;
    // The wrapper owns one list at a time, so the old one is destroyed first. A null handle never
    // gets this far.
    DeleteImageList();
    m_hImageList = h;
    imageListMap().attach(h, this);
    return TRUE;
}

HIMAGELIST CImageList::Detach() {
    HIMAGELIST h = m_hImageList;
    if (h && imageListMap().lookupPermanent(h) == this) imageListMap().detach(h);
    m_hImageList = nullptr;
    return h;
}

BOOL CImageList::DeleteImageList() {
    HIMAGELIST h = Detach();
    return h ? ImageList_Destroy(h) : FALSE;
}

BOOL CImageList::Create(UINT bitmapId, int cx, int grow, COLORREF maskColor) {
    // The bitmap is a strip cut into images cx wide: 64 pixels with cx 16 give four. Pixels of
    // maskColor become transparent.
    return Attach(ImageList_LoadBitmap(AfxGetResourceHandle(), MAKEINTRESOURCE(bitmapId), cx, grow, maskColor));
}
