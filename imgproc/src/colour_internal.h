#pragma once
// What the colour threshold parts share: hue arithmetic on degrees, colour
// tables, histograms and ranges of colour samples, and the combining of a
// picked range with a phase's ranges.
#include "imgproc/colour.h"

#include <kpx/images.h>

namespace imgproc {

// One hue step in degrees (768 steps a circle).
constexpr double kHueStep = 0.46875;

// Snaps a hue to the 768-step grid, 0 <= result < 360.
double hueSnap(double hue);
// a - b on the circle, in -180 < d <= 180.
double hueDifference(double a, double b);
// Middle of the arc from a upwards to b.
double hueMiddle(double a, double b);
// Whether h lies on the arc from `from` upwards to `to`.
bool hueInRange(double from, double to, double h);

// Paints the phases of a colour object in their colours into a copy of the
// source (mode 1: only `phase`; mode 3: pixels outside every phase take the
// colour of `phase`; others: every phase, `phase` painted last).
int colPaintPhases(HKPXIMG source, HKPXIMG destination, HTHRESHOLD threshold, int phase, int mode);
// RGB histograms of 256 bins and HSI histograms (hue 768 bins weighted by
// saturation, S and I 256 bins) of a colour image, in one pass.
int colHistograms(HKPXIMG image, int* rgb[3], int* hsi[3]);
// The range of colour samples (8-bit R, G, B in 32-bit words; converted in
// place to HSI for an HSI attribute), hue in steps.
int colRangeFromSamples(int* channels[3], int count, int attribute, double low[3], double high[3]);
// Converts one phase's colour box between the models of two attribute words.
int colConvertRange(double low[3], double high[3], int fromAttribute, int toAttribute);

// Pick operations of the colour page.
enum PickOperation { kPickCut = -1, kPickReplace = 0, kPickWiden = 1 };
// Combines a picked range with a phase's ranges (page units: hue in
// degrees on an HSI page).
void colCombineRanges(double low[3], double high[3], const double pickedLow[3], const double pickedHigh[3], bool hsi,
                      int operation);

}  // namespace imgproc

namespace imgproc {

// Brings the saturation-weighted hue histogram (768 bins) of the HSI page
// to pixel counts: every bin divided by the rounded centre of gravity of
// the saturation histogram (256 bins). An image without saturated pixels
// (centre 0) leaves the hue histogram as it is: FALSE then.
BOOL colHueToPixelCounts(int* hue, const int* saturation);

}  // namespace imgproc
