/*
 * Member calls become window messages, or direct API calls for scroll bars, so the control itself
 * holds the state and the wrappers keep no copy of it. ORV_CONTROL_WRAPPER supplies the shared
 * parts: Create with the window class name, Send to m_hWnd, and P to pass a pointer as an LPARAM.
 * The window has to exist before the other members are of use. Results are generally just cast to
 * the member's return type, so error values such as -1 reach the caller and have to be checked
 * there.
 */
#pragma once
// Thin wrappers of the standard and common controls: each is a CWnd whose
// members send the control's messages.
#include <windows.h>

#include "afx/imagelist.h"
#include "afx/string.h"
#include "afx/wnd.h"

// Declares the run-time class and the creation of a control wrapper for the
// window class `windowClass`.
#define ORV_CONTROL_WRAPPER(className, windowClass)                                                     \
    DECLARE_DYNAMIC(className)                                                                         \
public:                                                                                                \
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {                               \
        return CWnd::Create(windowClass, nullptr, style, rect, parent, id);                           \
    }                                                                                                  \
    LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const {                          \
        return ::SendMessage(m_hWnd, message, wParam, lParam);                                         \
    }                                                                                                  \
    template <class T>                                                                                 \
    static LPARAM P(T* pointer) { return reinterpret_cast<LPARAM>(pointer); }

class CStatic : public CWnd {
    ORV_CONTROL_WRAPPER(CStatic, "Static")
    BOOL Create(LPCSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id = 0xFFFF) {
        return CWnd::Create("Static", text, style, rect, parent, id);
    }
    HBITMAP SetBitmap(HBITMAP b) { return HBITMAP(Send(STM_SETIMAGE, IMAGE_BITMAP, P(b))); }
    HICON SetIcon(HICON i) { return HICON(Send(STM_SETICON, WPARAM(i))); }
};

class CButton : public CWnd {
    ORV_CONTROL_WRAPPER(CButton, "Button")
    BOOL Create(LPCSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
        return CWnd::Create("Button", text, style, rect, parent, id);
    }
    int GetCheck() const { return int(Send(BM_GETCHECK)); }
    void SetCheck(int check) { Send(BM_SETCHECK, WPARAM(check)); }
    // A combination of bits: the check state in the lowest two, with pushed and focus flags above
    // them. Mask it before comparing, or use GetCheck for the check state alone.
    UINT GetState() const { return UINT(Send(BM_GETSTATE)); }
    void SetState(BOOL highlight) { Send(BM_SETSTATE, WPARAM(highlight)); }
    // The low byte holds the button type together with flags such as BS_LEFTTEXT, so mask further
    // to compare the type alone.
    UINT GetButtonStyle() const { return UINT(GetStyle() & 0xFF); }
    void SetButtonStyle(UINT style, BOOL redraw = TRUE) { Send(BM_SETSTYLE, style, redraw); }
    // Both image setters send BM_SETIMAGE and differ in the kind given in wParam. The returned
    // handle is the image replaced, which the button does not delete.
    HBITMAP SetBitmap(HBITMAP b) { return HBITMAP(Send(BM_SETIMAGE, IMAGE_BITMAP, P(b))); }
    HICON SetIcon(HICON i) { return HICON(Send(BM_SETIMAGE, IMAGE_ICON, P(i))); }
};

