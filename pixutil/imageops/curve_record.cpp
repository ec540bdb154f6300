// A curve's record in curve files: version (101 written; 100, without the
// flags, read too), grid steps, the four range values, x and y maximum,
// default type, flags, then the table and the control points, each behind
// its count. Counts beyond the arrays or beyond the file, and values the
// curve cannot draw or compute with, are refused before anything is taken.
#include <zylutil/file_layer.h>

#include <algorithm>

#include "curve_file.h"
#include "little_endian.h"

namespace pixutil {
namespace {

constexpr int32_t kVersionWithoutFlags = 100;
constexpr int32_t kVersion = 101;
constexpr int32_t kLargestY = 65535;  // keeps the line buffer of a table small
// Two 32-bit fields, x and y.
constexpr long kPointBytes = 8;

// The table and control points of a record, before the curve takes them.
struct RecordTail {
    CurvePoint table[CBmpxCurve::kCapacity];
    unsigned tableCount = 0;
    CurvePoint points[CBmpxCurve::kCapacity];
    unsigned pointCount = 0;
};

// Returns 0, or the record's error code: -2 for a count the arrays cannot hold, -1 when the file
// is too short for it. The range check comes first, so the product below is at most 256 * 8 = 2048
// and cannot overflow.
int readCount(CurveFileIn& in, unsigned& count)
{
    int32_t value = 0;
    if (!in.Field(value)) return -1;
    if (value < 0 || value > int32_t(CBmpxCurve::kCapacity)) return -2;
    if (value * kPointBytes > in.Left()) return -1;
    count = unsigned(value);
    return 0;
}

int readTail(CurveFileIn& in, RecordTail& tail)
{
    int result = readCount(in, tail.tableCount);
    if (result < 0) return result;
    if (!in.Points(tail.table, tail.tableCount)) return -1;
    result = readCount(in, tail.pointCount);
    if (result < 0) return result;
    return in.Points(tail.points, tail.pointCount) ? 0 : -1;
}

bool pointInRange(CurvePoint p, int xMaximum, int yMaximum)
{
    return p.x >= 0 && p.x <= xMaximum && p.y >= 0 && p.y <= yMaximum;
}

// Table entries need to lie in range, but their order is not checked and an empty table passes.
// The control points must meet the full rules of PointsFit.
bool tailFits(const RecordTail& tail, int xMaximum, int yMaximum)
{
    for (unsigned i = 0; i < tail.tableCount; ++i)
        if (!pointInRange(tail.table[i], xMaximum, yMaximum)) return false;
    return CBmpxCurve::PointsFit(tail.points, tail.pointCount, xMaximum, yMaximum);
}

}  // namespace

CurveFileIn::CurveFileIn(int file) : m_file(file), m_size(fileGetSize(file)) {}

// Refuses a request beyond the end before touching the file. A partial read still advances both
// counters, though it reports failure.
bool CurveFileIn::Bytes(void* data, long count)
{
    if (count > Left()) return false;
    const LONG read = file_hread(m_file, data, LONG(count));
    if (read > 0) m_position += read, m_done += read;
    return read == count;
}

// Assembles the value from bytes, so the result does not depend on the machine's byte order; on
// failure the argument is left as it was.
bool CurveFileIn::Field(int32_t& value)
{
    uint8_t bytes[4];
    if (!Bytes(bytes, sizeof bytes)) return false;
    value = int32_t(uint32_t(littleEndian(bytes, 4)));
    return true;
}

bool CurveFileIn::Points(CurvePoint* points, unsigned count)
{
    for (unsigned i = 0; i < count; ++i) {
        int32_t x = 0, y = 0;
        if (!Field(x) || !Field(y)) return false;
        points[i] = CurvePoint{x, y};
    }
    return true;
}

// Collects in memory; nothing reaches the file until WriteTo writes the whole buffer in one call.
void CurveFileOut::Field(int32_t value)
{
    uint8_t bytes[4];
    putLittleEndian(bytes, uint32_t(value), 4);
    m_bytes.insert(m_bytes.end(), bytes, bytes + 4);
}

void CurveFileOut::Points(const CurvePoint* points, unsigned count)
{
    for (unsigned i = 0; i < count; ++i) {
        Field(points[i].x);
        Field(points[i].y);
    }
}

int CurveFileOut::WriteTo(int file) const
{
    const LONG written = file_hwrite(file, m_bytes.data(), LONG(m_bytes.size()));
    return written == LONG(m_bytes.size()) ? int(written) : -1;
}

bool CBmpxCurve::PointsFit(const CurvePoint* points, unsigned count, int xMaximum, int yMaximum)
{
    if (points == nullptr || count < 2 || count > kCapacity) return false;
    for (unsigned i = 0; i < count; ++i) {
        if (!pointInRange(points[i], xMaximum, yMaximum)) return false;
        // Equal x values are refused as well as falling ones: 0, 10, 10 fails at the third point.
        if (i > 0 && points[i].x <= points[i - 1].x) return false;
    }
    return true;
}

// Reads into a local tail and copies it once all checks have passed, so a bad record leaves the
// curve unchanged, although the file position has moved on. A full table of 256 entries with two
// control points returns 4 + 2048 + 4 + 16 = 2072.
int CBmpxCurve::ReadTail(CurveFileIn& in, int xMaximum, int yMaximum)
{
    const long start = in.Done();
    RecordTail tail;
    const int result = readTail(in, tail);
    if (result < 0) return result;
    if (!tailFits(tail, xMaximum, yMaximum)) return -2;
    std::copy(tail.table, tail.table + tail.tableCount, m_table);
    m_tableCount = tail.tableCount;
    std::copy(tail.points, tail.points + tail.pointCount, m_points);
    m_pointCount = tail.pointCount;
    m_selected = -1;
    return int(in.Done() - start);
}

int CBmpxCurve::ReadTableAndPoints(CurveFileIn& in) { return ReadTail(in, m_xMaximum, m_yMaximum); }

int CBmpxCurve::Read(CurveFileIn& in)
{
    const long start = in.Done();
    int32_t version = 0;
    if (!in.Field(version)) return -1;
    if (version != kVersionWithoutFlags && version != kVersion) return -2;
    int32_t grid[2], range[4], xMaximum, yMaximum, defaultType;
    // Starts from the current flags, so a version 100 record, which has no such field, writes back
    // the same value at the end.
    int32_t flags = int32_t(m_flags);
    // The chain stops at the first field that cannot be read, leaving later variables unset; the
    // return below keeps them from being used.
    bool whole = in.Field(grid[0]) && in.Field(grid[1]);
    for (int32_t& value : range) whole = whole && in.Field(value);
    whole = whole && in.Field(xMaximum) && in.Field(yMaximum) && in.Field(defaultType);
    if (version == kVersion) whole = whole && in.Field(flags);
    if (!whole) return -1;
    // The grid steps advance the loops in DrawBackground, which would not end with a step of 0,
    // and ToClient divides by both maxima. An x maximum of at most 255 keeps one table entry per x
    // within kCapacity.
    if (grid[0] < 1 || grid[1] < 1 || xMaximum < 1 || xMaximum >= int32_t(kCapacity) || yMaximum < 1 ||
        yMaximum > kLargestY)
        return -2;
    // Checks against the maxima just read, as the members still hold the old ones. It is the last
    // step that can fail, and it stores table and points itself, so the assignments below complete
    // the record without leaving a mixture.
    const int result = ReadTail(in, xMaximum, yMaximum);
    if (result < 0) return result;
    m_gridX = grid[0];
    m_gridY = grid[1];
    std::copy(range, range + 4, m_range);
    m_xMaximum = xMaximum;
    m_yMaximum = yMaximum;
    m_defaultType = defaultType;
    m_flags = DWORD(flags);
    return int(in.Done() - start);
}

int CBmpxCurve::Write(CurveFileOut& out) const
{
    const long start = out.Size();
    // The order must match the one in Read. These 11 fields take 44 bytes, so with a tail of 2072
    // bytes the record is 2116 long.
    for (int32_t value : {kVersion, m_gridX, m_gridY, m_range[0], m_range[1], m_range[2], m_range[3], m_xMaximum,
                          m_yMaximum, m_defaultType, int32_t(m_flags)})
        out.Field(value);
    WriteTableAndPoints(out);
    return int(out.Size() - start);
}

// Stores the table as it stands, without recomputing it; the curve-set writer calls ComputeTable
// beforehand. The result counts the bytes added to the buffer, not bytes on disk.
int CBmpxCurve::WriteTableAndPoints(CurveFileOut& out) const
{
    const long start = out.Size();
    out.Field(int32_t(m_tableCount));
    out.Points(m_table, m_tableCount);
    out.Field(int32_t(m_pointCount));
    out.Points(m_points, m_pointCount);
    return int(out.Size() - start);
}

}  // namespace pixutil
