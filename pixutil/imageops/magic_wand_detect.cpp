// The magic wand's images and detection: the work image, the tolerance
// bands and binarisations, the mask, and the particle at the seed.
#include <pixutil/guards.h>
#include <pixutil/magic_wand.h>

#include <imgproc/colour.h>
#include <imgproc/thresholds.h>
#include <kpx/buffers.h>
#include <kpx/colour.h>
#include <kpx/filters.h>
#include <kpx/overlays.h>
#include <kpx/particles.h>
#include <zylbase/image_buffers.h>
#include <zylbase/image_properties.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "wait_cursor.h"

namespace {

// Turns the seed pixel into a detected particle. InitFB prepares the work image, smoothed if asked
// and in HSI for the modes that need it, and a one-byte binary image of the same size. Detect
// picks a binarisation by the work image's pixel size, marks the pixels that lie within the
// tolerance of the seed's value, clears what the mask shuts out and scans for the particle at the
// seed. FindParticle and FindAndDrawParticle then look it up in the binary image. 0xFFFF stands
// for no image, and Exit frees the two images made here but not the mask.
constexpr WORD kNone = 0xFFFF;
constexpr int kBinaryType = 1280;
constexpr int kHueSteps = 768;
constexpr int kUnsaturated = 32;
constexpr int kHsiModel = 2;
constexpr DWORD kOutlineColour = 0x80000009;
constexpr DWORD kMarkerColour = 0x8000000C;
constexpr int kFillBrush = 7;
constexpr int kTemporaryPlane = 15;
constexpr int kParticlePlane = 7;

void freeImage(WORD &image) {
  if (image != kNone)
    imgFree(image);
  // Resetting the handle makes a second call do nothing, so Exit can run more than once.
  image = kNone;
}

bool sameSize(WORD a, WORD b) {
  WORD wa = 0, ha = 0, wb = 0, hb = 0;
  bmpGetDimension(a, &wa, &ha);
  bmpGetDimension(b, &wb, &hb);
  return wa == wb && ha == hb;
}

// Hue limits taken round the colour circle; a band covering all of it
// becomes the whole circle.
void wrapHue(int *low, int *high) {
  // A band from -100 to 700 would wrap to 668 to 700, a narrow slice, so wide bands are caught
  // first. Otherwise -8 to 28 becomes 760 to 28, low above high, which inHueBand reads as passing
  // through 0.
  if (*high - *low >= kHueSteps - 1) {
    *low = 0;
    *high = kHueSteps - 1;
    return;
  }
  *low = ((*low % kHueSteps) + kHueSteps) % kHueSteps;
  *high = ((*high % kHueSteps) + kHueSteps) % kHueSteps;
}

bool inHueBand(int hue, int low, int high) {
  // Low above high means the band crosses 0: with 760 and 28, hues 765 and 5 are in and 400 is
  // out.
  return low <= high ? hue >= low && hue <= high : hue >= low || hue <= high;
}

} // namespace

