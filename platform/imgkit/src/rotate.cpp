// Rotation and shear of a bitmap in place, through the affine resampler.
#include "color_res.h"
#include "imgkit/geometry.h"
#include "resample.h"

#include <cmath>
#include <cstdlib>

namespace {

constexpr double kPi = 3.14159265358979323846;
// Sizes computed from sines and cosines are this much short of a whole
// number at most when the true size is whole.
constexpr double kSizeTolerance = 1e-6;

// The sine and cosine of `angle` hundredths of a degree, exact at multiples
// of 90°.
void sineAndCosine(int angle, double& sine, double& cosine)
{
    const int turned = ((angle % 36000) + 36000) % 36000;
    if (turned % 9000 == 0) {
        static const double sines[] = {0, 1, 0, -1}, cosines[] = {1, 0, -1, 0};
        sine = sines[turned / 9000];
        cosine = cosines[turned / 9000];
        return;
    }
    sine = std::sin(turned * kPi / 18000);
    cosine = std::cos(turned * kPi / 18000);
}

int wholeSize(double extent)
{
    return int(std::ceil(extent - kSizeTolerance));
}

// Resamples the bitmap bilinearly onto width × height through `map`,
// outside pixels `fill`.
int transform(KITBITMAP* bitmap, int width, int height, const imgkit::AffineMap& map, COLORREF fill)
{
    return imgkit::guarded([&] {
        imgkit::Raster page = imgkit::rasterOf(*bitmap);
        return imgkit::replacePage(imgkit::resample(page, width, height, map, true, imgkit::colourOfColorref(fill)),
                                   bitmap, bitmap->bitsPerPixel, bitmap->order);
    });
}

bool usable(const KITBITMAP* bitmap)
{
    return bitmap != nullptr && (bitmap->flags & KIT_ALLOCATED);
}

}  // namespace

extern "C" int kitRotateBitmap(KITBITMAP* bitmap, int angle, DWORD flags, COLORREF fill)
{
    if (!usable(bitmap) || (flags & ~DWORD(KIT_ROTATE_RESIZE)))
        return KIT_ERR_BAD_PARAMETER;
    double s, c;
    sineAndCosine(angle, s, c);
    const double w = bitmap->width, h = bitmap->height;
    int width = bitmap->width, height = bitmap->height;
    if (flags & KIT_ROTATE_RESIZE) {
        width = wholeSize(w * std::fabs(c) + h * std::fabs(s));
        height = wholeSize(w * std::fabs(s) + h * std::fabs(c));
    }
    // Destination point p, relative to its centre, comes from the source
    // point turned back: (c·px + s·py, −s·px + c·py) from the source's centre.
    const imgkit::AffineMap map{c, s, w / 2 - c * width / 2 - s * height / 2,
                                -s, c, h / 2 + s * width / 2 - c * height / 2};
    return transform(bitmap, width, height, map, fill);
}

extern "C" int kitShearBitmap(KITBITMAP* bitmap, int angle, DWORD flags, COLORREF fill)
{
    if (!usable(bitmap) || std::abs(angle) > 4500 || (flags & ~DWORD(KIT_SHEAR_HORIZONTAL | KIT_SHEAR_RESIZE)))
        return KIT_ERR_BAD_PARAMETER;
    const double t = std::tan(angle * kPi / 18000);
    const double w = bitmap->width, h = bitmap->height;
    if (flags & KIT_SHEAR_HORIZONTAL) {
        // Row at height y (from the centre) moves right by −t·y.
        const int width = bitmap->width + wholeSize(std::fabs(t) * h);
        const imgkit::AffineMap map{1, t, (w - width) / 2 - t * h / 2, 0, 1, 0};
        return transform(bitmap, width, bitmap->height, map, fill);
    }
    // Column at x (from the centre) moves down by t·x.
    const int height = bitmap->height + wholeSize(std::fabs(t) * w);
    const imgkit::AffineMap map{1, 0, 0, -t, 1, (h - height) / 2 + t * w / 2};
    return transform(bitmap, bitmap->width, height, map, fill);
}