class CEdit : public CWnd {
    ORV_CONTROL_WRAPPER(CEdit, "Edit")
    void SetSel(int start, int end, BOOL noScroll = FALSE) {
        Send(EM_SETSEL, WPARAM(start), LPARAM(end));
        // EM_SETSEL alone does not scroll, so bringing the caret into view takes a message of its
        // own, which noScroll leaves out.
        if (!noScroll) Send(EM_SCROLLCARET);
    }
    void GetSel(int& start, int& end) const {
        // The ends are fetched through pointers because the message's return value packs them into
        // 16 bits each, too few for positions above 65535. end is one past the last selected
        // character, so equal values mean that only the caret is there.
        DWORD s = 0, e = 0;
        Send(EM_GETSEL, reinterpret_cast<WPARAM>(&s), P(&e));
        start = int(s);
        end = int(e);
    }
    void ReplaceSel(LPCSTR text, BOOL canUndo = FALSE) { Send(EM_REPLACESEL, WPARAM(canUndo), P(text)); }
    void SetLimitText(UINT max) { Send(EM_LIMITTEXT, max); }
    // 0 asks for the control's largest limit. A limit restrains what the user enters; text already
    // present is not cut.
    void LimitText(int max = 0) { Send(EM_LIMITTEXT, WPARAM(max)); }
    BOOL SetReadOnly(BOOL readOnly = TRUE) { return BOOL(Send(EM_SETREADONLY, WPARAM(readOnly))); }
    int GetLineCount() const { return int(Send(EM_GETLINECOUNT)); }
    BOOL GetModify() const { return BOOL(Send(EM_GETMODIFY)); }
    void SetModify(BOOL modified = TRUE) { Send(EM_SETMODIFY, WPARAM(modified)); }
    void Clear() { Send(WM_CLEAR); }
    void Copy() { Send(WM_COPY); }
    void Cut() { Send(WM_CUT); }
    void Paste() { Send(WM_PASTE); }
};

class CListBox : public CWnd {
    ORV_CONTROL_WRAPPER(CListBox, "ListBox")
    int GetCount() const { return int(Send(LB_GETCOUNT)); }
    // Returns the index the item got, which in a box with LBS_SORT need not be the last.
    // InsertString ignores the sort order and appends when the index is -1.
    int AddString(LPCSTR s) { return int(Send(LB_ADDSTRING, 0, P(s))); }
    int InsertString(int index, LPCSTR s) { return int(Send(LB_INSERTSTRING, WPARAM(index), P(s))); }
    int DeleteString(UINT index) { return int(Send(LB_DELETESTRING, index)); }
    void ResetContent() { Send(LB_RESETCONTENT); }
    int GetCurSel() const { return int(Send(LB_GETCURSEL)); }
    int SetCurSel(int index) { return int(Send(LB_SETCURSEL, WPARAM(index))); }
    int GetSel(int index) const { return int(Send(LB_GETSEL, WPARAM(index))); }
    // The flag goes in wParam and the index in lParam, unlike in the neighbouring members. This is
    // for multiple-selection boxes, where an index of -1 means every item; single-selection boxes
    // use SetCurSel.
    int SetSel(int index, BOOL select = TRUE) { return int(Send(LB_SETSEL, WPARAM(select), LPARAM(index))); }
    int GetSelCount() const { return int(Send(LB_GETSELCOUNT)); }
    int GetSelItems(int max, LPINT items) const { return int(Send(LB_GETSELITEMS, WPARAM(max), P(items))); }
    int GetTextLen(int index) const { return int(Send(LB_GETTEXTLEN, WPARAM(index))); }
    void GetText(int index, CString& text) const;
    DWORD_PTR GetItemData(int index) const { return DWORD_PTR(Send(LB_GETITEMDATA, WPARAM(index))); }
    int SetItemData(int index, DWORD_PTR data) { return int(Send(LB_SETITEMDATA, WPARAM(index), LPARAM(data))); }
    void* GetItemDataPtr(int index) const { return reinterpret_cast<void*>(GetItemData(index)); }
    // Uses the same single value per item as SetItemData, so each overwrites what the other
    // stored. The box does not free what the pointer leads to; that stays with the caller.
    int SetItemDataPtr(int index, void* data) { return SetItemData(index, reinterpret_cast<DWORD_PTR>(data)); }
    // Matches the beginning of an item regardless of case, searching from the item after start and
    // wrapping round to the top; a start of -1 covers the whole list. FindStringExact needs the
    // full text to match.
    int FindString(int start, LPCSTR s) const { return int(Send(LB_FINDSTRING, WPARAM(start), P(s))); }
    int FindStringExact(int start, LPCSTR s) const { return int(Send(LB_FINDSTRINGEXACT, WPARAM(start), P(s))); }
    int SelectString(int start, LPCSTR s) { return int(Send(LB_SELECTSTRING, WPARAM(start), P(s))); }
    int GetTopIndex() const { return int(Send(LB_GETTOPINDEX)); }
    int SetTopIndex(int index) { return int(Send(LB_SETTOPINDEX, WPARAM(index))); }
    int GetCaretIndex() const { return int(Send(LB_GETCARETINDEX)); }
    int SetItemHeight(int index, UINT height) { return int(Send(LB_SETITEMHEIGHT, WPARAM(index), LPARAM(height))); }
    int GetItemRect(int index, LPRECT rect) const { return int(Send(LB_GETITEMRECT, WPARAM(index), P(rect))); }
};

