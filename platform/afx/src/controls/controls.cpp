// Control wrappers: run-time classes and the members that need more than
// one message.
#include "afx/controls.h"

#include <cstring>

#include "afx/module_state.h"

IMPLEMENT_DYNAMIC(CStatic, CWnd)
IMPLEMENT_DYNAMIC(CButton, CWnd)
IMPLEMENT_DYNAMIC(CEdit, CWnd)
IMPLEMENT_DYNAMIC(CListBox, CWnd)
IMPLEMENT_DYNAMIC(CComboBox, CWnd)
IMPLEMENT_DYNAMIC(CScrollBar, CWnd)
IMPLEMENT_DYNAMIC(CSliderCtrl, CWnd)
IMPLEMENT_DYNAMIC(CSpinButtonCtrl, CWnd)
IMPLEMENT_DYNAMIC(CProgressCtrl, CWnd)
IMPLEMENT_DYNAMIC(CTabCtrl, CWnd)
IMPLEMENT_DYNAMIC(CListCtrl, CWnd)
IMPLEMENT_DYNAMIC(CTreeCtrl, CWnd)
IMPLEMENT_DYNAMIC(CToolBarCtrl, CWnd)

namespace {

// Reads an item text through a message that fills a buffer of known size.
template <class Ask>
CString textOfUnknownLength(Ask ask) {
    // Tries buffers of 256, 1024, 4096 and so on up to 1 MB. An answer of size - 1 characters may
    // have been cut off, so it is asked again with a larger buffer; at 1 MB the text is taken as
    // it is.
    for (int size = 256;; size *= 4) {
        CString text;
        int got = ask(text.GetBuffer(size), size);
        text.ReleaseBuffer();
        if (got < size - 1 || size >= (1 << 20)) return text;
    }
}

}  // namespace

void CListBox::GetText(int index, CString& text) const {
    int length = GetTextLen(index);
    // The length is negative for an invalid index, which gives an empty text just like an empty
    // item.
    if (length <= 0) {
        text.Empty();
        return;
    }
    // The message copies without knowing the buffer size, so the extra character for the
    // terminating zero is essential.
    Send(LB_GETTEXT, WPARAM(index), P(text.GetBuffer(length + 1)));
    text.ReleaseBuffer();
}

void CComboBox::GetLBText(int index, CString& text) const {
    int length = GetLBTextLen(index);
    // As in CListBox::GetText(), an error and an empty item both give an empty text.
    if (length <= 0) {
        text.Empty();
        return;
    }
    Send(CB_GETLBTEXT, WPARAM(index), P(text.GetBuffer(length + 1)));
    text.ReleaseBuffer();
}

LONG CTabCtrl::InsertItem(int index, LPCSTR text, int image) {
    TCITEM item{};
    // A negative image means none: without its mask bit the control ignores iImage.
    item.mask = TCIF_TEXT | (image >= 0 ? TCIF_IMAGE : 0);
    item.pszText = const_cast<LPSTR>(text);
    item.iImage = image;
    return InsertItem(index, &item);
}

int CListCtrl::InsertColumn(int index, LPCSTR heading, int format, int width, int subItem) {
    LVCOLUMN column{};
    column.mask = LVCF_TEXT | LVCF_FMT;
    column.fmt = format;
    column.pszText = const_cast<LPSTR>(heading);
    // Negative width or subItem means not given. The mask bit stays off and the control uses its
    // default.
    if (width >= 0) {
        column.mask |= LVCF_WIDTH;
        column.cx = width;
    }
    if (subItem >= 0) {
        column.mask |= LVCF_SUBITEM;
        column.iSubItem = subItem;
    }
    return int(Send(LVM_INSERTCOLUMN, WPARAM(index), P(&column)));
}

int CListCtrl::InsertItem(int index, LPCSTR text, int image) {
    LVITEM item{};
    // The mask decides what the control reads, so the -1 in iImage does no harm when no image is
    // wanted.
    item.mask = LVIF_TEXT | (image >= 0 ? LVIF_IMAGE : 0);
    item.iItem = index;
    item.pszText = const_cast<LPSTR>(text);
    item.iImage = image;
    return InsertItem(&item);
}

BOOL CListCtrl::SetItemText(int index, int subItem, LPCSTR text) {
    LVITEM item{};
    item.iSubItem = subItem;
    item.pszText = const_cast<LPSTR>(text);
    // The item index travels in the message itself, and this message needs no mask, only the
    // subitem and the text.
    return BOOL(Send(LVM_SETITEMTEXT, WPARAM(index), P(&item)));
}

