#pragma once
// The plain value forms of field values, by field type: Boolean and Long
// int, Double double, Date struct tm*, Text and Memo char*, LongBinary
// DB_BINARY*.
#include <algorithm>
#include <cstdarg>
#include <cstring>
#include <ctime>
#include <string_view>

#include "dao/dao.h"
#include "dao/value.h"
#include "dao/variant.h"
#include "zyldb.h"
#include "zylutil/crt_saver.h"

namespace zyldb {

// Reads the next value of a field of the type from the argument list.
// Types without a form read nothing and give an empty value.
dao::Value readArgument(int type, va_list* args);
// Reads the maximum length that follows a Text or Memo destination.
inline bool takesLength(int type) { return type == dao::dbText || type == dao::dbMemo; }
// At most `limit` bytes of the text, not ending inside a character.
inline size_t cutLength(std::string_view s, size_t limit) {
    if (s.size() <= limit) return s.size();
    size_t n = limit;
    while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) --n;
    return n;
}

void dateToTm(double oleDate, std::tm& time);

// Writes a field's value into the caller's destination in the form of the
// field's type, as handed on by its form (see dao::takeColumn); a null
// value writes nothing, nor do types without a form. In line: a walk writes
// every field it reads of every row through here. Before a value is
// converted, the guard is armed (a date's parts are computed from a value
// that is converted, too).
struct ValueWriter {
    int type;
    void* destination;
    int maxLength;  // Text and Memo: the destination's size, -1 for any
    CUtlCrtLazySaver& guard;

    void computing() const { guard.Arm(); }
    void operator()() const {}
    void operator()(dao::Value::Kind, int64_t integer) const {
        if (type == dao::dbBoolean) *static_cast<int*>(destination) = integer != 0 ? 1 : 0;
        else if (type == dao::dbLong) *static_cast<int*>(destination) = static_cast<int>(integer);
    }
    void operator()(dao::Value::Kind, double real) const {
        if (type == dao::dbDouble) *static_cast<double*>(destination) = real;
        else if (type == dao::dbDate) dateToTm(real, *static_cast<std::tm*>(destination));
    }
    void operator()(dao::Value::Kind, std::string_view bytes) const {
        if (takesLength(type)) {
            char* out = static_cast<char*>(destination);
            if (maxLength == -1) {
                std::memcpy(out, bytes.data(), bytes.size());
                out[bytes.size()] = 0;
            } else if (maxLength > 0) {
                const size_t n = cutLength(bytes, static_cast<size_t>(maxLength - 1));
                std::memcpy(out, bytes.data(), n);
                out[n] = 0;
            }
        } else if (type == dao::dbLongBinary) {
            auto* b = static_cast<DB_BINARY*>(destination);
            const size_t n = std::min(bytes.size(), static_cast<size_t>(std::max(b->size, 0)));
            if (b->data) std::memcpy(b->data, bytes.data(), n);
            b->size = static_cast<int32_t>(n);
        }
    }
};

dao::Value valueFromDate(const std::tm& time);

dao::Value valueFromVariant(const VARIANT& v);
// Fills a cleared variant.
void valueToVariant(const dao::ValueView& value, VARIANT& v);

}  // namespace zyldb