class CComboBox : public CWnd {
    ORV_CONTROL_WRAPPER(CComboBox, "ComboBox")
    int GetCount() const { return int(Send(CB_GETCOUNT)); }
    int AddString(LPCSTR s) { return int(Send(CB_ADDSTRING, 0, P(s))); }
    int InsertString(int index, LPCSTR s) { return int(Send(CB_INSERTSTRING, WPARAM(index), P(s))); }
    int DeleteString(UINT index) { return int(Send(CB_DELETESTRING, index)); }
    void ResetContent() { Send(CB_RESETCONTENT); }
    int GetCurSel() const { return int(Send(CB_GETCURSEL)); }
    // An index of -1 clears the selection. Selecting this way does not send CBN_SELCHANGE, so a
    // caller that relies on its handler has to do that work itself.
    int SetCurSel(int index) { return int(Send(CB_SETCURSEL, WPARAM(index))); }
    int GetLBTextLen(int index) const { return int(Send(CB_GETLBTEXTLEN, WPARAM(index))); }
    void GetLBText(int index, CString& text) const;
    DWORD_PTR GetItemData(int index) const { return DWORD_PTR(Send(CB_GETITEMDATA, WPARAM(index))); }
    int SetItemData(int index, DWORD_PTR data) { return int(Send(CB_SETITEMDATA, WPARAM(index), LPARAM(data))); }
    void* GetItemDataPtr(int index) const { return reinterpret_cast<void*>(GetItemData(index)); }
    int SetItemDataPtr(int index, void* data) { return SetItemData(index, reinterpret_cast<DWORD_PTR>(data)); }
    int FindString(int start, LPCSTR s) const { return int(Send(CB_FINDSTRING, WPARAM(start), P(s))); }
    int FindStringExact(int start, LPCSTR s) const { return int(Send(CB_FINDSTRINGEXACT, WPARAM(start), P(s))); }
    int SelectString(int start, LPCSTR s) { return int(Send(CB_SELECTSTRING, WPARAM(start), P(s))); }
    BOOL LimitText(int max) { return BOOL(Send(CB_LIMITTEXT, WPARAM(max))); }
    void ShowDropDown(BOOL show = TRUE) { Send(CB_SHOWDROPDOWN, WPARAM(show)); }
    BOOL GetDroppedState() const { return BOOL(Send(CB_GETDROPPEDSTATE)); }
};

