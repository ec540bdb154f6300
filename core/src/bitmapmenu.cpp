// The bitmap menu: owner-drawn items with icons, measured and drawn in the
// menu font, and menus loaded from menu resources with consecutive images.
#include <algorithm>
#include <cstring>
#include <vector>

#include "zylmain/menu_template.h"
#include "toolbar_internal.h"
#include "zylmain/bitmapmenu.h"

namespace {

// Gives each owner-drawn menu item a heap record with its text and image numbers, and passes the
// record's address to Windows as the item data. MeasureItem and DrawItem get that address back, so
// a record has to live as long as its item; m_arrItems owns it until the item is modified or the
// menu destroyed. LoadMenu walks a menu resource with a builder that creates a bitmap menu for
// each pop-up and hands them all to the root menu. The font and brushes are made in the
// constructor and already go in DestroyMenu, which is why measuring and drawing have a stock font
// to fall back on.
void copyItemText(char (&field)[128], const char* text) {
    const std::string whole = text ? text : "";
    // The field keeps 127 bytes and the terminator, cut on a character.
    const size_t length = zylmain::utf8Prefix(whole, sizeof field - 1);
    std::memcpy(field, whole.data(), length);
    field[length] = '\0';
}

LOGFONT systemMenuFont() {
    NONCLIENTMETRICS metrics{};
    // SystemParametersInfo checks this size and fails without it; the structure would then stay
    // zeroed, and so would the font description returned.
    metrics.cbSize = sizeof metrics;
    ::SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    return metrics.lfMenuFont;
}

}  // namespace

CZylBitmapMenu::CZylBitmapMenu(CImageList* images, HWND parent)
    : m_crBack(::GetSysColor(COLOR_MENU)),
      m_crText(::GetSysColor(COLOR_MENUTEXT)),
      m_crHighlight(::GetSysColor(COLOR_HIGHLIGHT)),
      m_crHighlightText(::GetSysColor(COLOR_HIGHLIGHTTEXT)),
      m_logFont(systemMenuFont()),
      m_nMenuHeight(::GetSystemMetrics(SM_CYMENU)),
      m_hParent(parent) {
    m_font.CreateFontIndirect(&m_logFont);
    m_brushBack.CreateSolidBrush(m_crBack);
    m_brushHighlight.CreateSolidBrush(m_crHighlight);
    m_pen.CreatePen(PS_SOLID, 1, m_crBack);
    SetImageList(images);
}

CZylBitmapMenu::~CZylBitmapMenu() {
    // DestroyMenu has already freed the brushes and the font; deleting them again below does
    // nothing, since their objects no longer hold a handle.
    DestroyMenu();
    m_pen.DeleteObject();
    m_brushBack.DeleteObject();
    m_brushHighlight.DeleteObject();
    m_font.DeleteObject();
}

BOOL CZylBitmapMenu::DestroyMenu() {
    // The pop-ups' menus go with this menu's tree: their objects let go of
    // them first.
    for (INT_PTR i = 0; i < m_arrSubMenus.GetSize(); ++i) {
        // Destroying a menu in Windows also destroys its pop-ups. Without Detach, deleting the
        // object would destroy the pop-up's handle first, while this menu still refers to it. The
        // list is flat: pop-ups nested at any depth are in the root's list.
        m_arrSubMenus[i]->Detach();
        delete m_arrSubMenus[i];
    }
    m_arrSubMenus.RemoveAll();
    m_brushBack.DeleteObject();
    m_font.DeleteObject();
    m_brushHighlight.DeleteObject();
    for (INT_PTR i = 0; i < m_arrItems.GetSize(); ++i) delete static_cast<ItemRecord*>(m_arrItems[i]);
    m_arrItems.RemoveAll();
    return CMenu::DestroyMenu();
}

void CZylBitmapMenu::SetBackColor(COLORREF color) {
    m_crBack = color;
    // The old brush has to go first, because the object can hold only one handle.
    m_brushBack.DeleteObject();
    m_brushBack.CreateSolidBrush(color);
}

