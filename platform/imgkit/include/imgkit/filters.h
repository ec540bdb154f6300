#pragma once
// The imaging kit: image processing in place, colour separation into planes
// and merging from planes, and the underlay.
//
// Every operation takes an 8-bit bitmap (grey: order KIT_ORDER_GRAY; else
// palette) or a 24-bit one in either colour order, and returns KIT_SUCCESS
// or a negative KIT_ERR_ code; bad arguments change nothing.
//
// Results are computed per channel, rounded half up (floor(x + ½)) and
// clamped to 0–255; each parameter's neutral value changes nothing. Only the
// pixels inside the bitmap's region (imgkit/region.h) change.
//
// Colour operations (every function below marked "colour") change the
// colour of each pixel on its own: 24-bit and grey bitmaps in their pixels
// (a grey value v is the colour (v, v, v)), palette bitmaps in their palette.
// A palette bitmap with a region is refused (KIT_ERR_BAD_PARAMETER): the
// pixels inside and outside share the palette; convert it to 24 bits first.
// Their statistics (stretch, equalisation, histogram contrast) count the
// colours of the pixels inside the region.
//
// Spatial operations (marked "spatial") work on the stored values, 8-bit
// ones as they are (a palette bitmap's indices, which the engine's palette
// images use as intensities), in view coordinates from the top left.
// Square windows of size n cover the offsets −⌊n/2⌋ to n − 1 − ⌊n/2⌋ in x and
// y around each pixel; pixels beyond the edges repeat the edge pixel.
// Window sizes run from 1 to KIT_MAX_WINDOW.
#include <imgkit/imgkit.h>

