// The Qt application and the display peers.
//
// A top-level window that is visible gets a Qt widget peer with the size of
// its client area; the peer shows the window composed with its children and
// turns Qt input into queued messages. Nothing in the window system depends
// on a peer: without a display (or with the offscreen platform) all of it
// works the same, and the Qt event loop is only pumped from the message
// functions.
#include "gdi/qt_application.h"
#include "user/display_scale.h"
#include "user/menu_internal.h"
#include "user/input_delivery.h"
#include "user/peer_drop.h"
#include "user/peer_kind.h"
#include "user/user_qt.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>

#include <chrono>
#include <condition_variable>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace orv_user {

namespace {

// Shows top-level windows as Qt widgets and feeds Qt's events back to them. updatePeer creates,
// synchronizes or hides the peer of a window; sync carries our geometry, title and menu to Qt, and
// followQt carries the window manager's changes back, with syncing_ keeping the two from answering
// each other. Positions are converted between our device pixels and Qt's at this border. The
// waiting functions serve the message queue: waitQt sleeps in Qt's dispatcher when there is an
// application and on the condition variable here when there is none, and wakeQueue ends either
// sleep.
std::mutex g_waitMutex;
std::condition_variable g_waitCondition;
// Remembers a wake that came while nobody waited, so the next wait returns at once. Guarded by
// g_waitMutex.
bool g_woken = false;

// Asked before an application is made, because QApplication ends the whole process when it finds
// no platform to connect to.
bool displayConfigured() {
    return std::getenv("QT_QPA_PLATFORM") || std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
}

// Null also when the application is a plain QCoreApplication, which cannot carry widgets.
QApplication* widgetApp() { return qobject_cast<QApplication*>(QCoreApplication::instance()); }

// The keys of punctuation on a US keyboard, by either of their characters
// (Qt names a key by the character it typed, shifted or not).
int punctuationKey(int key) {
    // Shifted digits belong here too: Shift+1 arrives as Key_Exclam and must give '1', the key,
    // not the character.
    static const struct {
        int plain, shifted, vk;
    } keys[] = {
        {Qt::Key_Semicolon, Qt::Key_Colon, VK_OEM_1},         {Qt::Key_Equal, Qt::Key_Plus, VK_OEM_PLUS},
        {Qt::Key_Comma, Qt::Key_Less, VK_OEM_COMMA},          {Qt::Key_Minus, Qt::Key_Underscore, VK_OEM_MINUS},
        {Qt::Key_Period, Qt::Key_Greater, VK_OEM_PERIOD},     {Qt::Key_Slash, Qt::Key_Question, VK_OEM_2},
        {Qt::Key_QuoteLeft, Qt::Key_AsciiTilde, VK_OEM_3},    {Qt::Key_BracketLeft, Qt::Key_BraceLeft, VK_OEM_4},
        {Qt::Key_Backslash, Qt::Key_Bar, VK_OEM_5},           {Qt::Key_BracketRight, Qt::Key_BraceRight, VK_OEM_6},
        {Qt::Key_Apostrophe, Qt::Key_QuoteDbl, VK_OEM_7},     {Qt::Key_1, Qt::Key_Exclam, '1'},
        {Qt::Key_2, Qt::Key_At, '2'},                         {Qt::Key_3, Qt::Key_NumberSign, '3'},
        {Qt::Key_4, Qt::Key_Dollar, '4'},                     {Qt::Key_5, Qt::Key_Percent, '5'},
        {Qt::Key_6, Qt::Key_AsciiCircum, '6'},                {Qt::Key_7, Qt::Key_Ampersand, '7'},
        {Qt::Key_8, Qt::Key_Asterisk, '8'},                   {Qt::Key_9, Qt::Key_ParenLeft, '9'},
        {Qt::Key_0, Qt::Key_ParenRight, '0'},
    };
    for (const auto& k : keys)
        if (key == k.plain || key == k.shifted) return k.vk;
    return 0;
}

// Gives the virtual key code, or 0 for a key that has none here. Letters, digits and function keys
// run in sequence on both sides, so an offset is enough: F5 is VK_F1 + 4.
int virtualKeyFromQt(int key) {
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return 'A' + (key - Qt::Key_A);
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return '0' + (key - Qt::Key_0);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12) return VK_F1 + (key - Qt::Key_F1);
    switch (key) {
        case Qt::Key_Escape: return VK_ESCAPE;
        case Qt::Key_Tab:
        // Qt reports Shift+Tab as a key of its own; to us it is Tab with Shift held.
        case Qt::Key_Backtab: return VK_TAB;
        case Qt::Key_Backspace: return VK_BACK;
        case Qt::Key_Return:
        case Qt::Key_Enter: return VK_RETURN;
        case Qt::Key_Insert: return VK_INSERT;
        case Qt::Key_Delete: return VK_DELETE;
        case Qt::Key_Home: return VK_HOME;
        case Qt::Key_End: return VK_END;
        case Qt::Key_Left: return VK_LEFT;
        case Qt::Key_Up: return VK_UP;
        case Qt::Key_Right: return VK_RIGHT;
        case Qt::Key_Down: return VK_DOWN;
        case Qt::Key_PageUp: return VK_PRIOR;
        case Qt::Key_PageDown: return VK_NEXT;
        case Qt::Key_Shift: return VK_SHIFT;
        case Qt::Key_Control: return VK_CONTROL;
        case Qt::Key_Alt: return VK_MENU;
        case Qt::Key_Space: return VK_SPACE;
        default: return punctuationKey(key);
    }
}

}  // namespace