class CScrollBar : public CWnd {
    ORV_CONTROL_WRAPPER(CScrollBar, "ScrollBar")
    int GetScrollPos() const { return ::GetScrollPos(m_hWnd, SB_CTL); }
    // The leading :: is needed because the member's own name hides the API function. SB_CTL says
    // that m_hWnd is itself the scroll bar, not a window that has one.
    int SetScrollPos(int pos, BOOL redraw = TRUE) { return ::SetScrollPos(m_hWnd, SB_CTL, pos, redraw); }
    void GetScrollRange(LPINT minPos, LPINT maxPos) const { ::GetScrollRange(m_hWnd, SB_CTL, minPos, maxPos); }
    void SetScrollRange(int minPos, int maxPos, BOOL redraw = TRUE) {
        ::SetScrollRange(m_hWnd, SB_CTL, minPos, maxPos, redraw);
    }
    BOOL GetScrollInfo(LPSCROLLINFO info, UINT mask = SIF_ALL) const {
        // Size and mask are filled in here, so the caller need not prepare the structure; the
        // fields that mask selects are the ones to read afterwards. SetScrollInfo, in contrast,
        // leaves fMask to the caller.
        info->cbSize = sizeof(SCROLLINFO);
        info->fMask = mask;
        return ::GetScrollInfo(m_hWnd, SB_CTL, info);
    }
    BOOL SetScrollInfo(LPSCROLLINFO info, BOOL redraw = TRUE) {
        info->cbSize = sizeof(SCROLLINFO);
        ::SetScrollInfo(m_hWnd, SB_CTL, info, redraw);
        // The API call returns the scroll position, where 0 is an ordinary value, so it cannot
        // serve as a success flag and TRUE is returned in any case.
        return TRUE;
    }
};

class CSliderCtrl : public CWnd {
    ORV_CONTROL_WRAPPER(CSliderCtrl, TRACKBAR_CLASS)
    int GetPos() const { return int(Send(TBM_GETPOS)); }
    void SetPos(int pos) { Send(TBM_SETPOS, TRUE, pos); }
    int GetRangeMin() const { return int(Send(TBM_GETRANGEMIN)); }
    int GetRangeMax() const { return int(Send(TBM_GETRANGEMAX)); }
    void GetRange(int& minPos, int& maxPos) const { minPos = GetRangeMin(); maxPos = GetRangeMax(); }
    void SetRange(int minPos, int maxPos, BOOL redraw = FALSE) {
        // Separate messages carry each bound at full width, where TBM_SETRANGE would pack both
        // into 16 bits each. The first passes FALSE so that a half-changed range is not drawn.
        Send(TBM_SETRANGEMIN, FALSE, minPos);
        Send(TBM_SETRANGEMAX, redraw, maxPos);
    }
    void SetRangeMin(int minPos, BOOL redraw = FALSE) { Send(TBM_SETRANGEMIN, WPARAM(redraw), minPos); }
    void SetRangeMax(int maxPos, BOOL redraw = FALSE) { Send(TBM_SETRANGEMAX, WPARAM(redraw), maxPos); }
    BOOL SetTic(int pos) { return BOOL(Send(TBM_SETTIC, 0, pos)); }
    void SetTicFreq(int frequency) { Send(TBM_SETTICFREQ, WPARAM(frequency)); }
    void ClearTics(BOOL redraw = FALSE) { Send(TBM_CLEARTICS, WPARAM(redraw)); }
    void SetSelection(int minPos, int maxPos) {
        // The start is set without a redraw and the end with one, so both show together. The
        // slider needs the TBS_ENABLESELRANGE style for this.
        Send(TBM_SETSELSTART, FALSE, minPos);
        Send(TBM_SETSELEND, TRUE, maxPos);
    }
    void ClearSel(BOOL redraw = FALSE) { Send(TBM_CLEARSEL, WPARAM(redraw)); }
    int SetPageSize(int size) { return int(Send(TBM_SETPAGESIZE, 0, size)); }
    int SetLineSize(int size) { return int(Send(TBM_SETLINESIZE, 0, size)); }
};

// Positions and bounds travel as 16-bit words here, so they must lie within -32768 to 32767.
// GetPos keeps the low word and casts it to short to recover the sign: 0xFFFB reads as -5, not
// 65531. The high word, which carries the error flag, is dropped.
class CSpinButtonCtrl : public CWnd {
    ORV_CONTROL_WRAPPER(CSpinButtonCtrl, UPDOWN_CLASS)
    int GetPos() const { return int(short(LOWORD(Send(UDM_GETPOS)))); }
    int SetPos(int pos) { return int(Send(UDM_SETPOS, 0, MAKELPARAM(WORD(pos), 0))); }
    // The upper bound goes in the low word and the lower one in the high word, the reverse of
    // PBM_SETRANGE for progress bars. GetRange returns the same packing: for 1 to 10, LOWORD is 10
    // and HIWORD is 1.
    void SetRange(short lower, short upper) { Send(UDM_SETRANGE, 0, MAKELPARAM(WORD(upper), WORD(lower))); }
    DWORD GetRange() const { return DWORD(Send(UDM_GETRANGE)); }
    CWnd* SetBuddy(CWnd* buddy) {
        return CWnd::FromHandle(reinterpret_cast<HWND>(Send(UDM_SETBUDDY, WPARAM(buddy ? buddy->m_hWnd : nullptr))));
    }
    CWnd* GetBuddy() const { return CWnd::FromHandle(reinterpret_cast<HWND>(Send(UDM_GETBUDDY))); }
};

