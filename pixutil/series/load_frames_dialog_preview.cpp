// The "Load Frames" dialog's preview of the focused frame: the frame loaded
// into a scratch buffer, made a kit bitmap fitted into the preview area,
// and painted with its display palette.
#include <imgkit/geometry.h>
#include <imgkit/paint.h>
#include <kpx/buffers.h>
#include <pixutil/bridge.h>

#include "load_frames_dialog.h"
#include "load_frames_dialog_ids.h"
#include "scoped_buffer.h"

namespace pixutil {
namespace load_frames_preview_local {

// The scratch buffer's size before the frame replaces it.
constexpr int kScratchSide = 16;
// The etched edge of the preview area, and the border of the picture frame
// around the picture.
constexpr int kAreaEdge = 2;
constexpr int kFrameBorder = 1;

// The preview area inside its edge, in the dialog's client coordinates.
RECT previewArea(HWND dialog)
{
    RECT area {};
    ::GetWindowRect(::GetDlgItem(dialog, kPreviewArea), &area);
    ::MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&area), 2);
    ::InflateRect(&area, -kAreaEdge, -kAreaEdge);
    return area;
}

// The picture frame's size for a frame of `width` x `height` in the area:
// as high as the area when the frame is relatively higher, else as wide.
SIZE fittedSize(int width, int height, const RECT& area)
{
    const double w = area.right - area.left, h = area.bottom - area.top;
    const double aspect = double(height) / width;
    if (aspect >= h / w)
        return {LONG(h / aspect), LONG(h)};
    return {LONG(w), LONG(w * aspect)};
}

}  // namespace load_frames_preview_local

void CBmpxLoadFramesDlg::updatePreview()
{
    using namespace load_frames_preview_local;
    m_focused = focusedFrame();
    HWND frame = ::GetDlgItem(m_hWnd, kPictureFrame);
    const int wanted = m_preview ? m_focused : -1;
    if (wanted < 0) {
        releasePicture();
        ::ShowWindow(frame, SW_HIDE);
        return;
    }
    if (wanted == m_previewed)
        return;
    const RECT area = previewArea(m_hWnd);
    if (!makePicture(wanted, area))
        return;
    m_previewed = wanted;
    const LONG width = m_picture.width + 2 * kFrameBorder, height = m_picture.height + 2 * kFrameBorder;
    ::MoveWindow(frame, area.left + (area.right - area.left - width) / 2,
        area.top + (area.bottom - area.top - height) / 2, width, height, FALSE);
    ::ShowWindow(frame, SW_SHOW);
    ::InvalidateRect(m_hWnd, &area, TRUE);
    ::InvalidateRect(frame, nullptr, TRUE);
}

bool CBmpxLoadFramesDlg::makePicture(int frame, const RECT& area)
{
    using namespace load_frames_preview_local;
    KITBITMAP bitmap {};
    bool loaded = false, palette = false;
    {
        const ScopedBuffer scratch(kScratchSide, kScratchSide, 1);
        const WORD number = scratch.buffer();
        loaded = number != KPX_NO_BUFFER && m_handler->LoadFrameToFB(number, DWORD(frame), 0) == 1 &&
            bmpxConvertToBitmapHandle(number, &bitmap) == 1;
        palette = loaded && bmpGetType(number) == KPX_TYPE_PALETTE;
    }
    bool made = loaded && bitmap.width > 0 && bitmap.height > 0;
    if (made && palette)
        made = kitColorResBitmap(&bitmap, &bitmap, 24, KIT_CRF_BYTEORDERBGR, nullptr, 0) == KIT_SUCCESS;
    const SIZE fitted = made ? fittedSize(bitmap.width, bitmap.height, area) : SIZE {};
    const int width = fitted.cx - 2 * kFrameBorder, height = fitted.cy - 2 * kFrameBorder;
    made = made && width > 0 && height > 0 && kitSizeBitmap(&bitmap, width, height, KIT_SIZE_BILINEAR) == KIT_SUCCESS;
    if (!made) {
        kitFreeBitmap(&bitmap);
        return false;
    }
    releasePicture();
    m_picture = bitmap;
    m_palette = kitCreatePaintPalette(m_dc, &m_picture);
    return true;
}

void CBmpxLoadFramesDlg::releasePicture()
{
    kitFreeBitmap(&m_picture);
    if (m_palette)
        ::DeleteObject(m_palette);
    m_palette = nullptr;
    m_previewed = -1;
}

void CBmpxLoadFramesDlg::drawPicture(const DRAWITEMSTRUCT& item)
{
    using namespace load_frames_preview_local;
    ::FrameRect(item.hDC, &item.rcItem, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
    if (m_picture.data == nullptr)
        return;
    RECT inner = item.rcItem;
    ::InflateRect(&inner, -kFrameBorder, -kFrameBorder);
    HPALETTE before = m_palette ? ::SelectPalette(item.hDC, m_palette, FALSE) : nullptr;
    if (m_palette)
        ::RealizePalette(item.hDC);
    kitPaintDC(item.hDC, &m_picture, nullptr, nullptr, &inner, nullptr, SRCCOPY);
    if (m_palette)
        ::SelectPalette(item.hDC, before, FALSE);
}

void CBmpxLoadFramesDlg::realisePalette(bool background)
{
    if (m_dc == nullptr || m_palette == nullptr)
        return;
    ::SelectPalette(m_dc, m_palette, background ? TRUE : FALSE);
    ::RealizePalette(m_dc);
    ::UpdateColors(m_dc);
    ::InvalidateRect(::GetDlgItem(m_hWnd, kPictureFrame), nullptr, FALSE);
}

void CBmpxLoadFramesDlg::releaseAll()
{
    if (m_timer && m_hWnd)
        ::KillTimer(m_hWnd, kListChangeTimer);
    m_timer = 0;
    releasePicture();
    if (m_dc)
        ::ReleaseDC(m_hWnd, m_dc);
    m_dc = nullptr;
    if (HWND list = m_hWnd ? ::GetDlgItem(m_hWnd, kFrameList) : nullptr)
        for (WPARAM kind : {WPARAM(LVSIL_NORMAL), WPARAM(LVSIL_SMALL)})
            if (auto images = reinterpret_cast<HIMAGELIST>(::SendMessage(list, LVM_SETIMAGELIST, kind, 0)))
                ::ImageList_Destroy(images);
    m_handler->FreePageInfos();
    m_chosen.clear();
}

}  // namespace pixutil
