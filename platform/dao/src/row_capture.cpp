/*
 * Copies the values of table rows into a caller's buffers while SQLite evaluates a query's
 * condition. Registration gives the function a slot, and each call looks through it for the rows
 * to fill. The key, numbers and byte ranges of a row are stored before the row is counted. Full
 * rows must be emptied before the next call, which otherwise fails.
 */
#include "row_capture.h"

#include <cstring>

#include "sqlite_util.h"

namespace dao {
namespace {

void capture(sqlite3_value* v, CapturedValue& out, CapturedRows& rows) {
    out.storage = sqlite3_value_type(v);
    switch (out.storage) {
    case SQLITE_INTEGER: out.integer = sqlite3_value_int64(v); break;
    case SQLITE_FLOAT: out.real = sqlite3_value_double(v); break;
    case SQLITE_TEXT:
    case SQLITE_BLOB: {
        const void* p = out.storage == SQLITE_TEXT ? sqlite3_value_text(v) : sqlite3_value_blob(v);
        // The length is asked for after the text or blob fetch, since that fetch may convert the
        // value and change its byte count.
        const size_t length = static_cast<size_t>(sqlite3_value_bytes(v));
        // Doubling keeps regrowth rare: with 100 bytes used, 60 more and room for 128, the buffer
        // becomes 320.
        if (rows.bytesUsed + length > rows.bytes.size()) rows.bytes.resize(2 * (rows.bytesUsed + length));
        if (length > 0) std::memcpy(rows.bytes.data() + rows.bytesUsed, p, length);
        // An offset stays valid when a later value makes the buffer move; a pointer would not.
        out.offset = rows.bytesUsed;
        out.length = length;
        rows.bytesUsed += length;
        break;
    }
    default: break;
    }
}

// Called by SQLite from inside a step: nothing may be thrown through it.
void captureRows(sqlite3_context* context, int count, sqlite3_value** values) {
    CapturedRows* rows = *static_cast<CapturedRows**>(sqlite3_user_data(context));
    if (!rows || count < 1 || rows->count == CapturedRows::kRowsAStep)
        return sqlite3_result_error(context, "dao_capture_rows: no rows to fill", -1);
    try {
        const size_t width = static_cast<size_t>(count - 1);
        // Sized once per width, so later rows normally allocate only for bytes.
        if (rows->width != width || rows->keys.empty()) {
            rows->width = width;
            rows->keys.resize(CapturedRows::kRowsAStep);
            rows->values.resize(CapturedRows::kRowsAStep * width);
        }
        const size_t index = rows->count;
        rows->keys[index] = sqlite3_value_int64(values[0]);
        CapturedValue* row = rows->values.data() + index * width;
        for (size_t i = 0; i < width; ++i) capture(values[i + 1], row[i], *rows);
        // Counted last, so a row whose capture threw is not seen as complete.
        rows->count = index + 1;
        sqlite3_result_int(context, rows->count == CapturedRows::kRowsAStep);
    } catch (...) {
        sqlite3_result_error_nomem(context);
    }
}

// Frees only the pointer cell, not the rows it points to.
void destroySlot(void* slot) { delete static_cast<CapturedRows**>(slot); }

}  // namespace

CapturedRows** registerRowCapture(sqlite3* db) {
    auto* slot = new CapturedRows*(nullptr);
    // The slot is destroyed with the function, also when registering fails.
    check(db, sqlite3_create_function_v2(db, "dao_capture_rows", -1, SQLITE_UTF8 | SQLITE_DIRECTONLY, slot, captureRows,
                                         nullptr, nullptr, destroySlot));
    return slot;
}

std::string captureRowsCall(const std::string& values) { return "dao_capture_rows(rowid, " + values + ")"; }

}  // namespace dao