extern "C" {

#define KIT_MAX_WINDOW 1023

// ---- colour ----------------------------------------------------------------
// Hue, saturation and intensity change each colour in the engine's HSI
// model 1 (kpx/colour.h). With M = max(R, G, B), m = min(R, G, B):
//   I = M;  S = ⌊255 · (M − m) / M + ½⌋;  H = ⌊128 · (k + (x − y) / (M − m)) + ½⌋
//   modulo 768, with k, x, y = 0, G, B where R = M; 2, B, R where G = M
//   (and R is not); 4, R, G otherwise (a grey has H = S = 0).
// One of H, S, I changes as below, and the colour comes back with
//   M′ = I, m′ = I − I · S / 255 and the middle channel m′ + (M′ − m′) · t,
//   t = f in even sixths and 1 − f in odd ones, f = (H mod 128) / 128, each
//   rounded half up; the sixth ⌊H / 128⌋ orders the channels from largest to
//   smallest: 0 R G B, 1 G R B, 2 G B R, 3 B G R, 4 B R G, 5 R B G.
// A grey value v stays grey: only the intensity changes it.
//
// Hue rotation by `angle` degrees (any value, taken modulo 360; neutral 0,
// which changes nothing): H′ = H + ⌊(angle mod 360) · 768 / 360 + ½⌋ modulo
// 768 (mod keeping the sign of angle); S and I stay.
int kitChangeBitmapHue(KITBITMAP* bitmap, int angle);
// Saturation, `change` −1000 to 1000 (neutral 0, which changes nothing):
// S′ = ⌊S · (1000 + change) / 1000 + ½⌋, limited to 0–255; H and I stay.
// −1000 gives the grey M.
int kitChangeBitmapSaturation(KITBITMAP* bitmap, int change);
// Intensity, `change` −1000 to 1000 (neutral 0, which changes nothing):
// I′ = ⌊I · (1000 + change) / 1000 + ½⌋, limited to 0–255; H and S stay, so
// a colour whose largest channel reaches 255 keeps its hue.
int kitChangeBitmapIntensity(KITBITMAP* bitmap, int change);
// Contrast, `change` −1000 to 1000 (neutral 0), each channel on its own:
// v′ = ⌊127.5 + (v − 127.5) · (1000 + change) / 1000 + ½⌋, limited to 0–255.
int kitChangeBitmapContrast(KITBITMAP* bitmap, int change);
// Histogram contrast, `change` −1000 to 1000 (neutral 0): as the contrast
// about each channel's mean m over the region instead of 127.5:
// v′ = m + (v − m) · (1000 + change) / 1000.
int kitHistoContrastBitmap(KITBITMAP* bitmap, int change);
// Gamma, `gamma` = gamma × 100, above 0 (neutral 100), each channel on its
// own: v′ = ⌊255 · (v / 255)^(100 / gamma) + ½⌋.
int kitGammaCorrectBitmap(KITBITMAP* bitmap, int gamma);
// Solarize at `threshold` (neutral 256 or more): v′ = 255 − v where v ≥ threshold.
int kitSolarizeBitmap(KITBITMAP* bitmap, int threshold);
// Posterize to multiples of `step`, 1 to 255 (neutral 1):
// v′ = step · floor(v / step + ½), at most 255.
int kitPosterizeBitmap(KITBITMAP* bitmap, int step);
// Invert: v′ = 255 − v.
int kitInvertBitmap(KITBITMAP* bitmap);
// Intensity stretch: each channel's range over the region [lo, hi] to 0–255:
// v′ = (v − lo) · 255 / (hi − lo); a channel with hi = lo stays.
int kitStretchIntensityBitmap(KITBITMAP* bitmap);
// Histogram equalisation per channel over the region: with c(v) the number
// of pixels of value v or less, c₀ that of the smallest value present and N
// all of them, v′ = 255 · (c(v) − c₀) / (N − c₀); a channel with N = c₀ stays.
int kitHistoEqualizeBitmap(KITBITMAP* bitmap);

// ---- spatial ---------------------------------------------------------------
// Average: the mean of the n × n window (neutral n = 1).
int kitAverageFilterBitmap(KITBITMAP* bitmap, int n);
// Remove noise: the median of the n × n window, the value of rank ⌊n² / 2⌋
// (counted from 0) of its n² values sorted (neutral n = 1).
int kitMedianFilterBitmap(KITBITMAP* bitmap, int n);
// Minimum: the smallest value of the n × n window (neutral n = 1).
int kitMinFilterBitmap(KITBITMAP* bitmap, int n);
// Oilify: the most frequent value of the n × n window, the smallest of
// equally frequent ones (neutral n = 1).
int kitOilifyBitmap(KITBITMAP* bitmap, int n);
// Mosaic: n × n blocks from the top left (the last ones cut at the edges),
// each pixel the mean of its block, 1 to 65535 (neutral 1).
int kitMosaicBitmap(KITBITMAP* bitmap, int n);
// Sharpen, `strength` −1000 to 1000 (neutral 0), with b the mean of the
// 3 × 3 window: v′ = v + (v − b) · strength / 1000. −1000 gives b.
int kitSharpenBitmap(KITBITMAP* bitmap, int strength);
// Emboss towards `direction` (× 45°, counterclockwise from the right on the
// screen: 0 right, 2 up, 4 left, 6 down; taken modulo 8), `depth` 0 to 1000
// (neutral 0), with u the neighbour pixel in that direction:
// v′ = v + (128 − u) · depth / 1000. Depth 1000 gives the relief 128 + v − u.
int kitEmbossBitmap(KITBITMAP* bitmap, int direction, int depth);
// Noise channels.
#define KIT_NOISE_ALL 0
#define KIT_NOISE_RED 1
#define KIT_NOISE_GREEN 2
#define KIT_NOISE_BLUE 3
// Add noise, `depth` 0 to 1000 (neutral 0): v′ = v + r, r uniform in
// −a … a, a = 255 · depth / 1000, drawn for each pixel and channel from a
// hash of its position (the same bitmap gets the same noise). `channel`
// names the 24-bit channel that gets it (KIT_NOISE_); 8-bit values get it
// for every channel code.
int kitAddNoiseBitmap(KITBITMAP* bitmap, int depth, int channel);
// Halftone: each value becomes 0 or 255 by the 8 × 8 ordered (Bayer) matrix
// B (0 to 63) laid from the top left: 255 where v ≥ 4 · B + 2. `perChannel`
// 0: a 24-bit pixel is judged by its luminance 0.299 R + 0.587 G + 0.114 B
// (rounded) and becomes black or white; 1: each channel on its own.
int kitHalftoneBitmap(KITBITMAP* bitmap, int perChannel);

// ---- planes ----------------------------------------------------------------
// Separation modes and the planes of each, in order.
#define KIT_SEPARATE_RGB 0   // blue, green, red
#define KIT_SEPARATE_CMYK 1  // cyan, magenta, yellow, black
#define KIT_SEPARATE_HSV 2   // hue, saturation, value
#define KIT_SEPARATE_HLS 3   // hue, lightness, saturation
#define KIT_SEPARATE_CMY 4   // cyan, magenta, yellow
// Planes: C = 255 − R, M = 255 − G, Y = 255 − B, K = 255 − max(R, G, B).
// HSV is the engine's HSI model 1 (kpx/colour.h) with its hue h (0–767)
// as ⌊h / 3 + ½⌋ modulo 256: V = max(R, G, B), S = 255 · (max − min) / max.
// HLS is the float model of Python's colorsys on R, G, B ÷ 255, each of
// h, l, s times 255.
//
// Separates the colours of `bitmap` (its region does not matter) into 3 or 4
// (CMYK) planes: each `planes[i]` points to a zero-filled record and becomes
// an 8-bit grey bitmap of the same size and view perspective.
int kitColorSeparateBitmap(const KITBITMAP* bitmap, KITBITMAP* const planes[], int mode);
// Merges 3 or 4 planes (8-bit bitmaps of one size; their values, not their
// palettes) into `bitmap`, which becomes a 24-bit bitmap in B, G, R order in
// the first plane's view perspective. Merging CMYK gives
// R = 255 − max(C, K), and so on: K darkens where it exceeds the colour.
int kitColorMergeBitmap(const KITBITMAP* const planes[], KITBITMAP* bitmap, int mode);

// ---- underlay --------------------------------------------------------------
// Underlay flags.
#define KIT_UNDERLAY_TILE 0x1  // repeat the underlay from the top left; else stretch it (nearest pixel)
// Puts `underlay` (any bitmap of 8 or 24 bits) under `bitmap` as a paper
// under ink: v′ = v · u / 255 with u the underlay's colour at the pixel
// (for an 8-bit bitmap its luminance, as in the halftone). A white underlay
// changes nothing.
int kitUnderlayBitmap(KITBITMAP* bitmap, const KITBITMAP* underlay, DWORD flags);

}  // extern "C"
