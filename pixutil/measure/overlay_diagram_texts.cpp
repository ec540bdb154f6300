// The overlay diagram's texts: titles and caption, and the tests that keep
// a text off the origin, the image border, earlier texts and the ticks.
#include <pixutil/overlay_diagram.h>

#include <kpx/overlays.h>
#include <zylmath/zylmath.h>

#include "overlay_diagram_labels.h"

namespace {

using pixutil::diagram::NoCornerInRect;
using pixutil::diagram::PointInRect;

// How many text heights the y title, the caption and the title stand above
// the frame.
constexpr double kTitleYRaise = 1.2;
// The raises lie 1.2 text heights apart, so y title, caption and title stack upwards without
// touching when their heights are equal.
constexpr double kCaptionRaise = 2.4;
constexpr double kTitleRaise = 3.6;

bool TextExtent(void* overlayContext, const char* text, SIZE* size)
{
    return ovrGetTextExtent(static_cast<HOVRDC>(overlayContext), text, size) != FALSE;
}

}  // namespace

// Draws a text only if it passes all four tests, and then records its rectangle so that later
// texts keep clear of it. Earlier texts therefore win, and the order of calls decides which of two
// colliding texts appears.
BOOL CBmpxOverlayDiagram::TextOutA(void* overlayContext, int x, int y, const char* text)
{
    SIZE size{};
    if (!TextExtent(overlayContext, text, &size))
        return FALSE;
    if (!OrigoHitTest(x, y, size.cx, size.cy) || !BorderHitTest(x, y, size.cx, size.cy) ||
        !LabelHitTest(x, y, size.cx, size.cy) || !AxisHitTest(x, y, size.cx, size.cy))
        return FALSE;
    ovrTextOut(static_cast<HOVRDC>(overlayContext), x, y, text);
    PushLabelRect(x, y, size.cx, size.cy);
    return TRUE;
}

// Sets the text flush with the frame's right edge, below the x labels. If labelEdge still has the
// constructor's -1, the border test rejects the text. The result is TRUE even when nothing is
// drawn.
BOOL CBmpxOverlayDiagram::SetTitleX(void* overlayContext, const char* text)
{
    SIZE size{};
    if (TextExtent(overlayContext, text, &size))
        TextOutA(overlayContext, m_frame.right - size.cx, m_x.labelEdge, text);
    return TRUE;
}

BOOL CBmpxOverlayDiagram::StackedTitle(void* overlayContext, const char* text, double raise)
{
    SIZE size{};
    if (TextExtent(overlayContext, text, &size))
        TextOutA(overlayContext, m_y.labelEdge, m_frame.top - matRoundD(raise * size.cy), text);
    return TRUE;
}

BOOL CBmpxOverlayDiagram::SetTitleY(void* overlayContext, const char* text)
{
    return StackedTitle(overlayContext, text, kTitleYRaise);
}

BOOL CBmpxOverlayDiagram::SetCaption(void* overlayContext, const char* text)
{
    return StackedTitle(overlayContext, text, kCaptionRaise);
}

BOOL CBmpxOverlayDiagram::SetTitle(void* overlayContext, const char* text)
{
    return StackedTitle(overlayContext, text, kTitleRaise);
}

BOOL CBmpxOverlayDiagram::OrigoHitTest(int x, int y, int width, int height)
{
    if (m_flags & (BMPX_DIAGRAM_NO_Y_AXIS | BMPX_DIAGRAM_NO_X_AXIS))
        return TRUE;
    // With the crossing in the frame's lower left corner, the test is skipped.
    if (m_originX == m_frame.left && m_originY == m_frame.bottom)
        return TRUE;
    return !PointInRect(RECT{x, y, x + width, y + height}, m_originX, m_originY);
}

BOOL CBmpxOverlayDiagram::BorderHitTest(int x, int y, int width, int height)
{
    // The far edges must stay below the image size: in an image 640 wide, a text 40 wide may start
    // at 599 but not at 600.
    return x >= 0 && y >= 0 && x + width < m_imageWidth && y + height < m_imageHeight;
}

BOOL CBmpxOverlayDiagram::LabelHitTest(int x, int y, int width, int height)
{
    if (m_labels.data == nullptr)
        return TRUE;
    const RECT candidate{x, y, x + width, y + height};
    const auto* stored = reinterpret_cast<const RECT*>(m_labels.data);
    // The store counts bytes, so dividing by the rectangle size gives the number of texts.
    for (DWORD i = 0; i < m_labels.used / sizeof(RECT); ++i)
        if (!NoCornerInRect(stored[i], candidate))
            return FALSE;
    return TRUE;
}

BOOL CBmpxOverlayDiagram::AxisHitTest(int x, int y, int width, int height)
{
    const RECT candidate{x, y, x + width, y + height};
    // Both bands end one pixel short of the tick length so that the axis' own labels pass. With
    // the origin at y = 400 and tick length 5, the band covers 400 to 404 and labels start at 405.
    const RECT xBand{m_frame.left, m_originY, m_frame.right, m_originY + m_tickLength - 1};
    const RECT yBand{m_originX - m_tickLength + 1, m_frame.top, m_originX, m_frame.bottom};
    return NoCornerInRect(xBand, candidate) && NoCornerInRect(yBand, candidate);
}

BOOL CBmpxOverlayDiagram::PushLabelRect(int x, int y, int width, int height)
{
    const RECT r{x, y, x + width, y + height};
    DWORD status = WEM_OK;
    WEM_PushObjectOnBlock(&m_labels, &r, sizeof r, 1, 0, &status);
    // A failure shows in the low word of the status. The whole store is then released, not just
    // this entry.
    if ((status & 0xFFFF) != 0) {
        WEM_FreeStorage(&m_labels);
        return FALSE;
    }
    return TRUE;
}
