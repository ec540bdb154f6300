// The animation control: plays the frames of an uncompressed AVI clip from
// a resource of type "AVI" (or a file), looping while it plays.
#include "user/control_common.h"

#include "win/commctrl_pickers.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

using namespace orv_user;

namespace {

// Shows an AVI clip in a window and loops it on a timer. Opening reads the bytes from a resource
// or a file, collects format, frame period and frames from the chunks, and keeps the result only
// if each frame is large enough for the format. The window procedure then moves the frame index on
// timer ticks and draws that frame centred. Painting trusts the sizes in the stored header, so the
// check has to come before a clip is kept.
constexpr UINT_PTR kAnimationTimer = 0x414E;

struct AnimationState : ControlState {
    std::vector<uint8_t> header;  // BITMAPINFOHEADER and palette of the frames
    std::vector<std::vector<uint8_t>> frames;
    UINT frameMs = 100;
    size_t current = 0;
    bool playing = false;
};

uint32_t le32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }

// Walks the chunks of [begin, end): the frame format from "strf", the frame
// period from "avih", the frames from "00db"/"00dc" chunks. Lists nest.
void readChunks(const uint8_t* begin, const uint8_t* end, AnimationState& s) {
    while (end - begin >= 8) {
        const uint32_t size = le32(begin + 4);
        const uint8_t* body = begin + 8;
        // A size running past the enclosing range ends this list. What was read before it stays,
        // and usable judges the result.
        if (size > uint64_t(end - body)) return;
        if (std::memcmp(begin, "LIST", 4) == 0 || std::memcmp(begin, "RIFF", 4) == 0) {
            // The first four bytes of a list's body name its type, so the nested chunks start
            // after them.
            if (size >= 4) readChunks(body + 4, body + size, s);
        } else if (std::memcmp(begin, "avih", 4) == 0 && size >= 4) {
            // The first value of the body is microseconds per frame: 66667 gives 66 ms, and 0 is
            // raised to 20.
            s.frameMs = std::max<UINT>(20, le32(body) / 1000);
        } else if (std::memcmp(begin, "strf", 4) == 0 && size >= 40 && s.header.empty()) {
            // Only the first format is kept, so the strf of a later stream can't replace it.
            s.header.assign(body, body + size);
        } else if (std::memcmp(begin + 2, "db", 2) == 0 || std::memcmp(begin + 2, "dc", 2) == 0) {
            s.frames.emplace_back(body, body + size);
        }
        // Chunks are padded to an even length: a body of 5 bytes moves on by 8 + 5 + 1.
        begin = body + size + (size & 1);
    }
}

// A clip whose frames fit its format: uncompressed 8 or 24 bits.
bool usable(const AnimationState& s) {
    if (s.header.size() < 40 || s.frames.empty()) return false;
    const uint8_t* h = s.header.data();
    const int32_t width = int32_t(le32(h + 4)), height = int32_t(le32(h + 8));
    const uint16_t bits = uint16_t(h[14] | h[15] << 8);
    if (le32(h + 16) != 0 || (bits != 8 && bits != 24) || width <= 0 || height == 0 || width > 4096) return false;
    // Rows are padded to 4 bytes: 5 pixels at 24 bits are 15 bytes, stored as 16.
    const size_t stride = (size_t(width) * bits / 8 + 3) & ~size_t(3);
    const size_t needed = stride * size_t(height < 0 ? -height : height);
    // Drawing takes the full height from a frame, so a shorter one would be read past its end.
    for (const auto& frame : s.frames)
        if (frame.size() < needed) return false;
    // A count of 0 means the full 256 colours, which need 40 + 1024 = 1064 header bytes.
    const uint64_t colours = le32(h + 32) != 0 ? le32(h + 32) : 256;
    return bits == 24 || (colours <= 256 && s.header.size() >= 40 + 4 * colours);
}

