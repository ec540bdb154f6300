#pragma once
// Values of macro expressions and what is done with them: arithmetic,
// comparison, the built-in functions and the conversion to the caller's
// result.
#include "zylbase/expressions.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zylexpr {

struct Value {
    enum Kind { Integer, Real, Text } kind = Integer;
    int64_t integer = 0;
    double real = 0;
    std::string text;

    static Value ofInteger(int64_t n) { return Value{Integer, n, 0, {}}; }
    static Value ofReal(double d) { return Value{Real, 0, d, {}}; }
    static Value ofText(std::string t) { return Value{Text, 0, 0, std::move(t)}; }
};

// Thrown with a MAC_ERR_ code.
struct Failure {
    int code;
};

// '+' joins when either side is a text; otherwise + - * / % on numbers
// ('/' of two integers stays an integer only when it divides evenly).
Value arithmetic(const Value& left, char op, const Value& right);
// "==", "!=", "<", "<=", ">", ">=": 1 or 0; a text and a number do not compare.
Value compare(const Value& left, const char* op, const Value& right);
// Whether a name (any case) is a built-in function.
bool isBuiltIn(const std::string& name);
// A built-in function by its name (any case); `error` MAC_ERR_RUNTIME for an
// unknown name or wrong arguments.
Value callBuiltIn(const std::string& name, const std::vector<Value>& arguments, int& error);
// The value as the caller wants it; MAC_OK or MAC_ERR_RUNTIME.
int store(const Value& value, MAC_RESULT& result);

} // namespace zylexpr
