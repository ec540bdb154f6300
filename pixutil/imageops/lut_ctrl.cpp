// A palette's 256 colours as a strip over a placeholder control: a 256 x
// 256 bitmap whose every row runs through the indices 0 to 255.
#include <pixutil/bridge.h>
#include <pixutil/controls.h>

#include <cstring>
#include <numeric>

namespace {

// Shows a palette by drawing a fixed index bitmap through it. The constructor builds the ramp,
// SetPalette replaces the bitmap's 256 colours, and DrawLUT makes a GDI palette from them and
// draws over the control's area in its parent's coordinates. Init must come before DrawLUT, which
// uses both window handles.
constexpr int kSide = 256;

}  // namespace

CBmpxLutCtrl::CBmpxLutCtrl()
{
    std::memset(&m_bitmap, 0, sizeof m_bitmap);
    if (kitCreateBitmap(&m_bitmap, KIT_MEMORY_CONVENTIONAL, kSide, kSide, 8, KIT_ORDER_BGR, nullptr,
                        KIT_BOTTOM_LEFT) != KIT_SUCCESS)
        return;
    BYTE ramp[kSide];
    // Index i sits in column i, so column 200 of the bitmap takes the colour of palette entry 200.
    std::iota(ramp, ramp + kSide, 0);
    for (int row = 0; row < kSide; ++row) kitPutBitmapRow(&m_bitmap, ramp, row, kSide);
}

CBmpxLutCtrl::~CBmpxLutCtrl()
{
    if (m_palette) ::DeleteObject(m_palette);
    kitFreeBitmap(&m_bitmap);
}

BOOL CBmpxLutCtrl::Init(HWND control)
{
    m_control = control;
    m_parent = ::GetParent(control);
    return TRUE;
}

BOOL CBmpxLutCtrl::SetPalette(const RGBQUAD* palette)
{
    kitPutBitmapColors(&m_bitmap, 0, kSide, palette);
    return TRUE;
}

BOOL CBmpxLutCtrl::UpdatePalette(HDC dc)
{
    HPALETTE previous = m_palette;
    m_palette = bmpxGetPalette(dc, &m_bitmap);
    if (m_palette) {
        ::SelectPalette(dc, m_palette, FALSE);
        if (::RealizePalette(dc) != GDI_ERROR) ::UpdateColors(dc);
    }
    // Deleted last, once a new palette, if there is one, has taken its place in the device
    // context.
    if (previous) ::DeleteObject(previous);
    return TRUE;
}

BOOL CBmpxLutCtrl::DrawLUT(HDC dc)
{
    RECT source{0, 0, m_bitmap.width - 1, m_bitmap.height - 1};
    RECT destination{};
    ::GetClientRect(m_control, &destination);
    ::MapWindowPoints(m_control, m_parent, reinterpret_cast<POINT*>(&destination), 2);
    UpdatePalette(dc);
    return bmpxDisplayBitmap(m_control, dc, m_palette, &m_bitmap, &source, &destination);
}
