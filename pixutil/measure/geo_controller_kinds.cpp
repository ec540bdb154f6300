// What each kind of the geometric measurement computes from its points.
#include "meas_controller.h"

#include <pixutil/geometry.h>
#include <zylmath/geometry2d.h>

#include <cfloat>

// The kinds are single bits. -1 means that the number of points is open, as for the polygon, and 0
// means an unknown kind; MeasureStep ends the run on 0, so the two must stay distinct.
int32_t MeasKindPoints(uint32_t kind) {
    switch (kind) {
    case 1: return 1;
    case 2: return 2;
    case 256: return 2;
    case 4: return 3;
    case 16: return 4;
    case 32: return 5;
    case 64: return 2;
    case 128: return 4;
    case 512: return -1;
    default: return 0;
    }
}

// Here 0 is a valid answer, for systems that need no clicks, and an unknown kind gives -1, the
// reverse of MeasKindPoints.
int32_t CoordSysKindPoints(uint32_t kind) {
    switch (kind) {
    case 1: return 1;
    case 2: return 2;
    case 4: return 2;
    case 8: return 3;
    case 16: return 3;
    case 32: return 4;
    case 64: return 1;
    case 128: return 0;
    case 256: return 0;
    case 512: return 0;
    default: return -1;
    }
}

namespace {

constexpr double kTwoPi = 6.28318530717958;
constexpr double kPi = 3.14159265358979;

// The order of the list is the order of the values in the result row. FinishObject has a branch
// for 1, 2, 3, 4, 6 and 7 values; a list of another length would add no row until a branch is
// added there.
void setValues(GeoMeasResult* result, std::initializer_list<double> values) {
    result->valueCount = 0;
    for (double value : values) result->values[result->valueCount++] = value;
}

// Both kinds take two lines, p[0]-p[1] and p[2]-p[3]. Kind 16 reports the crossing point and its
// angle, kind 128 the angle alone.
int32_t computeAngles(uint32_t kind, const VEC4* p, bool counterClockwise, GeoMeasResult* r) {
    double angle = DBL_MAX;
    const int32_t ok = kind == 16 ? geoxCalcIntersectionOfLines(p, p + 2, &r->centre, r->t, &angle)
                                  : geoxCalcAngle(p, p + 2, &r->centre, r->t, &angle);
    // The angle stays at its preset when no angle could be measured.
    if (ok == 0 || angle == DBL_MAX) return 0;
    r->label = r->centre;
    if (kind == 16) {
        setValues(r, {r->centre.x, r->centre.y, angle});
    } else {
        // Counting the other way round turns 90 degrees into 270. An angle of 0 is left out, as it
        // would become 360. Kind 16 ignores the direction.
        if (counterClockwise && angle > 0.0) angle = 360.0 - angle;
        setValues(r, {angle});
    }
    return 1;
}

int32_t computeRectangle(const VEC4* p, GeoMeasResult* r) {
    double length = -1.0, width = -1.0, area = -1.0, perimeter = -1.0, orientation = -1.0;
    if (geoxCalcFivePointRect(p, 5, r->corners, &r->centre, &length, &width, &area, &perimeter, &orientation) == 0)
        return 0;
    // Folds the orientation into at most 180 degrees: 270 becomes 90, and 180 stays.
    if (orientation > 180.0) orientation = 360.0 - orientation;
    r->label = r->centre;
    setValues(r, {r->centre.x, r->centre.y, length, width, area, perimeter, orientation});
    return 1;
}

}  // namespace

// Computes from the points alone and returns 0 when there is no result. count matters only to the
// polygon; for the other kinds p must hold as many points as MeasKindPoints tells. label is where
// the row number is drawn.
int32_t GeoMeasCompute(uint32_t kind, const VEC4* p, uint32_t count, bool closedPolygon, bool counterClockwise,
                       GeoMeasResult* r) {
    *r = GeoMeasResult{};
    switch (kind) {
    case 1:
        r->label = p[0];
        setValues(r, {p[0].x, p[0].y});
        return 1;
    case 2:
    case 256:
        geoxCalcCenterOfSegment(&r->centre, &p[0], &p[1]);
        if (kind == 2) {
            r->label = r->centre;
            setValues(r, {r->centre.x, r->centre.y});
        } else {
            r->label = p[0];
            // Kind 256 puts the distance before the centre and its label at the first point, while
            // kind 2 reports only the centre.
            setValues(r, {matCalcDist2D(&p[0], &p[1], 0), r->centre.x, r->centre.y});
        }
        return 1;
    case 4: {
        double radius = 0.0;
        if (geoxCalcCenterOfCircle(&r->centre, &radius, p) == 0) return 0;
        r->radius = radius;
        r->label = r->centre;
        // Centre, radius, diameter, circumference and area: a radius of 10 gives 20, about 62.83
        // and about 314.16.
        setValues(r, {r->centre.x, r->centre.y, radius, 2.0 * radius, radius * kTwoPi, radius * radius * kPi});
        return 1;
    }
    case 16:
    case 128:
        return computeAngles(kind, p, counterClockwise, r);
    case 32:
        return computeRectangle(p, r);
    case 64: {
        double radius = 0.0, dx = 0.0, dy = 0.0, angle = 0.0;
        geoxCalcPolarCoordinates(&p[0], &p[1], &r->reference, &radius, &dx, &dy, &angle);
        r->label = p[1];
        setValues(r, {radius, dx, dy, angle});
        return 1;
    }
    case 512: {
        if (count == 0) return 0;
        double length = 0.0, area = 0.0;
        geoxCalcPolygon(p, count, &length, &area);
        r->label = p[0];
        // An open outline encloses nothing, so its area is reported as 0 whatever was computed;
        // the row keeps two values either way.
        setValues(r, {length, closedPolygon ? area : 0.0});
        return 1;
    }
    default:
        return 0;
    }
}
