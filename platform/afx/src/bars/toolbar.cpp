// Tool bars: a tool-bar control with buttons from a resource, laid out in
// rows for a length or a mode, and updated through the command routing.
#include <cstring>

#include "afx/bars.h"
#include "afx/controls.h"
#include "afx/module_state.h"

IMPLEMENT_DYNAMIC(CToolBar, CControlBar)

namespace {

// Width of a separator the bar adds itself.
constexpr int kSeparatorWidth = 8;

// Handed to the command handlers while OnUpdateCmdUI() runs: m_pOther is the bar and m_nIndex the
// button. Enable() and SetCheck() read the packed style, change their own bits and write it back,
// so a call that changes nothing ends in _SetButton() without a repaint.
class CToolCmdUI : public CCmdUI {
public:
    void Enable(BOOL on) override {
        // Tells DoUpdate() that a handler has decided, so that it does not disable the button for
        // want of a handler.
        m_bEnableChanged = TRUE;
        auto* bar = static_cast<CToolBar*>(m_pOther);
        UINT style = bar->GetButtonStyle(int(m_nIndex)) & ~TBBS_DISABLED;
        // Pressed goes too: a button disabled while held down would otherwise stay drawn as pushed
        // in.
        if (!on) style = (style | TBBS_DISABLED) & ~TBBS_PRESSED;
        bar->SetButtonStyle(int(m_nIndex), style);
    }
    void SetCheck(int check) override {
        auto* bar = static_cast<CToolBar*>(m_pOther);
        // Both bits are cleared first because checked and indeterminate exclude each other; a
        // value other than 1 or 2 leaves the button unchecked.
        UINT style = bar->GetButtonStyle(int(m_nIndex)) & ~(TBBS_CHECKED | TBBS_INDETERMINATE);
        if (check == 1) style |= TBBS_CHECKED;
        else if (check == 2) style |= TBBS_INDETERMINATE;
        bar->SetButtonStyle(int(m_nIndex), style | TBBS_CHECKBOX);
    }
    void SetText(LPCSTR) override {}
};

}  // namespace

CToolBar::CToolBar() {
    m_cxLeftBorder = m_cxRightBorder = 4;
    m_cyTopBorder = m_cyBottomBorder = 2;
}

CToolBar::~CToolBar() {
    // GetToolBarCtrl() put the bar's own window handle into this wrapper. Clearing it keeps the
    // wrapper's destructor from destroying a window it does not own.
    m_wndToolBarCtrl.m_hWnd = nullptr;
    if (m_hbmImageWell) ::DeleteObject(m_hbmImageWell);
    delete m_pStringMap;
}

BOOL CToolBar::Create(CWnd* parent, DWORD style, UINT id) { return CreateEx(parent, 0, style, CRect(), id); }

BOOL CToolBar::CreateEx(CWnd* parent, DWORD ctrlStyle, DWORD style, CRect borders, UINT id) {
    // An all-zero rectangle counts as no borders given, and those set by the constructor stay.
    if (!borders.IsRectNull()) SetBorders(borders.left, borders.top, borders.right, borders.bottom);
    // The CBRS_ bits would be read as control styles in a window style, so they are removed here
    // and reach CreateBar() in a separate argument. The CCS_ flags stop the control from moving
    // and sizing itself, which the bar layout does.
    DWORD windowStyle = (style & ~CBRS_ALL) | ctrlStyle | CCS_NOPARENTALIGN | CCS_NOMOVEY | CCS_NODIVIDER |
                        CCS_NORESIZE;
    if (!CreateBar(TOOLBARCLASSNAME, windowStyle, style, parent, id)) return FALSE;
    // The control must know the structure size before the first button is inserted.
    SendMessage(TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON));
    SetSizes(m_sizeButton, m_sizeImage);
    return TRUE;
}