class CProgressCtrl : public CWnd {
    ORV_CONTROL_WRAPPER(CProgressCtrl, PROGRESS_CLASS)
    void SetRange(short lower, short upper) { Send(PBM_SETRANGE, 0, MAKELPARAM(WORD(lower), WORD(upper))); }
    // Each bound has a parameter of its own and so may be a full int, while SetRange is limited to
    // 16 bits.
    void SetRange32(int lower, int upper) { Send(PBM_SETRANGE32, WPARAM(lower), LPARAM(upper)); }
    int SetPos(int pos) { return int(Send(PBM_SETPOS, WPARAM(pos))); }
    int GetPos() const { return int(Send(PBM_GETPOS)); }
    int OffsetPos(int delta) { return int(Send(PBM_DELTAPOS, WPARAM(delta))); }
    int SetStep(int step) { return int(Send(PBM_SETSTEP, WPARAM(step))); }
    // Advances by the SetStep amount and starts over from the beginning when the maximum is
    // exceeded. The result is the position before the step.
    int StepIt() { return int(Send(PBM_STEPIT)); }
};

class CTabCtrl : public CWnd {
    ORV_CONTROL_WRAPPER(CTabCtrl, WC_TABCONTROL)
    int GetItemCount() const { return int(Send(TCM_GETITEMCOUNT)); }
    // item->mask chooses the fields to fetch and must be set beforehand; to get the text, pszText
    // and cchTextMax must also describe a buffer.
    BOOL GetItem(int index, TCITEM* item) const { return BOOL(Send(TCM_GETITEM, WPARAM(index), P(item))); }
    BOOL SetItem(int index, TCITEM* item) { return BOOL(Send(TCM_SETITEM, WPARAM(index), P(item))); }
    LONG InsertItem(int index, TCITEM* item) { return LONG(Send(TCM_INSERTITEM, WPARAM(index), P(item))); }
    LONG InsertItem(int index, LPCSTR text, int image = -1);
    BOOL DeleteItem(int index) { return BOOL(Send(TCM_DELETEITEM, WPARAM(index))); }
    BOOL DeleteAllItems() { return BOOL(Send(TCM_DELETEALLITEMS)); }
    int GetCurSel() const { return int(Send(TCM_GETCURSEL)); }
    int SetCurSel(int index) { return int(Send(TCM_SETCURSEL, WPARAM(index))); }
    BOOL GetItemRect(int index, LPRECT rect) const { return BOOL(Send(TCM_GETITEMRECT, WPARAM(index), P(rect))); }
    // Converts rect in place. With larger TRUE a display area becomes the window rectangle needed
    // around it; with FALSE a window rectangle shrinks to the area left for the page.
    void AdjustRect(BOOL larger, LPRECT rect) { Send(TCM_ADJUSTRECT, WPARAM(larger), P(rect)); }
    CImageList* SetImageList(CImageList* list) {
        // A null list removes the images. The result wraps the list that was replaced, which the
        // tab control does not destroy.
        return CImageList::FromHandle(
            reinterpret_cast<HIMAGELIST>(Send(TCM_SETIMAGELIST, 0, P(list ? list->m_hImageList : nullptr))));
    }
    CImageList* GetImageList() const {
        return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(Send(TCM_GETIMAGELIST)));
    }
};