bool openClip(HWND hwnd, AnimationState* s, WPARAM wParam, LPARAM lParam) {
    KillTimer(hwnd, kAnimationTimer);
    *s = AnimationState{};
    if (lParam == 0) return TRUE;  // closes the clip
    std::vector<uint8_t> bytes;
    // Values below 65536 are resource ids; anything larger is taken as a pointer to a file path.
    if ((ULONG_PTR(lParam) >> 16) == 0) {  // a resource id
        HMODULE module = reinterpret_cast<HMODULE>(wParam);
        HRSRC found = FindResource(module, reinterpret_cast<LPCSTR>(lParam), "AVI");
        const auto* data = found ? static_cast<const uint8_t*>(LockResource(LoadResource(module, found))) : nullptr;
        if (data) bytes.assign(data, data + SizeofResource(module, found));
    } else {
        std::ifstream file(reinterpret_cast<LPCSTR>(lParam), std::ios::binary);
        // A file that can't be opened leaves the bytes empty, and the clip is then rejected.
        bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    readChunks(bytes.data(), bytes.data() + bytes.size(), *s);
    if (!usable(*s)) {
        *s = AnimationState{};
        return FALSE;
    }
    InvalidateRect(hwnd, nullptr, TRUE);
    // Sent as a message, so autoplay starts the timer by the same route as a request from outside.
    if (GetWindowLongPtr(hwnd, GWL_STYLE) & ACS_AUTOPLAY) SendMessage(hwnd, ACM_PLAY, WPARAM(-1), MAKELPARAM(0, 0xFFFF));
    return TRUE;
}

LRESULT CALLBACK animationProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCCREATE) attachState<AnimationState>(hwnd);
    auto* s = controlState<AnimationState>(hwnd);
    if (!s) return DefWindowProc(hwnd, msg, wParam, lParam);
    switch (msg) {
        case ACM_OPENA: return openClip(hwnd, s, wParam, lParam);
        case ACM_PLAY:
            if (s->frames.empty()) return FALSE;
            s->playing = true;
            SetTimer(hwnd, kAnimationTimer, s->frameMs, nullptr);
            return TRUE;
        case ACM_STOP:
            s->playing = false;
            KillTimer(hwnd, kAnimationTimer);
            return TRUE;
        case WM_TIMER:
            // A timer message may still be queued after the clip is closed, and the empty check
            // keeps the modulo from dividing by zero. With 3 frames the index runs 0, 1, 2, 0.
            if (wParam == kAnimationTimer && !s->frames.empty()) {
                s->current = (s->current + 1) % s->frames.size();
                InvalidateRect(hwnd, nullptr, FALSE);
            }
            return 0;
        case WM_DESTROY: KillTimer(hwnd, kAnimationTimer); return 0;
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(hwnd, &ps);
            if (dc) {
                RECT r;
                GetClientRect(hwnd, &r);
                FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
                if (!s->frames.empty()) {
                    const auto* info = reinterpret_cast<const BITMAPINFO*>(s->header.data());
                    const int width = int(le32(s->header.data() + 4));
                    // The height is negative for a top-down bitmap; placing and copying the rows
                    // needs only its size.
                    const int height = std::abs(int32_t(le32(s->header.data() + 8)));
                    // A clip larger than the window gets negative offsets, so its middle stays in
                    // view.
                    const int x = (r.right - width) / 2, y = (r.bottom - height) / 2;
                    SetDIBitsToDevice(dc, x, y, DWORD(width), DWORD(height), 0, 0, 0, UINT(height),
                                      s->frames[s->current].data(), info, DIB_RGB_COLORS);
                }
            }
            EndPaint(hwnd, &ps);
            return 0;
        }
        case WM_ERASEBKGND: return 1;
        default: return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

}  // namespace

namespace orv_user {
void registerAnimationClass() {
    registerSystemClass(ANIMATE_CLASS, CS_GLOBALCLASS, animationProc, 0, LoadCursor(nullptr, IDC_ARROW), nullptr);
}
}  // namespace orv_user