// The resource is a row of 16-bit words: version, image width, image height, item count, then one
// command id per item with 0 for a separator. The words 1, 16, 15, 3, 100, 0, 101 give two buttons
// of 23 by 22 with a separator between them. The bitmap has the same resource name.
BOOL CToolBar::LoadToolBar(LPCSTR resourceName) {
    HINSTANCE instance = AfxGetResourceHandle();
    HRSRC found = ::FindResource(instance, resourceName, RT_TOOLBAR);
    if (!found) return FALSE;
    const auto* data = static_cast<const BYTE*>(::LockResource(::LoadResource(instance, found)));
    DWORD size = ::SizeofResource(instance, found);
    auto word = [data](int i) { return WORD(data[2 * i] | (data[2 * i + 1] << 8)); };
    if (!data || size < 8 || word(0) != 1) return FALSE;
    int width = word(1), height = word(2), count = word(3);
    // The header takes 8 bytes and each id 2, so a count larger than the resource can hold is
    // refused before any id is read.
    if (size < DWORD(8 + 2 * count)) return FALSE;
    std::vector<UINT> ids(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) ids[size_t(i)] = word(4 + i);
    // Must come before LoadBitmap(), because SetBitmap() divides by the image width stored here.
    // The 7 extra pixels leave room for the button edges.
    SetSizes(CSize(width + 7, height + 7), CSize(width, height));
    if (!SetButtons(ids.data(), count)) return FALSE;
    return LoadBitmap(resourceName);
}

BOOL CToolBar::LoadBitmap(LPCSTR resourceName) {
    HBITMAP bitmap = ::LoadBitmap(AfxGetResourceHandle(), resourceName);
    return bitmap && SetBitmap(bitmap);
}

BOOL CToolBar::SetBitmap(HBITMAP bitmap) {
    BITMAP info{};
    if (!bitmap || !::GetObject(bitmap, sizeof(info), &info) || m_sizeImage.cx <= 0) return FALSE;
    // The images lie side by side: a bitmap 64 wide with images 16 wide holds 4.
    int images = info.bmWidth / m_sizeImage.cx;
    BOOL ok;
    if (images == 0 || info.bmHeight < m_sizeImage.cy) {
        // A bitmap smaller than one button image holds no image: the bar
        // would only get blank images of whatever size its resource names.
        ok = FALSE;
    } else if (m_hbmImageWell) {
        // Replacing in place keeps the image indexes of the buttons valid. The old bitmap is
        // deleted only once the control has switched to the new one.
        TBREPLACEBITMAP replace{nullptr, reinterpret_cast<UINT_PTR>(m_hbmImageWell), nullptr,
                                reinterpret_cast<UINT_PTR>(bitmap), images};
        ok = BOOL(SendMessage(TB_REPLACEBITMAP, 0, reinterpret_cast<LPARAM>(&replace)));
        if (ok) ::DeleteObject(m_hbmImageWell);
    } else {
        // With a null instance the second member is a bitmap handle, not a resource id. The answer
        // is the index of the first new image, so 0 is a success.
        TBADDBITMAP add{nullptr, reinterpret_cast<UINT_PTR>(bitmap)};
        ok = SendMessage(TB_ADDBITMAP, WPARAM(images), reinterpret_cast<LPARAM>(&add)) >= 0;
    }
    if (!ok) {
        ::DeleteObject(bitmap);
        return FALSE;
    }
    // From here the bar owns the bitmap, until another replaces it or the destructor runs.
    m_hbmImageWell = bitmap;
    return TRUE;
}

// Replaces all buttons. With null ids it inserts count separators, which SetButtonInfo() can turn
// into buttons later.
BOOL CToolBar::SetButtons(const UINT* ids, int count) {
    // Deleting from the end keeps the indexes still to be visited unchanged.
    for (int i = GetCount() - 1; i >= 0; --i) SendMessage(TB_DELETEBUTTON, WPARAM(i));
    int image = 0;
    for (int i = 0; i < count; ++i) {
        TBBUTTON b{};
        b.iString = -1;
        b.fsState = TBSTATE_ENABLED;
        UINT id = ids ? ids[i] : 0;
        if (id == 0) {
            b.fsStyle = TBSTYLE_SEP;
            // For a separator iBitmap is its width in pixels, not an image index; ButtonExtent()
            // relies on this.
            b.iBitmap = kSeparatorWidth;
        } else {
            b.idCommand = int(id);
            // Only real buttons use up an image: the ids 100, 0, 101 get image 0, none and image
            // 1.
            b.iBitmap = image++;
        }
        if (!SendMessage(TB_INSERTBUTTON, WPARAM(i), reinterpret_cast<LPARAM>(&b))) return FALSE;
    }
    return TRUE;
}

void CToolBar::SetSizes(SIZE button, SIZE image) {
    m_sizeButton = button;
    m_sizeImage = image;
    // Before the window exists the sizes are only remembered; CreateEx() calls this again to send
    // them.
    if (!m_hWnd) return;
    SendMessage(TB_SETBITMAPSIZE, 0, MAKELPARAM(image.cx, image.cy));
    SendMessage(TB_SETBUTTONSIZE, 0, MAKELPARAM(button.cx, button.cy));
    Invalidate();
}

