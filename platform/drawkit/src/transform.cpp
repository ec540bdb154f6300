/*
 * Builds, combines, inverts and takes apart 2D affine transforms. A point maps as x' = a*x + c*y +
 * tx and y' = b*x + d*y + ty, and each method here relies on that layout. The builders give a
 * single step about a fixed point, Then chains steps, and the angle and scale getters read the
 * parts back from the matrix.
 */
#include "drawkit/transform.h"

#include <afx/archive.h>

#include <cmath>

namespace {
constexpr double kPi = 3.14159265358979323846;
}

// The angle is in tenths of a degree. A turn of 900 about (0, 0) takes (10, 0) to (0, -10), which
// is up on the page.
CODTransform CODTransform::Rotation(int angle, float centreX, float centreY) {
    // Counter-clockwise on a page whose y axis points down.
    const double radians = angle * kPi / 1800.0;
    double c = std::cos(radians), s = std::sin(radians);
    // Exact values at the quarter turns.
    if (angle % 900 == 0) {
        c = std::round(c);
        s = std::round(s);
    }
    CODTransform t;
    t.m_a = float(c);
    t.m_b = float(-s);
    t.m_c = float(s);
    t.m_d = float(c);
    // The translation is chosen so that the centre maps onto itself.
    t.m_tx = float(centreX - c * centreX - s * centreY);
    t.m_ty = float(centreY + s * centreX - c * centreY);
    return t;
}

CODTransform CODTransform::Scaling(float sx, float sy, float anchorX, float anchorY) {
    CODTransform t;
    t.m_a = sx;
    t.m_d = sy;
    t.m_tx = anchorX - sx * anchorX;
    t.m_ty = anchorY - sy * anchorY;
    return t;
}

CODTransform CODTransform::Translation(float dx, float dy) {
    CODTransform t;
    t.m_tx = dx;
    t.m_ty = dy;
    return t;
}

// This transform acts first and n second. Scaling by 2 about 0 and then moving by 5 takes x = 1 to
// 7; the other order gives 12.
CODTransform CODTransform::Then(const CODTransform& n) const {
    CODTransform t;
    t.m_a = n.m_a * m_a + n.m_c * m_b;
    t.m_b = n.m_b * m_a + n.m_d * m_b;
    t.m_c = n.m_a * m_c + n.m_c * m_d;
    t.m_d = n.m_b * m_c + n.m_d * m_d;
    t.m_tx = n.m_a * m_tx + n.m_c * m_ty + n.m_tx;
    t.m_ty = n.m_b * m_tx + n.m_d * m_ty + n.m_ty;
    return t;
}

void CODTransform::Apply(float& x, float& y) const {
    // Both results are computed before x is overwritten, since the new y needs the old x.
    const float nx = m_a * x + m_c * y + m_tx;
    const float ny = m_b * x + m_d * y + m_ty;
    x = nx;
    y = ny;
}

POINT CODTransform::Apply(POINT p) const {
    float x = float(p.x), y = float(p.y);
    Apply(x, y);
    return POINT{LONG(std::lround(x)), LONG(std::lround(y))};
}

bool CODTransform::IsIdentity() const {
    return m_a == 1 && m_b == 0 && m_c == 0 && m_d == 1 && m_tx == 0 && m_ty == 0;
}

bool CODTransform::IsFinite() const {
    for (float v : {m_a, m_b, m_c, m_d, m_tx, m_ty})
        if (!std::isfinite(v)) return false;
    return true;
}

bool CODTransform::Invert(CODTransform* inverse) const {
    const double det = double(m_a) * m_d - double(m_b) * m_c;
    // On failure *inverse is left untouched.
    if (det == 0 || !std::isfinite(det) || !IsFinite()) return false;
    CODTransform t;
    t.m_a = float(m_d / det);
    t.m_b = float(-m_b / det);
    t.m_c = float(-m_c / det);
    t.m_d = float(m_a / det);
    t.m_tx = float((double(m_c) * m_ty - double(m_d) * m_tx) / det);
    t.m_ty = float((double(m_b) * m_tx - double(m_a) * m_ty) / det);
    *inverse = t;
    return true;
}

// The matrix is scale(sx, sy), then rotation by the angle: its first
// column is sx (cos, -sin). A mirror (negative determinant) is given to x.
int CODTransform::GetAngle() const {
    const double sign = (m_a * m_d - m_b * m_c) < 0 ? -1.0 : 1.0;
    // A mirror makes the x scale negative, so the sign is taken out of both arguments, or the
    // angle would be half a turn off.
    const double radians = std::atan2(-sign * m_b, sign * m_a);
    int angle = int(std::lround(radians * 1800.0 / kPi));
    // Brings the result into 0 to 3599, so -900 becomes 2700.
    return ((angle % 3600) + 3600) % 3600;
}

float CODTransform::GetScaleX() const {
    const float length = std::hypot(m_a, m_b);
    return (m_a * m_d - m_b * m_c) < 0 ? -length : length;
}

float CODTransform::GetScaleY() const {
    const float sx = GetScaleX();
    // The determinant is the product of both scales, so dividing by x leaves y with its sign. With
    // x at zero only the second column's length remains.
    return sx == 0 ? std::hypot(m_c, m_d) : (m_a * m_d - m_b * m_c) / sx;
}

bool CODTransform::operator==(const CODTransform& o) const {
    return m_a == o.m_a && m_b == o.m_b && m_c == o.m_c && m_d == o.m_d && m_tx == o.m_tx && m_ty == o.m_ty;
}

void CODTransform::Serialize(CArchive& ar) {
    // This order is the stored layout, shared by reading and writing.
    float* values[] = {&m_a, &m_b, &m_c, &m_d, &m_tx, &m_ty};
    for (float* v : values) {
        if (ar.IsStoring())
            ar << *v;
        else
            ar >> *v;
    }
}
