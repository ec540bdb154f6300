// The "Transform Image" dialog's tools: the angle, the horizon and the
// blinking comparison.
#include "affine_tools.h"

#include <kpx/buffers.h>
#include <kpx/mouse.h>
#include <kpx/views.h>
#include <pixutil/frame.h>
#include <zylbase/image_buffers.h>
#include <zylbase/status.h>
#include <zylutil/keys.h>

#include "resource.h"
#include "view_zero.h"
#include "wait_cursor.h"

namespace pixutil::affine_tools {

// Runs modal tools on view 0, which return only when the user ends them. The angle and horizon
// tools show the source and then put the former image back, while the comparison alternates two
// buffers and leaves the preview standing. The horizon tool holds the mouse through a scope
// object, so that its context is returned when the block ends.
constexpr DWORD kAngleFlags = 0x120002;     // clockwise on the screen
constexpr DWORD kLeftAngleFlags = 0x140004; // counter-clockwise
constexpr DWORD kBlinkPeriod = 100;

// The mouse taken from the views for the time of a tool.
class MouseContext {
public:
  explicit MouseContext(LONG context) : m_previous(mouSetContext(context)) {}
  ~MouseContext() { mouSetContext(m_previous); }
  // A copy would set the previous context back a second time.
  MouseContext(const MouseContext &) = delete;
  MouseContext &operator=(const MouseContext &) = delete;

private:
  LONG m_previous;
};

} // namespace pixutil::affine_tools

namespace pixutil {

double affineAskAngle(WORD source, bool left) {
  using namespace affine_tools;
  const WORD previous = opGetDisplay();
  // The displayed buffer and view 0 are switched together, and both are set back after the angle
  // is drawn.
  opSetDisplay(source);
  showInViewZero(source);
  const double angle = mouGetAngle(nullptr, nullptr, nullptr, 30, DWORD(-1), -1,
                                   15, left ? kLeftAngleFlags : kAngleFlags);
  opSetDisplay(previous);
  showInViewZero(previous);
  return angle;
}

POINT affineAskHorizon(WORD source, POINT previous) {
  using namespace affine_tools;
  const WORD shown = opGetDisplay();
  showInViewZero(source);
  WORD width = 0;
  bmpGetDimension(source, &width, nullptr);
  POINT point = previous;
  int message = 0;
  {
    // The inner block hands the mouse back before view 0 changes to its former image.
    const MouseContext taken(KPX_MOUSE_TAKEN);
    // A negative x, as in the (-1, -1) returned without a pick, means there is no earlier point,
    // and the cursor stays where it is.
    if (previous.x >= 0)
      mouSetCursorPos(previous.x, previous.y);
    do {
      message = mouGetCursorPos(&point, 1);
      // The line of the previous round goes before the next is drawn; otherwise the lines would
      // pile up.
      mouClearObjects();
      if (message == 0)
        break;
      mouScrollPoint(&point, 0);
      // Reaching one image width to both sides covers the whole image wherever the cursor is: at x
      // = 100 in a width of 640 the line runs from -540 to 740.
      mouDrawLine(point.x - width, point.y, point.x + width, point.y);
    } while (message != KPX_MOUSE_LEFT && message != KPX_MOUSE_RIGHT &&
             message != KPX_MOUSE_MIDDLE);
    // A click ends the loop after its line was drawn, so that last line is removed here.
    mouClearObjects();
  }
  showInViewZero(shown);
  return message == KPX_MOUSE_LEFT ? point : POINT{-1, -1};
}

void affineBlink(WORD preview, WORD reference) {
  using namespace affine_tools;
  const WaitCursor hourglass;
  statusSetText(bmpxLoadString(IDS_PIX_TERMINATE_WITH_ESC));
  utlKeyPressed(
      VK_ESCAPE); // a press from before the comparison does not end it
  // The image is switched before the wait, so the preview is shown at least once even when Escape
  // comes at once.
  for (bool showPreview = true;; showPreview = !showPreview) {
    showInViewZero(showPreview ? preview : reference);
    if (!waitUnlessEscape(kBlinkPeriod))
      break;
  }
  showInViewZero(preview);
  statusSetText("");
}

} // namespace pixutil
