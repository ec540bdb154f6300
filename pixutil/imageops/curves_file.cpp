// Reading and writing the curves adjustment's settings files: a file
// version, then each curve's table and control points behind a record
// version of their own.
#include "curves_file.h"

#include "curve_file.h"

namespace pixutil {
namespace {

constexpr int32_t kFileVersion = 100;
constexpr int32_t kCurveVersion = 100;
constexpr int kShortFile = -1;
constexpr int kForeignFile = -2;

int readCurve(CurveFileIn& in, CBmpxCurve* curve)
{
    const long start = in.Done();
    int32_t version = 0;
    if (!in.Field(version))
        return kShortFile;
    if (version != kCurveVersion)
        return kForeignFile;
    const int tail = curve->ReadTableAndPoints(in);
    return tail < 0 ? tail : int(in.Done() - start);
}

}  // namespace

int ReadCurvesFile(int file, const std::array<CBmpxCurve*, 4>& curves)
{
    CurveFileIn in(file);
    int32_t version = 0;
    if (!in.Field(version) || version != kFileVersion)
        return kForeignFile;
    for (CBmpxCurve* curve : curves) {
        const int result = readCurve(in, curve);
        if (result < 0)
            return result;
    }
    return int(in.Done());
}

int WriteCurvesFile(int file, const std::array<const CBmpxCurve*, 4>& curves)
{
    CurveFileOut out;
    out.Field(kFileVersion);
    for (const CBmpxCurve* curve : curves) {
        out.Field(kCurveVersion);
        curve->WriteTableAndPoints(out);
    }
    return out.WriteTo(file);
}

}  // namespace pixutil
