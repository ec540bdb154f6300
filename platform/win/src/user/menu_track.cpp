// Popup menus and the system menu. A popup menu is answered by the test
// hook when one is set; with a real display it is shown as a Qt menu;
// otherwise it is dismissed.
#include "user/display_scale.h"
#include "user/menu_internal.h"
#include "user/user_qt.h"

#include <QApplication>
#include <QCursor>
#include <QImage>
#include <QMenu>

#include <algorithm>

using namespace orv_user;

namespace {

// The picture of the last popup's owner-drawn items.
QImage& lastPopupImage() {
    // Stays a null image until a popup with owner-drawn items has opened, which is how
    // winSaveLastPopupMenuImage knows that there is nothing to save.
    static QImage image;
    return image;
}

// While set, it answers in place of any display. Its answer still passes the enabled check in
// TrackPopupMenu, so it cannot pick a grayed command.
WinMenuChooser g_chooser = nullptr;
void* g_chooserContext = nullptr;

// Builds the whole tree before the menu is shown, so the owner gets WM_INITMENUPOPUP for every
// submenu up front and not as the user opens it. A handle without a menu leaves its QMenu empty.
void fillQtMenu(QMenu& qmenu, HMENU menu, HWND owner) {
    Menu* m = menuFromHandle(menu);
    if (!m) return;
    SendMessage(owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), 0);
    for (const MenuItem& it : m->items) {
        QString label = QString::fromUtf8(it.text.c_str()).replace('&', "&&").replace("&&&&", "&");
        if (it.type & MF_SEPARATOR) {
            qmenu.addSeparator();
        } else if (it.submenu) {
            QMenu* sub = qmenu.addMenu(label);
            fillQtMenu(*sub, it.submenu, owner);
        } else {
            // The shortcut behind the tab is dropped: "&Close\tAlt+F4" becomes "&Close". Qt reads
            // the single ampersand as the mnemonic, as Windows does.
            QAction* a = qmenu.addAction(QString::fromUtf8(it.text.c_str()).split('\t').first());
            // The id travels as the action's data; choose reads it back as the chosen command.
            a->setData(it.id);
            a->setEnabled(!(it.state & (MF_GRAYED | MF_DISABLED)));
            // Only items that are checked now become checkable. A click may toggle the Qt action,
            // but that never reaches the MenuItem.
            a->setCheckable((it.state & MF_CHECKED) != 0);
            a->setChecked((it.state & MF_CHECKED) != 0);
        }
    }
}