BOOL CBmpxMagicWand::InitFB(WORD image) {
  // The old work image goes first, so after a failure m_workImage is empty rather than stale.
  freeImage(m_workImage);
  WORD width = 0, height = 0;
  const int size = bmpGetDimension(image, &width, &height);
  if (size == 0)
    return FALSE;
  WORD copy = imgAlloc(width, height, size);
  if (copy == kNone)
    return FALSE;
  bool copied = false;
  if (m_smoothing < 1) {
    copied = imgCopy(image, copy) != FALSE;
  } else {
    pixutil::WaitCursor wait;
    copied =
        fltRank(image, copy, double(m_smoothing), 0.5, 1, 0, kNone) != FALSE;
  }
  if (!copied) {
    imgFree(copy);
    return FALSE;
  }
  // Conversion comes after smoothing, so the filter works on RGB and not on hue values that wrap
  // round.
  if (size == 3 && GetEnableHSI()) {
    WORD hsi = imgAlloc(width, height, 4);
    const int previous = hsiSetModel(kHsiModel);
    const bool converted = hsi != kNone && bmpRGBtoHSI(copy, hsi);
    // The previous colour model is put back whether or not the conversion worked, and the RGB copy
    // is freed either way too.
    hsiSetModel(previous);
    imgFree(copy);
    if (!converted) {
      if (hsi != kNone)
        imgFree(hsi);
      return FALSE;
    }
    copy = hsi;
  }
  m_workImage = copy;
  // A binary image of another size (the owner changed the image) is made
  // anew.
  if (m_binaryImage != kNone &&
      (bmpGetType(m_binaryImage) == 0 || !sameSize(m_binaryImage, image)))
    freeImage(m_binaryImage);
  if (m_binaryImage == kNone) {
    m_binaryImage = imgAlloc(width, height, 1);
    if (m_binaryImage == kNone) {
      freeImage(m_workImage);
      return FALSE;
    }
    imgCopyProps(image, m_binaryImage);
    bmpSetType(m_binaryImage, kBinaryType);
    orvReleaseLink(m_binaryImage);
  }
  return TRUE;
}

BOOL CBmpxMagicWand::Exit() {
  freeImage(m_workImage);
  freeImage(m_binaryImage);
  return TRUE;
}

BOOL CBmpxMagicWand::Detect() {
  if (!ImageAndPointIsOK())
    return FALSE;
  orvReleaseLink(m_workImage);
  orvReleaseLink(m_binaryImage);
  CBmpxSilentMessageBox silent;
  BOOL binarised = FALSE;
  // The work image's own size decides, not the current mode, so the routine fits the pixel layout
  // even if the mode changed without a rebuild.
  switch (bmpGetDimension(m_workImage, nullptr, nullptr)) {
  case 4:
    binarised = BinarizeHSI();
    break;
  case 3:
    binarised = BinarizeRGB();
    break;
  default:
    binarised = BinarizeOther();
    break;
  }
  if (!binarised || !ApplyMask())
    return FALSE;
  const DWORD flags = GetEnableHoles()
                          ? KPX_DTC_DETECT | KPX_DTC_HOLES | KPX_DTC_EIGHT
                          : KPX_DTC_DETECT | KPX_DTC_EIGHT;
  HKPXDTC parameters = dtcCreate(flags, 0, 0x7FFFFFFF, 0);
  if (parameters == nullptr)
    return FALSE;
  PARTICLEKEY key{};
  const BOOL found = orvScanParticleFromPoint(m_binaryImage, m_seedX, m_seedY,
                                              0, parameters, &key);
  dtcDestroy(parameters);
  return found;
}

BOOL CBmpxMagicWand::BinarizeOther() {
  const double value = bmpReadPixel(m_workImage, m_seedX, m_seedY, 1);
  const double t = m_tolerance;
  const double top =
      bmpGetDimension(m_workImage, nullptr, nullptr) == 1 ? 255.0 : 65535.0;
  // Working in doubles lets value minus tolerance go below zero before it is clamped: value 30 and
  // tolerance 50 give 0 to 80.
  const double low = std::max(0.0, value - t);
  const double high = std::min(value + t, top);
  HTHRESHOLD threshold = cthrCreate(1, 1);
  if (threshold == nullptr)
    return FALSE;
  const BOOL result =
      cthrSetPhase(threshold, 0, &low, &high, 1, 255, nullptr) &&
      bmpBinarize(m_workImage, m_binaryImage, threshold, -1) != 0;
  thrDestroy(&threshold);
  return result;
}

