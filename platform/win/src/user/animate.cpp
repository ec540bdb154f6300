// The animation control: plays the frames of an AVI resource on a timer.
#include "user/control_common.h"
#include "win/animate.h"

#include <algorithm>

using orv_user::attachState;
using orv_user::controlState;

namespace animate_control {

// Plays a clip as a window control: one message loads all its frames into memory, a window timer
// steps through them, and painting draws the current one. Frames, position and play range live in
// one AnimateState per window, attached at WM_NCCREATE. Opening a clip and starting playback both
// stop the running timer first. A step only moves the position and asks for a repaint; the drawing
// itself happens in WM_PAINT.
constexpr UINT_PTR kFrameTimer = 1;

struct AnimateState : orv_user::ControlState {
    // Each entry is a complete bitmap: header, colour table, then pixels.
    std::vector<std::vector<BYTE>> frames;
    DWORD microseconds = 100000;
    size_t current = 0, first = 0, last = 0;
    int repeats = 0;  // -1: for ever
    bool playing = false;
};

void stop(HWND hwnd, AnimateState* s) {
    if (s->playing) KillTimer(hwnd, kFrameTimer);
    s->playing = false;
}

BOOL open(HWND hwnd, AnimateState* s, HINSTANCE module, LPCSTR name) {
    stop(hwnd, s);
    s->frames.clear();
    s->current = 0;
    // Asked for before the early returns, so the old picture goes away even when the name is null
    // or the clip can't be read.
    InvalidateRect(hwnd, nullptr, TRUE);
    if (!name) return FALSE;
    HRSRC found = FindResource(module, name, "AVI");
    HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
    const void* bytes = loaded ? LockResource(loaded) : nullptr;
    if (!bytes || !winReadAviClip(bytes, SizeofResource(module, found), s->frames, s->microseconds)) return FALSE;
    if (GetWindowLongPtr(hwnd, GWL_STYLE) & ACS_AUTOPLAY) {
        s->first = 0;
        // A clip that was read has at least one frame, so the subtraction can't wrap.
        s->last = s->frames.size() - 1;
        s->repeats = -1;
        s->playing = true;
        SetTimer(hwnd, kFrameTimer, std::max<UINT>(10, s->microseconds / 1000), nullptr);
    }
    return TRUE;
}

BOOL play(HWND hwnd, AnimateState* s, int repeats, UINT from, UINT to) {
    if (s->frames.empty()) return FALSE;
    stop(hwnd, s);
    s->first = std::min<size_t>(from, s->frames.size() - 1);
    // 0xFFFF stands for the last frame; other values are cut to the clip, so with 5 frames a range
    // of 2 to 9 plays 2 to 4.
    s->last = to == 0xFFFF ? s->frames.size() - 1 : std::min<size_t>(to, s->frames.size() - 1);
    if (s->last < s->first) return FALSE;
    s->current = s->first;
    s->repeats = repeats;
    // A count of zero shows the first frame of the range and starts no timer.
    s->playing = repeats != 0;
    if (s->playing) SetTimer(hwnd, kFrameTimer, std::max<UINT>(10, s->microseconds / 1000), nullptr);
    InvalidateRect(hwnd, nullptr, TRUE);
    return TRUE;
}

void advance(HWND hwnd, AnimateState* s) {
    // The count drops at the end of a pass: 2 becomes 1 and starts over, then 0 stops on the last
    // frame. With -1 the decrement is never reached.
    if (s->current < s->last) {
        ++s->current;
    } else if (s->repeats == -1 || --s->repeats > 0) {
        s->current = s->first;
    } else {
        stop(hwnd, s);
    }
    InvalidateRect(hwnd, nullptr, FALSE);
}

void paint(HWND hwnd, AnimateState* s) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT client;
    GetClientRect(hwnd, &client);
    FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
    if (!s->frames.empty()) {
        const auto* info = reinterpret_cast<const BITMAPINFO*>(s->frames[s->current].data());
        const BITMAPINFOHEADER& h = info->bmiHeader;
        // For an 8-bit clip that gave no colour count the reader has filled in 256, so the pixels
        // start at 40 + 1024 bytes.
        const BYTE* bits = s->frames[s->current].data() + h.biSize + h.biClrUsed * sizeof(RGBQUAD);
        int x = 0, y = 0;
        if (GetWindowLongPtr(hwnd, GWL_STYLE) & ACS_CENTER) {
            x = (client.right - h.biWidth) / 2;
            y = (client.bottom - h.biHeight) / 2;
        }
        SetDIBitsToDevice(dc, x, y, DWORD(h.biWidth), DWORD(h.biHeight), 0, 0, 0, UINT(h.biHeight), bits, info,
                          DIB_RGB_COLORS);
    }
    EndPaint(hwnd, &ps);
}

LRESULT CALLBACK animateProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCCREATE) attachState<AnimateState>(hwnd);
    auto* s = controlState<AnimateState>(hwnd);
    if (!s) return DefWindowProc(hwnd, msg, wParam, lParam);
    switch (msg) {
        case ACM_OPEN: return open(hwnd, s, reinterpret_cast<HINSTANCE>(wParam), reinterpret_cast<LPCSTR>(lParam));
        case ACM_PLAY: return play(hwnd, s, int(wParam), LOWORD(lParam), HIWORD(lParam));
        case ACM_STOP: stop(hwnd, s); return TRUE;
        case ACM_ISPLAYING: return s->playing;
        case WM_TIMER:
            // A WM_TIMER may still be queued when the timer is killed, so the playing flag is
            // checked too.
            if (wParam == kFrameTimer && s->playing) advance(hwnd, s);
            return 0;
        case WM_PAINT: paint(hwnd, s); return 0;
        // Painting fills the whole client area, so erasing first would only flicker.
        case WM_ERASEBKGND: return 1;
        case WM_DESTROY: stop(hwnd, s); return 0;
        default: return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

}  // namespace animate_control

namespace orv_user {
void registerAnimateClass() {
    registerSystemClass(ANIMATE_CLASS, CS_GLOBALCLASS, animate_control::animateProc, 0, LoadCursor(nullptr, IDC_ARROW),
                        nullptr);
}
}  // namespace orv_user
