#pragma once
// The window system's own objects: classes, windows and the per-process
// state of the one user-interface thread.
//
// Life of a window: the object stays allocated while a call into one of its
// procedures is running (lockCount), so a procedure may destroy its own
// window while answering a message. After destruction the handle no longer
// resolves (IsWindow fails) and nothing reads the object but the code that
// still holds a lock on it; the last unlock frees it.
#include <windows.h>

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

class QImage;

namespace orv_user {

struct WindowClass {
    std::string name;
    ATOM atom = 0;
    UINT style = 0;
    WNDPROC proc = nullptr;
    int classExtraBytes = 0;
    int windowExtraBytes = 0;
    HINSTANCE instance = nullptr;
    HICON icon = nullptr;
    HICON smallIcon = nullptr;
    HCURSOR cursor = nullptr;
    HBRUSH background = nullptr;
    std::string menuName;
    ULONG_PTR menuId = 0;  // when the menu is named by an id
    std::vector<BYTE> classExtra;
    bool global = false;   // a system or CS_GLOBALCLASS class: any instance finds it
};

// State of a control class, owned by its window.
struct ControlState {
    virtual ~ControlState() = default;
};

struct ScrollState {
    int min = 0;
    int max = 100;
    UINT page = 0;
    int pos = 0;
    int trackPos = 0;
    bool shown = false;
    bool enabled = true;
};

class Peer;

struct Window {
    ~Window();

    HWND handle = nullptr;
    WindowClass* cls = nullptr;
    WNDPROC proc = nullptr;
    DWORD style = 0;
    DWORD exStyle = 0;
    // Both rectangles in the parent's client coordinates (screen coordinates
    // for a top-level window).
    RECT windowRect{};
    RECT clientRect{};
    Window* parent = nullptr;  // nullptr: top-level
    Window* owner = nullptr;
    std::vector<Window*> children;  // z-order, topmost first
    std::string text;
    UINT_PTR id = 0;  // control id of a child
    HINSTANCE instance = nullptr;
    LONG_PTR userData = 0;
    std::vector<BYTE> extra;
    std::vector<std::pair<std::string, HANDLE>> props;
    HMENU menu = nullptr;  // menu bar of a top-level window
    HMENU systemMenu = nullptr;

    int lockCount = 0;
    bool destroying = false;
    bool destroyed = false;

    // painting
    RECT update{};  // client coordinates; empty: nothing to paint
    bool erasePending = false;
    bool internalPaint = false;
    bool inPaint = false;
    std::unique_ptr<QImage> surface;  // the client area's pixels
    // The whole window's pixels, made when the program draws its frame
    // (GetWindowDC); until then the system draws the frame.
    std::unique_ptr<QImage> frameSurface;
    bool framePending = true;  // WM_NCPAINT is due at the next BeginPaint
    // The caption as the last WM_NCACTIVATE left it: of the children of an
    // MDI client only the active one is drawn active.
    bool captionActive = false;
    HDC ownDC = nullptr;              // CS_OWNDC: one DC for the window's life
    int ownDCUsers = 0;

    // geometry state
    RECT normalRect{};  // placement to restore from minimised or maximised
    bool normalRectValid = false;

    ScrollState hscroll;
    ScrollState vscroll;

    std::unique_ptr<ControlState> control;
    Peer* peer = nullptr;
    bool acceptFiles = false;
};

// Keeps a window's object alive across calls that may destroy it.
class WindowLock {
public:
    explicit WindowLock(Window* w);
    ~WindowLock();
    WindowLock(const WindowLock&) = delete;
    WindowLock& operator=(const WindowLock&) = delete;
    Window* get() const { return w_; }
    bool alive() const { return w_ && !w_->destroyed; }

private:
    Window* w_;
};

struct Timer {
    HWND hwnd;
    UINT_PTR id;
    UINT elapse;
    TIMERPROC proc;
    uint64_t due;
};

// A message waiting in the queue. A key of the keyboard is meant for the
// window that has the focus when the program takes it, not when it was
// pressed: keys typed ahead follow the focus that the keys before them
// moved (Tab to the next field). Its `msg.hwnd` is the window it goes to
// while none has the focus. Likewise a pointer event goes to the window
// that has the mouse captured when the program takes it: a window that
// captures on the first move of a drag gets the moves and the release that
// came before the program took that move. Its `msg.hwnd` is the window it
// happened over, `msg.pt` its screen point.
struct QueuedMessage {
    MSG msg;
    bool toFocus = false;
    bool toCapture = false;
};

struct UserState {
    std::unordered_map<uintptr_t, Window*> windows;
    uintptr_t nextHandle = 0x10000;
    std::vector<std::unique_ptr<WindowClass>> classes;
    ATOM nextAtom = 0xC000;
    std::vector<Window*> topLevels;  // z-order, topmost first

    std::mutex queueMutex;
    std::deque<QueuedMessage> posted;
    bool quitPosted = false;
    int quitCode = 0;

    std::vector<Timer> timers;
    UINT_PTR nextThreadTimerId = 0x7F00;

    std::map<std::string, UINT> registeredMessages;  // upper-case names
    UINT nextRegisteredMessage = 0xC000;

    HWND focus = nullptr;
    HWND active = nullptr;
    HWND capture = nullptr;
    HWND lockedUpdate = nullptr;
    BYTE keys[256] = {};       // key state as of the messages read so far
    BYTE asyncKeys[256] = {};  // key state as the display reports it now
    POINT cursorPos{};
    RECT cursorClip{};
    bool cursorClipped = false;
    HCURSOR cursor = nullptr;
    int cursorShowCount = 0;

