// Reading and writing the curves adjustment's settings files, field by
// field in little-endian order.
#include "curves_file.h"

#include <zylutil/file_layer.h>

#include <cstdint>
#include <vector>

namespace pixutil {
namespace {

constexpr int kShortFile = -1;
constexpr int kForeignFile = -2;
constexpr LONG kFieldBytes = 4;
constexpr LONG kPointBytes = 8;
constexpr LONG kCurveUnits = 255;

LONG fieldAt(const BYTE* bytes)
{
    return LONG(uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24);
}

// Reads a file from its start, knowing what is left of it, so that a count
// can be refused before anything is read for it.
class FieldReader {
public:
    explicit FieldReader(int file) : m_file(file), m_left(fileGetSize(file)) {}

    LONG left() const { return m_left; }

    bool read(void* buffer, LONG bytes)
    {
        if (bytes > m_left || file_hread(m_file, buffer, bytes) != bytes)
            return false;
        m_left -= bytes;
        return true;
    }

    bool readField(LONG* value)
    {
        BYTE bytes[kFieldBytes];
        if (!read(bytes, kFieldBytes))
            return false;
        *value = fieldAt(bytes);
        return true;
    }

private:
    int m_file;
    LONG m_left;
};

void putField(std::vector<BYTE>& out, LONG value)
{
    const auto bits = uint32_t(value);
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(BYTE(bits >> shift));
}

// A count and its points: −2 for a count above the capacity, −1 for one
// reaching beyond the file, else the bytes read.
int readPoints(FieldReader& reader, CurvePoints* points)
{
    LONG count = 0;
    if (!reader.readField(&count))
        return kShortFile;
    if (count < 0 || ULONG(count) > CurvePoints::kCapacity)
        return kForeignFile;
    if (count * kPointBytes > reader.left())
        return kShortFile;
    std::vector<BYTE> bytes(count * kPointBytes);
    if (!reader.read(bytes.data(), LONG(bytes.size())))
        return kShortFile;
    for (LONG i = 0; i < count; ++i) {
        points->at[i].x = fieldAt(&bytes[i * kPointBytes]);
        points->at[i].y = fieldAt(&bytes[i * kPointBytes + kFieldBytes]);
    }
    points->count = unsigned(count);
    return int(kFieldBytes + count * kPointBytes);
}

// Control points the curve editor can work with: at least the two end
// points, inside the curve's square, in strictly increasing x.
bool usableControls(const CurvePoints& controls)
{
    if (controls.count < 2)
        return false;
    for (unsigned i = 0; i < controls.count; ++i) {
        const POINT& p = controls.at[i];
        if (p.x < 0 || p.x > kCurveUnits || p.y < 0 || p.y > kCurveUnits)
            return false;
        if (i > 0 && p.x <= controls.at[i - 1].x)
            return false;
    }
    return true;
}

int readCurve(FieldReader& reader, CurveRecord* curve)
{
    LONG version = 0;
    if (!reader.readField(&version))
        return kShortFile;
    if (version != kCurveRecordVersion)
        return kForeignFile;
    CurveRecord read;
    const int tableBytes = readPoints(reader, &read.table);
    if (tableBytes < 0)
        return tableBytes;
    const int controlBytes = readPoints(reader, &read.controls);
    if (controlBytes < 0)
        return controlBytes;
    if (!usableControls(read.controls))
        return kForeignFile;
    *curve = read;
    return int(kFieldBytes) + tableBytes + controlBytes;
}

void putPoints(std::vector<BYTE>& out, const CurvePoints& points)
{
    putField(out, LONG(points.count));
    for (unsigned i = 0; i < points.count; ++i) {
        putField(out, points.at[i].x);
        putField(out, points.at[i].y);
    }
}

}  // namespace

int ReadCurvesFile(int file, const std::array<CurveRecord*, 4>& curves)
{
    FieldReader reader(file);
    LONG version = 0;
    if (!reader.readField(&version) || version != kCurvesFileVersion)
        return kForeignFile;
    int total = int(kFieldBytes);
    for (CurveRecord* curve : curves) {
        const int bytes = readCurve(reader, curve);
        if (bytes < 0)
            return bytes;
        total += bytes;
    }
    return total;
}

int WriteCurvesFile(int file, const std::array<const CurveRecord*, 4>& curves)
{
    std::vector<BYTE> out;
    putField(out, kCurvesFileVersion);
    for (const CurveRecord* curve : curves) {
        putField(out, kCurveRecordVersion);
        putPoints(out, curve->table);
        putPoints(out, curve->controls);
    }
    if (file_hwrite(file, out.data(), LONG(out.size())) != LONG(out.size()))
        return kShortFile;
    return int(out.size());
}

}  // namespace pixutil