// The widget of one top-level window. It knows the window by handle and looks it up again in its
// handlers, since the window can go away first; destroyPeer then detaches the widget.
class Peer : public QWidget {
public:
    // True while one of the peer's own event handlers runs: a window
    // destroyed from inside one must not delete the widget under it.
    int busy = 0;
    // Counts rather than flags, because handlers nest: a geometry change made in one can bring a
    // resize event into another. destroyPeer defers the deletion while the count is above 0, so
    // the destructor still finds the peer.
    struct Busy {
        explicit Busy(Peer* p) : peer(p) { ++peer->busy; }
        ~Busy() { --peer->busy; }
        Peer* peer;
    };
    // From here on the handlers find no window behind the peer and have nothing to act on.
    void detach() { hwnd_ = nullptr; }

    // The kind is taken once, here; a later change of the window's styles does not change the Qt
    // window type.
    explicit Peer(Window* w) : hwnd_(w->handle), kind_(peerKindOf(w)) {
        // paintEvent covers the area itself, so Qt need not clear it first.
        setAttribute(Qt::WA_OpaquePaintEvent);
        // Without tracking, Qt reports moves only while a button is down.
        setMouseTracking(true);
        setFocusPolicy(Qt::StrongFocus);
        setWindowFlags(qtWindowType() | (peerFrameless(w) ? Qt::FramelessWindowHint : Qt::WindowFlags()));
        if (!peerActivates(kind_)) setAttribute(Qt::WA_ShowWithoutActivating);
        setAcceptDrops(peerActivates(kind_));
    }

