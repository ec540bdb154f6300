// The 3D resize record: completion, coupling and reduction.
#include "zoom3d_record.h"

#include <zylmath/zylmath.h>

#include <cmath>

namespace pixutil {
namespace zoom3d_record_local {

// Turns a partly filled resize record into one where each axis has both a size and a factor.
// completeZoom3D may first fill the record from the settings; completeFromRecord then picks the
// value that decides each axis and unsets its counterpart, and `finish` derives that counterpart
// and the final mode. coupleZoom3D works on a record already complete, while reduceZoom3D goes the
// other way and unsets whatever did not decide. The axis fields and the two last-field ids record
// which value decided.
constexpr double kSameFactor = 1e-7;
constexpr DWORD kLargestSize = 65536;
constexpr DWORD kFactorId[3] = {BMPX_ZOOM3D_FACTOR_X, BMPX_ZOOM3D_FACTOR_Y, BMPX_ZOOM3D_FACTOR_Z};
constexpr DWORD kSizeId[3] = {BMPX_ZOOM3D_SIZE_X, BMPX_ZOOM3D_SIZE_Y, BMPX_ZOOM3D_SIZE_Z};
constexpr DWORD kFactorFlag[3] = {BMPX_ZOOM3D_X_BY_FACTOR, BMPX_ZOOM3D_Y_BY_FACTOR, BMPX_ZOOM3D_Z_BY_FACTOR};
// The values index the id and flag tables and the arrays of the settings, and `1 - a` swaps X and
// Y, so X and Y must stay 0 and 1.
enum Axis { X, Y, Z };

DWORD& size(tagBMPX_ZOOMINFO3D& r, int a) { return a == X ? r.sizeX : a == Y ? r.sizeY : r.sizeZ; }
double& factor(tagBMPX_ZOOMINFO3D& r, int a) { return a == X ? r.factorX : a == Y ? r.factorY : r.factorZ; }
DWORD& field(tagBMPX_ZOOMINFO3D& r, int a) { return a == X ? r.fieldX : a == Y ? r.fieldY : r.fieldZ; }
DWORD source(const tagBMPX_ZOOMINFO3D& r, int a)
{
    return a == X ? r.sourceWidth : a == Y ? r.sourceHeight : r.sourceFrames;
}
bool sizeSet(tagBMPX_ZOOMINFO3D& r, int a) { return size(r, a) != BMPX_ZOOM3D_UNSET_SIZE; }
bool factorSet(tagBMPX_ZOOMINFO3D& r, int a) { return factor(r, a) != BMPX_ZOOM3D_UNSET_FACTOR; }
// Sizes are whole pixels or frames: a source of 100 with factor 0.333 gives 33.
DWORD scaled(const tagBMPX_ZOOMINFO3D& r, int a, double f) { return DWORD(matRoundD(source(r, a) * f)); }

// The axis (and whether it is its factor) a field id names; -1 for none.
int axisOf(DWORD id, bool* isFactor)
{
    // `isFactor` is written only on a match, so callers set it beforehand.
    for (int a = X; a <= Z; ++a)
        if (id == kFactorId[a] || id == kSizeId[a]) {
            *isFactor = id == kFactorId[a];
            return a;
        }
    return -1;
}

// Completion prefers factors to sizes, so values left over from the record could otherwise win
// against a stored one.
void unsetAll(tagBMPX_ZOOMINFO3D& r)
{
    for (int a = X; a <= Z; ++a) {
        size(r, a) = BMPX_ZOOM3D_UNSET_SIZE;
        factor(r, a) = BMPX_ZOOM3D_UNSET_FACTOR;
    }
}

// The axis takes its factor when set, else its size; the other one is
// dropped, so that the value chosen decides.
bool takeAxis(tagBMPX_ZOOMINFO3D& r, int a)
{
    // With both values set the factor wins; `finish` later derives the size that is unset here.
    if (factorSet(r, a)) {
        size(r, a) = BMPX_ZOOM3D_UNSET_SIZE;
        field(r, a) = kFactorId[a];
        return true;
    }
    if (!sizeSet(r, a))
        return false;
    field(r, a) = kSizeId[a];
    return true;
}

// Axis `lead` decides the axes in `others` by its factor (the others take
// it) or by its size (the others scaled by the same ratio).
void lead(tagBMPX_ZOOMINFO3D& r, int leader, bool byFactor, std::initializer_list<int> others)
{
    if (byFactor) {
        size(r, leader) = BMPX_ZOOM3D_UNSET_SIZE;
        field(r, leader) = kFactorId[leader];
        // The sizes of the followers are unset as well, so that `finish` computes them from the
        // shared factor.
        for (int a : others) {
            factor(r, a) = factor(r, leader);
            size(r, a) = BMPX_ZOOM3D_UNSET_SIZE;
            field(r, a) = kFactorId[a];
        }
        return;
    }
    factor(r, leader) = BMPX_ZOOM3D_UNSET_FACTOR;
    field(r, leader) = kSizeId[leader];
    // Width 100 set to 200 gives the ratio 2, so a height of 50 becomes 100.
    const double ratio = double(size(r, leader)) / source(r, leader);
    for (int a : others) {
        size(r, a) = scaled(r, a, ratio);
        // The follower's factor is left for `finish` to derive from its rounded size, so it can
        // differ slightly from the leader's.
        factor(r, a) = BMPX_ZOOM3D_UNSET_FACTOR;
        field(r, a) = kSizeId[a];
    }
}

bool completeXY(tagBMPX_ZOOMINFO3D& r)
{
    // The first value found leads: factors come before sizes and X before Y, so a given Y factor
    // beats a given X size.
    for (DWORD id : {kFactorId[X], kFactorId[Y], kSizeId[X], kSizeId[Y]}) {
        bool byFactor = false;
        const int a = axisOf(id, &byFactor);
        if (byFactor ? factorSet(r, a) : sizeSet(r, a)) {
            lead(r, a, byFactor, {1 - a});
            r.lastXYField = id;
            return true;
        }
    }
    return false;
}

bool completeAll(tagBMPX_ZOOMINFO3D& r)
{
    // The same precedence as in completeXY, with Z after X and Y in each group.
    for (DWORD id : {kFactorId[X], kFactorId[Y], kFactorId[Z], kSizeId[X], kSizeId[Y], kSizeId[Z]}) {
        bool byFactor = false;
        const int a = axisOf(id, &byFactor);
        if (byFactor ? factorSet(r, a) : sizeSet(r, a)) {
            if (a == X)
                lead(r, a, byFactor, {Y, Z});
            else if (a == Y)
                lead(r, a, byFactor, {X, Z});
            else
                lead(r, a, byFactor, {X, Y});
            r.lastField = id;
            return true;
        }
    }
    return false;
}

bool completeFromRecord(tagBMPX_ZOOMINFO3D& r)
{
    switch (r.zoomMode) {
    case BMPX_ZOOM3D_INDEPENDENT:
        // The chain stops at the first axis without a value, which leaves the axes before it
        // already changed.
        return takeAxis(r, X) && takeAxis(r, Y) && takeAxis(r, Z);
    case BMPX_ZOOM3D_KEEP_XY:
        return takeAxis(r, Z) && completeXY(r);
    case BMPX_ZOOM3D_HOMOGENEOUS:
        return completeAll(r);
    default:
        return false;
    }
}

// The stored value of one axis, by its stored axis field.
void takeStoredAxis(tagBMPX_ZOOMINFO3D& r, const Zoom3DSettings& s, int a)
{
    // Only one of the two values is written; the other must already be unset, as
    // completeFromSettings sees to.
    if (s.field[a] == kFactorId[a])
        factor(r, a) = s.factor[a];
    else
        size(r, a) = s.size[a];
}

// The stored value of the field `id` alone (the completion then couples).
void takeStoredField(tagBMPX_ZOOMINFO3D& r, const Zoom3DSettings& s, DWORD id)
{
    bool byFactor = false;
    const int a = axisOf(id, &byFactor);
    if (a < 0)
        return;
    if (byFactor)
        factor(r, a) = s.factor[a];
    else
        size(r, a) = s.size[a];
}

bool completeFromSettings(tagBMPX_ZOOMINFO3D& r, const Zoom3DSettings& s)
{
    unsetAll(r);
    switch (r.zoomMode) {
    case BMPX_ZOOM3D_INDEPENDENT:
        for (int a = X; a <= Z; ++a)
            takeStoredAxis(r, s, a);
        break;
    case BMPX_ZOOM3D_KEEP_XY:
        takeStoredAxis(r, s, Z);
        // Just one of the four X and Y values is restored, so the search order in completeXY
        // cannot pick another.
        takeStoredField(r, s, s.lastXYField);
        break;
    case BMPX_ZOOM3D_HOMOGENEOUS:
        takeStoredField(r, s, s.lastField);
        break;
    default:
        return false;
    }
    return completeFromRecord(r);
}

bool finish(tagBMPX_ZOOMINFO3D& r)
{
    for (int a = X; a <= Z; ++a) {
        // The source size is the divisor below.
        if (source(r, a) == 0)
            return false;
        if (!sizeSet(r, a)) {
            const double f = factor(r, a);
            // The bound is tested before the conversion to DWORD, which is undefined for a double
            // out of range. The extra 0.5 admits products that round to 65536; the check after the
            // conversion settles the edge.
            if (!factorSet(r, a) || !std::isfinite(f) || f <= 0 || source(r, a) * f > kLargestSize + 0.5)
                return false;
            size(r, a) = scaled(r, a, f);
        } else {
            factor(r, a) = double(size(r, a)) / source(r, a);
        }
        // A small factor can round to nothing: 100 * 0.001 gives size 0 and fails here.
        if (size(r, a) < 1 || size(r, a) > kLargestSize)
            return false;
    }
    // The mode follows from the final factors, so rounding can change it: 100 set to 33 takes 70
    // to 23, and 0.33 against 0.32857 is no longer the same factor.
    const bool sameXY = std::fabs(r.factorX - r.factorY) < kSameFactor;
    r.zoomMode = sameXY && std::fabs(r.factorX - r.factorZ) < kSameFactor ? BMPX_ZOOM3D_HOMOGENEOUS :
        sameXY                                                            ? BMPX_ZOOM3D_KEEP_XY :
                                                                            BMPX_ZOOM3D_INDEPENDENT;
    return true;
}

}  // namespace zoom3d_record_local

bool completeZoom3D(tagBMPX_ZOOMINFO3D& info, const Zoom3DSettings& stored)
{
    using namespace zoom3d_record_local;
    // The stored interpolation fills an unset one even when sizes and factors do not come from the
    // settings.
    if (info.interpolation == BMPX_ZOOM3D_UNSET)
        info.interpolation = stored.interpolation;
    bool completed;
    if (info.flags & BMPX_ZOOM3D_FROM_SETTINGS) {
        // A mode given by the caller takes precedence over the stored one.
        if (info.zoomMode == BMPX_ZOOM3D_UNSET)
            info.zoomMode = stored.mode;
        completed = completeFromSettings(info, stored);
    } else {
        completed = completeFromRecord(info);
    }
    return completed && finish(info);
}

void resetZoom3D(tagBMPX_ZOOMINFO3D& info)
{
    using namespace zoom3d_record_local;
    for (int a = X; a <= Z; ++a) {
        factor(info, a) = 1.0;
        size(info, a) = source(info, a);
    }
    info.zoomMode = BMPX_ZOOM3D_INDEPENDENT;
    info.interpolation = 1;
}

void coupleZoom3D(tagBMPX_ZOOMINFO3D& r, DWORD id)
{
    using namespace zoom3d_record_local;
    bool byFactor = false;
    const int a = axisOf(id, &byFactor);
    if (a < 0)
        return;
    // The changed axis first: its other value follows.
    if (byFactor)
        size(r, a) = scaled(r, a, factor(r, a));
    else
        factor(r, a) = double(size(r, a)) / source(r, a);
    field(r, a) = id;
    // The follower takes the leader's exact factor and only its size is rounded: width 100 set to
    // 150 gives 1.5, so 20 frames become 30.
    const auto follow = [&](int other) {
        factor(r, other) = factor(r, a);
        size(r, other) = scaled(r, other, factor(r, other));
    };
    // In this mode a change of Z moves no other axis, and X and Y move only each other.
    if (r.zoomMode == BMPX_ZOOM3D_KEEP_XY && a != Z) {
        const int other = 1 - a;
        follow(other);
        field(r, other) = byFactor ? kFactorId[other] : kSizeId[other];
    } else if (r.zoomMode == BMPX_ZOOM3D_HOMOGENEOUS) {
        for (int other = X; other <= Z; ++other)
            if (other != a) {
                follow(other);
                // Only size X leaves the other axes given by sizes; the
                // other leaders hand them on as factors.
                field(r, other) = !byFactor && a == X ? kSizeId[other] : kFactorId[other];
            }
    }
}

bool zoom3DChanges(const tagBMPX_ZOOMINFO3D& r)
{
    using namespace zoom3d_record_local;
    // The tolerance is the one `finish` uses to compare factors, so tiny rounding errors do not
    // count as a change.
    return std::fabs(1 - r.factorX) >= kSameFactor || std::fabs(1 - r.factorY) >= kSameFactor ||
        std::fabs(1 - r.factorZ) >= kSameFactor;
}

void reduceZoom3D(tagBMPX_ZOOMINFO3D& r)
{
    using namespace zoom3d_record_local;
    // The flag and the remaining value always agree: set with a factor, cleared with a size.
    const auto keep = [&](int a, bool byFactor) {
        if (byFactor) {
            size(r, a) = BMPX_ZOOM3D_UNSET_SIZE;
            r.flags |= kFactorFlag[a];
        } else {
            factor(r, a) = BMPX_ZOOM3D_UNSET_FACTOR;
            r.flags &= ~kFactorFlag[a];
        }
    };
    const auto drop = [&](int a) {
        size(r, a) = BMPX_ZOOM3D_UNSET_SIZE;
        factor(r, a) = BMPX_ZOOM3D_UNSET_FACTOR;
        r.flags &= ~kFactorFlag[a];
    };
    // With the height's size as the last field, Y keeps its size while the other listed axes lose
    // both values and their flags.
    const auto keepOnly = [&](DWORD id, std::initializer_list<int> axes) {
        bool byFactor = false;
        const int kept = axisOf(id, &byFactor);
        for (int a : axes)
            if (a == kept)
                keep(a, byFactor);
            else
                drop(a);
    };
    switch (r.zoomMode) {
    case BMPX_ZOOM3D_INDEPENDENT:
        for (int a = X; a <= Z; ++a)
            keep(a, field(r, a) == kFactorId[a]);
        break;
    case BMPX_ZOOM3D_KEEP_XY:
        keepOnly(r.lastXYField, {X, Y});
        // Z is not coupled in this mode, so its own field decides which value stays.
        keep(Z, r.fieldZ == kFactorId[Z]);
        break;
    case BMPX_ZOOM3D_HOMOGENEOUS:
        keepOnly(r.lastField, {X, Y, Z});
        break;
    default:
        break;
    }
}

}  // namespace pixutil
