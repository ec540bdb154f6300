// The wiggle display of a stereo image.
#include <kpx/arrays.h>
#include <kpx/buffers.h>
#include <kpx/lut.h>
#include <kpx/views.h>
#include <zylbase/image_buffers.h>
#include <zylbase/status.h>
#include <zylutil/keys.h>

#include <array>
#include <vector>

#include "pixutil/channels.h"
#include "pixutil/frame.h"
#include "pixutil/stereo.h"
#include "resource.h"
#include "view_zero.h"

namespace {

constexpr int kPackedType = 0x600;
constexpr int kRgbType = 0x200;
constexpr DWORD kDefaultPeriod = 100;

using Table = std::vector<BYTE>;

// The grey table showing one half of a packed image: the high four bits
// (first view) or the low four (second view).
const Table &viewTable(bool firstView) {
  static const auto make = [](bool high) {
    Table rgb(3 * 256);
    for (int i = 0; i < 256; ++i) {
      const BYTE grey = BYTE(high ? (i & 0xF0) : (i & 0x0F) * 16);
      rgb[3 * i] = rgb[3 * i + 1] = rgb[3 * i + 2] = grey;
    }
    return rgb;
  };
  static const Table first = make(true), second = make(false);
  return firstView ? first : second;
}

// Whether the shake goes on: no Escape and the duration not yet reached.
class ShakeClock {
public:
  explicit ShakeClock(LONG seconds)
      : m_start(GetTickCount()),
        m_limit(seconds < 0 ? -1 : LONGLONG(seconds) * 1000) {}
  bool running() const {
    if (utlKeyPressed(VK_ESCAPE))
      return false;
    return m_limit < 0 || LONGLONG(GetTickCount() - m_start) < m_limit;
  }

private:
  DWORD m_start;
  LONGLONG m_limit;
};

void redrawViews() {
  bmpInvalidateView(0, 47, 0);
  bmpUpdateView(0);
}

// Shows the two halves of a packed image by turns through the grey tables,
// then gives the image its own table back.
void shakePacked(WORD buffer, const ShakeClock &clock, DWORD period) {
  std::array<BYTE, 3 * 256> own{};
  bmpReadLUT(buffer, 0, 256, own.data());
  pixutil::showInViewZero(buffer);
  bool escaped = false;
  while (!escaped && clock.running()) {
    for (const bool firstView : {true, false}) {
      bmpWriteLUT(buffer, 0, 256, viewTable(firstView).data());
      redrawViews();
      if (!pixutil::waitUnlessEscape(period)) {
        escaped = true;
        break;
      }
    }
  }
  bmpWriteLUT(buffer, 0, 256, own.data());
}

// Shows the colour planes of an RGB image that hold anything, red, green,
// blue, by turns.
void shakeRgb(WORD buffer, const ShakeClock &clock, DWORD period) {
  WORD width = 0, height = 0;
  bmpGetDimension(buffer, &width, &height);
  std::array<WORD, 3> planes{imgAlloc(width, height, 1),
                             imgAlloc(width, height, 1),
                             imgAlloc(width, height, 1)};
  const auto freeAll = [&] {
    for (WORD &plane : planes)
      if (plane != 0xFFFF)
        imgFree(plane);
  };
  if (planes[0] == 0xFFFF || planes[1] == 0xFFFF || planes[2] == 0xFFFF ||
      !bmpxColorSeparateBitmap(buffer, planes.data(), 0)) {
    freeAll();
    return;
  }
  std::vector<WORD> shown;
  for (WORD &plane : planes) {
    std::vector<DWORD> counts(256, 0);
    bmpHisto(plane, 8, counts.data());
    if (counts[0] == DWORD(width) * height) {
      imgFree(plane);
      plane = 0xFFFF;
    } else {
      shown.push_back(plane);
    }
  }
  bool escaped = shown.empty();
  while (!escaped && clock.running()) {
    for (const WORD plane : shown) {
      pixutil::showInViewZero(plane);
      if (!pixutil::waitUnlessEscape(period)) {
        escaped = true;
        break;
      }
    }
  }
  freeAll();
}

} // namespace

extern "C" BOOL bmpxShakeStereoImage(DWORD bufferRef, LONG seconds,
                                     LONG period) {
  const WORD buffer = WORD(bufferRef & 0xFF);
  const int type = bmpGetType(buffer);
  if (type != kPackedType && type != kRgbType)
    return TRUE;
  const WORD remembered = opGetDisplay();
  statusSetText(bmpxLoadString(IDS_PIX_TERMINATE_WITH_ESC));
  utlKeyPressed(VK_ESCAPE); // a press from before the shake does not end it
  const ShakeClock clock(seconds);
  const DWORD each = period < 0 ? kDefaultPeriod : DWORD(period);
  if (type == kPackedType)
    shakePacked(buffer, clock, each);
  else
    shakeRgb(buffer, clock, each);
  if (remembered != 0xFFFF) {
    opSetDisplay(remembered);
    pixutil::showInViewZero(remembered);
  }
  redrawViews();
  statusSetText("");
  return TRUE;
}