// Owner-drawn items are measured and drawn as the popup opens, into an
// image of the popup (shown by the peer's own menu only as text).
void measureAndDrawOwnerItems(HMENU menu, HWND owner) {
    // Works in two passes, since the bitmap needs the widest width and the summed height before
    // anything can be drawn. Items measuring 80x20 and 100x24 give a picture 44 high and 100 wide
    // plus the check mark. Items that are not owner-drawn are left out and take no space.
    Menu* m = menuFromHandle(menu);
    if (!m) return;
    std::vector<std::pair<size_t, MEASUREITEMSTRUCT>> measured;
    int width = 1;
    int height = 0;
    for (size_t i = 0; i < m->items.size(); ++i) {
        const MenuItem& it = m->items[i];
        if (!(it.type & MF_OWNERDRAW)) continue;
        // Width and height start at 0, so an owner that does not answer WM_MEASUREITEM gets an
        // item without height.
        MEASUREITEMSTRUCT mi{ODT_MENU, 0, it.id, 0, 0, it.data};
        SendMessage(owner, WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&mi));
        width = std::max(width, static_cast<int>(mi.itemWidth));
        height += static_cast<int>(mi.itemHeight);
        measured.emplace_back(i, mi);
    }
    // Returning here keeps the picture of the earlier popup.
    if (measured.empty() || !IsWindow(owner)) return;
    // The popup adds room for a check mark to the widest item.
    width += GetSystemMetrics(SM_CXMENUCHECK);
    HDC dc = CreateCompatibleDC(nullptr);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    // A negative height makes the rows run from the top down, as QImage expects them and as y
    // grows below. At least one row is asked for, because a bitmap cannot have height 0.
    info.bmiHeader.biHeight = -std::max(height, 1);
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP image = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(dc, image);
    int y = 0;
    for (auto& [index, mi] : measured) {
        // Looked up anew for each item, because the WM_DRAWITEM handler runs owner code that may
        // shorten or destroy the menu or close the window. Index 3 of a menu cut to two items ends
        // the drawing.
        m = menuFromHandle(menu);
        if (!m || index >= m->items.size() || !IsWindow(owner)) break;
        const MenuItem& it = m->items[index];
        DRAWITEMSTRUCT di{};
        di.CtlType = ODT_MENU;
        di.itemID = it.id;
        di.itemAction = ODA_DRAWENTIRE;
        di.itemState = ((it.state & MF_GRAYED) ? ODS_GRAYED : 0) | ((it.state & MF_DISABLED) ? ODS_DISABLED : 0) |
                       ((it.state & MF_CHECKED) ? ODS_CHECKED : 0) | ((it.state & MF_HILITE) ? ODS_SELECTED : 0);
        // For menus, hwndItem carries the menu handle and not a window.
        di.hwndItem = reinterpret_cast<HWND>(menu);
        di.hDC = dc;
        di.rcItem = {0, y, width, y + static_cast<LONG>(mi.itemHeight)};
        di.itemData = it.data;
        SendMessage(owner, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&di));
        y += static_cast<int>(mi.itemHeight);
    }
    // The bitmap must leave the DC before it can be deleted, and GdiFlush completes pending
    // drawing before the bits are read directly.
    SelectObject(dc, old);
    GdiFlush();
    // QImage only wraps the memory of the bitmap, so copy() has to take the pixels before
    // DeleteObject frees them. Rows of 32-bit pixels need no padding, hence width * 4 bytes each.
    lastPopupImage() = QImage(static_cast<const uchar*>(bits), width, std::max(height, 1), width * 4,
                              QImage::Format_RGB32)
                           .copy();
    DeleteObject(image);
    DeleteDC(dc);
}

// Returns the chosen command, or 0 for a dismissed menu. With neither a chooser nor a real display
// the answer is 0 at once, so nothing blocks.
UINT choose(HMENU menu, HWND owner, int x, int y) {
    if (g_chooser) return g_chooser(menu, g_chooserContext);
    if (!realDisplay()) return 0;
    QMenu qmenu;
    fillQtMenu(qmenu, menu, owner);
    const double k = displayScale();
    // Converts the caller's coordinates to Qt's: x 300 at a scale of 1.5 becomes 200. exec runs
    // its own event loop until the menu closes and gives null when nothing was picked.
    QAction* chosen = qmenu.exec(QPoint(static_cast<int>(x / k), static_cast<int>(y / k)));
    return chosen ? chosen->data().toUInt() : 0;
}

}  // namespace

void winSetPopupMenuChooser(WinMenuChooser chooser, void* context) {
    g_chooser = chooser;
    g_chooserContext = context;
}

BOOL winSaveLastPopupMenuImage(LPCSTR pngPath) {
    if (!pngPath || lastPopupImage().isNull()) return FALSE;
    return lastPopupImage().save(QString::fromUtf8(pngPath), "PNG") ? TRUE : FALSE;
}