void CToolBar::SetHeight(int height) {
    // Height beyond the button becomes border, with the odd pixel below: height 31 and buttons of
    // 22 leave 9, so 4 above and 5 below. A smaller height gives no border at all.
    int extra = std::max(0, height - int(m_sizeButton.cy));
    m_cyTopBorder = extra / 2;
    m_cyBottomBorder = extra - m_cyTopBorder;
}

int CToolBar::GetCount() const { return m_hWnd ? int(::SendMessage(m_hWnd, TB_BUTTONCOUNT, 0, 0)) : 0; }

int CToolBar::CommandToIndex(UINT id) const { return int(::SendMessage(m_hWnd, TB_COMMANDTOINDEX, id, 0)); }

UINT CToolBar::GetItemID(int index) const {
    TBBUTTON b{};
    _GetButton(index, &b);
    return UINT(b.idCommand);
}

void CToolBar::GetItemRect(int index, LPRECT rect) const {
    ::SendMessage(m_hWnd, TB_GETITEMRECT, WPARAM(index), reinterpret_cast<LPARAM>(rect));
}

UINT CToolBar::GetButtonStyle(int index) const {
    TBBUTTON b{};
    _GetButton(index, &b);
    // The style is in the low word and the state in the high word, with the enabled bit already
    // inverted by _GetButton(). A plain enabled button therefore reads as 0.
    return MAKELONG(b.fsStyle, b.fsState);
}

void CToolBar::SetButtonStyle(int index, UINT style) {
    TBBUTTON b{};
    // Starts from the present button so that its command, image and text survive the change of
    // style.
    _GetButton(index, &b);
    b.fsStyle = BYTE(LOBYTE(LOWORD(style)));
    b.fsState = BYTE(LOBYTE(HIWORD(style)));
    _SetButton(index, &b);
}

void CToolBar::GetButtonInfo(int index, UINT& id, UINT& style, int& image) const {
    TBBUTTON b{};
    _GetButton(index, &b);
    id = UINT(b.idCommand);
    style = MAKELONG(b.fsStyle, b.fsState);
    image = b.iBitmap;
}

void CToolBar::SetButtonInfo(int index, UINT id, UINT style, int image) {
    TBBUTTON b{};
    _GetButton(index, &b);
    b.idCommand = int(id);
    b.iBitmap = image;
    b.fsStyle = BYTE(LOBYTE(LOWORD(style)));
    b.fsState = BYTE(LOBYTE(HIWORD(style)));
    _SetButton(index, &b);
}

// Each distinct text is added to the control once, and buttons with the same text share its index
// through the map.
BOOL CToolBar::SetButtonText(int index, LPCSTR text) {
    if (!m_pStringMap) m_pStringMap = new CMapStringToPtr;
    // Map values are string index + 1, so index 0 is not a null pointer.
    void* value = nullptr;
    INT_PTR stringIndex;
    if (m_pStringMap->Lookup(text, value)) {
        stringIndex = reinterpret_cast<INT_PTR>(value) - 1;
    } else {
        // The control takes a list of zero-terminated texts ending with an empty one.
        std::string list(text);
        list.push_back('\0');
        list.push_back('\0');
        stringIndex = INT_PTR(SendMessage(TB_ADDSTRING, 0, reinterpret_cast<LPARAM>(list.data())));
        if (stringIndex < 0) return FALSE;
        (*m_pStringMap)[text] = reinterpret_cast<void*>(stringIndex + 1);
    }
    TBBUTTON b{};
    _GetButton(index, &b);
    b.iString = stringIndex;
    _SetButton(index, &b);
    return TRUE;
}

CString CToolBar::GetButtonText(int index) const {
    TBBUTTON b{};
    _GetButton(index, &b);
    if (b.iString < 0 || !m_pStringMap) return CString();
    // The map leads from text to index only, so finding the text of an index means walking through
    // it.
    for (POSITION pos = m_pStringMap->GetStartPosition(); pos;) {
        CString key;
        void* value = nullptr;
        m_pStringMap->GetNextAssoc(pos, key, value);
        if (reinterpret_cast<INT_PTR>(value) - 1 == b.iString) return key;
    }
    return CString();
}

CToolBarCtrl& CToolBar::GetToolBarCtrl() const {
    // Not attached: the wrapper only lends its members to the bar's window.
    m_wndToolBarCtrl.m_hWnd = m_hWnd;
    return m_wndToolBarCtrl;
}

