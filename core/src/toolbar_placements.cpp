// Registered bitmaps placed in one bar: their images in the bar's image
// list, the bookkeeping of image indexes when a placement goes, image size
// switches and reloads after a system colour change.
#include "toolbar_internal.h"
#include "zylmain/bar_states.h"
#include "zylmain/toolbar_bitmaps.h"

using zylmain::isSeparator;

namespace {

// The bars hold the refresh lock while their buttons change.
class RefreshLockOfPlacements {
public:
    // The lock lasts as long as the object, so early returns such as the one in DeleteButtonsOf
    // also release it. The bar must outlive it.
    explicit RefreshLockOfPlacements(CZylToolBar* bar) : m_bar(bar) { bar->EnableRefresh(FALSE); }
    ~RefreshLockOfPlacements() { m_bar->EnableRefresh(TRUE); }
    // A copy would release the lock a second time.
    RefreshLockOfPlacements(const RefreshLockOfPlacements&) = delete;
    RefreshLockOfPlacements& operator=(const RefreshLockOfPlacements&) = delete;

private:
    CZylToolBar* m_bar;
};

// With null module handles the control takes the IDs as bitmap handles. Zero means that it refused
// the exchange.
BOOL replaceImages(HWND bar, HBITMAP old, HBITMAP now, int count) {
    TBREPLACEBITMAP replace{nullptr, reinterpret_cast<UINT_PTR>(old), nullptr, reinterpret_cast<UINT_PTR>(now), count};
    return BOOL(::SendMessage(bar, TB_REPLACEBITMAP, 0, reinterpret_cast<LPARAM>(&replace)));
}

}  // namespace

// Returns the bar's placement of the bitmap in its own image size, adding it only if it is not
// there yet. Null if the ID is 0, no such size is registered or the control refuses the images.
CBarBitmap* CZylToolBar::LoadBitmap(UINT bitmapID) {
    if (bitmapID == 0) return nullptr;
    CBitmapInfo* variant = GetBitmapOfSize(m_sizeImage, bitmapID);
    if (!variant) return nullptr;
    if (CLoadedBitmap* loaded = variant->GetStored(&m_arrayLoadedBitmaps))
        if (CBarBitmap* placed = GetBitmapByInfoPtr(loaded)) return placed;
    return AddBitmap(*variant);
}

CBarBitmap* CZylToolBar::AddBitmap(const CBitmapInfo& info) {
    if (!m_hWnd) return nullptr;
    CBarBitmap* placed = info.CreateBarBitmap(&m_arrayLoadedBitmaps, m_sizeImage);
    if (!placed) return nullptr;
    TBADDBITMAP add{nullptr, reinterpret_cast<UINT_PTR>(placed->GetBitmap()->GetBitmapHandle())};
    const auto index =
        int(SendMessage(TB_ADDBITMAP, WPARAM(placed->GetBitmap()->GetImageCount()), reinterpret_cast<LPARAM>(&add)));
    // The control refused the images. The placement is not in the list yet, so it is deleted here;
    // once added, it belongs to the list.
    if (index < 0) {
        delete placed;
        return nullptr;
    }
    // The images follow one another from this index, so a button shows image n of the bitmap with
    // iBitmap = start + n.
    placed->SetStartIndex(UINT(index));
    m_listBitmaps.AddTail(placed);
    return placed;
}

POSITION CZylToolBar::GetBitmapPosByImageIndex(int index) const {
    // A button without an image has a negative index, which belongs to no placement.
    if (index < 0) return nullptr;
    for (POSITION pos = m_listBitmaps.GetHeadPosition(); pos;) {
        // GetNext moves `pos` on, so the place of the tested element is kept for the caller to
        // remove or replace.
        POSITION at = pos;
        if (static_cast<CBarBitmap*>(m_listBitmaps.GetNext(pos))->HoldsImage(index)) return at;
    }
    return nullptr;
}

CBarBitmap* CZylToolBar::GetBitmapByImageIndex(int index) const {
    POSITION pos = GetBitmapPosByImageIndex(index);
    return pos ? static_cast<CBarBitmap*>(m_listBitmaps.GetAt(pos)) : nullptr;
}

POSITION CZylToolBar::GetBitmapPosByInfoPtr(const CLoadedBitmap* loaded) const {
    for (POSITION pos = m_listBitmaps.GetHeadPosition(); pos;) {
        POSITION at = pos;
        // Compared by address, as bars share the loaded bitmaps; another size of the same ID is
        // another object.
        if (static_cast<CBarBitmap*>(m_listBitmaps.GetNext(pos))->GetBitmap() == loaded) return at;
    }
    return nullptr;
}

CBarBitmap* CZylToolBar::GetBitmapByInfoPtr(const CLoadedBitmap* loaded) const {
    POSITION pos = GetBitmapPosByInfoPtr(loaded);
    return pos ? static_cast<CBarBitmap*>(m_listBitmaps.GetAt(pos)) : nullptr;
}

