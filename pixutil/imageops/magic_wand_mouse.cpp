// The magic wand's seed: picked with the mouse, the tolerance changed by
// dragging.
#include <pixutil/frame.h>
#include <pixutil/magic_wand.h>

#include <kpx/buffers.h>
#include <kpx/mouse.h>
#include <kpx/views.h>
#include <zylbase/image_buffers.h>
#include <zylbase/status.h>
#include <zylutil/numeric_fields.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "resource.h"

namespace {

// Lets the user place the magic wand's seed with the mouse and tune its tolerance by dragging.
// SelectPosition runs its own loop over mouse messages: a plain click moves the seed, while a drag
// begun when a seed exists keeps the seed and changes m_tolerance. Each release of the left button
// detects the particle again and draws it. The loop ends with the right or middle button, or when
// no message comes.
constexpr int kClickSlack = 5; // pixels a press may move and still be a click
constexpr int kPixelsPerStep = 10; // drag pixels per tolerance step
constexpr int kMinDragTolerance = 1;
constexpr int kMaxDragTolerance = 1000;
constexpr int kDualMonitor = 2;
constexpr int kCrossHairSize = 10;

} // namespace

void CBmpxMagicWand::ResetPoint() {
  m_seedX = BMPX_WAND_NO_POINT;
  m_seedY = BMPX_WAND_NO_POINT;
}

BOOL CBmpxMagicWand::SelectPoint() {
  POINT p{};
  if (mouGetPoint(&p) != KPX_MOUSE_LEFT)
    return FALSE;
  m_seedX = p.x;
  m_seedY = p.y;
  return TRUE;
}

BOOL CBmpxMagicWand::ImageAndPointIsOK() {
  // The handles are tested before the types are asked for, so an unset buffer number never reaches
  // bmpGetType.
  if (m_workImage == 0xFFFF || m_binaryImage == 0xFFFF ||
      bmpGetType(m_workImage) == 0 || bmpGetType(m_binaryImage) == 0)
    return FALSE;
  WORD width = 0, height = 0;
  bmpGetDimension(m_workImage, &width, &height);
  return m_seedX >= 0 && m_seedY >= 0 && m_seedX < width && m_seedY < height;
}

int CBmpxMagicWand::SelectPosition() {
  const int beforeX = m_seedX, beforeY = m_seedY;
  const bool crossHair = viewGetMonitor(0) == kDualMonitor;
  statusSetText(bmpxLoadString(IDS_PIX_WAND_DRAG_HINT));
  bool pressed = false, dragging = false;
  POINT press{};
  UINT startTolerance = m_tolerance;
  int ended = 0;
  while (ended == 0) {
    POINT p{};
    const int message = mouGetCursorPos(&p, 1);
    if (message == 0)
      break;
    mouScrollPoint(&p, 0);
    switch (message) {
    case WM_LBUTTONDOWN:
      // Without a seed there is nothing to tune, so the press does not count and the release sets
      // the seed, however far the mouse moved.
      pressed = m_seedX != BMPX_WAND_NO_POINT && m_seedY != BMPX_WAND_NO_POINT;
      dragging = false;
      press = p;
      break;
    case WM_MOUSEMOVE:
      if (crossHair) {
        mouClearObjects();
        mouDrawFullCross(p.x, p.y, kCrossHairSize, kCrossHairSize, 0, 1);
      }
      if (!pressed)
        break;
      if (!dragging && (std::abs(p.x - press.x) > kClickSlack ||
                        std::abs(p.y - press.y) > kClickSlack)) {
        dragging = true;
        // Taken once as the drag starts; later moves are measured from the press and do not add
        // up.
        startTolerance = m_tolerance;
      }
      if (dragging) {
        // From 20, a drag 47 pixels right gives 24 and 47 left gives 16, as the division drops the
        // remainder. The sum is signed, so from 3 a drag 80 left gives -5, which is raised to 1
        // and does not wrap.
        m_tolerance = UINT(
            std::clamp(int(startTolerance) + (p.x - press.x) / kPixelsPerStep,
                       kMinDragTolerance, kMaxDragTolerance));
        char text[128];
        std::snprintf(text, sizeof text, bmpxLoadString(IDS_PIX_WAND_TOLERANCE),
                      m_tolerance);
        statusSetText(text);
      }
      break;
    case WM_LBUTTONUP:
      if (dragging) {
        mouSetCursorPos(press.x, press.y);
      } else {
        m_seedX = p.x;
        m_seedY = p.y;
        mouSetCursorPos(p.x, p.y);
      }
      pressed = dragging = false;
      Detect();
      FindAndDrawParticle(opGetDisplay(), GetEnableOutlines(), TRUE);
      statusSetText("");
      if (m_toleranceField != nullptr)
        nedUpdate(m_toleranceField);
      break;
    case KPX_MOUSE_RIGHT:
      ended = KPX_MOUSE_RIGHT;
      break;
    case KPX_MOUSE_MIDDLE:
      ResetPoint();
      ended = KPX_MOUSE_MIDDLE;
      break;
    default:
      break;
    }
  }
  if (crossHair)
    mouClearObjects();
  statusSetText("");
  // After the middle button, or when no seed was ever set, the seed from before the call comes
  // back.
  if (m_seedX == BMPX_WAND_NO_POINT || m_seedY == BMPX_WAND_NO_POINT) {
    m_seedX = beforeX;
    m_seedY = beforeY;
  }
  return ended;
}
