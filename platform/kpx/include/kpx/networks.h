#pragma once
// KPX line networks: the lines of a line image (the separator's watershed
// lines) as segments joined at blobs (junctions and end points), with their
// flag words for the caller's bookkeeping, nearest-item queries in scaled
// units, new straight segments, and the pixel lists ("mini vectors") that
// draw an item thin or thickened.
//
// Detection: every pixel of the line image that is not 0 belongs to exactly
// one item. A line pixel whose eight neighbours, walked round, hold other
// than two separate runs of line pixels (an end, a junction, a knot or an
// isolated pixel) belongs to a blob; eight-connected groups of such pixels
// form one blob each. The remaining line pixels form the segments: each
// group of them connected four-wise, or diagonally where the two share no
// four-neighbour that is a line pixel, is one segment. Its ends are the
// blobs its pixels touch (eight-adjacent; the first two in raster order of
// the segment's pixels; -1 for none; a segment that touches one blob only
// has it at both ends).
//
// Scaled units: a pixel position (x, y) counts as (x × scaleX, y × scaleY)
// with the scales of the image's descriptor (kpx/images.h).
#include "kpx/blobs.h"
#include "kpx/images.h"

extern "C" {

typedef struct tagKPXLINE {
    int first;            // blob at one end, -1 for none
    int second;           // blob at the other end, -1 for none
    DWORD flags;          // the caller's (0 when made)
    int pixelCount;
    const POINT* pixels;  // in raster order; for a straight segment from first to second
} KPXLINE;

typedef struct tagKPXNETWORK {
    HKPXBLOBS blobs;  // owned by the network (bobs_Free refuses it)
    int lineCount;
    KPXLINE* lines;   // changes place when a segment is added
    double scaleX;
    double scaleY;
    int width;        // of the line image
    int height;
} KPXNETWORK;
typedef KPXNETWORK* HKPXNET;

// A network from the line pixels (not 0) of a one-channel image. Null for
// anything else or no memory.
HKPXNET net_Detect(HKPXIMG lineImage);
BOOL net_Destroy(HKPXNET network);

// Query modes.
enum : DWORD {
    KPX_LNS_CATCH = 0x20,    // lns_CatchLines: segments with a pixel within the radius
    KPX_LNS_NEAREST = 0x40,  // lns_NearestLine: the segment with the nearest pixel
};

// The segment with the pixel nearest (x, y) (scaled units), among those
// whose flag words hold every bit of `require`; its distance (scaled) to
// `distance` (may be null). -1 when there is none or the mode is not
// KPX_LNS_NEAREST.
int lns_NearestLine(HKPXNET network, double x, double y, DWORD mode, DWORD require, double* distance);
// The segments with a pixel within `radius` of (x, y) (scaled units), among
// those whose flag words hold every bit of `require`, in ascending order:
// their number, and up to `capacity` of them into `lines` (may be null with
// capacity 0). -1 for a bad network or mode.
int lns_CatchLines(HKPXNET network, double x, double y, double radius, DWORD mode, DWORD require, int* lines,
                   int capacity);
// Adds a straight segment from blob `from` to blob `to` (the four-connected
// digital line between their positions, without the pixels of the two
// blobs; -1 for a free end at `fromPoint` or `toPoint`, in pixels), flags 0. The new segment's number,
// -1 for bad blobs or points outside the image, or no memory. The blobs' line
// lists gain the segment.
int lns_AddStraightLine(HKPXNET network, int from, int to, POINT fromPoint, POINT toPoint);
// Removes the most recently added segment `line` (only the last one may go:
// numbers of others stay valid). FALSE otherwise.
BOOL lin_Delete(HKPXNET network, int line);

// Pixel lists of an item ("mini vectors"): made by lin_GetMiniVec (segment)
// or bobs_GetMiniVec (blob); freed with mvec_Free.
typedef struct tagKPXMINIVEC {
    int count;
    POINT* points;
} KPXMINIVEC;
typedef KPXMINIVEC* HKPXMVEC;
HKPXMVEC lin_GetMiniVec(HKPXNET network, int line);
HKPXMVEC bobs_GetMiniVec(HKPXNET network, int blob);
// The points four-adjacent to the vector's points that are not in it
// ("inner": the first ring that thickens a thin item), or the points
// four-adjacent to that ring that are in neither ("outer": the second
// ring), within the network's image, in raster order. A new vector; null for
// no memory.
HKPXMVEC mvec_InnerPoints(HKPXNET network, HKPXMVEC vector);
HKPXMVEC mvec_OuterPoints(HKPXNET network, HKPXMVEC vector);
BOOL mvec_Free(HKPXMVEC vector);

}  // extern "C"