class CListCtrl : public CWnd {
    ORV_CONTROL_WRAPPER(CListCtrl, WC_LISTVIEW)
    int GetItemCount() const { return int(Send(LVM_GETITEMCOUNT)); }
    int InsertColumn(int index, LPCSTR heading, int format = LVCFMT_LEFT, int width = -1, int subItem = -1);
    BOOL DeleteColumn(int index) { return BOOL(Send(LVM_DELETECOLUMN, WPARAM(index))); }
    int GetColumnWidth(int index) const { return int(Send(LVM_GETCOLUMNWIDTH, WPARAM(index))); }
    BOOL SetColumnWidth(int index, int width) { return BOOL(Send(LVM_SETCOLUMNWIDTH, WPARAM(index), width)); }
    int InsertItem(const LVITEM* item) { return int(Send(LVM_INSERTITEM, 0, P(item))); }
    int InsertItem(int index, LPCSTR text, int image = -1);
    BOOL GetItem(LVITEM* item) const { return BOOL(Send(LVM_GETITEM, 0, P(item))); }
    BOOL SetItem(const LVITEM* item) { return BOOL(Send(LVM_SETITEM, 0, P(item))); }
    BOOL SetItemText(int index, int subItem, LPCSTR text);
    CString GetItemText(int index, int subItem) const;
    BOOL SetItemData(int index, DWORD_PTR data);
    DWORD_PTR GetItemData(int index) const;
    BOOL SetItemState(int index, UINT state, UINT mask);
    UINT GetItemState(int index, UINT mask) const { return UINT(Send(LVM_GETITEMSTATE, WPARAM(index), mask)); }
    BOOL DeleteItem(int index) { return BOOL(Send(LVM_DELETEITEM, WPARAM(index))); }
    BOOL DeleteAllItems() { return BOOL(Send(LVM_DELETEALLITEMS)); }
    // The search begins after start, and -1 includes the first item. To walk the selection, pass
    // LVNI_SELECTED and feed each result back as start until -1 comes back.
    int GetNextItem(int start, int flags) const { return int(Send(LVM_GETNEXTITEM, WPARAM(start), flags)); }
    UINT GetSelectedCount() const { return UINT(Send(LVM_GETSELECTEDCOUNT)); }
    BOOL EnsureVisible(int index, BOOL partialOK) { return BOOL(Send(LVM_ENSUREVISIBLE, WPARAM(index), partialOK)); }
    BOOL GetItemRect(int index, LPRECT rect, UINT code) const {
        // LVM_GETITEMRECT reads the wanted part, such as LVIR_BOUNDS or LVIR_LABEL, from
        // rect->left and then overwrites the rectangle, so the code must be stored before sending.
        if (rect) rect->left = LONG(code);
        return BOOL(Send(LVM_GETITEMRECT, WPARAM(index), P(rect)));
    }
    // The mask of 0 in wParam makes style replace all extended styles. To add one, combine it with
    // GetExtendedStyle first.
    DWORD SetExtendedStyle(DWORD style) { return DWORD(Send(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LPARAM(style))); }
    DWORD GetExtendedStyle() const { return DWORD(Send(LVM_GETEXTENDEDLISTVIEWSTYLE)); }
    CImageList* SetImageList(CImageList* list, int kind) {
        return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(
            Send(LVM_SETIMAGELIST, WPARAM(kind), P(list ? list->m_hImageList : nullptr))));
    }
    CImageList* GetImageList(int kind) const {
        return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(Send(LVM_GETIMAGELIST, WPARAM(kind))));
    }
    BOOL SortItems(PFNLVCOMPARE compare, DWORD_PTR data) {
        // compare receives the item data of two items, not their indices, and data as its third
        // argument. Items therefore need data that identifies them before sorting, and indices
        // kept from before no longer fit afterwards.
        return BOOL(Send(LVM_SORTITEMS, WPARAM(data), reinterpret_cast<LPARAM>(compare)));
    }
};

