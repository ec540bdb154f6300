#pragma once
// Views of an image stack seen as a volume: sum, minimum, maximum and
// iso-surface projections, parallel or in central perspective.
#include <win/types.h>

#pragma pack(push, 1)
// The view to render. The record is part of the exported interface: packed,
// no gaps, 72 bytes.
struct tagBMPX_PROJECTIONINFO {
    // 1 sum, 2 minimum, 4 maximum, 16 iso-surface; + 64 central perspective.
    DWORD projectionMode;
    double border;  // percent added to the volume's width and height to form the canvas
    double tiltZ;   // degrees about the Z axis
    double tiltX;   // degrees about the X axis
    double turnY;   // degrees about the Y axis (the angle a rotation movie varies)
    double zoom;    // percent applied to the canvas to give the destination's size
    double size;    // percent applied to the voxel size
    // Degrees a rotation movie sweeps, and between two of its frames (not
    // read by the projection).
    double animationRange;
    double animationStep;
    // Handed to the ray caster as a copy (the iso-surface's threshold).
    DWORD projectionParameter;
};
#pragma pack(pop)
static_assert(sizeof(tagBMPX_PROJECTIONINFO) == 72, "tagBMPX_PROJECTIONINFO is exported packed");

#define BMPX_PROJECTION_SUM 1u
#define BMPX_PROJECTION_MINIMUM 2u
#define BMPX_PROJECTION_MAXIMUM 4u
#define BMPX_PROJECTION_ISOSURFACE 16u
#define BMPX_PROJECTION_PERSPECTIVE 64u

extern "C" {

// Renders the stack in `source` as seen through `info` into `destination`,
// which is made anew with the canvas's size times the zoom, the source's
// pixel size and type and its properties. The canvas is the volume's
// width and height plus the border, the volume centred on it and 0 around.
// `skipEnds` nonzero leaves the first and the last frame out when the stack
// has more than two. Nonzero on success; 0, with the destination untouched,
// when the source holds no image, the canvas would be empty (a border of
// -100 % or less), the zoom gives no pixel or the ray caster refuses.
int bmpxComputeProjectionEx(WORD source, WORD destination, tagBMPX_PROJECTIONINFO* info, int skipEnds);

}  // extern "C"