// Turns an image index of this bar into that of the same image in `target`, loading the bitmap
// there if needed. Index 13 in a placement starting at 10 becomes 43 where the target's starts at
// 40. On failure the index is unchanged.
BOOL CZylToolBar::MapBitmapIndex(CZylToolBar* target, int* imageIndex) {
    if (!imageIndex) return FALSE;
    // No image is the same in each bar.
    if (*imageIndex == -1) return TRUE;
    if (!target || target->m_hWnd == m_hWnd) return FALSE;
    CBarBitmap* source = GetBitmapByImageIndex(*imageIndex);
    CBarBitmap* placed = source ? target->LoadBitmap(source->GetBitmap()->GetBitmapID()) : nullptr;
    if (!placed) return FALSE;
    *imageIndex += int(placed->GetStartIndex()) - int(source->GetStartIndex());
    return TRUE;
}

// Removes the placement that held the image once no button shows any of its images. TRUE if it is
// still in use or was removed, FALSE if none holds the index or the removal failed.
BOOL CZylToolBar::CheckDeleteBitmap(int imageIndex) {
    POSITION pos = GetBitmapPosByImageIndex(imageIndex);
    if (!pos) return FALSE;
    const auto* placed = static_cast<CBarBitmap*>(m_listBitmaps.GetAt(pos));
    for (int i = 0; i < zylmain::controlButtonCount(m_hWnd); ++i) {
        const TBBUTTON button = zylmain::controlButton(m_hWnd, i);
        // A separator's iBitmap is a width and could look like an image index by chance.
        if (!isSeparator(button) && placed->HoldsImage(button.iBitmap)) return TRUE;
    }
    return DeleteBarBitmap(pos, FALSE);
}

// Its buttons must be gone before. With `keepIndexes` the indexes after it are not moved up, and
// the caller answers for them.
BOOL CZylToolBar::DeleteBarBitmap(POSITION pos, BOOL keepIndexes) {
    auto* placed = static_cast<CBarBitmap*>(m_listBitmaps.GetAt(pos));
    // If the control refuses, the list stays as it was and still matches the control's images.
    if (m_hWnd && !replaceImages(m_hWnd, placed->GetBitmap()->GetBitmapHandle(), nullptr, 0)) return FALSE;
    // Read before the placement is deleted, as the index correction needs both.
    const int count = placed->GetBitmap()->GetImageCount();
    const int start = int(placed->GetStartIndex());
    delete placed;
    m_listBitmaps.RemoveAt(pos);
    if (!keepIndexes) AdjustBitmapIndex(count, start);
    return TRUE;
}

// Frees the list's records only; the control is sent nothing and its images stay.
void CZylToolBar::RemoveAllBitmaps() {
    while (!m_listBitmaps.IsEmpty()) delete static_cast<CBarBitmap*>(m_listBitmaps.RemoveHead());
}

// Closes the gap left by `count` images removed at `start`. After 5 images at 10 have gone, a
// button with image 17 gets 12 and a placement starting at 15 starts at 10.
void CZylToolBar::AdjustBitmapIndex(int count, int start) {
    if (count == 0) return;
    if (m_hWnd) {
        RefreshLockOfPlacements lock(this);
        for (int i = zylmain::controlButtonCount(m_hWnd) - 1; i >= 0; --i) {
            TBBUTTON button = zylmain::controlButton(m_hWnd, i);
            if (isSeparator(button) || button.iBitmap <= start) continue;
            button.iBitmap -= count;
            // The button is deleted and inserted again at the same place, so the order of the bar
            // does not change.
            SendMessage(TB_DELETEBUTTON, WPARAM(i));
            SendMessage(TB_INSERTBUTTON, WPARAM(i), reinterpret_cast<LPARAM>(&button));
        }
    }
    for (POSITION pos = m_listBitmaps.GetHeadPosition(); pos;) {
        auto* placed = static_cast<CBarBitmap*>(m_listBitmaps.GetNext(pos));
        if (int(placed->GetStartIndex()) > start) placed->SetStartIndex(placed->GetStartIndex() - UINT(count));
    }
}

BOOL CZylToolBar::DeleteButtonsOf(const CBarBitmap* placed) {
    RefreshLockOfPlacements lock(this);
    // From the end, because a deletion moves the buttons after it and would make a forward loop
    // skip one.
    for (int i = zylmain::controlButtonCount(m_hWnd) - 1; i >= 0; --i) {
        const TBBUTTON button = zylmain::controlButton(m_hWnd, i);
        if (isSeparator(button) || !placed->HoldsImage(button.iBitmap)) continue;
        if (!SendMessage(TB_DELETEBUTTON, WPARAM(i))) return FALSE;
    }
    return TRUE;
}

BOOL CZylToolBar::RemoveBitmapFromToolBar(const CLoadedBitmap* loaded) {
    POSITION pos = GetBitmapPosByInfoPtr(loaded);
    // A bar without the bitmap has nothing to remove, which counts as success for RemoveBitmap.
    if (!pos) return TRUE;
    if (!m_hWnd) return FALSE;
    // The buttons go first; otherwise they would point to images that are no longer there.
    if (!DeleteButtonsOf(static_cast<CBarBitmap*>(m_listBitmaps.GetAt(pos))) || !DeleteBarBitmap(pos, FALSE))
        return FALSE;
    NMTOOLBAR record{};
    record.iItem = -1;
    NotifyOwner(TBN_TOOLBARCHANGE, &record);
    return TRUE;
}