BOOL CBmpxMagicWand::BinarizeRGB() {
  // The engine packs a colour pixel blue first; the threshold's channels
  // are red, green and blue.
  const DWORD value = bmpReadPixel(m_workImage, m_seedX, m_seedY, 1);
  const int channels[3] = {int(value >> 16 & 0xFF), int(value >> 8 & 0xFF),
                           int(value & 0xFF)};
  const int t = int(std::min<UINT>(m_tolerance, 0xFFFF));
  double low[3], high[3];
  for (int c = 0; c < 3; ++c) {
    // Each channel gets its own band: red 200, green 100 and blue 50 with tolerance 60 give 140 to
    // 255, 40 to 160 and 0 to 110.
    low[c] = std::max(0, channels[c] - t);
    high[c] = std::min(channels[c] + t, 255);
  }
  HTHRESHOLD threshold = cthrCreate(1, 3);
  if (threshold == nullptr)
    return FALSE;
  const BOOL result =
      cthrSetPhase(threshold, 0, low, high, 3, 255, nullptr) &&
      cthrSetPhaseType(threshold, 0, 3) &&
      cthrSetAttrib(threshold, 2, nullptr) &&
      bmpBinarizeRGB(m_workImage, m_binaryImage, threshold, -1, kNone) != 0;
  thrDestroy(&threshold);
  return result;
}

// Computes inclusive bands from a seed that packs hue in the low 16 bits, then saturation, then
// intensity. Limits that a case does not set keep their full range.
void CBmpxMagicWand::ComputeThresholdsHSI(DWORD seed, int *hueLow, int *hueHigh,
                                          int *satLow, int *satHigh,
                                          int *intLow, int *intHigh) {
  const int hue = int(seed & 0xFFFF), saturation = int(seed >> 16 & 0xFF),
            intensity = int(seed >> 24);
  const double t = m_tolerance;
  // Tolerance 50 gives d 12.75 and dh 18, so in the intensity mode a seed of intensity 100 accepts
  // 87 to 112.
  const double d = t * 255 * 0.001;
  const int dh = int(std::lround(t * 359 * 0.001));
  const auto band = [](double centre, double half, int *low, int *high) {
    *low = int(std::max(0.0, centre - half));
    *high = int(std::min(255.0, centre + half));
  };
  const UINT mode = m_flags & BMPX_WAND_MODES;
  *hueLow = 0;
  *hueHigh = kHueSteps - 1;
  *satLow = 0;
  *satHigh = 255;
  *intLow = 0;
  *intHigh = 255;
  if (mode == BMPX_WAND_INTENSITY) {
    band(intensity, d, intLow, intHigh);
  } else if (saturation < kUnsaturated) {
    // Without a hue worth the name, the seed's kind is selected by its
    // brightness and its lack of colour.
    *satHigh = int(t * 64 * 0.001 + kUnsaturated);
    // With tolerance 50 the saturation limit just set is 35; hue stays unrestricted, in the hue
    // mode as well.
    band(intensity, d, intLow, intHigh);
  } else if (mode == BMPX_WAND_HUE) {
    *hueLow = hue - dh;
    *hueHigh = hue + dh;
    *satLow = 1;
  } else {
    *hueLow = hue - dh;
    *hueHigh = hue + dh;
    // Tolerance 50 gives a half-width of 38.25 here, so intensity 100 accepts 61 to 138.
    band(intensity, 3 * d, intLow, intHigh);
    band(saturation, 3 * d, satLow, satHigh);
  }
  wrapHue(hueLow, hueHigh);
}

BOOL CBmpxMagicWand::BinarizeHSI() {
  int hueLow = 0, hueHigh = 0, satLow = 0, satHigh = 0, intLow = 0, intHigh = 0;
  ComputeThresholdsHSI(bmpReadPixel(m_workImage, m_seedX, m_seedY, 1), &hueLow,
                       &hueHigh, &satLow, &satHigh, &intLow, &intHigh);
  WORD width = 0, height = 0;
  bmpGetDimension(m_workImage, &width, &height);
  // The loops below index both images with the work image's size, so the two must agree.
  if (!sameSize(m_workImage, m_binaryImage))
    return FALSE;
  LPBYTE *source = bmpAllocRowPointers(m_workImage);
  LPBYTE *target = bmpAllocRowPointers(m_binaryImage);
  if (source != nullptr && target != nullptr)
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        const BYTE *p = source[y] + 4 * x;
        const int hue = p[0] | p[1] << 8, saturation = p[2], intensity = p[3];
        const bool inside = saturation >= satLow && saturation <= satHigh &&
                            intensity >= intLow && intensity <= intHigh &&
                            inHueBand(hue, hueLow, hueHigh);
        target[y][x] = inside ? 255 : 0;
      }
  const bool written = source != nullptr && target != nullptr;
  bmpFreeRowPointers(source);
  bmpFreeRowPointers(target);
  // Success also needs the seed's own pixel to be set, since the particle is sought there.
  return written && target != nullptr &&
         bmpReadPixel(m_binaryImage, m_seedX, m_seedY, 1) != 0;
}