CString CListCtrl::GetItemText(int index, int subItem) const {
    return textOfUnknownLength([&](char* buffer, int size) {
        LVITEM item{};
        item.iSubItem = subItem;
        item.pszText = buffer;
        item.cchTextMax = size;
        // The control returns the number of characters copied, which textOfUnknownLength()
        // compares with the buffer size.
        return int(Send(LVM_GETITEMTEXT, WPARAM(index), P(&item)));
    });
}

BOOL CListCtrl::SetItemData(int index, DWORD_PTR data) {
    LVITEM item{};
    // Only the data is marked as valid, so text, image and state of the item stay as they are.
    item.mask = LVIF_PARAM;
    item.iItem = index;
    item.lParam = LPARAM(data);
    return SetItem(&item);
}

DWORD_PTR CListCtrl::GetItemData(int index) const {
    LVITEM item{};
    item.mask = LVIF_PARAM;
    item.iItem = index;
    // A failed query gives 0, which a caller cannot tell from a stored 0.
    return GetItem(&item) ? DWORD_PTR(item.lParam) : 0;
}

BOOL CListCtrl::SetItemState(int index, UINT state, UINT mask) {
    LVITEM item{};
    item.state = state;
    // Only the bits in mask change. With state 0 and a bit in mask that bit is cleared, and an
    // index of -1 addresses all items.
    item.stateMask = mask;
    return BOOL(Send(LVM_SETITEMSTATE, WPARAM(index), P(&item)));
}

HTREEITEM CTreeCtrl::InsertItem(LPCSTR text, HTREEITEM parent, HTREEITEM after) {
    TVINSERTSTRUCT insert{};
    // The parent and the sibling to insert after fix the place in the tree; the handle of the new
    // item is returned, or null on failure.
    insert.hParent = parent;
    insert.hInsertAfter = after;
    insert.item.mask = TVIF_TEXT;
    insert.item.pszText = const_cast<LPSTR>(text);
    return InsertItem(&insert);
}

HTREEITEM CTreeCtrl::InsertItem(LPCSTR text, int image, int selectedImage, HTREEITEM parent, HTREEITEM after) {
    TVINSERTSTRUCT insert{};
    insert.hParent = parent;
    insert.hInsertAfter = after;
    // The tree shows one image normally and another while the item is selected, so both are marked
    // as valid.
    insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    insert.item.pszText = const_cast<LPSTR>(text);
    insert.item.iImage = image;
    insert.item.iSelectedImage = selectedImage;
    return InsertItem(&insert);
}

CString CTreeCtrl::GetItemText(HTREEITEM handle) const {
    return textOfUnknownLength([&](char* buffer, int size) {
        TVITEM item{};
        item.mask = TVIF_TEXT;
        item.hItem = handle;
        item.pszText = buffer;
        item.cchTextMax = size;
        // This message reports only success, so the length is counted from the text itself to
        // detect a full buffer.
        return GetItem(&item) ? int(std::strlen(buffer)) : 0;
    });
}

BOOL CTreeCtrl::SetItemText(HTREEITEM handle, LPCSTR text) {
    TVITEM item{};
    item.mask = TVIF_TEXT;
    item.hItem = handle;
    item.pszText = const_cast<LPSTR>(text);
    return SetItem(&item);
}

DWORD_PTR CTreeCtrl::GetItemData(HTREEITEM handle) const {
    TVITEM item{};
    item.mask = TVIF_PARAM;
    item.hItem = handle;
    // As with the list control, 0 stands for failure as well as for a stored 0.
    return GetItem(&item) ? DWORD_PTR(item.lParam) : 0;
}

BOOL CTreeCtrl::SetItemData(HTREEITEM handle, DWORD_PTR data) {
    TVITEM item{};
    item.mask = TVIF_PARAM;
    item.hItem = handle;
    item.lParam = LPARAM(data);
    return SetItem(&item);
}

int CToolBarCtrl::AddBitmap(int count, HBITMAP bitmap) {
    // The null instance makes the control take the second member as a bitmap handle. The result is
    // the index of the first added image, or -1.
    TBADDBITMAP add{nullptr, reinterpret_cast<UINT_PTR>(bitmap)};
    return int(Send(TB_ADDBITMAP, WPARAM(count), P(&add)));
}

int CToolBarCtrl::AddBitmap(int count, UINT bitmapId) {
    // With an instance given, the second member is a resource id that the control loads from that
    // module.
    TBADDBITMAP add{AfxGetResourceHandle(), bitmapId};
    return int(Send(TB_ADDBITMAP, WPARAM(count), P(&add)));
}
