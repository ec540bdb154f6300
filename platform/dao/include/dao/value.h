#pragma once
// One field value as the engine hands it around: null, a Boolean, a Long,
// a Double, a Date (days since 1899-12-30, the time as the fraction), a text
// (UTF-8) or binary bytes.
#include <cstdint>
#include <string>
#include <string_view>

namespace dao {

struct Value {
    enum class Kind { Null, Boolean, Long, Double, Date, Text, Binary };
    Kind kind = Kind::Null;
    int64_t integer = 0;  // Boolean (0/1), Long
    double real = 0;      // Double, Date
    std::string bytes;    // Text, Binary

    static Value null() { return {}; }
    static Value boolean(bool b) { return {Kind::Boolean, b ? 1 : 0, 0, {}}; }
    static Value longValue(int64_t v) { return {Kind::Long, v, 0, {}}; }
    static Value doubleValue(double v) { return {Kind::Double, 0, v, {}}; }
    static Value date(double oleDate) { return {Kind::Date, 0, oleDate, {}}; }
    static Value text(std::string s) { return {Kind::Text, 0, 0, std::move(s)}; }
    static Value binary(std::string b) { return {Kind::Binary, 0, 0, std::move(b)}; }

    bool isNull() const { return kind == Kind::Null; }
    bool operator==(const Value&) const = default;
};

// A value read where it lies, without a copy: the bytes of a text or binary
// value stay in their holder (a kept value, or the current row of a
// statement) and are valid while it is unchanged.
struct ValueView {
    Value::Kind kind = Value::Kind::Null;
    int64_t integer = 0;
    double real = 0;
    std::string_view bytes;

    static ValueView of(const Value& v) { return {v.kind, v.integer, v.real, v.bytes}; }
    Value value() const { return {kind, integer, real, std::string(bytes)}; }
    bool isNull() const { return kind == Value::Kind::Null; }
};

// A calendar date and time as the engine stores it.
struct DateParts {
    int year = 1899, month = 12, day = 30;
    int hour = 0, minute = 0, second = 0;
};

// False when the parts are not a valid calendar date and time (years 100
// to 9999, as the engine allows).
bool isValidDate(const DateParts& parts);
// Days since 1899-12-30; the parts must be valid.
double oleDateFromParts(const DateParts& parts);
// Rounds to the nearest second.
DateParts partsFromOleDate(double oleDate);
// The stored form "YYYY-MM-DD HH:MM:SS" and back; false for other text.
std::string isoTextFromParts(const DateParts& parts);
bool partsFromIsoText(const std::string& text, DateParts& parts);

}  // namespace dao