void CZylBitmapMenu::SetHighlightColor(COLORREF color) {
    m_crHighlight = color;
    m_brushHighlight.DeleteObject();
    m_brushHighlight.CreateSolidBrush(color);
}

void CZylBitmapMenu::SetImageList(CImageList* images) {
    m_pImages = images;
    // Without a usable list the size stays 0 by 0, so items reserve no room for an icon. The list
    // is only pointed to and never deleted here, so it must outlive the menu. Pop-ups loaded
    // earlier keep the list they were given.
    m_cxImage = m_cyImage = 0;
    if (images && images->GetSafeHandle() && images->GetImageCount() > 0) images->GetIconSize(&m_cxImage, &m_cyImage);
}

CZylBitmapMenu::ItemRecord* CZylBitmapMenu::NewRecord(UINT id, const char* text, int image, int selectedImage,
                                                      int disabledImage) {
    auto* record = new ItemRecord{};
    copyItemText(record->szText, text);
    record->nImage = image;
    record->nSelectedImage = selectedImage;
    record->nDisabledImage = disabledImage;
    record->nID = id;
    // From here on the array owns the record, even if adding the menu item fails afterwards.
    m_arrItems.Add(record);
    return record;
}

void CZylBitmapMenu::FreeRecordOf(UINT id) {
    // Runs backwards because RemoveAt moves later entries down: with matches at 1 and 2, a forward
    // loop would remove 1 and then step over the second match, now at 1.
    for (INT_PTR i = m_arrItems.GetUpperBound(); i >= 0; --i)
        if (static_cast<ItemRecord*>(m_arrItems[i])->nID == id) {
            delete static_cast<ItemRecord*>(m_arrItems[i]);
            m_arrItems.RemoveAt(i);
        }
}

BOOL CZylBitmapMenu::AppendMenu(UINT flags, UINT id, const char* text, int image, int selectedImage,
                                int disabledImage) {
    // Only an item with neither an image nor the owner-draw flag stays a plain text item. For the
    // others the text goes into the record, and Windows gets the record's address in place of a
    // string.
    if (!(flags & MF_OWNERDRAW) && image == -1) return CMenu::AppendMenu(flags, id, text);
    ItemRecord* record = NewRecord(id, text, image, selectedImage, disabledImage);
    return CMenu::AppendMenu(flags | MF_OWNERDRAW, id, reinterpret_cast<LPCSTR>(record));
}

BOOL CZylBitmapMenu::ModifyODMenu(UINT id, int image, int selectedImage, int disabledImage, const char* text) {
    // Holds a copy of the old text, because the record it comes from is deleted before the new one
    // is made.
    std::string present;
    if (!text) {
        // An owner-drawn item's text is its record's.
        for (INT_PTR i = 0; i < m_arrItems.GetSize() && present.empty(); ++i)
            if (static_cast<ItemRecord*>(m_arrItems[i])->nID == id) present = static_cast<ItemRecord*>(m_arrItems[i])->szText;
        if (present.empty()) {
            CString menuText;
            GetMenuString(id, menuText, MF_BYCOMMAND);
            present = menuText.GetString();
        }
    }
    const UINT state = GetMenuState(id, MF_BYCOMMAND);
    // An unknown id ends here, before any record has been freed or created.
    if (state == UINT(-1)) return FALSE;
    FreeRecordOf(id);
    ItemRecord* record = NewRecord(id, text ? text : present.c_str(), image, selectedImage, disabledImage);
    // ModifyMenu replaces the item's state as well, so the old grayed, disabled and checked bits
    // are passed along; otherwise a checked item would lose its mark.
    return CMenu::ModifyMenu(id, MF_BYCOMMAND | MF_OWNERDRAW | (state & (MF_GRAYED | MF_DISABLED | MF_CHECKED)), id,
                             reinterpret_cast<LPCSTR>(record));
}