INT_PTR CToolBar::OnToolHitTest(CPoint point, TOOLINFO* ti) const {
    // The control answers negative for separators and for no button.
    auto index = int(::SendMessage(m_hWnd, TB_HITTEST, 0, reinterpret_cast<LPARAM>(&point)));
    if (index < 0) return -1;
    TBBUTTON b{};
    _GetButton(index, &b);
    if (ti) {
        ti->hwnd = m_hWnd;
        ti->uId = UINT_PTR(b.idCommand);
        GetItemRect(index, &ti->rect);
        // The tool tip asks for its text by notification when it is about to show.
        ti->lpszText = LPSTR_TEXTCALLBACK;
    }
    return b.idCommand;
}

void CToolBar::_GetButton(int index, TBBUTTON* button) const {
    *button = TBBUTTON{};
    ::SendMessage(m_hWnd, TB_GETBUTTON, WPARAM(index), reinterpret_cast<LPARAM>(button));
    // Inverted, the bit means disabled, as the TBBS_ styles have it. _SetButton() inverts it back,
    // so a button read here must return to the control through that method.
    button->fsState ^= TBSTATE_ENABLED;
}

void CToolBar::_SetButton(int index, TBBUTTON* button) {
    TBBUTTON now{};
    ::SendMessage(m_hWnd, TB_GETBUTTON, WPARAM(index), reinterpret_cast<LPARAM>(&now));
    TBBUTTON wanted = *button;
    wanted.fsState ^= TBSTATE_ENABLED;
    std::memset(wanted.bReserved, 0, sizeof(wanted.bReserved));
    std::memset(now.bReserved, 0, sizeof(now.bReserved));
    // Command updates and committed layouts write buttons back even when nothing changed. Without
    // this test each of them would be deleted, inserted and repainted every time.
    if (wanted.iBitmap == now.iBitmap && wanted.idCommand == now.idCommand && wanted.fsState == now.fsState &&
        wanted.fsStyle == now.fsStyle && wanted.dwData == now.dwData && wanted.iString == now.iString)
        return;
    // Replacing the button: not painted meanwhile.
    DWORD style = GetStyle();
    // Clearing the bit directly, instead of hiding the window, suppresses painting without
    // uncovering what lies behind the bar.
    if (style & WS_VISIBLE) ::SetWindowLong(m_hWnd, GWL_STYLE, LONG(style & ~WS_VISIBLE));
    SendMessage(TB_DELETEBUTTON, WPARAM(index));
    SendMessage(TB_INSERTBUTTON, WPARAM(index), reinterpret_cast<LPARAM>(&wanted));
    if (style & WS_VISIBLE) ::SetWindowLong(m_hWnd, GWL_STYLE, LONG(style));
    Invalidate(FALSE);
}

// ---- layout -------------------------------------------------------------------

CSize CToolBar::ButtonExtent(const TBBUTTON& b, int index) const {
    // Hidden buttons take no room. A separator with a command id holds the place of a hosted
    // control and keeps its full width even at the end of a row.
    if (b.fsState & TBSTATE_HIDDEN) return CSize(0, 0);
    if (b.fsStyle & TBSTYLE_SEP) {
        if ((b.fsState & TBSTATE_WRAP) && b.idCommand == 0) {
            // A wrapped separator becomes a gap between the rows.
            int gap = (GetStyle() & TBSTYLE_FLAT) ? b.iBitmap : b.iBitmap * 2 / 3;
            return CSize(0, std::min<LONG>(gap, m_sizeButton.cy));
        }
        return CSize(b.iBitmap, m_sizeButton.cy);
    }
    CSize size = m_sizeButton;
    // A button with text is as wide as the control makes it.
    if (b.iString >= 0) {
        // The rectangle comes from the live control, so the array must have the same order as the
        // control's buttons.
        CRect r;
        if (::SendMessage(m_hWnd, TB_GETITEMRECT, WPARAM(index), reinterpret_cast<LPARAM>(&r)))
            size.cx = std::max<LONG>(size.cx, r.Width());
    }
    return size;
}

