#pragma once
// A white 32-bit bitmap selected into a memory DC, for tests that draw
// through the window system's GDI and check the pixels (test programs that
// link platform/win).
#include <windows.h>

#include <algorithm>
#include <cstdint>

namespace orvtest {

class DibCanvas {
public:
    DibCanvas(int width, int height) : m_width(width), m_height(height) {
        BITMAPINFO info{};
        info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        void* bits = nullptr;
        m_bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        m_bits = static_cast<uint32_t*>(bits);
        dc = CreateCompatibleDC(nullptr);
        m_old = SelectObject(dc, m_bitmap);
        const RECT all{0, 0, width, height};
        FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    }
    ~DibCanvas() {
        SelectObject(dc, m_old);
        DeleteDC(dc);
        DeleteObject(m_bitmap);
    }
    DibCanvas(const DibCanvas&) = delete;
    DibCanvas& operator=(const DibCanvas&) = delete;

    int width() const { return m_width; }
    int height() const { return m_height; }
    COLORREF at(int x, int y) const {
        GdiFlush();
        const uint32_t p = m_bits[size_t(y) * size_t(m_width) + size_t(x)];
        return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
    }
    // Pixels that are not white within the rectangle (and the bitmap).
    int inked(const RECT& r) const {
        int n = 0;
        for (int y = std::max<int>(r.top, 0); y < std::min<int>(r.bottom, m_height); ++y)
            for (int x = std::max<int>(r.left, 0); x < std::min<int>(r.right, m_width); ++x)
                n += at(x, y) != RGB(255, 255, 255);
        return n;
    }
    HDC dc;

private:
    int m_width, m_height;
    HBITMAP m_bitmap;
    HGDIOBJ m_old;
    uint32_t* m_bits = nullptr;
};

}  // namespace orvtest
