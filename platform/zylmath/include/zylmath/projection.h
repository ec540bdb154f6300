#pragma once
// Ray casting of a stack of frames (one row-pointer table a frame, element
// kinds as in image_arrays.h) into a canvas image of the same kind.

#include <cstdint>

extern "C" {

enum : uint32_t {
    MAT_PROJECT_SUM = 1,
    MAT_PROJECT_MINIMUM = 2,
    MAT_PROJECT_MAXIMUM = 4,
    MAT_PROJECT_ISOSURFACE = 16,
    MAT_PROJECT_PERSPECTIVE = 64,  // added to one of the kinds above
};

// Projects the width × height × frames volume onto the canvas.
//
// Volume space: x along the frames' columns, y along their rows, z along
// the frames; a voxel is voxelSize[0] × voxelSize[1] × voxelSize[2] large,
// the volume's centre lies at the origin and its first voxel (column 0,
// row 0, frame 0) in the corner of the smallest x, y and z.
// Viewing space: x along the canvas's columns and y along its rows, (0, 0)
// at the canvas's centre, a canvas pixel pixelSize[0] × pixelSize[1]
// large; z the depth, the viewer looking along -z. `matrix` (4 × 4, see
// matrix4.h; its bottom row taken as 0, 0, 0, 1) takes viewing positions
// to volume positions, so that turning the matrix turns the view about
// whatever the matrix takes to the volume's centre.
//
// Each canvas pixel casts one ray: parallel to the viewing z axis, or with
// MAT_PROJECT_PERSPECTIVE from a pinhole eye on the viewing z axis, four
// half extents (half the volume's longest side) in front of the volume's
// centre, through the pixel's place on the plane through the volume's
// centre (where both projections agree). Distances along a ray are
// counted in voxel steps: lengths in voxel index units (a step of 1 crosses
// one voxel along an axis, whatever the voxel's size). The ray samples the
// volume half a step inside where it enters the volume, then every step
// while it stays inside, interpolating trilinearly between the eight
// voxels around each sample (voxel centres at index + 1/2, the outermost
// half voxels clamped; a position within 1e-9 voxels of a voxel's centre
// takes the voxel's value along that axis, so that views along an axis
// sample every voxel centre once and reproduce the voxel values exactly).
// Per colour channel, rounded and clipped to the pixel range:
//   MAT_PROJECT_SUM: the sum of the samples divided by the volume's depth in
//     samples (the number of samples the ray along the view axis through
//     the volume's centre takes; along an axis the slice count), so that a
//     ray through the whole volume gives the mean of its samples;
//   MAT_PROJECT_MINIMUM, MAT_PROJECT_MAXIMUM: the least or greatest sample;
//   MAT_PROJECT_ISOSURFACE: the depth of the nearest sample whose value
//     (for element kind 9 the mean of its three bytes) reaches the
//     threshold, near bright: depths count whole steps along the ray from
//     where it crosses the plane across the view axis (in voxel index
//     units) that touches the volume's nearest corner; of the D steps of
//     the volume's extent along the view axis (rounded up), depth n gets
//     max(D - n, 1) / D of the greatest pixel value (255 or 65535), so that
//     along an axis the n-th slice from the viewer's face gets (D - n) / D;
//     a ray that reaches the threshold nowhere gets 0.
// A pixel whose ray meets no sample gets 0.
//
// `parameter` (may be null, read as 0) is the iso-surface's threshold; 0
// takes the middle between the volume's least and greatest value, and the
// threshold used (rounded) is written back. The other kinds neither read
// nor write it. `reserved1` and `reserved2` are not read; pass 0.
//
// The volume is read in place and never copied; rows of the canvas are
// computed in parallel, and the rows done are reported as progress where
// reporting is switched on (progress.h). Non-zero on success; 0, with the
// canvas untouched, for a null table or frame, an unknown element kind or
// mode, sizes or scales that are not above 0 and finite, or a matrix
// without inverse.
int32_t matGeneralProjection(uint32_t width, uint32_t height, uint32_t frames, void*** frameRows,
                             int32_t elementKind, const double voxelSize[3], uint32_t reserved1, uint32_t reserved2,
                             uint32_t canvasWidth, uint32_t canvasHeight, void** canvasRows,
                             const double pixelSize[2], const double matrix[16], uint32_t mode,
                             uint32_t* parameter);

}  // extern "C"
