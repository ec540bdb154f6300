#pragma once
// Rows of a query as SQLite hands them to the engine while it steps over
// them (see row_capture.h): their keys, and each value with its storage
// class, numbers as they are, texts and binary values copied. Reading a
// field from them calls nothing in SQLite: a walk reads every field of
// every row so.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace dao {

struct CapturedValue {
    int storage = 0;       // SQLITE_INTEGER, SQLITE_FLOAT, SQLITE_TEXT, SQLITE_BLOB or SQLITE_NULL
    int64_t integer = 0;   // SQLITE_INTEGER
    double real = 0;       // SQLITE_FLOAT
    size_t offset = 0;     // SQLITE_TEXT, SQLITE_BLOB: where the bytes lie in CapturedRows::bytes
    size_t length = 0;
};

struct CapturedRows {
    // A step of the query ends once this many rows are captured.
    static constexpr size_t kRowsAStep = 64;

    size_t count = 0;  // rows captured since the step began
    size_t width = 0;  // values a row
    std::vector<int64_t> keys;
    std::vector<CapturedValue> values;  // `width` a row
    // The bytes of the texts and binary values, one after another from the
    // start; the vector keeps its size from step to step.
    std::vector<char> bytes;
    size_t bytesUsed = 0;

    const CapturedValue* row(size_t index) const { return values.data() + index * width; }
    std::string_view bytesOf(const CapturedValue& v) const { return {bytes.data() + v.offset, v.length}; }
};

}  // namespace dao