void CZylBitmapMenu::MeasureItem(LPMEASUREITEMSTRUCT measure) {
    const auto* record = reinterpret_cast<const ItemRecord*>(measure->itemData);
    HDC dc = ::GetDC(m_hParent);
    HGDIOBJ oldFont = ::SelectObject(dc, m_font.GetSafeHandle() ? m_font.GetSafeHandle() : ::GetStockObject(DEFAULT_GUI_FONT));
    SIZE extent{0, 0};
    const char* text = record ? record->szText : "";
    ::GetTextExtentPoint32(dc, text, int(std::strlen(text)), &extent);
    TEXTMETRIC metrics{};
    ::GetTextMetrics(dc, &metrics);
    ::SelectObject(dc, oldFont);
    ::ReleaseDC(m_hParent, dc);
    // The icon's width is added to the text's: 60 pixels of text and a 16 pixel image give 76. The
    // height is the largest of the four values, so a 24 pixel image raises a 20 pixel row to 24.
    measure->itemWidth = UINT(extent.cx + m_cxImage);
    measure->itemHeight = UINT(std::max({::GetSystemMetrics(SM_CYMENU), int(extent.cy), int(metrics.tmHeight), m_cyImage}));
}

void CZylBitmapMenu::DrawItem(LPDRAWITEMSTRUCT draw) {
    const auto* record = reinterpret_cast<const ItemRecord*>(draw->itemData);
    HDC dc = draw->hDC;
    const RECT item = draw->rcItem;
    const bool selected = (draw->itemState & ODS_SELECTED) != 0;
    const bool grayed = (draw->itemState & ODS_GRAYED) != 0;

    // The icon: the selected or disabled one where given, else the normal one.
    HICON icon = nullptr;
    if (record && record->nImage != -1 && m_pImages && m_pImages->GetSafeHandle()) {
        int image = record->nImage;
        // Grayed wins over selected: an item that is both takes the disabled image, or the normal
        // one if that is -1.
        if (selected && !grayed && record->nSelectedImage != -1) image = record->nSelectedImage;
        if (grayed && record->nDisabledImage != -1) image = record->nDisabledImage;
        icon = m_pImages->ExtractIcon(image);
        // If the special image cannot be extracted, the normal one is tried. ExtractIcon creates a
        // new icon each time, which has to be destroyed after drawing.
        if (!icon && image != record->nImage) icon = m_pImages->ExtractIcon(record->nImage);
    }

    COLORREF textColor = m_crText;
    if (selected) {
        ::FillRect(dc, &item, HBRUSH(m_highlightStyle == 0 ? m_brushHighlight.GetSafeHandle() : m_brushBack.GetSafeHandle()));
        textColor = m_crHighlightText;
    } else {
        ::FillRect(dc, &item, HBRUSH(m_brushBack.GetSafeHandle()));
        ::FrameRect(dc, &item, HBRUSH(m_brushBack.GetSafeHandle()));
    }
    if (icon) {
        // Centres the icon: in a row 20 pixels high, a 16 pixel image starts 2 pixels below the
        // top.
        const int top = item.top + (item.bottom - item.top - m_cyImage) / 2;
        ::DrawIconEx(dc, item.left, top, icon, m_cxImage, m_cyImage, 0, nullptr, DI_NORMAL);
        ::DestroyIcon(icon);
    }
    if (record && record->szText[0]) {
        RECT text = item;
        // The image width is skipped even for items without an icon, so all texts of the menu line
        // up.
        text.left += m_cxImage + 2;
        const int oldMode = ::SetBkMode(dc, TRANSPARENT);
        HGDIOBJ oldFont = ::SelectObject(dc, m_font.GetSafeHandle() ? m_font.GetSafeHandle() : ::GetStockObject(DEFAULT_GUI_FONT));
        const UINT format = DT_SINGLELINE | DT_VCENTER | DT_EXPANDTABS;
        const COLORREF oldColor = ::GetTextColor(dc);
        if (grayed) {
            // The embossed look of a grayed item: a light copy one pixel down and to the right,
            // then the gray text over it. The order matters, as the later text covers the earlier.
            RECT shadow = text;
            ::OffsetRect(&shadow, 1, 1);
            ::SetTextColor(dc, ::GetSysColor(COLOR_3DHILIGHT));
            ::DrawText(dc, record->szText, -1, &shadow, format);
            ::SetTextColor(dc, ::GetSysColor(COLOR_GRAYTEXT));
        } else {
            ::SetTextColor(dc, textColor);
        }
        ::DrawText(dc, record->szText, -1, &text, format);
        ::SetTextColor(dc, oldColor);
        ::SelectObject(dc, oldFont);
        ::SetBkMode(dc, oldMode);
    }
}