    // Brings the widget in line with the window. setGeometry and show can deliver resize and move
    // events at once; syncing_ makes followQt ignore them, or a half-applied geometry would be
    // written back to the window.
    void sync(Window* w) {
        syncing_ = true;
        if (!isVisible()) belongToOwner(w);
        setWindowTitle(QString::fromUtf8(w->text.c_str()));
        // Must come before menuHeight, which depends on whether a bar exists.
        syncMenuBar(w);
        POINT o = clientOriginOnScreen(w);
        RECT c = clientRectInClient(w);
        int bar = menuHeight();
        // The peer covers the client area plus the menu bar above it. With the client at (100,
        // 200), 400 by 300, a bar of 20 and scale 2, Qt gets (50, 90), 200 by 160. An empty client
        // area still gives a widget of 1 by 1.
        setGeometry(toQt(o.x), toQt(o.y - bar), std::max(1, toQt(c.right)), std::max(1, toQt(c.bottom + bar)));
        if (bar_) bar_->setGeometry(0, 0, std::max(1, toQt(c.right)), toQt(bar));
        if (!isVisible()) show();
        update();
        syncing_ = false;
    }

protected:
    void paintEvent(QPaintEvent*) override {
        // Off screen nobody sees a peer: composing the window tree into it
        // would only cost time (pictures are rendered from the windows).
        if (!realDisplay()) return;
        Window* w = fromHandle(hwnd_);
        QPainter p(this);
        if (!w) return;
        // Our pixels are the screen's device pixels: one to one.
        p.scale(1.0 / displayScale(), 1.0 / displayScale());
        // Shifts the drawing so that the client area, not the window's frame, starts at the left
        // edge just below the menu bar. A window rectangle 4 pixels left of its client area is
        // drawn from x = -4.
        drawWindow(p, w,
                   QPoint(w->windowRect.left - w->clientRect.left, w->windowRect.top - w->clientRect.top + menuHeight()),
                   false);
    }

    void mousePressEvent(QMouseEvent* e) override {
        Busy busy(this);
        mouse(e, e->type() == QEvent::MouseButtonDblClick);
    }
    void mouseDoubleClickEvent(QMouseEvent* e) override {
        Busy busy(this);
        mouse(e, true);
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        Busy busy(this);
        mouse(e, false);
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        Busy busy(this);
        mouse(e, false);
    }

    void wheelEvent(QWheelEvent* e) override {
        // The wheel goes to the window with the keyboard focus, wherever the pointer is, and to
        // the peer's own window when nothing has the focus.
        HWND target = state().focus ? state().focus : hwnd_;
        QPoint g = ours(e->globalPosition());
        // Qt's angleDelta gives 120 for one notch of a usual wheel, the same as WHEEL_DELTA, so it
        // needs no conversion.
        PostMessage(target, WM_MOUSEWHEEL, MAKEWPARAM(keyFlagsForMouse(), e->angleDelta().y()), MAKELPARAM(g.x(), g.y()));
    }

    void keyPressEvent(QKeyEvent* e) override {
        Busy busy(this);
        key(e, true);
    }
    void keyReleaseEvent(QKeyEvent* e) override {
        Busy busy(this);
        key(e, false);
    }

    void closeEvent(QCloseEvent* e) override {
        // A pop-up list that the desktop closed (a click elsewhere, another
        // program activated) is gone; other windows decide for themselves.
        // The list learns it at once: while it still counted as shown, a
        // repaint would show the pop-up again.
        Busy busy(this);
        if (kind_ == PeerKind::Popup) {
            e->accept();
            if (IsWindow(hwnd_)) SendMessage(hwnd_, WM_SYSCOMMAND, SC_CLOSE, 0);
            return;
        }
        // Qt must not close the widget by itself: the window gets SC_CLOSE as a queued message and
        // may refuse or ask first.
        e->ignore();
        if (IsWindow(hwnd_)) PostMessage(hwnd_, WM_SYSCOMMAND, SC_CLOSE, 0);
    }

    void resizeEvent(QResizeEvent*) override {
        Busy busy(this);
        followQt();
    }
    void moveEvent(QMoveEvent*) override {
        Busy busy(this);
        followQt();
    }

    void focusInEvent(QFocusEvent*) override {
        Busy busy(this);
        if (!peerActivates(kind_)) return;
        Window* w = fromHandle(hwnd_);
        if (!w) return;
        // A window that its modal dialog disabled (the desktop gives it the
        // focus on a click) passes the activation on to that dialog.
        if (w->style & WS_DISABLED) {
            Window* popup = fromHandle(GetWindow(hwnd_, GW_ENABLEDPOPUP));
            if (popup && popup->peer) popup->peer->activateWindow();
            return;
        }
        // Nothing to do when the window is active already, as when the focus came from our own
        // activation.
        if (state().active != hwnd_) orv_user::activateWindow(w, false);
    }

