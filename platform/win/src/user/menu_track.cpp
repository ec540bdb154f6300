// Popup menus and the system menu. A popup menu is answered by the test
// hook when one is set; with a real display it is shown as a Qt menu;
// otherwise it is dismissed.
#include "user/menu_internal.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QMenu>

#include <cstdlib>
#include <cstring>

using namespace orv_user;

namespace {

WinMenuChooser g_chooser = nullptr;
void* g_chooserContext = nullptr;

bool realDisplay() {
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (platform && std::strcmp(platform, "offscreen") == 0) return false;
    return qtAvailable() && QGuiApplication::platformName() != "offscreen";
}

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
            QAction* a = qmenu.addAction(QString::fromUtf8(it.text.c_str()).split('\t').first());
            a->setData(it.id);
            a->setEnabled(!(it.state & (MF_GRAYED | MF_DISABLED)));
            a->setCheckable((it.state & MF_CHECKED) != 0);
            a->setChecked((it.state & MF_CHECKED) != 0);
        }
    }
}

UINT choose(HMENU menu, HWND owner, int x, int y) {
    if (g_chooser) return g_chooser(menu, g_chooserContext);
    if (!realDisplay()) return 0;
    QMenu qmenu;
    fillQtMenu(qmenu, menu, owner);
    QAction* chosen = qmenu.exec(QPoint(x, y));
    return chosen ? chosen->data().toUInt() : 0;
}

}  // namespace

void winSetPopupMenuChooser(WinMenuChooser chooser, void* context) {
    g_chooser = chooser;
    g_chooserContext = context;
}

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
    UINT command = IsWindow(owner) ? choose(menu, owner, x, y) : 0;
    // Only enabled commands can be chosen.
    bool enabled = false;
    if (command && (!menuCommandFromAccelerator(menu, command, enabled) || !enabled)) command = 0;
    if (notify && IsWindow(owner)) {
        if (command) {
            HMENU holder = nullptr;
            int index = 0;
            findMenuItem(menu, command, false, holder, index);
            SendMessage(owner, WM_MENUSELECT, MAKEWPARAM(command, GetMenuState(holder, command, MF_BYCOMMAND)),
                        reinterpret_cast<LPARAM>(holder));
        }
        SendMessage(owner, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
        SendMessage(owner, WM_UNINITMENUPOPUP, reinterpret_cast<WPARAM>(menu), 0);
        SendMessage(owner, WM_EXITMENULOOP, TRUE, 0);
    }
    if (flags & TPM_RETURNCMD) return static_cast<BOOL>(command);
    if (command && !(flags & TPM_NONOTIFY)) PostMessage(owner, WM_COMMAND, MAKEWPARAM(command, 0), 0);
    return TRUE;
}

BOOL TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND owner, void*) {
    return TrackPopupMenu(menu, flags, x, y, 0, owner, nullptr);
}

BOOL EndMenu() { return TRUE; }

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
        if (isMdiChild(w)) {
            AppendMenu(m, MF_SEPARATOR, 0, nullptr);
            AppendMenu(m, MF_STRING, SC_NEXTWINDOW, "Nex&t\tCtrl+F6");
        }
        w->systemMenu = m;
    }
    return w->systemMenu;
}
