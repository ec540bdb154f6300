#pragma once
// One image view of the pattern search: a region of an 8-bit grey image,
// with its rows and a 16-bit copy of its pixels.
#include <win/types.h>

#include "pattern_search_products.h"

namespace pixutil {

class CBmpxSearchImage {
public:
    CBmpxSearchImage() = default;
    ~CBmpxSearchImage() { Detach(); }
    CBmpxSearchImage(const CBmpxSearchImage&) = delete;
    CBmpxSearchImage& operator=(const CBmpxSearchImage&) = delete;

    // Attaches the region of `number`: the engine's region register for a
    // number with a region selector, else `offered` (null: fails). Fails
    // for no image, not one byte per pixel, a region reaching beyond any
    // edge of the image, or a region one pixel wide or high.
    BOOL Attach(WORD number, const RECT* offered);
    void Detach();

    WORD Buffer() const { return m_buffer; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    int Left() const { return m_left; }
    int Top() const { return m_top; }
    // Row i of the region (image row top + i, from column left on).
    void** Rows() const { return m_rows; }
    const WidePixels& Pixels() const { return m_pixels; }

private:
    WORD m_buffer = 0xFFFF;
    void** m_rows = nullptr;
    int m_width = 0;
    int m_height = 0;
    int m_left = 0;
    int m_top = 0;
    WidePixels m_pixels;
};

}  // namespace pixutil
