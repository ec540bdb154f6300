#pragma once
// Plane geometry of the interactive measurement: centres, intersections and
// angles of lines, circles, ellipses, rectangles, polar coordinates,
// polygons, and the user coordinate systems as pairs of 4 × 4 matrices.
//
// Points are VEC4 (x, y, z, w); every point a function produces has z 0 and
// w 1.0 unless said otherwise, and only x and y enter the plane
// constructions. A line is two points in a row, line[0] its start. A line
// parameter gives a position along a line: 0 at line[0], 1 at line[1].
// Matrices are 16 doubles row by row acting on column vectors (see
// zylmath/matrix4.h); M maps user coordinates to the image's base
// coordinates and Minv is its inverse. Angles are in degrees, counted from
// +x towards +y, in [0, 360) unless said otherwise.
//
// Two points coincide when they differ by less than 1e-7 in x and y (and in
// z where three coordinates are compared); a distance below 1e-7 is zero.
// Every function returns 1 on success and 0 for a degenerate input. Outputs
// called optional may be null and are then skipped; the others must be
// given. The functions keep no state and may run on any thread.

#include <zylmath/zylmath.h>

#include <cstdint>

extern "C" {

// The middle of p0-p1 (x, y and z). Always 1.
int32_t geoxCalcCenterOfSegment(VEC4* centre, const VEC4* p0, const VEC4* p1);

// The intersection of the infinite lines a and b (two points each) and its
// parameters along a and b (t[0], t[1]). `angle` (optional) receives the
// smallest angle from a ray from the intersection to an end of a to a ray
// from it to an end of b; ends that coincide with the intersection are left
// out, and when every end of a line does, the angle is 3.4028234663852886e38.
// 0 for parallel lines or a line whose points coincide.
int32_t geoxCalcIntersectionOfLines(const VEC4* a, const VEC4* b, VEC4* point, double* t, double* angle);

// The angle whose arms are the segments a and b and whose vertex is their
// intersection: from the arm along a to the arm along b. Each arm runs from
// the vertex to the segment's end farther away (to line[1] when the vertex
// lies at or before line[0], else to line[0]). `vertex` and `t` as above,
// `angle` optional. 0 when the lines do not intersect or the vertex lies
// strictly inside a segment (its parameter between 1e-7 and 0.9999999).
int32_t geoxCalcAngle(const VEC4* a, const VEC4* b, VEC4* vertex, double* t, double* angle);

// The circle through three points: its centre and radius. 0, with the
// outputs untouched, for points on one line or points that coincide.
int32_t geoxCalcCenterOfCircle(VEC4* centre, double* radius, const VEC4* points);

// The ellipse through six points scaled by (scaleX, scaleY): centre,
// semi-axes a and b, and the angle of a in radians from +x towards +y, as
// zylmath's matFitArbitraryEllipse gives them (see zylmath/fitting.h). 0 when
// no ellipse fits.
int32_t geoxCalcSixPointEllipse(const VEC4* points, VEC4* centre, double* a, double* b, double* angle, double scaleX,
                                double scaleY);

// A rectangle of any orientation from five points: p0 and p1 on its first
// side, p2 on the second, p3 on the third (opposite the first) and p4 on the
// fourth. `count` says how many points are valid so far: 1 or 2 compute
// nothing (2 checks p0 against p1), 3 gives corners[0], 4 corners[0..1],
// 5 or more the four corners (running round the rectangle), the centre and
// the optional length (the longer side), width, area, perimeter and
// orientation (of the longer side, the side along p0-p1 on a tie; degrees
// in (-90, 90]). 0 when p0 and p1 coincide or a point lies on the side it
// is to be measured from.
int32_t geoxCalcFivePointRect(const VEC4* points, uint32_t count, VEC4* corners, VEC4* centre, double* length,
                              double* width, double* area, double* perimeter, double* orientation);

// The polar coordinates of p about `origin`: the reference point at the same
// distance on the positive x axis from the origin, and the optional radius,
// dx, dy and angle. Always 1.
int32_t geoxCalcPolarCoordinates(const VEC4* origin, const VEC4* p, VEC4* reference, double* radius, double* dx,
                                 double* dy, double* angle);

// The length of the path through `count` points in order and the area
// enclosed by them with the outline closed back to the first point (both
// optional). A closed outline passed with its first point repeated at the
// end has the closing edge in its length. Fewer than two points give 0 for
// both. Always 1.
int32_t geoxCalcPolygon(const VEC4* points, uint32_t count, double* length, double* area);

// The coordinate system whose x axis runs along p0 -> p1 (x, y and z), with
// its origin at p0, or at the middle of p0-p1 when `atCentre` is non-zero.
// 0 when p0 and p1 coincide.
int32_t geoxGetMatrixFromSegment(double M[16], double Minv[16], const VEC4* p0, const VEC4* p1, int32_t atCentre);

// The coordinate system with its origin at p and its axes parallel to the
// base axes. Always 1.
int32_t geoxGetCoordParallelShift(double M[16], double Minv[16], const VEC4* p);

// Origin at the foot of the perpendicular from q onto the line p0-p1, x
// axis along p0 -> p1. 0 when q lies on the line or p0 and p1 coincide.
int32_t geoxGetMatrixPerpendicular(double M[16], double Minv[16], const VEC4* p0, const VEC4* p1, const VEC4* q);

// Origin at q, x axis parallel to p0 -> p1. 0 when p0 and p1 coincide.
int32_t geoxGetMatrixParallelLine(double M[16], double Minv[16], const VEC4* p0, const VEC4* p1, const VEC4* q);

// Origin at the intersection of the lines a and b (z 0), x axis along a.
// 0 when the points of a line coincide or the lines do not intersect.
int32_t geoxGetMatrixIntersect(double M[16], double Minv[16], const VEC4* a, const VEC4* b);

// Origin at the base origin, x axis towards v; sets v's w to 1.0. 0, with v
// untouched, when v is the zero vector.
int32_t geoxGetMatrixFromRotate(double M[16], double Minv[16], VEC4* v);

}  // extern "C"
