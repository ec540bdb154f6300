// The dialog button bar: image buttons inside a dialog, their images from
// the bitmap registry or a module's own bitmaps, rows, placement beside
// dialog controls, and tool tips.
#include <cstring>
#include <vector>

#include <afx/syscolor_bitmap.h>
#include <zylutil/strings.h>

#include "toolbar_internal.h"
#include "zylmain/dlgbuttonbar.h"
#include "zylmain/toolbar_bitmaps.h"

// Runs a toolbar control inside a dialog and keeps the tables that link each command to an image
// index in the control. AddButton first has AddBitmap load the image's bitmap, once per module and
// bitmap id, and then adds the button with the index found; if the wanted image fails, a fallback
// image is tried. Create comes first, as it resets the description and tool tip settings. SetRows
// has to run before the placement methods, which work from the rectangles it stores. Tool tips are
// answered on request, from a callback or from a string table.
BEGIN_MESSAGE_MAP(CZylDlgButtonBar, CToolBarCtrl)
    ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTA, 0, 0xFFFF, &CZylDlgButtonBar::OnToolTipText)
    ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTW, 0, 0xFFFF, &CZylDlgButtonBar::OnToolTipText)
END_MESSAGE_MAP()

namespace {

// The style of the bar: a visible child with tool tips, no divider, no
// resizing and no alignment to its parent.
constexpr DWORD kBarStyle = 0x5000014C;
constexpr UINT kToolTipBuffer = 520;

// All three values zero stand for a separator, which needs no bitmap and gets no entry in the
// image table.
bool isSeparatorRequest(UINT bitmapID, UINT image, UINT commandID) {
    return bitmapID == 0 && image == 0 && commandID == 0;
}

}  // namespace

CZylDlgButtonBar::~CZylDlgButtonBar() {
    // The bound is read again at each turn, so that an array which shrinks during Release is not
    // read past its end.
    for (INT_PTR i = m_arrLoaded.GetUpperBound(); i >= 0; --i)
        if (i <= m_arrLoaded.GetUpperBound()) m_arrLoaded[i]->Release();
    // Only bitmaps loaded from a module are in this array; those from the registry are given back
    // through Release above.
    for (INT_PTR i = m_arrBitmaps.GetUpperBound(); i >= 0; --i) ::DeleteObject(m_arrBitmaps[i]);
}

BOOL CZylDlgButtonBar::Create(CWnd* dialog, UINT id) {
    m_nFirstCommand = 0;
    m_nButtons = 0;
    m_nFirstDescription = 0;
    m_hDescriptions = nullptr;
    m_pfnToolTip = nullptr;
    if (!CToolBarCtrl::Create(kBarStyle, m_rectRows, dialog, id)) return FALSE;
    // The control has to know the structure size before it receives bitmaps or buttons.
    SetButtonStructSize(sizeof(TBBUTTON));
    SetBitmapSize(CSize(18, 16));
    return TRUE;
}

BOOL CZylDlgButtonBar::SetBitmapSize(CSize size) {
    m_sizeBitmap = size;
    BOOL result = CToolBarCtrl::SetBitmapSize(size);
    // The button leaves room around the image: 18 by 16 gives 24 by 23. The control accepts a new
    // bitmap size only before its first bitmap is added.
    if (result) result = SetButtonSize(CSize(size.cx + 6, size.cy + 7));
    return result;
}

void CZylDlgButtonBar::SetFirstDescriptionID(HINSTANCE instance, UINT firstID) {
    m_hDescriptions = instance;
    m_nFirstDescription = firstID;
}

// Returns the entry's index, or the array's size when there is none. That value is no valid index,
// so callers must look at found first.
int CZylDlgButtonBar::FindInBitmapsArray(UINT commandID, int* found) const {
    for (INT_PTR i = 0; i < m_arrImages.GetSize(); ++i)
        if (m_arrImages[i].nCommand == commandID) {
            if (found) *found = 1;
            return int(i);
        }
    if (found) *found = 0;
    return int(m_arrImages.GetSize());
}