// Walks the buttons row by row as their wrap flags say and returns the enclosing size. With
// buttons 22 high and a wrapped separator giving a gap of 5, the first row ends at 22, the second
// starts at 27 and the height is 49.
CSize CToolBar::CalcSize(TBBUTTON* buttons, int count) {
    CPoint cur(0, 0);
    CSize result(0, 0);
    int rowHeight = 0;
    for (int i = 0; i < count; ++i) {
        const TBBUTTON& b = buttons[i];
        if (b.fsState & TBSTATE_HIDDEN) continue;
        CSize e = ButtonExtent(b, i);
        rowHeight = std::max<int>(rowHeight, e.cy);
        result.cx = std::max<LONG>(result.cx, cur.x + e.cx);
        result.cy = std::max<LONG>(result.cy, cur.y + e.cy);
        cur.x += e.cx;
        if (b.fsState & TBSTATE_WRAP) {
            cur.x = 0;
            cur.y += rowHeight;
            rowHeight = 0;
            if (b.fsStyle & TBSTYLE_SEP) cur.y += e.cy;
        }
    }
    return result;
}

// Sets the wrap flags for rows of at most width pixels and returns the number of rows. Three
// buttons of 23 in a width of 50 reach 69 at the third, so the second gets the flag and there are
// 2 rows. Only the array changes, not the control.
int CToolBar::WrapToolBar(TBBUTTON* buttons, int count, int width) {
    for (int i = 0; i < count; ++i) buttons[i].fsState &= BYTE(~TBSTATE_WRAP);
    int rows = 1;
    int x = 0;
    int lastWrap = -1;
    for (int i = 0; i < count; ++i) {
        if (buttons[i].fsState & TBSTATE_HIDDEN) continue;
        x += ButtonExtent(buttons[i], i).cx;
        if (x <= width) continue;
        // Break at the nearest plain separator of this row, else after the
        // nearest button that is not a hosted control.
        int at = -1;
        for (int j = i; j > lastWrap; --j)
            if ((buttons[j].fsStyle & TBSTYLE_SEP) && buttons[j].idCommand == 0 &&
                !(buttons[j].fsState & TBSTATE_HIDDEN)) {
                at = j;
                break;
            }
        if (at < 0)
            for (int j = i - 1; j > lastWrap; --j)
                if (!(buttons[j].fsState & TBSTATE_HIDDEN) &&
                    !((buttons[j].fsStyle & TBSTYLE_SEP) && buttons[j].idCommand != 0)) {
                    at = j;
                    break;
                }
        // No earlier place to break: the item is alone in its row and may stick out. The next
        // visible item breaks after it, which is how a width of 0 yields a single column.
        if (at < 0) continue;
        buttons[at].fsState |= TBSTATE_WRAP;
        ++rows;
        lastWrap = at;
        // Goes on right after the break, so items already measured beyond it are counted again in
        // the new row. Since lastWrap grows with every break, the loop ends.
        i = at;
        x = 0;
    }
    return rows;
}

void CToolBar::SizeToolBar(TBBUTTON* buttons, int count, int length, BOOL vert) {
    if (!vert) {
        int target = WrapToolBar(buttons, count, length);
        // Looks for the smallest width that still gives as many rows as length does. Four buttons
        // of 23 in a length of 80 need 2 rows, and 46 is enough for that. Throughout the search
        // high gives the wanted rows and low does not.
        if (WrapToolBar(buttons, count, 0) != target && length >= 1) {
            int low = 0, high = length;
            while (low < high) {
                int mid = (low + high) / 2;
                if (WrapToolBar(buttons, count, mid) == target) {
                    high = mid;
                } else if (low == mid) {
                    // The last trial used low, so the flags must be set again for high, the width
                    // that was found.
                    WrapToolBar(buttons, count, high);
                    break;
                } else {
                    low = mid;
                }
            }
        }
        CSize size = CalcSize(buttons, count);
        WrapToolBar(buttons, count, size.cx);
        return;
    }
    // Here length is a height. The search runs between the narrowest layout and the single row.
    // Four buttons of 23 by 22 in a height of 50: width 57 gives 46 by 44, which fits; width 34
    // gives one column 88 high, so the result is 46 by 44.
    WrapToolBar(buttons, count, 0);
    CSize minSize = CalcSize(buttons, count);
    WrapToolBar(buttons, count, 32767);
    CSize maxSize = CalcSize(buttons, count);
    while (minSize.cx < maxSize.cx) {
        int mid = (minSize.cx + maxSize.cx) / 2;
        WrapToolBar(buttons, count, mid);
        CSize m = CalcSize(buttons, count);
        if (length < m.cy) {
            if (m == minSize) {
                WrapToolBar(buttons, count, maxSize.cx);
                return;
            }
            minSize = m;
        } else if (length > m.cy) {
            if (m == maxSize) return;
            maxSize = m;
        } else {
            return;
        }
    }
}