// ---- loading ----------------------------------------------------------------------------

namespace {

// Builds the menus of a template: pop-ups become bitmap menus of their own,
// items take consecutive images.
class BitmapMenuBuilder : public zylmain::MenuTemplateVisitor {
public:
    // The root stays at the bottom of the stack as owner of the pop-ups; the top is the menu now
    // being filled.
    BitmapMenuBuilder(CZylBitmapMenu* root, int firstImage) : m_image(firstImage) { m_stack.push_back(root); }

    void popupBegin(const std::string& text, UINT flags) override {
        auto* popup = new CZylBitmapMenu(nullptr, nullptr);
        popup->SetImageList(m_stack.front()->m_pImages);
        popup->CreatePopupMenu();
        // Calls the base class directly, so that the pop-up's title stays a plain text entry
        // without a record. The pop-up's handle must exist by now, since it is passed in place of
        // an id.
        m_stack.back()->CMenu::AppendMenu(MF_POPUP | (flags & (MF_GRAYED | MF_DISABLED)),
                                          reinterpret_cast<UINT_PTR>(popup->m_hMenu), text.c_str());
        m_stack.front()->m_arrSubMenus.Add(popup);
        m_stack.push_back(popup);
    }
    void popupEnd() override {
        // The root is never popped, so back() stays valid for the items that follow.
        if (m_stack.size() > 1) m_stack.pop_back();
    }
    void item(UINT id, const std::string& text, UINT flags) override {
        CZylBitmapMenu* menu = m_stack.back();
        if ((flags & MF_SEPARATOR) || (id == 0 && text.empty())) {
            menu->CMenu::AppendMenu(MF_SEPARATOR);
            return;
        }
        // The same image serves all three states. MF_OWNERDRAW is set here because an item with
        // image -1 would otherwise become a plain one.
        menu->AppendMenu((flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED)) | MF_OWNERDRAW, id, text.c_str(), m_image,
                         m_image, m_image);
        // One counter runs through all pop-ups and skips separators: starting at 5, an item, a
        // separator and an item get 5, none and 6. The value -1 means no images and must stay, or
        // the second item would get image 0.
        if (m_image != -1) ++m_image;
    }

private:
    std::vector<CZylBitmapMenu*> m_stack;
    int m_image;
};

}  // namespace

BOOL CZylBitmapMenu::LoadMenu(int id, HINSTANCE instance, int firstImage) {
    HRSRC found = ::FindResource(instance, MAKEINTRESOURCE(id), RT_MENU);
    const void* data = found ? ::LockResource(::LoadResource(instance, found)) : nullptr;
    if (!data) return FALSE;
    const DWORD size = ::SizeofResource(instance, found);
    // The object must not hold a menu yet, since the new handle is attached to it. If the walk
    // below fails, the entries added so far remain until DestroyMenu.
    if (!CreatePopupMenu()) return FALSE;
    BitmapMenuBuilder builder(this, firstImage);
    return zylmain::walkMenuTemplate(static_cast<const BYTE*>(data), size, builder);
}

BOOL CZylBitmapMenu::LoadMenu(const char* name, HINSTANCE instance, int firstImage) {
    // Expects a number packed with MAKEINTRESOURCE, which LOWORD unpacks again; a textual resource
    // name is not looked up.
    return LoadMenu(int(LOWORD(reinterpret_cast<UINT_PTR>(name))), instance, firstImage);
}