// Compares only the module and the bitmap id; nStart is not part of the key, so callers can pass 0
// for it.
int CZylDlgButtonBar::FindInUsedBitmapArray(const CUsedBitmap& used, int* found) const {
    for (INT_PTR i = 0; i < m_arrUsed.GetSize(); ++i)
        if (m_arrUsed[i].hInstance == used.hInstance && m_arrUsed[i].nBitmapID == used.nBitmapID) {
            if (found) *found = 1;
            return int(i);
        }
    if (found) *found = 0;
    return int(m_arrUsed.GetSize());
}

BOOL CZylDlgButtonBar::AddBitmap(UINT bitmapID, UINT image, UINT commandID, HINSTANCE instance) {
    if (isSeparatorRequest(bitmapID, image, commandID)) return TRUE;
    int found = 0;
    FindInBitmapsArray(commandID, &found);
    // A command has one image entry at most; for a known command the existing button is changed
    // instead. That succeeds only if the bitmap is already in use on this bar.
    if (found) return ChangeBitmapEx(instance, bitmapID, image, commandID, -1);
    const CUsedBitmap wanted{instance, bitmapID, 0};
    const int at = FindInUsedBitmapArray(wanted, &found);
    int start = found ? m_arrUsed[at].nStart : -1;
    if (!found) {
        HBITMAP bitmap = nullptr;
        int images = 0;
        if (!instance) {
            CBitmapInfo* variant = CZylToolBar::GetBitmapOfSize(m_sizeBitmap, bitmapID);
            CLoadedBitmap* loaded = variant ? variant->LoadAndStore(&m_arrLoaded, m_sizeBitmap) : nullptr;
            if (!loaded) return FALSE;
            bitmap = loaded->GetBitmapHandle();
            images = loaded->GetImageCount();
        } else {
            HRSRC resource = ::FindResource(instance, MAKEINTRESOURCE(bitmapID), RT_BITMAP);
            bitmap = resource ? AfxLoadSysColorBitmap(instance, resource) : nullptr;
            BITMAP facts{};
            // The width is checked here because it is the divisor below: a bitmap 180 pixels wide
            // holds 10 images of 18.
            if (!bitmap || !::GetObject(bitmap, sizeof facts, &facts) || m_sizeBitmap.cx <= 0) {
                if (bitmap) ::DeleteObject(bitmap);
                return FALSE;
            }
            // Stored before the control is asked, so the destructor deletes the bitmap even if
            // adding it fails.
            m_arrBitmaps.Add(bitmap);
            images = facts.bmWidth / m_sizeBitmap.cx;
        }
        // With a null module the second field is read as a bitmap handle, not as a resource id.
        // The reply is the index of the first new image, or -1 on failure.
        TBADDBITMAP add{nullptr, reinterpret_cast<UINT_PTR>(bitmap)};
        start = int(Send(TB_ADDBITMAP, WPARAM(images), P(&add)));
        if (start < 0) return FALSE;
        m_arrUsed.Add(CUsedBitmap{instance, bitmapID, start});
    }
    // The control numbers the images of all bitmaps in one row: if this bitmap starts at 12, its
    // image 3 has index 15.
    m_arrImages.Add(ButtonImage{commandID, start + int(image)});
    return TRUE;
}

BOOL CZylDlgButtonBar::AddButton(UINT bitmapID, UINT image, UINT commandID, TBBUTTON* buttonTemplate,
                                 HINSTANCE instance) {
    const bool isFallback = !instance && bitmapID == zylmain::kFallbackBitmap && image == UINT(zylmain::kFallbackImage);
    if (!AddBitmap(bitmapID, image, commandID, instance)) {
        // The fallback is not tried again when it was itself the image that failed.
        if (isFallback || !AddBitmap(zylmain::kFallbackBitmap, UINT(zylmain::kFallbackImage), commandID, nullptr)) return FALSE;
    }
    TBBUTTON button{};
    if (buttonTemplate) {
        // The template supplies state, style and data; its image and command are overwritten
        // below, and for a separator its style too.
        button = *buttonTemplate;
    } else {
        button.fsState = TBSTATE_ENABLED;
        button.fsStyle = TBSTYLE_BUTTON;
    }
    if (isSeparatorRequest(bitmapID, image, commandID)) {
        button.fsStyle = TBSTYLE_SEP;
        // For a separator the control takes this field as a width, not as an image index.
        button.iBitmap = 0;
    } else {
        int found = 0;
        int entry = FindInBitmapsArray(commandID, &found);
        if (!found && !isFallback) {
            if (!AddBitmap(zylmain::kFallbackBitmap, UINT(zylmain::kFallbackImage), commandID, nullptr)) return FALSE;
            entry = FindInBitmapsArray(commandID, &found);
        }
        if (!found) return FALSE;
        button.iBitmap = m_arrImages[entry].nImage;
    }
    button.idCommand = int(commandID);
    if (!CToolBarCtrl::AddButtons(1, &button)) return FALSE;
    // The first button's command is the base from which LoadToolTip counts its string ids.
    if (m_nButtons == 0) m_nFirstCommand = commandID;
    ++m_nButtons;
    return TRUE;
}