CSize CToolBar::CalcLayout(DWORD mode, int length) {
    int count = GetCount();
    // The layout is tried out on copies; the control sees it only under LM_COMMIT.
    std::vector<TBBUTTON> buttons(size_t(std::max(count, 0)));
    for (int i = 0; i < count; ++i) _GetButton(i, &buttons[size_t(i)]);
    CSize size(0, 0);
    if (count > 0 && !(m_dwStyle & CBRS_SIZE_FIXED)) {
        BOOL dynamic = (m_dwStyle & CBRS_SIZE_DYNAMIC) != 0;
        if (!dynamic) {
            // 32767 is wide enough for a single row, and 0 gives a single column.
            SizeToolBar(buttons.data(), count, (mode & LM_HORZ) ? 32767 : 0);
        } else if (mode & LM_MRUWIDTH) {
            SizeToolBar(buttons.data(), count, m_nMRUWidth);
        } else if (mode & LM_HORZDOCK) {
            SizeToolBar(buttons.data(), count, 32767);
        } else if (mode & LM_VERTDOCK) {
            SizeToolBar(buttons.data(), count, 0);
        } else if (length != -1) {
            CRect inside;
            // Taking the borders off an empty rectangle leaves negative sizes: borders of 4 left
            // and 4 right give a width of -8. Adding it shrinks the length to the room for
            // buttons, and the subtraction further down adds the borders back.
            CalcInsideRect(inside, (mode & LM_HORZ) != 0);
            BOOL vert = (mode & LM_LENGTHY) != 0;
            SizeToolBar(buttons.data(), count, length + (vert ? inside.Height() : inside.Width()), vert);
        } else if (IsFloating()) {
            SizeToolBar(buttons.data(), count, m_nMRUWidth);
        } else {
            SizeToolBar(buttons.data(), count, (mode & LM_HORZ) ? 32767 : 0);
        }
        size = CalcSize(buttons.data(), count);
        if (mode & LM_COMMIT) {
            // A floating bar remembers its width, which later LM_MRUWIDTH layouts start from.
            if (IsFloating() && dynamic) m_nMRUWidth = size.cx;
            for (int i = 0; i < count; ++i) _SetButton(i, &buttons[size_t(i)]);
        }
    }
    CRect inside;
    CalcInsideRect(inside, (mode & LM_HORZ) != 0);
    size.cx -= inside.Width();
    size.cy -= inside.Height();
    CSize fixed = CControlBar::CalcFixedLayout((mode & LM_STRETCH) != 0, (mode & LM_HORZ) != 0);
    // The base class size is a lower bound, which also makes a stretched bar fill its side.
    size.cx = std::max(size.cx, fixed.cx);
    size.cy = std::max(size.cy, fixed.cy);
    return size;
}

CSize CToolBar::CalcFixedLayout(BOOL stretch, BOOL horz) {
    return CalcLayout((stretch ? LM_STRETCH : 0) | (horz ? LM_HORZ : 0));
}

CSize CToolBar::CalcDynamicLayout(int length, DWORD mode) {
    // A plain question for a docked size, with nothing to commit, becomes a fixed layout; the dock
    // flag is translated to the orientation flag that CalcLayout() tests.
    if (length == -1 && !(mode & (LM_MRUWIDTH | LM_COMMIT)) && (mode & (LM_HORZDOCK | LM_VERTDOCK)))
        return CalcFixedLayout((mode & LM_STRETCH) != 0, (mode & LM_HORZDOCK) != 0);
    return CalcLayout(mode, length);
}

void CToolBar::OnBarStyleChange(DWORD, DWORD) { Invalidate(); }

void CToolBar::OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) {
    CToolCmdUI state;
    state.m_pOther = this;
    state.m_nIndexMax = UINT(GetCount());
    for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; ++state.m_nIndex) {
        TBBUTTON b{};
        _GetButton(int(state.m_nIndex), &b);
        // Separators have no command to ask about; controls placed over them are updated by
        // UpdateDialogControls() after the loop.
        if (b.fsStyle & TBSTYLE_SEP) continue;
        state.m_nID = UINT(b.idCommand);
        // The bar's own handlers first, then the frame's routing.
        if (CWnd::OnCmdMsg(state.m_nID, int(CN_UPDATE_COMMAND_UI), &state, nullptr)) continue;
        state.DoUpdate(target, disableIfNoHandler);
    }
    UpdateDialogControls(target, disableIfNoHandler);
}