class CTreeCtrl : public CWnd {
    ORV_CONTROL_WRAPPER(CTreeCtrl, WC_TREEVIEW)
    HTREEITEM InsertItem(const TVINSERTSTRUCT* insert) {
        return reinterpret_cast<HTREEITEM>(Send(TVM_INSERTITEM, 0, P(insert)));
    }
    HTREEITEM InsertItem(LPCSTR text, HTREEITEM parent = TVI_ROOT, HTREEITEM after = TVI_LAST);
    HTREEITEM InsertItem(LPCSTR text, int image, int selectedImage, HTREEITEM parent = TVI_ROOT,
                         HTREEITEM after = TVI_LAST);
    BOOL DeleteItem(HTREEITEM item) { return BOOL(Send(TVM_DELETEITEM, 0, P(item))); }
    BOOL DeleteAllItems() { return DeleteItem(TVI_ROOT); }
    BOOL Expand(HTREEITEM item, UINT code) { return BOOL(Send(TVM_EXPAND, code, P(item))); }
    UINT GetCount() const { return UINT(Send(TVM_GETCOUNT)); }
    // The named walkers below are this call with different TVGN_ codes. To visit one level, start
    // with GetRootItem or GetChildItem and repeat GetNextSiblingItem until it returns null.
    HTREEITEM GetNextItem(HTREEITEM item, UINT code) const {
        return reinterpret_cast<HTREEITEM>(Send(TVM_GETNEXTITEM, code, P(item)));
    }
    HTREEITEM GetRootItem() const { return GetNextItem(nullptr, TVGN_ROOT); }
    HTREEITEM GetChildItem(HTREEITEM item) const { return GetNextItem(item, TVGN_CHILD); }
    HTREEITEM GetNextSiblingItem(HTREEITEM item) const { return GetNextItem(item, TVGN_NEXT); }
    HTREEITEM GetParentItem(HTREEITEM item) const { return GetNextItem(item, TVGN_PARENT); }
    HTREEITEM GetSelectedItem() const { return GetNextItem(nullptr, TVGN_CARET); }
    // A null item leaves nothing selected. The tree sends its selection notifications for this
    // call as well, so handlers can run before it returns.
    BOOL SelectItem(HTREEITEM item) { return BOOL(Send(TVM_SELECTITEM, TVGN_CARET, P(item))); }
    BOOL GetItem(TVITEM* item) const { return BOOL(Send(TVM_GETITEM, 0, P(item))); }
    BOOL SetItem(TVITEM* item) { return BOOL(Send(TVM_SETITEM, 0, P(item))); }
    CString GetItemText(HTREEITEM item) const;
    BOOL SetItemText(HTREEITEM item, LPCSTR text);
    DWORD_PTR GetItemData(HTREEITEM item) const;
    BOOL SetItemData(HTREEITEM item, DWORD_PTR data);
    BOOL EnsureVisible(HTREEITEM item) { return BOOL(Send(TVM_ENSUREVISIBLE, 0, P(item))); }
    BOOL SortChildren(HTREEITEM item) { return BOOL(Send(TVM_SORTCHILDREN, 0, P(item))); }
    CImageList* SetImageList(CImageList* list, int kind) {
        return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(
            Send(TVM_SETIMAGELIST, WPARAM(kind), P(list ? list->m_hImageList : nullptr))));
    }
};

