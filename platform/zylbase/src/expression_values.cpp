// Arithmetic, comparison, built-in functions and results of macro
// expressions.
#include "expression_value.h"

#include <afx/oledatetime.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>

namespace zylexpr {

namespace {

// Does the work on macro values once the evaluator has parsed them: arithmetic, comparison,
// built-in functions and delivery of the result in the caller's type. Helpers signal bad operands
// by throwing Failure; callBuiltIn turns that into an error code, while arithmetic and compare let
// it pass to their caller. Integers stay exact in 64 bits where possible and become doubles only
// when mixed with reals or divided unevenly. The function table is fixed, and the counter is the
// one value kept between calls.
double asReal(const Value& v) { return v.kind == Value::Integer ? double(v.integer) : v.real; }

std::string asText(const Value& v) {
    char buffer[64];
    if (v.kind == Value::Text)
        return v.text;
    if (v.kind == Value::Integer)
        std::snprintf(buffer, sizeof buffer, "%lld", static_cast<long long>(v.integer));
    else
        std::snprintf(buffer, sizeof buffer, "%.15g", v.real);
    return buffer;
}

// Keeps infinities and NaN out of values: 1e308 * 10 overflows to infinity and fails here instead
// of spreading through later steps.
Value checkedReal(double d) {
    if (!std::isfinite(d))
        throw Failure{MAC_ERR_RUNTIME};
    return Value::ofReal(d);
}

// Overflow is an error, not a wrap or a silent change to real. 6 / 2 gives the integer 3, 7 / 2
// gives the real 3.5, and -7 % 2 gives -1 because the remainder takes the sign of the left side.
Value integerArithmetic(int64_t a, char op, int64_t b) {
    int64_t r = 0;
    bool overflow = false;
    switch (op) {
    case '+':
        overflow = __builtin_add_overflow(a, b, &r);
        break;
    case '-':
        overflow = __builtin_sub_overflow(a, b, &r);
        break;
    case '*':
        overflow = __builtin_mul_overflow(a, b, &r);
        break;
    case '/':
    case '%':
        // The smallest integer divided by -1 has no 64-bit result, and C++ leaves both / and %
        // undefined for it, so it is refused along with zero.
        if (b == 0 || (a == INT64_MIN && b == -1))
            throw Failure{MAC_ERR_RUNTIME};
        if (op == '%')
            return Value::ofInteger(a % b);
        if (a % b != 0)
            return Value::ofReal(double(a) / double(b));
        return Value::ofInteger(a / b);
    }
    if (overflow)
        throw Failure{MAC_ERR_RUNTIME};
    return Value::ofInteger(r);
}

// A whole text as a number (integer when it has no fraction or exponent).
bool parseNumber(const std::string& text, Value& out) {
    // store passes the same value as source and target. That works because the text is no longer
    // read once out has been assigned.
    const char* s = text.c_str();
    while (std::isspace(static_cast<unsigned char>(*s)))
        ++s;
    if (*s == '\0')
        return false;
    char* end = nullptr;
    errno = 0;
    const long long n = std::strtoll(s, &end, 10);
    // The integer reading counts only if it consumes everything without overflow. "2.5" stops at
    // the point, and a number beyond 64 bits sets errno; both go on to strtod. Leading blanks are
    // accepted, trailing ones are not.
    if (errno == 0 && end != s && *end == '\0') {
        out = Value::ofInteger(n);
        return true;
    }
    const double d = std::strtod(s, &end);
    if (end == s || *end != '\0' || !std::isfinite(d))
        return false;
    out = Value::ofReal(d);
    return true;
}

// Positions and counts may be reals and are rounded, halves away from zero, so 2.5 means 3. Texts
// and anything outside 32 bits fail.
int64_t integerArgument(const std::vector<Value>& a, size_t i) {
    if (a[i].kind == Value::Text)
        throw Failure{MAC_ERR_RUNTIME};
    const double d = a[i].kind == Value::Integer ? double(a[i].integer) : std::round(a[i].real);
    // Written as a negated range test so that a NaN, which fails every comparison, would be
    // refused too.
    if (!(d >= double(INT32_MIN) && d <= double(INT32_MAX)))
        throw Failure{MAC_ERR_RUNTIME};
    return int64_t(d);
}

const std::string& textArgument(const std::vector<Value>& a, size_t i) {
    if (a[i].kind != Value::Text)
        throw Failure{MAC_ERR_RUNTIME};
    return a[i].text;
}

std::string mapCase(std::string t, int (*f)(int)) {
    // The cast matters: toupper and tolower are undefined for negative arguments, which a char
    // above 127 can be.
    for (char& c : t)
        c = char(f(static_cast<unsigned char>(c)));
    return t;
}

// Cuts without failing on out-of-range positions. On "abcdef", start 4 and count 10 give "ef";
// start -2 and count 3 give "abc", since the start moves to 0 and the count is kept.
std::string part(const std::string& t, int64_t start, int64_t count) {
    start = std::clamp<int64_t>(start, 0, int64_t(t.size()));
    // Must follow the clamp of start, because the room left is measured from the corrected
    // position.
    count = std::clamp<int64_t>(count, 0, int64_t(t.size()) - start);
    return t.substr(size_t(start), size_t(count));
}

// The clock is read anew for each call, so two time functions in one expression can fall on either
// side of a second.
std::string nowText(const char* format) { return std::string(COleDateTime::GetCurrentTime().Format(format)); }

Value nowPart(int (COleDateTime::*get)() const) { return Value::ofInteger((COleDateTime::GetCurrentTime().*get)()); }

// Shared by all evaluations in the process and atomic, so concurrent callers get different
// numbers; the first call yields 1.
std::atomic<int64_t> g_counter{0};

using BuiltIn = Value (*)(const std::vector<Value>&);
struct BuiltInEntry {
    // The exact number of arguments. callBuiltIn checks it before the call, which is why the
    // functions index their arguments without a size test.
    size_t arguments;
    BuiltIn function;
};

const std::map<std::string, BuiltInEntry>& builtIns() {
    // Keys must be lower case, because names are lowered before the lookup. Building the table on
    // first use keeps it independent of static initialisation order.
    static const std::map<std::string, BuiltInEntry> table = {
        {"date", {0, [](const std::vector<Value>&) { return Value::ofText(nowText("%Y-%m-%d")); }}},
        {"time", {0, [](const std::vector<Value>&) { return Value::ofText(nowText("%H:%M:%S")); }}},
        {"now", {0, [](const std::vector<Value>&) { return Value::ofText(nowText("%Y-%m-%d %H:%M:%S")); }}},
        {"year", {0, [](const std::vector<Value>&) { return nowPart(&COleDateTime::GetYear); }}},
        {"month", {0, [](const std::vector<Value>&) { return nowPart(&COleDateTime::GetMonth); }}},
        {"day", {0, [](const std::vector<Value>&) { return nowPart(&COleDateTime::GetDay); }}},
        {"hour", {0, [](const std::vector<Value>&) { return nowPart(&COleDateTime::GetHour); }}},
        {"minute", {0, [](const std::vector<Value>&) { return nowPart(&COleDateTime::GetMinute); }}},
        {"second", {0, [](const std::vector<Value>&) { return nowPart(&COleDateTime::GetSecond); }}},
        {"counter", {0, [](const std::vector<Value>&) { return Value::ofInteger(++g_counter); }}},
        {"length",
         {1, [](const std::vector<Value>& a) { return Value::ofInteger(int64_t(textArgument(a, 0).size())); }}},
        {"left",
         {2,
          [](const std::vector<Value>& a) {
              return Value::ofText(part(textArgument(a, 0), 0, integerArgument(a, 1)));
          }}},
        {"right",
         {2,
          [](const std::vector<Value>& a) {
              const std::string& t = textArgument(a, 0);
              const int64_t n = std::clamp<int64_t>(integerArgument(a, 1), 0, int64_t(t.size()));
              // For "abcde" and 2 the start is 5 - 2 = 3, giving "de".
              return Value::ofText(part(t, int64_t(t.size()) - n, n));
          }}},
        {"mid",
         {3,
          [](const std::vector<Value>& a) {
              return Value::ofText(part(textArgument(a, 0), integerArgument(a, 1), integerArgument(a, 2)));
          }}},
        {"find",
         {2,
          [](const std::vector<Value>& a) {
              const size_t at = textArgument(a, 0).find(textArgument(a, 1));
              // Positions count from 0, as in mid, and -1 says not found. An empty search text is
              // found at 0.
              return Value::ofInteger(at == std::string::npos ? -1 : int64_t(at));
          }}},
        {"upper",
         {1, [](const std::vector<Value>& a) { return Value::ofText(mapCase(textArgument(a, 0), ::toupper)); }}},
        {"lower",
         {1, [](const std::vector<Value>& a) { return Value::ofText(mapCase(textArgument(a, 0), ::tolower)); }}},
        {"trim",
         {1,
          [](const std::vector<Value>& a) {
              const std::string& t = textArgument(a, 0);
              const size_t first = t.find_first_not_of(" \t\r\n");
              // A text of blanks only has no first character to cut from, so it is answered before
              // the substr.
              if (first == std::string::npos)
                  return Value::ofText({});
              return Value::ofText(t.substr(first, t.find_last_not_of(" \t\r\n") - first + 1));
          }}},
        {"number",
         {1,
          [](const std::vector<Value>& a) {
              Value v;
              if (!parseNumber(textArgument(a, 0), v))
                  throw Failure{MAC_ERR_RUNTIME};
              return v;
          }}},
        {"textof",
         {1,
          [](const std::vector<Value>& a) {
              if (a[0].kind == Value::Text)
                  throw Failure{MAC_ERR_RUNTIME};
              return Value::ofText(asText(a[0]));
          }}},
        {"round",
         {1,
          [](const std::vector<Value>& a) {
              if (a[0].kind == Value::Text)
                  throw Failure{MAC_ERR_RUNTIME};
              const double d = std::round(asReal(a[0]));
              // The upper test is strict because INT64_MAX rounds up to 2^63 as a double, and that
              // value no longer fits the cast.
              if (!(d >= double(INT64_MIN) && d < double(INT64_MAX)))
                  throw Failure{MAC_ERR_RUNTIME};
              return Value::ofInteger(int64_t(d));
          }}},
        {"abs",
         {1,
          [](const std::vector<Value>& a) {
              if (a[0].kind == Value::Text)
                  throw Failure{MAC_ERR_RUNTIME};
              if (a[0].kind == Value::Real)
                  return Value::ofReal(std::fabs(a[0].real));
              // Negating through integerArithmetic makes the smallest integer, which has no
              // positive counterpart, fail instead of overflowing.
              return a[0].integer < 0 ? integerArithmetic(0, '-', a[0].integer) : a[0];
          }}},
        {"min", {2, [](const std::vector<Value>& a) { return compare(a[0], "<=", a[1]).integer ? a[0] : a[1]; }}},
        {"max", {2, [](const std::vector<Value>& a) { return compare(a[0], ">=", a[1]).integer ? a[0] : a[1]; }}},
    };
    return table;
}

} // namespace

Value arithmetic(const Value& left, char op, const Value& right) {
    // One text is enough to join: "n" + 2 gives "n2". Evaluation goes left to right, so 1 + 2 +
    // "n" gives "3n".
    if (left.kind == Value::Text || right.kind == Value::Text) {
        if (op != '+')
            throw Failure{MAC_ERR_RUNTIME};
        return Value::ofText(asText(left) + asText(right));
    }
    if (left.kind == Value::Integer && right.kind == Value::Integer)
        return integerArithmetic(left.integer, op, right.integer);
    const double a = asReal(left), b = asReal(right);
    switch (op) {
    case '+':
        return checkedReal(a + b);
    case '-':
        return checkedReal(a - b);
    case '*':
        return checkedReal(a * b);
    case '/':
        if (b == 0)
            throw Failure{MAC_ERR_RUNTIME};
        return checkedReal(a / b);
    default:
        if (b == 0)
            throw Failure{MAC_ERR_RUNTIME};
        // fmod keeps the sign of the left side like the integer case: -5.5 % 2 gives -1.5.
        return checkedReal(std::fmod(a, b));
    }
}

Value compare(const Value& left, const char* op, const Value& right) {
    if ((left.kind == Value::Text) != (right.kind == Value::Text))
        throw Failure{MAC_ERR_RUNTIME};
    int order = 0;
    // Texts compare byte by byte and case counts, so "B" sorts before "a". Two integers are
    // compared as integers, since doubles would blur large neighbours.
    if (left.kind == Value::Text)
        order = left.text.compare(right.text);
    else if (left.kind == Value::Integer && right.kind == Value::Integer)
        order = (left.integer > right.integer) - (left.integer < right.integer);
    else
        order = (asReal(left) > asReal(right)) - (asReal(left) < asReal(right));
    const std::string o = op;
    const bool yes = o == "=="   ? order == 0
                     : o == "!=" ? order != 0
                     : o == "<"  ? order < 0
                     : o == "<=" ? order <= 0
                     : o == ">"  ? order > 0
                                 : order >= 0;
    return Value::ofInteger(yes ? 1 : 0);
}

bool isBuiltIn(const std::string& name) { return builtIns().count(mapCase(name, ::tolower)) != 0; }

// error is written only on failure, so the caller must set it to MAC_OK beforehand.
Value callBuiltIn(const std::string& name, const std::vector<Value>& arguments, int& error) {
    const auto found = builtIns().find(mapCase(name, ::tolower));
    if (found == builtIns().end() || found->second.arguments != arguments.size()) {
        error = MAC_ERR_RUNTIME;
        return {};
    }
    try {
        return found->second.function(arguments);
    } catch (const Failure& failure) {
        error = failure.code;
        return {};
    }
}

int store(const Value& value, MAC_RESULT& result) {
    Value v = value;
    const WORD wanted = result.type;
    // Text is converted only when a number was asked for; "12" then arrives as 12, and text that
    // is not a number fails.
    if ((wanted == MAC_TYPE_INTEGER || wanted == MAC_TYPE_DOUBLE) && v.kind == Value::Text && !parseNumber(v.text, v))
        return MAC_ERR_RUNTIME;
    WORD type = wanted;
    // With no type asked for, the value decides. An integer beyond 32 bits, such as 3000000000,
    // goes out as a double because the integer field is a LONG.
    if (wanted == MAC_TYPE_ANY) {
        type = v.kind == Value::Text ? MAC_TYPE_TEXT : v.kind == Value::Real ? MAC_TYPE_DOUBLE : MAC_TYPE_INTEGER;
        if (v.kind == Value::Integer && (v.integer < INT32_MIN || v.integer > INT32_MAX))
            type = MAC_TYPE_DOUBLE;
    }
    switch (type) {
    case MAC_TYPE_INTEGER: {
        const double d = v.kind == Value::Integer ? double(v.integer) : std::round(v.real);
        if (!(d >= double(INT32_MIN) && d <= double(INT32_MAX)))
            return MAC_ERR_RUNTIME;
        result.integer = LONG(d);
        break;
    }
    case MAC_TYPE_DOUBLE:
        result.real = asReal(v);
        break;
    case MAC_TYPE_TEXT: {
        if (result.text == nullptr || result.textSize == 0)
            return MAC_ERR_ARGUMENT;
        const std::string t = asText(v);
        // Text that is too long is cut without an error: a size of 4 holds "hel" of "hello" plus
        // the ending zero.
        const size_t n = std::min<size_t>(t.size(), result.textSize - 1);
        t.copy(result.text, n);
        result.text[n] = '\0';
        break;
    }
    default:
        return MAC_ERR_ARGUMENT;
    }
    // Written on success only; this is how a caller that asked for any type learns which field was
    // filled.
    result.type = type;
    return MAC_OK;
}

} // namespace zylexpr
