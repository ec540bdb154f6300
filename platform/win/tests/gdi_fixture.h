#pragma once
// Drawing tests draw on memory DCs and compare pixels with pictures:
// one character per pixel, chosen by a legend of colours.
#include <windows.h>

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace gditest {

// While it lives, the DC reads in device pixels: MM_TEXT, no origins, no
// clipping; the DC's own state comes back afterwards.
class DeviceView {
public:
    explicit DeviceView(HDC dc) : dc_(dc) {
        SaveDC(dc_);
        SetMapMode(dc_, MM_TEXT);
        SetWindowOrgEx(dc_, 0, 0, nullptr);
        SetViewportOrgEx(dc_, 0, 0, nullptr);
        SelectClipRgn(dc_, nullptr);
    }
    ~DeviceView() { RestoreDC(dc_, -1); }

private:
    HDC dc_;
};

// A memory DC with a 32-bit bitmap of the given size filled with `fill`.
class Canvas {
public:
    Canvas(int width, int height, COLORREF fill = RGB(255, 255, 255)) : width_(width), height_(height) {
        HDC screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
        dc = CreateCompatibleDC(screen);
        bitmap = CreateCompatibleBitmap(screen, width, height);
        DeleteDC(screen);
        old_ = SelectObject(dc, bitmap);
        clear(fill);
    }
    ~Canvas() {
        SelectObject(dc, old_);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    void clear(COLORREF color) {
        HBRUSH b = CreateSolidBrush(color);
        RECT r{0, 0, width_, height_};
        FillRect(dc, &r, b);
        DeleteObject(b);
    }

    // The device pixels as text rows.
    std::string picture(const std::map<COLORREF, char>& legend, char other = '?') const {
        DeviceView view(dc);
        std::string out;
        for (int y = 0; y < height_; ++y) {
            for (int x = 0; x < width_; ++x) {
                auto it = legend.find(GetPixel(dc, x, y));
                out += it == legend.end() ? other : it->second;
            }
            out += '\n';
        }
        return out;
    }

    // The smallest device rectangle holding every pixel that differs from
    // `background`.
    RECT ink(COLORREF background) const {
        DeviceView view(dc);
        RECT r{width_, height_, 0, 0};
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x)
                if (GetPixel(dc, x, y) != background) {
                    r.left = std::min<LONG>(r.left, x);
                    r.top = std::min<LONG>(r.top, y);
                    r.right = std::max<LONG>(r.right, x + 1);
                    r.bottom = std::max<LONG>(r.bottom, y + 1);
                }
        return r;
    }

    int width() const { return width_; }
    int height() const { return height_; }

    HDC dc;
    HBITMAP bitmap;

private:
    int width_, height_;
    HGDIOBJ old_;
};

// Joins picture rows written one per line in the test.
inline std::string rows(std::initializer_list<const char*> lines) {
    std::string s;
    for (const char* l : lines) s += std::string(l) + "\n";
    return s;
}

inline const std::map<COLORREF, char> kBlackOnWhite = {{RGB(0, 0, 0), '#'}, {RGB(255, 255, 255), '.'}};

}  // namespace gditest