    // Tab and Shift+Tab are keys for our dialogs, not Qt's focus chain.
    bool focusNextPrevChild(bool) override { return false; }

    // Files dragged from other programs.
    void dragEnterEvent(QDragEnterEvent* e) override { dragMoveEvent(e); }
    // Asked again on each move, since the child window under the pointer, and with it the answer,
    // can change during the drag.
    void dragMoveEvent(QDragMoveEvent* e) override {
        Busy busy(this);
        if (peerDropTarget(hwnd_, ours(mapToGlobal(e->position())), e->mimeData()))
            e->acceptProposedAction();
        else
            e->ignore();
    }
    void dropEvent(QDropEvent* e) override {
        Busy busy(this);
        if (peerDrop(hwnd_, ours(mapToGlobal(e->position())), e->mimeData()))
            e->acceptProposedAction();
        else
            e->ignore();
    }

private:
    // Between our pixels (the screen's device pixels) and Qt's.
    static int toQt(int ours) { return static_cast<int>(std::lround(ours / displayScale())); }
    // With scale 1.5, Qt's (10, 20) is our (15, 30).
    static QPoint ours(QPointF qt) { return (qt * displayScale()).toPoint(); }

    Qt::WindowFlags qtWindowType() const {
        switch (kind_) {
            case PeerKind::Dialog: return Qt::Dialog;
            case PeerKind::Tool: return Qt::Tool;
            // Off screen nothing can grab the mouse: the list only shows.
            case PeerKind::Popup: return QGuiApplication::platformName() == "offscreen" ? Qt::ToolTip : Qt::Popup;
            case PeerKind::Tip: return Qt::ToolTip;
            default: return Qt::Window;
        }
    }

    // Before the window shows: the window manager learns whose window it is
    // (transient parent), and a dialog whose owner is disabled blocks it.
    void belongToOwner(Window* w) {
        // The owner may be a child window; only its top-level window has a peer.
        Window* owner = w->owner ? topLevelOf(w->owner) : nullptr;
        if (!owner || !owner->peer) return;
        // Qt applies a change of modality when a window is shown, so it has to be set while the
        // peer is hidden.
        if (kind_ == PeerKind::Dialog && (owner->style & WS_DISABLED) && !isVisible())
            setWindowModality(Qt::WindowModal);
        // Creates the native window; before that windowHandle() can be null and there would be
        // nothing to give the transient parent to.
        winId();
        if (QWindow* self = windowHandle()) self->setTransientParent(owner->peer->windowHandle());
    }

    // Window geometry follows a resize or move made by the window manager.
    void followQt() {
        Window* w = fromHandle(hwnd_);
        // Geometry events caused by sync are our own, and a hidden peer has no geometry the user
        // chose.
        if (syncing_ || !w || !isVisible()) return;
        POINT o = clientOriginOnScreen(w);
        RECT c = clientRectInClient(w);
        const double k = displayScale();
        QRect g(ours(QPointF(geometry().topLeft())), QSize(static_cast<int>(std::lround(geometry().width() * k)),
                                                           static_cast<int>(std::lround(geometry().height() * k))));
        // Takes the menu bar off the top, which leaves the client area: the top moves down and the
        // height shrinks by the bar.
        g.adjust(0, menuHeight(), 0, 0);
        // Window managers report geometry that we set ourselves too; without a difference there is
        // nothing to pass on.
        if (g.x() == o.x && g.y() == o.y && g.width() == c.right && g.height() == c.bottom) return;
        // The widths of the window's frame on its four sides. SetWindowPos wants the outer
        // rectangle: a client area at (100, 200), 400 by 300, with margins 4, 24, 4, 4 becomes
        // (96, 176), 408 by 328.
        RECT in{w->clientRect.left - w->windowRect.left, w->clientRect.top - w->windowRect.top,
                w->windowRect.right - w->clientRect.right, w->windowRect.bottom - w->clientRect.bottom};
        syncing_ = true;
        SetWindowPos(hwnd_, nullptr, g.x() - in.left, g.y() - in.top, g.width() + in.left + in.right,
                     g.height() + in.top + in.bottom, SWP_NOZORDER | SWP_NOACTIVATE);
        // SetWindowPos may run handlers that destroy the window; the Busy of the calling event
        // handler keeps this object alive until here.
        syncing_ = false;
    }