BOOL CZylDlgButtonBar::AddButtons(const tagBUTTONBARBUTTON* records, UINT count, HINSTANCE instance) {
    if (!records && count) return FALSE;
    for (UINT i = 0; i < count; ++i) {
        const tagBUTTONBARBUTTON& r = records[i];
        // Without a module, AddBitmap looks in the registry, so one table can mix both sources.
        // The first failure ends the loop, and buttons added before it stay on the bar.
        if (!AddButton(r.nBitmapID, r.nImage, r.nCommand, nullptr, (r.nFlags & BBB_REGISTRY) ? nullptr : instance))
            return FALSE;
    }
    AutoSize();
    return TRUE;
}

BOOL CZylDlgButtonBar::AddButtons(const tagHOSABUTTON* records, UINT count) {
    if (!records && count) return FALSE;
    for (UINT i = 0; i < count; ++i)
        if (!AddButton(records[i].nBitmapID, records[i].nImage, records[i].nCommand, nullptr, nullptr)) return FALSE;
    AutoSize();
    return TRUE;
}

BOOL CZylDlgButtonBar::ChangeBitmap(HINSTANCE instance, UINT bitmapID, UINT image, UINT commandID) {
    return ChangeBitmapEx(instance, bitmapID, image, commandID, -1);
}

BOOL CZylDlgButtonBar::ChangeBitmapEx(HINSTANCE instance, UINT bitmapID, UINT image, UINT commandID, int) {
    int foundImage = 0, foundUsed = 0;
    const int entry = FindInBitmapsArray(commandID, &foundImage);
    const int used = FindInUsedBitmapArray(CUsedBitmap{instance, bitmapID, 0}, &foundUsed);
    const int index = CommandToIndex(commandID);
    // The indices may be used only after this check. The bitmap must have been added before, as
    // nothing is loaded here.
    if (!foundImage || !foundUsed || index < 0) return FALSE;
    m_arrImages[entry].nImage = m_arrUsed[used].nStart + int(image);
    TBBUTTON button{};
    // The button is read before it is deleted, so its state, style and data survive; only the
    // image differs when it returns to the same position.
    GetButton(index, &button);
    button.iBitmap = m_arrImages[entry].nImage;
    SendMessage(WM_SETREDRAW, FALSE);
    DeleteButton(index);
    SendMessage(WM_SETREDRAW, TRUE);
    InsertButton(index, &button);
    return TRUE;
}

void CZylDlgButtonBar::SetRows(int rows, BOOL larger, RECT* rect) {
    // A single row is reached by way of two rows; the second request then overwrites m_rectRows
    // with the final rectangle.
    if (rows == 1) Send(TB_SETROWS, MAKEWPARAM(2, larger), P(&m_rectRows));
    Send(TB_SETROWS, MAKEWPARAM(rows, larger), P(&m_rectRows));
    // Starting empty is fine, because a union with an empty rectangle gives the other one. Buttons
    // without a rectangle, such as hidden ones, do not count.
    CRect items(0, 0, 0, 0);
    for (int i = 0; i < GetButtonCount(); ++i) {
        CRect item;
        if (GetItemRect(i, &item)) items.UnionRect(&items, &item);
    }
    m_rectItems = items;
    if (rect) *rect = items;
}

