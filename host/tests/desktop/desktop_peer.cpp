// A program of the window system for the desktop tests, which run it on
// their X server:
//   desktop_peer offer   puts a known 24-bit DIB (40 x 30) on the clipboard,
//                        says "offered", and answers other programs until it
//                        is ended;
//   desktop_peer take    waits for a DIB that another program put there and
//                        prints its size and pixels;
//   desktop_peer dpi     shows a dialog "Scaled" from a template and prints
//                        the screen's DPI and the dialog's client size, then
//                        waits to be ended.
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>
#include <vector>

#include "clipboard_pattern.h"

namespace {

void pump() {
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
}

void runUntilEnded() {
    for (;;) {
        pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

int offer(HWND window) {
    const int width = 40, height = 30, stride = (width * 3 + 3) & ~3;
    std::vector<uint8_t> dib(sizeof(BITMAPINFOHEADER) + size_t(stride * height));
    BITMAPINFOHEADER header{};
    header.biSize = sizeof header;
    header.biWidth = width;
    header.biHeight = height;  // bottom-up
    header.biPlanes = 1;
    header.biBitCount = 24;
    std::memcpy(dib.data(), &header, sizeof header);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            unsigned c = clipboardPatternColour(x, y);
            uint8_t* p = dib.data() + sizeof header + size_t((height - 1 - y) * stride + 3 * x);
            p[0] = uint8_t(c), p[1] = uint8_t(c >> 8), p[2] = uint8_t(c >> 16);
        }
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, dib.size());
    std::memcpy(GlobalLock(memory), dib.data(), dib.size());
    GlobalUnlock(memory);
    if (!OpenClipboard(window)) return 1;
    EmptyClipboard();
    SetClipboardData(CF_DIB, memory);
    CloseClipboard();
    std::printf("offered\n");
    std::fflush(stdout);
    runUntilEnded();
    return 0;
}

int take(HWND window) {
    for (int wait = 0; wait < 2000 && !IsClipboardFormatAvailable(CF_DIB); ++wait) {
        pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (!OpenClipboard(window)) return 1;
    HANDLE data = GetClipboardData(CF_DIB);
    const auto* info = data ? static_cast<const BITMAPINFOHEADER*>(GlobalLock(data)) : nullptr;
    if (!info || info->biBitCount != 24) {
        std::printf("no 24-bit DIB\n");
        return 1;
    }
    const int width = info->biWidth, height = std::abs(info->biHeight), stride = (width * 3 + 3) & ~3;
    const uint8_t* bits = reinterpret_cast<const uint8_t*>(info) + info->biSize;
    std::printf("%d %d\n", width, height);
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = bits + (info->biHeight > 0 ? height - 1 - y : y) * stride;
        for (int x = 0; x < width; ++x) std::printf("%06x%c", row[3 * x + 2] << 16 | row[3 * x + 1] << 8 | row[3 * x], x + 1 < width ? ' ' : '\n');
    }
    GlobalUnlock(data);
    CloseClipboard();
    return 0;
}

// A DIALOGEX template of 8-point text with one static text and a button.
std::vector<uint8_t> scaledTemplate() {
    std::vector<uint8_t> t;
    auto word = [&](uint16_t v) { t.push_back(uint8_t(v)), t.push_back(uint8_t(v >> 8)); };
    auto dword = [&](uint32_t v) { word(uint16_t(v)), word(uint16_t(v >> 16)); };
    auto text = [&](const char* s) {
        for (; *s; ++s) word(uint8_t(*s));
        word(0);
    };
    word(1), word(0xFFFF), dword(0), dword(0);
    dword(DS_SETFONT | WS_POPUP | WS_CAPTION | WS_VISIBLE);
    word(2), word(10), word(10), word(200), word(100);
    word(0), word(0);
    text("Scaled");
    word(8), word(400), word(0);
    text("MS Shell Dlg");
    struct {
        uint16_t atom, x, y, cx, cy;
        const char* title;
    } items[] = {{0x82, 7, 7, 150, 10, "Scaled text"}, {0x80, 140, 78, 50, 14, "OK"}};
    for (auto& item : items) {
        while (t.size() % 4) t.push_back(0);
        dword(0), dword(0), dword(WS_CHILD | WS_VISIBLE);
        word(item.x), word(item.y), word(item.cx), word(item.cy);
        dword(1);
        word(0xFFFF), word(item.atom);
        text(item.title);
        word(0);
    }
    return t;
}

INT_PTR CALLBACK scaledProc(HWND, UINT msg, WPARAM, LPARAM) { return msg == WM_INITDIALOG; }

int dpi() {
    std::vector<uint8_t> bytes = scaledTemplate();
    HWND dialog = CreateDialogIndirectParam(nullptr, bytes.data(), nullptr, scaledProc, 0);
    if (!dialog) return 1;
    HDC screen = GetDC(nullptr);
    RECT client;
    GetClientRect(dialog, &client);
    std::printf("dpi %d\nclient %ld %ld\n", GetDeviceCaps(screen, LOGPIXELSX), long(client.right), long(client.bottom));
    std::fflush(stdout);
    ReleaseDC(nullptr, screen);
    runUntilEnded();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    // Any window makes the window system join the display.
    HWND window = CreateWindowEx(0, "Static", "clipboard", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    if (std::strcmp(argv[1], "offer") == 0) return offer(window);
    if (std::strcmp(argv[1], "take") == 0) return take(window);
    if (std::strcmp(argv[1], "dpi") == 0) return dpi();
    return 2;
}