    void mouse(QMouseEvent* e, bool doubleClick) {
        const QPoint g = ours(e->globalPosition());
        // Qt sends a double click in place of the second press, so it counts as a press as well.
        const bool press = e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonDblClick;
        const bool release = e->type() == QEvent::MouseButtonRelease;
        const auto action = press ? MouseAction::Press : release ? MouseAction::Release : MouseAction::Move;
        // A move carries no button and falls through to Left; the action says that nothing was
        // pressed.
        const auto button = e->button() == Qt::RightButton    ? MouseButton::Right
                            : e->button() == Qt::MiddleButton ? MouseButton::Middle
                                                              : MouseButton::Left;
        const Qt::KeyboardModifiers held = e->modifiers();
        // Passed on before the mouse event, so the modifiers Qt reports as held are dealt with
        // first.
        releaseModifiersLetGo(hwnd_, held & Qt::ShiftModifier, held & Qt::ControlModifier, held & Qt::AltModifier);
        deliverMouse(hwnd_, POINT{g.x(), g.y()}, action, button, doubleClick);
    }

    void key(QKeyEvent* e, bool down) {
        const int virtualKey = virtualKeyFromQt(e->key());
        const Qt::KeyboardModifiers held = e->modifiers();
        // For Shift, Control and Alt the event itself is the change of state, so the held
        // modifiers are not compared then.
        if (virtualKey != VK_SHIFT && virtualKey != VK_CONTROL && virtualKey != VK_MENU)
            releaseModifiersLetGo(hwnd_, held & Qt::ShiftModifier, held & Qt::ControlModifier, held & Qt::AltModifier);
        deliverKey(hwnd_, virtualKey, down, (held & Qt::AltModifier) != 0);
    }

    // In our pixels, and 0 without a bar, so callers can add it unconditionally.
    int menuHeight() const { return bar_ ? GetSystemMetrics(SM_CYMENU) : 0; }

    // The window's menu bar as a Qt menu bar: popups are filled from our
    // menus when they open (after WM_INITMENUPOPUP), and a chosen item
    // posts WM_COMMAND.
    void syncMenuBar(Window* w) {
        // For a child window the menu member holds the control's id, not a menu.
        Menu* m = (w->menu && !(w->style & WS_CHILD)) ? menuFromHandle(w->menu) : nullptr;
        // sync runs often; the bar is rebuilt only for another menu or after menuChanged, since
        // rebuilding would close an open popup.
        if (m && bar_ && shownMenu_ == w->menu && !menuDirty_) return;
        delete bar_;  // with its popups
        bar_ = nullptr;
        shownMenu_ = nullptr;
        menuDirty_ = false;
        if (!m) return;
        bar_ = new QMenuBar(this);
        shownMenu_ = w->menu;
        for (size_t i = 0; i < m->items.size(); ++i) {
            const MenuItem& it = m->items[i];
            QString label = QString::fromUtf8(it.text.c_str());
            if (it.submenu) {
                QMenu* popup = bar_->addMenu(label);
                // The handle and the index are copied into the connection, because the reference
                // to the item does not outlive this loop.
                HMENU sub = it.submenu;
                int position = static_cast<int>(i);
                connect(popup, &QMenu::aboutToShow, this, [this, popup, sub, position] { fillPopup(popup, sub, position); });
            } else if (!(it.type & MF_SEPARATOR)) {
                UINT id = it.id;
                QAction* a = bar_->addAction(label);
                a->setEnabled(!(it.state & (MF_GRAYED | MF_DISABLED)));
                connect(a, &QAction::triggered, this, [this, id] { PostMessage(hwnd_, WM_COMMAND, MAKEWPARAM(id, 0), 0); });
            }
        }
        // A child added to a widget that is already visible stays hidden until it is shown.
        bar_->show();
    }

