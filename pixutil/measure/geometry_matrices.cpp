// User coordinate systems as pairs of 4 × 4 matrices.
#include <pixutil/geometry.h>
#include <zylmath/geometry2d.h>
#include <zylmath/geometry3d.h>
#include <zylmath/matrix4.h>

#include <cmath>

#include "geometry_support.h"

namespace {

using geometry::coincide3D;
using geometry::kTolerance;

constexpr int32_t kRadians = 0, kAboutY = 1, kAboutZ = 2;

// The system with its origin at `origin` and its x axis along `direction`.
int32_t systemAlong(double M[16], double Minv[16], const VEC4& origin, const VEC4& direction) {
    const VEC4 end{origin.x + direction.x, origin.y + direction.y, origin.z + direction.z, 1.0};
    return geoxGetMatrixFromSegment(M, Minv, &origin, &end, 0);
}

}  // namespace

extern "C" {

int32_t geoxGetMatrixFromSegment(double M[16], double Minv[16], const VEC4* p0, const VEC4* p1, int32_t atCentre) {
    VEC4 origin = *p0;
    if (atCentre != 0) geoxCalcCenterOfSegment(&origin, p0, p1);
    VEC4 d{p1->x - p0->x, p1->y - p0->y, p1->z - p0->z, 1.0};
    if (matNormalizeVector3D(&d) == 0) return 0;

    // The direction in the plane, then, with that turned away, the elevation
    // out of it; both in radians, as the matrix routines take them.
    const VEC4 zero{0.0, 0.0, 0.0, 1.0}, xAxis{1.0, 0.0, 0.0, 1.0};
    const double direction = matCalcNormalizedAngle2D(&zero, &xAxis, &d, 1, kRadians);
    matRotatePoint(&d, &zero, -direction, 1, kRadians);
    const VEC4 inElevationPlane{d.x, d.z, 0.0, 1.0};
    const double elevation = matCalcNormalizedAngle2D(&zero, &xAxis, &inElevationPlane, 1, kRadians);

    matLoadIdentityMatrix4(M);
    // A turn about y by a positive angle lifts +x towards -z; the elevation
    // is counted towards +z.
    matRotateMatrix4(M, -elevation, kRadians, kAboutY);
    matRotateMatrix4(M, direction, kRadians, kAboutZ);
    matTranslateMatrix4(M, origin.x, origin.y, origin.z);
    matInvertMatrix4(Minv, M);
    return 1;
}

int32_t geoxGetCoordParallelShift(double M[16], double Minv[16], const VEC4* p) {
    return systemAlong(M, Minv, *p, VEC4{1.0, 0.0, 0.0, 1.0});
}

int32_t geoxGetMatrixPerpendicular(double M[16], double Minv[16], const VEC4* p0, const VEC4* p1, const VEC4* q) {
    VEC4 foot{};
    if (std::fabs(matCalcDistanceToLine3D(p0, p1, q, 0, &foot, nullptr)) < kTolerance) return 0;
    return systemAlong(M, Minv, foot, VEC4{p1->x - p0->x, p1->y - p0->y, p1->z - p0->z, 1.0});
}

int32_t geoxGetMatrixParallelLine(double M[16], double Minv[16], const VEC4* p0, const VEC4* p1, const VEC4* q) {
    if (coincide3D(*p0, *p1)) return 0;
    return systemAlong(M, Minv, *q, VEC4{p1->x - p0->x, p1->y - p0->y, p1->z - p0->z, 1.0});
}

int32_t geoxGetMatrixIntersect(double M[16], double Minv[16], const VEC4* a, const VEC4* b) {
    if (coincide3D(a[0], a[1]) || coincide3D(b[0], b[1])) return 0;
    VEC4 crossing{0.0, 0.0, 0.0, 1.0};
    int32_t parallel = 0;
    if (matIntersectLines2D(&a[0], &a[1], &b[0], &b[1], &crossing, nullptr, nullptr, &parallel) == 0 || parallel != 0)
        return 0;
    crossing.z = 0.0;
    return systemAlong(M, Minv, crossing, VEC4{a[1].x - a[0].x, a[1].y - a[0].y, a[1].z - a[0].z, 1.0});
}

int32_t geoxGetMatrixFromRotate(double M[16], double Minv[16], VEC4* v) {
    if (std::fabs(v->x) < kTolerance && std::fabs(v->y) < kTolerance && std::fabs(v->z) < kTolerance) return 0;
    v->w = 1.0;
    return systemAlong(M, Minv, VEC4{0.0, 0.0, 0.0, 1.0}, *v);
}

}  // extern "C"