    MSG current{};  // the message last retrieved
    int sendDepth = 0;
};

UserState& state();
uint64_t nowMs();

// handles
Window* fromHandle(HWND hwnd);                 // live windows only
HWND handleOf(const Window* w);
HWND newWindowHandle(Window* w);
void releaseWindowHandle(Window* w);

// classes
WindowClass* findClass(LPCSTR name, HINSTANCE instance);
void ensureSystemClasses();
// A system class: registered once, found from every instance.
void registerSystemClass(LPCSTR name, UINT style, WNDPROC proc, int windowExtra, HCURSOR cursor,
                         HBRUSH background);

// calls into procedures
LRESULT callWindowProc(Window* w, WNDPROC proc, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT send(Window* w, UINT msg, WPARAM wParam = 0, LPARAM lParam = 0);
// WM_COMMAND or WM_NOTIFY to the parent of a control.
void notifyParentCommand(Window* control, UINT code);
void notifyParentCommand(HWND control, UINT code);
// The style bits of a window (GWL_STYLE).
DWORD styleOf(HWND hwnd);
LRESULT notifyParent(Window* control, NMHDR* header);

// queue
void wakeQueue();
// Posts a key message of the keyboard (see QueuedMessage).
void postKeyInput(HWND fallback, UINT msg, WPARAM wParam, LPARAM lParam);
// Posts a client-area mouse message of a pointer event at a screen point
// over a window (see QueuedMessage).
void postPointerInput(HWND over, UINT msg, WPARAM keys, POINT screen);
void removeQueuedFor(HWND hwnd);
void removeTimersFor(HWND hwnd);
bool nextTimerDue(uint64_t& due);

// geometry
// Internal WINDOWPOS flags (as Windows keeps them): the client area did not
// change size or place, so WM_WINDOWPOSCHANGED makes no WM_SIZE or WM_MOVE.
constexpr UINT kNoClientSize = 0x0800;
constexpr UINT kNoClientMove = 0x1000;
int sizeType(const Window* w);  // SIZE_RESTORED / MINIMIZED / MAXIMIZED
Window* topLevelOf(Window* w);
RECT clientRectInClient(const Window* w);  // 0,0,width,height
POINT clientOriginOnScreen(const Window* w);
void nonClientInsets(DWORD style, DWORD exStyle, bool hasMenu, RECT& insets);
bool isVisibleOnScreen(const Window* w);
void applyWindowPos(Window* w, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
// The minimised or maximised state of a window being made with WS_MINIMIZE or
// WS_MAXIMIZE in `style`: shown only when `style` also has WS_VISIBLE.
void applyCreationShowState(Window* w, DWORD style);
void moveInZOrder(Window* w, HWND insertAfter);
void removeFromParent(Window* w);

// activation and focus
void activateWindow(Window* w, bool byMouse);
void windowDestroyedForInput(Window* w);
bool isDescendant(const Window* ancestor, const Window* w);

// painting
void invalidate(Window* w, const RECT* rect, bool erase, bool children);
bool needsPaint(const Window* w);
Window* findWindowToPaint(HWND filter);
QImage* surfaceOf(Window* w);
// The window has a non-client area (frame, caption, borders).
bool hasFrame(const Window* w);
// Draws the system's frame onto the frame surface, if the window has one
// (DefWindowProc's WM_NCPAINT).
void paintSystemFrame(Window* w);
void releasePaintResources(Window* w);
void renderTree(Window* w, QImage& target, POINT origin);

// peers and the Qt application
bool qtAvailable();
// Windows are shown on a real display (not the offscreen platform).
bool realDisplay();
RECT qtScreenRect();
void pumpQt();
void waitQt(int timeoutMs);
void updatePeer(Window* w);
void destroyPeer(Window* w);
void invalidatePeerMenu(Window* w);  // the menu bar's items changed
// The display's pointer follows the capture: while the capture is held by a
// window that a modal dialog blocks (a mouse tool on an image while the
// dialog runs), the active window's peer grabs the pointer, so that the
// display's pointer events reach us and go on to the capture.
void followCaptureOnDisplay(HWND capture);
// A window made active by the program (a modal dialog's owner when the dialog
// ends) takes the display's keyboard focus too, as long as this program has
// it: otherwise the focus stays with the closed dialog's place and the next
// key goes nowhere. Another program's focus is not taken.
void takeDisplayFocus(Window* w);

// controls
void registerControlClasses();
void registerCommonControlClasses();
HFONT defaultGuiFont();
// Scroll bars of a window (SB_HORZ/SB_VERT) or of a scroll-bar control.
ScrollState* scrollStateOf(Window* w, int bar);

// menus
void destroyMenuTree(HMENU menu);
bool menuCommandFromAccelerator(HMENU menu, UINT id, bool& enabled);

// dialogs
bool isDialog(const Window* w);
void dialogSetDefaultFocus(Window* dialog);

// MDI
bool isMdiChild(const Window* w);
void mdiChildDestroyed(Window* client, Window* child);

// text helpers
int copyText(const std::string& text, LPSTR buffer, int size);
bool equalsIgnoreCase(const std::string& a, const std::string& b);
// Frame and etched-line statics paint only their outline, as on Windows:
// what lies under them shows through. The outline's width in pixels (1 for
// frames, 2 for etched lines), 0 for a window that paints all of itself.
int outlineWidth(const Window* w);
std::string upper(std::string s);
std::string classNameKey(LPCSTR name);  // a name or "#atom"

}  // namespace orv_user