    void fillPopup(QMenu* popup, HMENU menu, int position) {
        popup->clear();
        if (!IsWindow(hwnd_)) return;
        // Sent, not posted: the program sets checks, grays items or adds entries in its handler,
        // and the popup must be filled with the result.
        SendMessage(hwnd_, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), position);
        // Looked up after the message, because the handler may have changed or destroyed the menu.
        Menu* m = menuFromHandle(menu);
        if (!m) return;
        for (size_t i = 0; i < m->items.size(); ++i) {
            const MenuItem& it = m->items[i];
            // Drops the shortcut text behind the tab: "Save\tCtrl+S" shows as "Save".
            QString label = QString::fromUtf8(it.text.c_str()).split('\t').first();
            if (it.type & MF_SEPARATOR) {
                popup->addSeparator();
            } else if (it.submenu) {
                QMenu* sub = popup->addMenu(label);
                HMENU handle = it.submenu;
                int subPosition = static_cast<int>(i);
                connect(sub, &QMenu::aboutToShow, this, [this, sub, handle, subPosition] { fillPopup(sub, handle, subPosition); });
            } else {
                UINT id = it.id;
                QAction* a = popup->addAction(label);
                a->setEnabled(!(it.state & (MF_GRAYED | MF_DISABLED)));
                // Checkable only while checked: Qt's own toggle on a click does not matter, since
                // the popup is filled anew the next time it opens.
                a->setCheckable((it.state & MF_CHECKED) != 0);
                a->setChecked((it.state & MF_CHECKED) != 0);
                connect(a, &QAction::triggered, this, [this, id] { PostMessage(hwnd_, WM_COMMAND, MAKEWPARAM(id, 0), 0); });
            }
        }
    }

public:
    // Only marks the bar; the next sync rebuilds it.
    void menuChanged() { menuDirty_ = true; }

private:
    HWND hwnd_;
    PeerKind kind_;
    // True while sync or followQt changes the geometry.
    bool syncing_ = false;
    QMenuBar* bar_ = nullptr;
    // The menu that bar_ was built from, compared with the window's current one to notice a new
    // menu.
    HMENU shownMenu_ = nullptr;
    bool menuDirty_ = false;
};

// Creates the application on first need. An application without widgets rules peers out, as a
// process can have only one.
bool qtAvailable() {
    if (widgetApp()) return true;
    if (QCoreApplication::instance() || !displayConfigured()) return false;
    winEnsureQtApplication();
    return widgetApp() != nullptr;
}

void takeDisplayFocus(Window* w) {
    if (!w || !w->peer || !w->peer->isVisible() || w->peer->isActiveWindow()) return;
    // Only moves the focus among our own windows; while another program is active, its focus is
    // left alone.
    if (QGuiApplication::applicationState() != Qt::ApplicationActive) return;
    w->peer->activateWindow();
}

// The environment is tested first, so a run set to offscreen gets its answer without creating an
// application; the second test asks for the platform Qt really chose.
bool realDisplay() {
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (platform && std::strcmp(platform, "offscreen") == 0) return false;
    return qtAvailable() && QGuiApplication::platformName() != "offscreen";
}