void CZylDlgButtonBar::AdjustPositionCoord(int x, int y, DWORD flags) {
    CRect window;
    GetWindowRect(&window);
    if (CWnd* parent = GetParent()) parent->ScreenToClient(&window);
    const CRect rows(m_rectRows);
    const CRect items(m_rectItems);
    // Aligns the buttons' edge, not the window's, with x. With rows.left 0 and buttons from 5 to
    // 80, x = 100 puts the window at 95, or at 20 when bit 1 selects the right edge. The value -1
    // keeps the present position.
    const int left = x == -1 ? window.left : x - ((flags & 1) ? items.right : items.left) + rows.left;
    const int top = y == -1 ? window.top : y - ((flags & 2) ? items.bottom : items.top) + rows.top;
    SetWindowPos(nullptr, left, top, rows.Width(), rows.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
}

void CZylDlgButtonBar::AdjustPositionHwnd(HWND horizontal, HWND vertical, DWORD flags) {
    auto edges = [this](HWND control) {
        CRect r;
        ::GetWindowRect(control, &r);
        if (CWnd* parent = GetParent()) parent->ScreenToClient(&r);
        return r;
    };
    // The same bit selects the control's edge here and the buttons' edge in AdjustPositionCoord,
    // so right meets right and left meets left. A null handle leaves that direction unchanged.
    const int x = horizontal ? int((flags & 1) ? edges(horizontal).right : edges(horizontal).left) : -1;
    const int y = vertical ? int((flags & 2) ? edges(vertical).bottom : edges(vertical).top) : -1;
    AdjustPositionCoord(x, y, flags);
}

void CZylDlgButtonBar::DisplayToolTips(BOOL always) {
    const auto tips = reinterpret_cast<HWND>(Send(TB_GETTOOLTIPS));
    if (!tips) return;
    const LONG style = ::GetWindowLong(tips, GWL_STYLE);
    ::SetWindowLong(tips, GWL_STYLE, always ? style | TTS_ALWAYSTIP : style & ~LONG(TTS_ALWAYSTIP));
}

CString CZylDlgButtonBar::LoadToolTip(UINT commandID) {
    CString text;
    if (m_pfnToolTip) {
        // One byte more than the callback is told of, so the terminator set afterwards never
        // overwrites text within the stated size.
        std::vector<char> buffer(kToolTipBuffer + 1, '\0');
        m_pfnToolTip(commandID, buffer.data(), kToolTipBuffer);
        buffer.back() = '\0';
        text = buffer.data();
    } else {
        // Strings follow the command numbers: with first command 200 and first string 5000,
        // command 203 loads string 5003.
        strLoadString(m_hDescriptions, m_nFirstDescription + (commandID - m_nFirstCommand), &text, 1);
    }
    return text;
}

BOOL CZylDlgButtonBar::OnToolTipText(UINT, NMHDR* header, LRESULT* result) {
    const bool wide = header->code == TTN_NEEDTEXTW;
    const UINT flags = wide ? reinterpret_cast<NMTTDISPINFOW*>(header)->uFlags
                            : reinterpret_cast<NMTTDISPINFOA*>(header)->uFlags;
    UINT_PTR id = header->idFrom;
    // With this flag the id field holds a window handle, from which the control id has to be
    // fetched.
    if (flags & TTF_IDISHWND) id = UINT_PTR(::GetDlgCtrlID(reinterpret_cast<HWND>(id)));
    *result = 0;
    if (id == 0) return TRUE;
    const std::string tip = LoadToolTip(UINT(id)).GetString();
    if (wide) {
        auto* info = reinterpret_cast<NMTTDISPINFOW*>(header);
        // The length -1 converts the terminator as well; if the conversion fails, the text is
        // emptied instead of being left half written.
        if (::MultiByteToWideChar(CP_UTF8, 0, tip.c_str(), -1, info->szText, 80) <= 0) info->szText[0] = 0;
        info->szText[79] = 0;
    } else {
        auto* info = reinterpret_cast<NMTTDISPINFOA*>(header);
        // The field holds 80 bytes, so at most 79 are text and the last is left for the
        // terminator.
        const size_t length = zylmain::utf8Prefix(tip, 79);
        std::memcpy(info->szText, tip.data(), length);
        info->szText[length] = '\0';
    }
    return TRUE;
}
