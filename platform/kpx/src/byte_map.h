#pragma once
// One-byte values mapped through a 256-entry table. Tables made of a few
// runs of equal entries (thresholds, binarisation) are applied run by run
// with comparisons the compiler turns into vector instructions; others
// entry by entry.
#include <cstddef>
#include <cstdint>

namespace kpx {

class ByteMap {
public:
    explicit ByteMap(const uint8_t table[256]);
    // d[i] = table[s[i]] for each i in order (s and d may overlap).
    void apply(const uint8_t* s, uint8_t* d, size_t count) const;

private:
    static constexpr int kMostRuns = 8;
    uint8_t table_[256];
    uint8_t base_ = 0;  // the value of entry 0's run
    int runs_ = -1;     // runs of other values; -1: too many, entry by entry
    uint8_t first_[kMostRuns] = {};
    uint8_t span_[kMostRuns] = {};  // last - first
    uint8_t value_[kMostRuns] = {};
};

}  // namespace kpx