RECT qtScreenRect() {
    QApplication* app = widgetApp();
    QScreen* screen = app ? QGuiApplication::primaryScreen() : nullptr;
    if (!screen) return {};
    QRect g = screen->geometry();
    const double k = screen->devicePixelRatio();
    auto px = [k](int v) { return static_cast<LONG>(std::lround(v * k)); };
    // Left plus width, because QRect::right() is one less than that. A screen of 1280 by 720 with
    // ratio 1.5 gives 1920 by 1080.
    return {px(g.left()), px(g.top()), px(g.left() + g.width()), px(g.top() + g.height())};
}

void pumpQt() {
    if (!QCoreApplication::instance()) return;
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void wakeQueue() {
    {
        // Setting the flag under the mutex closes the gap between a waiter's test and its sleep,
        // in which a notification would be lost.
        std::lock_guard<std::mutex> guard(g_waitMutex);
        g_woken = true;
    }
    // The waiter may sleep on the condition variable or in Qt's dispatcher, so both are woken.
    g_waitCondition.notify_all();
    if (QCoreApplication::instance())
        if (auto* d = QAbstractEventDispatcher::instance(QCoreApplication::instance()->thread())) d->wakeUp();
}

void waitQt(int timeoutMs) {
    if (QCoreApplication::instance()) {
        // With a zero timeout this returns at once.
        if (timeoutMs > 0) {
            // The dispatcher has no timeout of its own; the timer's event ends the wait. Any other
            // event ends it too, so the caller has to look at its queue again and cannot assume
            // that the time has passed.
            QTimer timer;
            timer.setSingleShot(true);
            timer.start(timeoutMs);
            if (auto* d = QAbstractEventDispatcher::instance()) d->processEvents(QEventLoop::WaitForMoreEvents);
        }
        return;
    }
    std::unique_lock<std::mutex> lock(g_waitMutex);
    g_waitCondition.wait_for(lock, std::chrono::milliseconds(timeoutMs), [] { return g_woken; });
    // Uses up the wake, or the next wait would not sleep.
    g_woken = false;
}

void updatePeer(Window* w) {
    if (!w) return;
    Window* top = topLevelOf(w);
    // Child windows have no peer; they are part of the picture of their top-level window, which is
    // repainted.
    if (top != w) {
        if (top->peer) top->peer->update();
        return;
    }
    if (!(w->style & WS_VISIBLE)) {
        // Hidden, not deleted, so the same widget serves when the window shows again.
        if (w->peer) w->peer->hide();
        return;
    }
    if (!w->peer) {
        if (!qtAvailable()) return;
        w->peer = new Peer(w);
    }
    w->peer->sync(w);
}

QWidget* peerWidget(Window* w) { return w ? w->peer : nullptr; }

void followCaptureOnDisplay(HWND capture) {
    // Becomes null by itself when the peer is deleted during a grab.
    static QPointer<QWidget> grabbing;
    if (grabbing) grabbing->releaseMouse();
    grabbing = nullptr;
    Window* w = fromHandle(capture);
    Window* active = fromHandle(state().active);
    // Steps in only when the capturing window lies in a disabled top-level window, which Qt may
    // keep from getting the mouse; the peer of the active window then grabs it instead.
    if (!realDisplay() || !w || !(topLevelOf(w)->style & WS_DISABLED) || !active || !active->peer ||
        !active->peer->isVisible())
        return;
    grabbing = active->peer;
    grabbing->grabMouse();
}

// For a change inside a menu whose handle stays the same, which syncMenuBar could not notice by
// comparing handles.
void invalidatePeerMenu(Window* w) {
    if (w && w->peer) {
        w->peer->menuChanged();
        updatePeer(w);
    }
}

void destroyPeer(Window* w) {
    Peer* peer = w->peer;
    // Cleared first, so nothing that runs during the teardown reaches the peer through the window.
    w->peer = nullptr;
    if (!peer) return;
    peer->detach();
    // One of the peer's handlers is still on the stack and will use the object when it returns, so
    // the widget is only hidden now and deleted from the event loop.
    if (peer->busy) {
        peer->hide();
        peer->deleteLater();
    } else {
        delete peer;
    }
}

}  // namespace orv_user