// Takes the bitmap out of every listed bar before it is unregistered. The first bar that fails
// ends the call: the bitmap stays registered, while bars handled earlier have already lost its
// buttons.
BOOL CZylToolBar::RemoveBitmap(UINT bitmapID, const CSize& imageSize) {
    if (CLoadedBitmap* loaded = CBitmapInfo::GetStoredByIDSize(&m_arrayLoadedBitmaps, bitmapID, imageSize)) {
        for (POSITION pos = m_ToolBarList.GetHeadPosition(); pos;) {
            auto* bar = static_cast<CZylToolBar*>(m_ToolBarList.GetNext(pos));
            if (!bar->RemoveBitmapFromToolBar(loaded)) return FALSE;
        }
    }
    return UnRegisterBitmap(bitmapID, imageSize);
}

// Exchanges each placement for the same bitmap in the bar's present image size. A placement
// without such a variant, or whose exchange fails, stays as it is.
void CZylToolBar::UpdateBitmapSize() {
    RefreshLockOfPlacements lock(this);
    for (POSITION pos = m_listBitmaps.GetHeadPosition(); pos;) {
        POSITION at = pos;
        auto* placed = static_cast<CBarBitmap*>(m_listBitmaps.GetNext(pos));
        CBitmapInfo* variant = GetBitmapOfSize(m_sizeImage, placed->GetBitmap()->GetBitmapID());
        if (!variant || placed->GetBitmap()->GetImageSize() == m_sizeImage) continue;
        CBarBitmap* exchanged = variant->CreateBarBitmap(&m_arrayLoadedBitmaps, m_sizeImage);
        if (!exchanged) continue;
        if (!replaceImages(m_hWnd, placed->GetBitmap()->GetBitmapHandle(), exchanged->GetBitmap()->GetBitmapHandle(),
                           exchanged->GetBitmap()->GetImageCount())) {
            delete exchanged;
            continue;
        }
        // With the start index carried over, the buttons keep their image indexes and need no
        // change.
        exchanged->SetStartIndex(placed->GetStartIndex());
        m_listBitmaps.SetAt(at, exchanged);
        // Only after the control and the list have both gone over to the new one.
        delete placed;
    }
}

LRESULT CZylToolBar::OnSetBitmapSize(WPARAM, LPARAM lParam) {
    // The control must take the new image size before its bitmaps are exchanged.
    const LRESULT result = Default();
    const CSize size(LOWORD(lParam), HIWORD(lParam));
    if (size != m_sizeImage) m_sizeImage = size;
    UpdateBitmapSize();
    return result;
}

// Loads the bitmap anew and exchanges it in all bars that show it. The old handle is needed to
// name the images to replace, so it is deleted only after the last bar.
BOOL CZylToolBar::ReplaceBitmap(CLoadedBitmap* loaded, BOOL mark) {
    HBITMAP old = loaded ? loaded->GetBitmapHandle() : nullptr;
    if (!old || !loaded->Load(CSize(-1, -1))) return FALSE;
    for (POSITION pos = m_ToolBarList.GetHeadPosition(); pos;) {
        auto* bar = static_cast<CZylToolBar*>(m_ToolBarList.GetNext(pos));
        if (!bar->m_hWnd) continue;
        if (bar->GetBitmapPosByInfoPtr(loaded))
            replaceImages(bar->m_hWnd, old, loaded->GetBitmapHandle(), loaded->GetImageCount());
        // Marks the bar as served, so that its own OnSysColorChange does not reload everything
        // again.
        if (mark) bar->m_dwState |= ZYLBARSTATE_COLORSEEN;
    }
    ::DeleteObject(old);
    return TRUE;
}

BOOL CZylToolBar::ReloadAllBitmaps(BOOL mark) {
    // The bound is read again in each round, so the index stays valid if the array shrinks
    // meanwhile.
    for (INT_PTR i = m_arrayLoadedBitmaps.GetUpperBound(); i >= 0; --i)
        if (i <= m_arrayLoadedBitmaps.GetUpperBound()) ReplaceBitmap(m_arrayLoadedBitmaps[i], mark);
    return TRUE;
}

void CZylToolBar::OnSysColorChange() {
    CToolBar::OnSysColorChange();
    // Every bar gets the message, but one reload serves all. With three bars the first reloads and
    // marks them all, and the other two find the mark and skip it.
    if (!(m_dwState & ZYLBARSTATE_COLORSEEN)) {
        ReloadAllBitmaps(TRUE);
        barSetIdleResize();
    }
    // Each bar clears its own mark, ready for the next colour change.
    m_dwState &= ~DWORD(ZYLBARSTATE_COLORSEEN);
}
