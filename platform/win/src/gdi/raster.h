#pragma once
// Raster operations computed per pixel: any of the 256 ternary operations
// of pattern (P), source (S) and destination (D) on 24-bit colours.
#include "dc.h"

namespace gdi {

// The boolean function `code` (bits 16-23 of a raster operation) of P, S, D.
uint32_t rop3(uint8_t code, uint32_t p, uint32_t s, uint32_t d);
inline uint8_t ropCode(DWORD rop) { return static_cast<uint8_t>(rop >> 16); }
inline bool ropUsesSource(DWORD rop) { return (((ropCode(rop) >> 2) ^ ropCode(rop)) & 0x33) != 0; }
inline bool ropUsesPattern(DWORD rop) { return (((ropCode(rop) >> 4) ^ ropCode(rop)) & 0x0F) != 0; }

// The source pixels [lo, hi) that destination pixel i of n covers, of a
// source span of m pixels from `start`, cut to [0, limit).
struct Span {
    int lo = 0;
    int hi = 0;
    bool empty() const { return hi <= lo; }
};
Span spanOf(int i, int n, int start, int m, int limit);

struct BlitSource {
    const QImage* image = nullptr;  // RGB32
    QRect rect;                     // device units within the image
    bool mono = false;              // black/white pixels drawn in text/background colours
    bool matchBackground = true;    // colour to monochrome: background colour -> white
    QRgb background = 0;            // the source DC's background colour
    // Shrinking: the nearest pixel, or all covered pixels ANDed (keeps
    // black, BLACKONWHITE) or ORed (keeps white, WHITEONBLACK).
    enum class Shrink { Nearest, And, Or } shrink = Shrink::Nearest;
};

// Combines source and pattern into the device rectangle `dest` of `dc`
// (normalised), stretching the source to fit and mirroring on request.
bool rasterBlit(DC& dc, const QRect& dest, bool mirrorX, bool mirrorY, const BlitSource* source, DWORD rop);

// A rectangle filled with the DC's brush (or `brush`) by a pattern
// operation (PATCOPY, PATINVERT, DSTINVERT, BLACKNESS, ...).
bool patternFill(DC& dc, const QRect& dest, const Brush* brush, DWORD rop);

}  // namespace gdi
