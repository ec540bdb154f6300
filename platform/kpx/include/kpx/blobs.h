#pragma once
// KPX blob sets: groups of pixels with a position and a flag word, as the
// regional minima of a work image (wi_GetMin) and the junctions and end
// points of a line network (kpx/networks.h) come.
#include "kpx/types.h"

extern "C" {

typedef struct tagKPXBLOB {
    POINT position;       // a pixel of the blob: the one nearest the mean of its pixels
    DWORD flags;          // the caller's (0 when made)
    int pixelCount;
    const POINT* pixels;  // in raster order
    int lineCount;        // networks: the segments attached to the blob
    const DWORD* lines;   // segment number in bits 0-27; bit 31 set: the segment's other blob is its first
} KPXBLOB;

typedef struct tagKPXBLOBSET {
    int count;
    KPXBLOB* blobs;
} KPXBLOBSET;
typedef KPXBLOBSET* HKPXBLOBS;

enum : DWORD { KPX_LINE_NUMBER = 0x0FFFFFFF, KPX_LINE_OTHER_IS_FIRST = 0x80000000 };

// Frees a blob set made by wi_GetMin. FALSE for anything else (a network's
// blobs belong to the network).
BOOL bobs_Free(HKPXBLOBS blobs);

// The blob whose position lies nearest (x, y), in scaled units: positions
// count as (x × scaleX, y × scaleY) with the scales of the network the set
// belongs to (1 for other sets); only blobs whose flag words hold every bit
// of `require`. The distance goes to `distance` (may be null). -1 when there
// is none.
int bobs_NearestBob(HKPXBLOBS blobs, double x, double y, DWORD require, double* distance);

}  // extern "C"