BOOL CBmpxMagicWand::ApplyMask() {
  if (m_maskImage == kNone)
    return TRUE;
  WORD maskWidth = 0, maskHeight = 0, width = 0, height = 0;
  const int maskSize = bmpGetDimension(m_maskImage, &maskWidth, &maskHeight);
  bmpGetDimension(m_binaryImage, &width, &height);
  // A larger mask is allowed and its excess ignored; a smaller one would leave pixels without a
  // mask value.
  if (maskSize == 0 || maskWidth < width || maskHeight < height)
    return FALSE;
  std::vector<BYTE> row(size_t(width) * maskSize);
  LPBYTE *target = bmpAllocRowPointers(m_binaryImage);
  if (target == nullptr)
    return FALSE;
  for (int y = 0; y < height; ++y) {
    bmpReadRow(m_maskImage, 0, y, width, row.data(), 0);
    for (int x = 0; x < width; ++x) {
      const BYTE *m = row.data() + size_t(x) * maskSize;
      const bool set =
          std::any_of(m, m + maskSize, [](BYTE b) { return b != 0; });
      // Pixels are only cleared here, never set: normally where the mask is zero, with
      // m_maskInverted where it is not.
      if (set == (m_maskInverted != 0))
        target[y][x] = 0;
    }
  }
  bmpFreeRowPointers(target);
  return TRUE;
}

BOOL CBmpxMagicWand::FindParticle(tagParticleKey *key) {
  if (key == nullptr || m_binaryImage == kNone ||
      m_seedX == BMPX_WAND_NO_POINT || m_seedY == BMPX_WAND_NO_POINT)
    return FALSE;
  const int previous = orvUseRangesInGetPartInfo(0);
  const BOOL found = orvFindParticle(m_binaryImage, m_seedX, m_seedY, key);
  orvUseRangesInGetPartInfo(previous);
  return found;
}

BOOL CBmpxMagicWand::FindAndDrawParticle(WORD display, BOOL outlines,
                                         BOOL temporary) {
  // The temporary drawing goes to a plane of its own with the erase flag, the other to the
  // particle plane without it.
  HOVRDC dc = temporary ? ovrGetDC(display, kTemporaryPlane, KPX_OVERLAY_ERASE)
                        : ovrGetDC(display, kParticlePlane, 0);
  if (dc == nullptr)
    return FALSE;
  BOOL drawn = FALSE;
  PARTICLEKEY key{};
  if (FindParticle(&key)) {
    orvLockParticleKey(&key);
    ovrSetBrush(dc, 0, kFillBrush);
    drawn = outlines ? orvDrawOutlineParticle(dc, &key, kOutlineColour)
                     : orvDrawFilledParticle(dc, &key);
    orvUnlockParticleKey(&key);
  }
  // The marker is drawn even when no particle was found; the return value tells only whether the
  // particle was drawn.
  if (m_seedX != BMPX_WAND_NO_POINT && m_seedY != BMPX_WAND_NO_POINT) {
    ovrSetColor(dc, kMarkerColour);
    ovrMarker(dc, m_seedX, m_seedY, KPX_MARKER_FIXED_SIZE | KPX_MARKER_STAR, 3,
              1);
  }
  ovrDrawView(dc, 0, 1);
  ovrReleaseDC(dc);
  return drawn;
}
