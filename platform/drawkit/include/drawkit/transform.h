#pragma once
// A 3 x 2 affine transformation in single precision: a point (x, y) goes
// to (a x + c y + tx, b x + d y + ty). Angles are tenths of a degree,
// counter-clockwise as seen on the page (whose y axis points down).
#include <windows.h>

class CArchive;

struct CODTransform {
    float m_a = 1, m_b = 0;
    float m_c = 0, m_d = 1;
    float m_tx = 0, m_ty = 0;

    static CODTransform Rotation(int angle, float centreX, float centreY);
    static CODTransform Scaling(float sx, float sy, float anchorX, float anchorY);
    static CODTransform Translation(float dx, float dy);

    // This one first, then `next`.
    CODTransform Then(const CODTransform& next) const;
    void Apply(float& x, float& y) const;
    POINT Apply(POINT p) const;  // rounded
    bool IsIdentity() const;
    bool IsFinite() const;
    // The transformation that takes points back; false when it flattens
    // the plane (no way back).
    bool Invert(CODTransform* inverse) const;

    // Read back: the angle of the x axis and the scale factors. A mirrored
    // transformation gives a negative x factor; rebuilding from the three
    // values (scale, then rotate) gives the same matrix.
    int GetAngle() const;
    float GetScaleX() const;
    float GetScaleY() const;

    bool operator==(const CODTransform& other) const;
    void Serialize(CArchive& ar);
};
