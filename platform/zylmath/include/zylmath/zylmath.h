#pragma once
// zylmath: numerical routines shared by the workbench's libraries.
//
// Array routines take (source, count, target, parameters..., three out-values)
// and return a 16-bit code, MAT_OK (0) for success. The three trailing
// out-values are accepted for the callers' sake and are not written; any of
// them may be null or left out. Counts, windows and indices from callers are
// checked against the arrays: a routine never reads or writes outside the
// counts it is given.

#include <cstdint>

extern "C" {

enum : uint16_t {
    MAT_OK = 0,
    MAT_NO_MEMORY = 1,
    MAT_BAD_ARGUMENT = 2,
    MAT_TOO_FEW_POINTS = 3,  // a fit window holds fewer points than the model has coefficients
    MAT_NOT_POSITIVE = 4,    // a logarithm or a ratio needs values above zero that are not
    MAT_SINGULAR = 5,        // the data do not determine the fit
};

// A point of the measurement geometry (w is 1.0 for points).
struct tagVEC4 {
    double x;
    double y;
    double z;
    double w;
};
using VEC4 = tagVEC4;

// An inclusive rectangle of pixels: left, top, right, bottom.
struct MAT_AREA {
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
};

// A pixel position.
struct MAT_POINT {
    int32_t x;
    int32_t y;
};

// Least and greatest value of values[0..n); `range` receives max - min.
// Any output may be null. n = 0 is MAT_BAD_ARGUMENT.
uint16_t matGetRange(const double* values, uint32_t n, double* minimum, double* maximum,
                     double* range);

// Savitzky-Golay filter: a least-squares polynomial fit over the
// 2*halfWidth+1 samples around each sample, evaluated there as the value
// (derivative 0) or its first or second derivative per sample step
// (derivative 1, 2). The polynomial is quadratic; with `options` 1 it is a
// quartic wherever the window holds five samples or more (the derivatives'
// "c"). Near the ends the fit over the first or last full window is
// evaluated at the sample (SciPy's savgol_filter, mode "interp"). When the
// profile is shorter than the window, the window shrinks to the largest odd
// count that fits; profiles of one or two samples give the samples, their
// difference, or 0. Derivatives above 2 and halfWidth 0 are MAT_BAD_ARGUMENT.
// The target may be the source.
uint16_t matSavitzkyGolay(const double* source, uint32_t n, double* target, uint16_t halfWidth,
                          uint16_t derivative, uint32_t options, double* unused1 = nullptr,
                          double* unused2 = nullptr, double* unused3 = nullptr);

// Mean envelope: the mean of the upper envelope (running maximum) and the
// lower envelope (running minimum) over the window of samples
// [i - width/2, i + width/2] cut at the ends; repeated `passes` times, each
// pass on the previous result. Width 0 or 1 and passes 0 copy the source.
// A negative width is MAT_BAD_ARGUMENT.
uint16_t matMeanEnvelope(const double* source, uint32_t n, double* target, uint16_t passes,
                         int32_t width, double* unused1 = nullptr, double* unused2 = nullptr,
                         double* unused3 = nullptr);

// ---- Spectrum filters and transforms ------------------------------------
// Channels are counted from 0; a window "around" channel i of width w covers
// the channels i - w/2 to i - w/2 + w - 1.

// Discrete Fourier transform, unnormalised and forward as numpy.fft.fft:
// X[k] = sum over j of input[j] * exp(-2 pi i j k / n), for any n >= 1.
// re[k] and im[k] receive the real and imaginary part of X[k], k = 0..n-1.
// The input is left unchanged and must not overlap re or im. Plans are made
// once per length and kept; calls from several threads are safe.
uint16_t matFFT(const double* input, uint32_t n, double* re, double* im);

// One representation of a transform from matFFT, in numpy.fft.fftshift order:
// out[j] belongs to X[(j + n - n/2) mod n], so frequency 0 lies at n/2.
// mapping 1 amplitude |X|, 2 power |X|^2, 3 real part, 4 imaginary part,
// 5 phase atan2(Im X, Re X) in radians; others are MAT_BAD_ARGUMENT.
// `out` may be re or im.
uint16_t matMapFFTData(const double* re, const double* im, double* out, uint32_t n,
                       uint16_t mapping, double* unused1 = nullptr, double* unused2 = nullptr,
                       double* unused3 = nullptr);

// Fourier smoothing, a low-pass filter that keeps the lowest 1/2, 1/4, 1/8
// or 1/16 (kind 1 to 4) of the frequency band. The series is padded to the
// next power of two N with its last value, transformed, and each frequency
// f = 0..N/2 weighted by 1 up to fc/2, by 0.5 (1 + cos(pi (f - fc/2) / (fc/2)))
// from fc/2 to fc, and by 0 above, fc = (N/2) / 2^kind; the first n values of
// the inverse transform are the result. The target may be the source.
uint16_t matFFTSmooth(const double* source, uint32_t n, double* target, uint16_t kind,
                      double* unused1 = nullptr, double* unused2 = nullptr,
                      double* unused3 = nullptr);

// Least-squares cubic B-spline over the channel index x = 0..n-1 with inner
// knots at every k-th channel (k, 2k, ... below n - 1) and the ends as
// fourfold knots (scipy.interpolate.make_lsq_spline), evaluated at the
// `outCount` positions spread evenly from 0 to n - 1 (numpy.linspace). Series
// too short for that many coefficients keep only as many inner knots as the
// series allows, and series of fewer than four values are fitted by a
// polynomial of degree n - 1. k below 2 (a knot at every channel makes the
// fit an ill-conditioned interpolation) or outCount 0 is MAT_BAD_ARGUMENT;
// MAT_SINGULAR when the data do not determine the spline.
uint16_t matBSpline(const double* source, uint32_t n, double* target, uint32_t outCount,
                    uint16_t k, double* unused1 = nullptr, double* unused2 = nullptr,
                    double* unused3 = nullptr);

// Running mean: target[i] is the mean of the w channels around i that lie in
// the series (the window is cut at the ends). w = 0 is MAT_BAD_ARGUMENT. The
// target may be the source.
uint16_t matMeanValue(const double* source, uint32_t n, double* target, uint16_t w,
                      double* unused1 = nullptr, double* unused2 = nullptr,
                      double* unused3 = nullptr);

// Rank filter: target[i] is the rank-th smallest (rank 1 is the least) of the
// `width` channels around i, the end values repeated beyond the ends
// (scipy.ndimage.rank_filter with rank - 1, mode "nearest"). targetCount is
// the room in the target and must be at least n; `options` selects nothing
// yet and is ignored. NaN ranks above every number. width 0, or rank outside
// 1..width, is MAT_BAD_ARGUMENT. The target may be the source.
uint16_t matRank(const double* source, uint32_t n, double* target, uint32_t targetCount,
                 uint32_t options, uint16_t width, uint16_t rank, double* unused1 = nullptr,
                 double* unused2 = nullptr, double* unused3 = nullptr);

// Linear correction: target[i] = a * source[i] + b. The target may be the
// source.
uint16_t matLinearCorrection(const double* source, double* target, uint32_t n, double a, double b,
                             double* unused1 = nullptr, double* unused2 = nullptr,
                             double* unused3 = nullptr);

// Trapezoidal integral of values[from..to] with the sample spacing `step`
// (numpy.trapz); from > to gives the integral's negative, from = to gives 0.
// Indices outside 0..n-1 are MAT_BAD_ARGUMENT. `options` selects nothing yet.
uint16_t matIntegration(const double* values, uint32_t n, int32_t from, int32_t to, double step,
                        double* result, uint32_t options = 0);

// Edge stripping: a background model is fitted by least squares to the
// channels lower..upper (both included, cut to the series) at x = x0 + i step,
// and out[i] = values[i] - model(x) for all `count` channels:
//   mode 3: model A x + B (fit of y on x),
//   mode 2: model A x^B   (fit of ln y on ln x),
//   mode 1: model A e^(B x) (fit of ln y on x).
// A window of fewer than two channels is MAT_TOO_FEW_POINTS; values <= 0 in
// the window (modes 1, 2) or x <= 0 anywhere (mode 2) are MAT_NOT_POSITIVE;
// all x in the window equal is MAT_SINGULAR; other modes MAT_BAD_ARGUMENT.
// `unused` is not read or written; A and B may be null. `out` may be values.
uint16_t matEdgeStripping(const double* values, double* out, double* unused, uint32_t count,
                          int32_t lower, int32_t upper, double x0, double step, double* A,
                          double* B, uint32_t mode);

// Deconvolution of a spectrum v of n channels around its zero-loss peak at
// channel `peak`, with z the zero-loss part: v over channels 0..minimum, 0
// beyond (peak <= minimum < n). out[j], j = 0..n-peak-1, holds the result j
// channels above the peak.
//   mode 1, Fourier-log: out[j] = I0 * F^-1[G * ln(F(v) / F(z))] at j, with
//     F the DFT over the n channels, I0 the sum of z, and G the transform of
//     a unit-area Gaussian centred at channel 0 whose FWHM is `width` (> 0)
//     times the FWHM of z (measured at half of z's peak value, linearly
//     interpolated; a side without a crossing takes the other side's half
//     width). The complex logarithm is the principal one; frequencies where
//     F(v) or F(z) vanish contribute 0.
//   mode 2, Richardson-Lucy: `iterations` multiplicative steps
//     u <- u * (K' * (v / (K * u))) from u = v, with K the kernel z of unit
//     area centred on the peak, K' its mirror image and * the convolution
//     with zeros beyond the ends; out[j] = u[peak + j]. Values below 0 are
//     MAT_NOT_POSITIVE.
// A zero-loss part whose sum or peak value is not above 0 is MAT_NOT_POSITIVE.
uint16_t matDeconvolution(const double* values, uint32_t n, double* out, int32_t peak,
                          int32_t minimum, double width, uint16_t iterations, uint32_t mode);

// Distance of q from the infinite line through p0 and p1 in the x-y plane.
// signedDistance non-zero: positive when q lies to the left of p0->p1,
// otherwise the absolute distance. `foot` (may be null) receives the foot of
// the perpendicular (z 0, w 1), `parameter` (may be null) its position along
// the line (0 at p0, 1 at p1). When p0 and p1 coincide the line is the point
// p0: the distance is |q - p0| and the parameter 0.
double matCalcDistanceToLine2D(const VEC4* p0, const VEC4* p1, const VEC4* q,
                               int32_t signedDistance, VEC4* foot, double* parameter);

// The nearest whole number; halves go away from zero (2.5 -> 3, -2.5 -> -3).
// Values beyond the 32-bit range give its nearest end; NaN gives 0.
int32_t matRoundD(double value);

}  // extern "C"
