#pragma once
// Curve records in files of the utility library's file layer: 32-bit
// little-endian fields one after the other, read with a count of what the
// file still holds, so that no count from a file reaches an array unchecked.
#include <cstdint>
#include <vector>

#include "curve.h"

namespace pixutil {

class CurveFileIn {
public:
    // Reads from the current position of the open file `file`.
    explicit CurveFileIn(int file);

    // False at the end of the file.
    bool Field(int32_t& value);
    // `count` points, when the file holds them.
    bool Points(CurvePoint* points, unsigned count);
    // Bytes still in the file, and read so far.
    long Left() const { return m_size - m_position; }
    long Done() const { return m_done; }

private:
    bool Bytes(void* data, long count);

    int m_file;
    long m_size;
    long m_position = 0;
    long m_done = 0;
};

class CurveFileOut {
public:
    void Field(int32_t value);
    void Points(const CurvePoint* points, unsigned count);
    // Writes what was collected to the open file `file`: the bytes written,
    // -1 for a short write.
    int WriteTo(int file) const;
    long Size() const { return long(m_bytes.size()); }

private:
    std::vector<uint8_t> m_bytes;
};

}  // namespace pixutil