// Runs the whole life of a popup in one blocking call: opening notifications, owner drawing, the
// choice, closing notifications, then the result. Each message runs owner code that may destroy
// the window, which is why IsWindow is asked again between the steps. The unnamed int and RECT
// parameters have no effect.
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT*) {
    Menu* m = menuFromHandle(menu);
    if (!m || !IsWindow(owner)) {
        SetLastError(1401);
        return FALSE;
    }
    bool notify = !(flags & TPM_NONOTIFY);
    if (notify) {
        SendMessage(owner, WM_ENTERMENULOOP, TRUE, 0);
        SendMessage(owner, WM_INITMENU, reinterpret_cast<WPARAM>(menu), 0);
        SendMessage(owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), 0);
    }
    if (IsWindow(owner)) measureAndDrawOwnerItems(menu, owner);
    UINT command = IsWindow(owner) ? choose(menu, owner, x, y) : 0;
    // Only enabled commands can be chosen.
    bool enabled = false;
    // A command that is not found in the menu, or is found disabled, counts as no choice. From
    // here on a nonzero command is valid.
    if (command && (!menuCommandFromAccelerator(menu, command, enabled) || !enabled)) command = 0;
    if (notify && IsWindow(owner)) {
        if (command) {
            HMENU holder = nullptr;
            int index = 0;
            // The command may sit in a submenu, and WM_MENUSELECT must name the menu that directly
            // holds it.
            findMenuItem(menu, command, false, holder, index);
            SendMessage(owner, WM_MENUSELECT, MAKEWPARAM(command, GetMenuState(holder, command, MF_BYCOMMAND)),
                        reinterpret_cast<LPARAM>(holder));
        }
        // Flags of 0xFFFF with a null menu are the Windows signal that the menu has closed.
        SendMessage(owner, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
        SendMessage(owner, WM_UNINITMENUPOPUP, reinterpret_cast<WPARAM>(menu), 0);
        SendMessage(owner, WM_EXITMENULOOP, TRUE, 0);
    }
    // With TPM_RETURNCMD the result is the command itself, 0 for none, and no WM_COMMAND follows.
    // Otherwise the result is TRUE even for a dismissed menu, and the command is posted, so the
    // owner handles it after this call has returned.
    if (flags & TPM_RETURNCMD) return static_cast<BOOL>(command);
    if (command && !(flags & TPM_NONOTIFY)) PostMessage(owner, WM_COMMAND, MAKEWPARAM(command, 0), 0);
    return TRUE;
}

BOOL TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND owner, void*) {
    return TrackPopupMenu(menu, flags, x, y, 0, owner, nullptr);
}

BOOL EndMenu() { return TRUE; }

// The menu is built on first request and kept in the window, so changes a program makes to it
// last. Reverting destroys it and returns nullptr; the next plain call builds the default again.
HMENU GetSystemMenu(HWND hwnd, BOOL revert) {
    Window* w = fromHandle(hwnd);
    if (!w) return nullptr;
    if (revert) {
        if (w->systemMenu) DestroyMenu(w->systemMenu);
        w->systemMenu = nullptr;
        return nullptr;
    }
    if (!w->systemMenu) {
        HMENU m = CreatePopupMenu();
        AppendMenu(m, MF_STRING, SC_RESTORE, "&Restore");
        AppendMenu(m, MF_STRING, SC_MOVE, "&Move");
        AppendMenu(m, MF_STRING, SC_SIZE, "&Size");
        AppendMenu(m, MF_STRING, SC_MINIMIZE, "Mi&nimize");
        AppendMenu(m, MF_STRING, SC_MAXIMIZE, "Ma&ximize");
        AppendMenu(m, MF_SEPARATOR, 0, nullptr);
        AppendMenu(m, MF_STRING, SC_CLOSE, isMdiChild(w) ? "&Close\tCtrl+F4" : "&Close\tAlt+F4");
        // Only an MDI child has siblings to step through, so only it gets the Next command.
        if (isMdiChild(w)) {
            AppendMenu(m, MF_SEPARATOR, 0, nullptr);
            AppendMenu(m, MF_STRING, SC_NEXTWINDOW, "Nex&t\tCtrl+F6");
        }
        w->systemMenu = m;
    }
    return w->systemMenu;
}