// Setup has an order: SetButtonStructSize before any bitmaps or buttons are added, and
// SetBitmapSize before the bitmaps. Afterwards two kinds of number address a button. InsertButton,
// DeleteButton, GetButton and GetItemRect take a position counted from 0, while the members that
// read or change its state take the command id. CommandToIndex turns an id into a position, or -1
// if there is no such button.
class CToolBarCtrl : public CWnd {
    ORV_CONTROL_WRAPPER(CToolBarCtrl, TOOLBARCLASSNAME)
    void SetButtonStructSize(int size) { Send(TB_BUTTONSTRUCTSIZE, WPARAM(size)); }
    BOOL SetBitmapSize(SIZE s) { return BOOL(Send(TB_SETBITMAPSIZE, 0, MAKELPARAM(s.cx, s.cy))); }
    BOOL SetButtonSize(SIZE s) { return BOOL(Send(TB_SETBUTTONSIZE, 0, MAKELPARAM(s.cx, s.cy))); }
    int AddBitmap(int count, UINT bitmapId);
    int AddBitmap(int count, HBITMAP bitmap);
    BOOL AddButtons(int count, const TBBUTTON* buttons) {
        return BOOL(Send(TB_ADDBUTTONS, WPARAM(count), P(buttons)));
    }
    BOOL InsertButton(int index, const TBBUTTON* button) {
        return BOOL(Send(TB_INSERTBUTTON, WPARAM(index), P(button)));
    }
    BOOL DeleteButton(int index) { return BOOL(Send(TB_DELETEBUTTON, WPARAM(index))); }
    BOOL GetButton(int index, TBBUTTON* button) const { return BOOL(Send(TB_GETBUTTON, WPARAM(index), P(button))); }
    int GetButtonCount() const { return int(Send(TB_BUTTONCOUNT)); }
    int CommandToIndex(UINT id) const { return int(Send(TB_COMMANDTOINDEX, id)); }
    BOOL GetItemRect(int index, LPRECT rect) const { return BOOL(Send(TB_GETITEMRECT, WPARAM(index), P(rect))); }
    void AutoSize() { Send(TB_AUTOSIZE); }
    // rows and larger share wParam as two words; larger permits more rows than asked for when the
    // buttons cannot be split evenly. rect receives the toolbar's resulting bounds.
    void SetRows(int rows, BOOL larger, LPRECT rect) { Send(TB_SETROWS, MAKEWPARAM(rows, larger), P(rect)); }
    int GetRows() const { return int(Send(TB_GETROWS)); }
    BOOL EnableButton(UINT id, BOOL enable = TRUE) { return BOOL(Send(TB_ENABLEBUTTON, id, MAKELPARAM(enable, 0))); }
    BOOL CheckButton(UINT id, BOOL check = TRUE) { return BOOL(Send(TB_CHECKBUTTON, id, MAKELPARAM(check, 0))); }
    BOOL PressButton(UINT id, BOOL press = TRUE) { return BOOL(Send(TB_PRESSBUTTON, id, MAKELPARAM(press, 0))); }
    BOOL HideButton(UINT id, BOOL hide = TRUE) { return BOOL(Send(TB_HIDEBUTTON, id, MAKELPARAM(hide, 0))); }
    BOOL IsButtonEnabled(UINT id) const { return BOOL(Send(TB_ISBUTTONENABLED, id)); }
    BOOL IsButtonChecked(UINT id) const { return BOOL(Send(TB_ISBUTTONCHECKED, id)); }
    int GetState(UINT id) const { return int(Send(TB_GETSTATE, id)); }
    // Replaces all the TBSTATE_ flags at once, so leaving out TBSTATE_ENABLED disables the button.
    // EnableButton, CheckButton, PressButton and HideButton each change one flag.
    BOOL SetState(UINT id, UINT state) { return BOOL(Send(TB_SETSTATE, id, MAKELPARAM(state, 0))); }
    // strings holds one or more texts, each ended by '\0', with another '\0' after the last. The
    // result is the index of the first one added, for use in TBBUTTON's iString.
    int AddStrings(LPCSTR strings) { return int(Send(TB_ADDSTRING, 0, P(strings))); }
    CImageList* SetImageList(CImageList* list) {
        return CImageList::FromHandle(
            reinterpret_cast<HIMAGELIST>(Send(TB_SETIMAGELIST, 0, P(list ? list->m_hImageList : nullptr))));
    }
    DWORD SetExtendedStyle(DWORD style) { return DWORD(Send(TB_SETEXTENDEDSTYLE, 0, LPARAM(style))); }
    // Width is in the low word and height in the high word: 24 by 22 pixels arrives as
    // MAKELONG(24, 22).
    DWORD GetButtonSize() const { return DWORD(Send(TB_GETBUTTONSIZE)); }
};
