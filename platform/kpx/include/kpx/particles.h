#pragma once
// KPX particles: the particle detection linked to an image buffer (one per
// buffer number), its particles with their pixels and outline chains, and
// the keys that name them.
//
// A particle is a connected group of the pixels an image's threshold
// selects (eight- or four-connected as the detection parameters say), with
// or without its holes. Particles are numbered in the raster order of their
// first pixel (topmost, then leftmost: the particle's reference point).
//
// Outlines: a block of a u32 hole count c followed by c + 1 chains (the
// outer one, then one round each hole, holes in raster order of their first
// pixel); a chain is a u32 code count n, i32 start x, i32 start y and n
// direction codes of one byte (0 north, then clockwise: 1 north-east, 2
// east, 3 south-east, 4 south, 5 south-west, 6 west, 7 north-west). The
// outer chain starts at the reference point and runs clockwise through the
// particle's border pixels back to it; a hole's chain starts at the
// particle pixel above the hole's first pixel and runs counter-clockwise
// round the hole. A particle of one pixel has an empty chain.
#include "kpx/types.h"

extern "C" {

// The 12-byte key of a particle: which detection (its buffer and serial
// number, new at every detection) and which particle of it.
typedef struct tagParticleKey {
    DWORD detection;  // serial number of the detection
    DWORD particle;   // number of the particle, unique within the detection
    WORD buffer;      // the buffer the detection is linked to
    WORD reserved;    // 0
} PARTICLEKEY;
static_assert(sizeof(PARTICLEKEY) == 12, "particle keys are 12 bytes");

// Detection parameters.
typedef struct KPXDTC__* HKPXDTC;
enum : DWORD {
    KPX_DTC_EIGHT = 0x001,   // particles are eight-connected
    KPX_DTC_FOUR = 0x002,    // particles are four-connected
    KPX_DTC_HOLES = 0x100,   // holes stay out of the particles (else they are filled)
    KPX_DTC_DETECT = 0x400,  // always set
};
// Parameters: `flags` KPX_DTC_DETECT with one of EIGHT or FOUR, optionally
// HOLES; particles of `minimumArea` to `maximumArea` pixels are kept (0 ≤
// minimum ≤ maximum). `reserved` must be 0. Null for anything else.
HKPXDTC dtcCreate(DWORD flags, int minimumArea, int maximumArea, DWORD reserved);
BOOL dtcDestroy(HKPXDTC parameters);

// The values a detection takes as particle pixels: low ≤ value ≤ high (for
// colour images every channel).
typedef struct tagKPXTHRESHOLD {
    double low;
    double high;
} KPXTHRESHOLD;

// Replaces the image's detection (current frame, whole image) by the
// particles the threshold selects (null: every value that is not 0). The
// number of particles; -1 for no image, bad parameters, flags other than 0
// or no memory (the old detection stays).
int orvDetect(WORD image, const KPXTHRESHOLD* threshold, HKPXDTC parameters, DWORD flags);
// Replaces the image's detection by the one particle containing (x, y)
// among the non-zero pixels of the image; its key to `key` (may be null).
// FALSE when the point holds 0 or lies outside, or the particle's size is
// outside the parameters' range (the old detection stays then).
BOOL orvScanParticleFromPoint(WORD image, int x, int y, DWORD flags, HKPXDTC parameters, PARTICLEKEY* key);
// An empty detection for the image (keeps one that exists). FALSE for no
// image or flags other than 0.
BOOL orvPrepareDetect(WORD image, DWORD flags);
// Drops the image's detection (TRUE also when it had none).
BOOL orvReleaseLink(WORD image);
// Particles of the image's detection; 0 without one.
int orvGetParticleCount(WORD image);
// Adds copies of the particles of `from`'s detection to `to`'s (prepared
// when it has none; images of the same size). `mode` must be 1. FALSE when
// `from` has no detection.
BOOL orvAppendParticles(WORD from, WORD to, int mode);
// Adds a copy of the particle `key` names (of any detection, on an image of
// the same size) to the image's detection (prepared when it has none); its
// new key to `newKey` (may be null). With KPX_ADD_NO_OVERLAP in `addMode` a
// particle sharing pixels with one already there is refused; the other
// bits of 0x1F are accepted and change nothing. FALSE for an unknown key,
// other sizes or modes, or a refusal.
enum : DWORD { KPX_ADD_NO_OVERLAP = 0x04 };
BOOL orvAddParticleByKey(WORD image, const PARTICLEKEY* key, PARTICLEKEY* newKey, DWORD addMode);
// Adds the particles of a figure (a polygon block of kpx/mouse.h: a 32-bit
// count n and n pairs of 32-bit coordinates, the outline closed from the
// last vertex to the first) to the image's detection (prepared when it has
// none): the pixels on the outline's digital lines and those whose centre
// lies inside it (even-odd rule), within the image, as eight-connected
// particles without holes. The key of the first to `key` (may be null).
// FALSE for a bad block, fewer than one vertex, a figure outside the image
// or a refusal (orvAddParticleEx with KPX_ADD_NO_OVERLAP: any of them
// sharing pixels with a particle already there adds none).
BOOL orvAddParticle(WORD image, HGLOBAL figure, PARTICLEKEY* key);
BOOL orvAddParticleEx(WORD image, HGLOBAL figure, PARTICLEKEY* newKey, DWORD addMode);
// Removes a particle (locked ones stay). `flags` must be 0; `image` must be
// the key's buffer.
BOOL orvDeleteParticle(const PARTICLEKEY* key, DWORD flags, WORD image);

// What enumeration hands over for each particle.
typedef struct tagKPXPARTICLEINFO {
    PARTICLEKEY key;
    POINT reference;  // the first pixel in raster order
    RECT bounds;      // left, top, right, bottom (inclusive)
    int rowCount;     // rows the particle covers
    int area;         // pixels
} KPXPARTICLEINFO;
// Called per particle; returns FALSE to stop.
typedef BOOL (*KPXPARTICLEPROC)(const KPXPARTICLEINFO* info, LPVOID user);
// Calls `proc` for each particle in order. The number of calls; -1 without
// a detection or with flags other than 0.
int orvEnumParticlesEx(WORD image, KPXPARTICLEPROC proc, LPVOID user, DWORD flags, DWORD reserved1, DWORD reserved2);

// The particle containing (x, y); FALSE for none.
BOOL orvFindParticle(WORD image, int x, int y, PARTICLEKEY* key);
// Whether the information calls limit themselves to particles within the
// size range of the detection's parameters (1) or not (0); the previous
// setting. Detection keeps only particles within the range, so both give
// the same answers.
int orvUseRangesInGetPartInfo(int use);
// A locked particle cannot be deleted. FALSE for an unknown key.
BOOL orvLockParticleKey(const PARTICLEKEY* key);
BOOL orvUnlockParticleKey(const PARTICLEKEY* key);

// The particle's bounding rectangle (inclusive). FALSE for an unknown key.
BOOL orvGetParticleBoundingRect(const PARTICLEKEY* key, RECT* rect);
// The rectangle round every particle of the image's detection; FALSE
// without particles.
BOOL orvGetDetectionBoundingRect(WORD image, RECT* rect);
// The particle's outline block (see above) and its size in bytes; null for
// an unknown key. Valid while the particle exists.
const BYTE* orvGetParticleOutline(const PARTICLEKEY* key, DWORD* size);

enum : int {
    KPX_PARAM_CENTRE_X = 4,      // mean x of the pixel centres (x + 0.5), times the X scale
    KPX_PARAM_CENTRE_Y = 5,      // likewise in y
    KPX_PARAM_ORIENTATION = 16,  // direction of the major axis, degrees 0 ≤ a < 180 counter-clockwise from +x
};
// A parameter of a particle, with the scales of the calibration image's
// "ScaleX" and "ScaleY" properties (1.0 when missing or for 0xFFFF); the
// largest finite double when not available (unknown key or parameter).
double orvComputeParticleParamEx(const PARTICLEKEY* key, int parameter, WORD calibration);

// Writes the particle's pixels into the destination at their position plus
// (dx, dy): the source's pixels (`value` -1; same kind and pixel size) or
// `value` as a pixel in bmpReadPixel's form (RGB: blue | green << 8 |
// red << 16). Pixels that land outside are skipped. FALSE for an unknown
// key or images that do not fit.
BOOL orvCopyParticlePixels(const PARTICLEKEY* key, WORD source, WORD destination, int dx, int dy, LONG value);
// The same for every particle of the image's detection.
BOOL orvCopyDetectionPixels(WORD detection, WORD source, WORD destination, int dx, int dy, LONG value);

// A soft border for copies of detection pixels: the transition zone at the
// edge of the copied shape.
typedef struct tagKPXBORDER {
    DWORD width;    // pixels, 0 to 1000; 0: no border
    DWORD profile;  // bits 0-4: KPX_BORDER_* (one of them); bit 31: the zone lies outside the shape
    double third;   // kept for the caller
} KPXBORDER;
enum : DWORD {
    KPX_BORDER_LINEAR = 1,
    KPX_BORDER_SINE = 2,
    KPX_BORDER_COSINE = 4,
    KPX_BORDER_EXPONENTIAL = 8,
    KPX_BORDER_REVERSE = 0x80000000,
};
// 1 when a border record can be used, else 0.
BOOL orvCheckBorderInfo(const KPXBORDER* border);
// orvCopyDetectionPixels with a border (null or width 0: none). A pixel at
// distance d (from the centre of the nearest pixel across the shape's edge,
// at least 1; the image's own edge is no edge of the shape) within the zone (d ≤ width) blends the copied value with the
// destination's: weight f(d / (width + 1)), with f(t) = t (linear),
// sin(t·π/2) (sine), 1 - cos(t·π/2) (cosine) or (e^t - 1) / (e - 1)
// (exponential), inside the shape; with the reverse bit the shape is
// copied whole and the zone is the pixels outside it within `width`, with
// weight 1 - f(d / (width + 1)). Rounded to the nearest integer, per
// channel. FALSE as orvCopyDetectionPixels, and for a bad border or (with
// a border) HSI images.
BOOL orvCopyDetectionPixelsEx(WORD detection, WORD source, WORD destination, int dx, int dy, LONG value,
                              const KPXBORDER* border);

// Particles drawn into an image's overlay (kpx/overlays.h).
typedef struct KpxOverlayContext* HOVRDC;
enum : int { KPX_PARTICLE_PLANE = 10 };      // the plane orvDrawParticles draws into
enum : DWORD { KPX_PARTICLE_COLOUR = 0x8000000A };  // and its colour (lime)
// Draws the outlines of every particle of the image's detection into plane
// KPX_PARTICLE_PLANE of its overlay in KPX_PARTICLE_COLOUR, in place of what
// the plane held (an image without a detection or particles is left with
// the plane empty), and repaints the image's views. FALSE for no image or
// flags other than 0.
BOOL orvDrawParticles(WORD image, DWORD flags);
// Draws a particle's outline into the context's plane in an overlay colour
// value: the pixels its outline chains pass through (its border pixels and
// those round its holes), whole pixels at every zoom. FALSE for a context
// that does not exist or an unknown key.
BOOL orvDrawOutlineParticle(HOVRDC context, const PARTICLEKEY* key, DWORD colour);
// Draws a particle's pixels (its holes left out) into the context's plane
// in the context's brush colour (ovrSetBrush). FALSE for a context that
// does not exist or has no brush, or an unknown key.
BOOL orvDrawFilledParticle(HOVRDC context, const PARTICLEKEY* key);

}  // extern "C"
