/*
 * Evaluates numeric expressions by recursive descent over a token list, computing the value while
 * it reads. binary() climbs through the table of operator levels, and unary() and operand() read
 * what stands between the operators; parentheses lead back to the loosest level. The position is a
 * reference to the caller's, so after a read the caller continues at the first token that is not
 * part of the expression.
 */
#include "expression.h"

#include <algorithm>
#include <array>
#include <string>

namespace orvrc {

namespace {

// Deeper than any script writes; deep enough nesting would exhaust the stack.
constexpr int kMaxOperandDepth = 256;

// Binary operators from the loosest to the tightest binding level.
const std::array<std::vector<std::string>, 10> kLevels = {{
    {"||"}, {"&&"}, {"|"}, {"^"}, {"&"}, {"==", "!="}, {"<", ">", "<=", ">="}, {"<<", ">>"}, {"+", "-"}, {"*", "/", "%"},
}};

// Values are unsigned 32-bit numbers that wrap around, but the four order comparisons treat them
// as signed, so -1 < 0 holds.
uint32_t apply(const std::string& op, uint32_t a, uint32_t b, const Location& where) {
    if (op == "||") return a || b;
    if (op == "&&") return a && b;
    if (op == "|") return a | b;
    if (op == "^") return a ^ b;
    if (op == "&") return a & b;
    if (op == "==") return a == b;
    if (op == "!=") return a != b;
    if (op == "<") return static_cast<int32_t>(a) < static_cast<int32_t>(b);
    if (op == ">") return static_cast<int32_t>(a) > static_cast<int32_t>(b);
    if (op == "<=") return static_cast<int32_t>(a) <= static_cast<int32_t>(b);
    if (op == ">=") return static_cast<int32_t>(a) >= static_cast<int32_t>(b);
    // C++ leaves a shift by 32 or more undefined for this type, so such counts yield 0 explicitly.
    if (op == "<<") return b >= 32 ? 0 : a << b;
    if (op == ">>") return b >= 32 ? 0 : a >> b;
    if (op == "+") return a + b;
    if (op == "-") return a - b;
    if (op == "*") return a * b;
    if (b == 0) throw Error(where, "division by zero");
    return op == "/" ? a / b : a % b;
}

}  // namespace

bool ExpressionReader::startsExpression(const Token& t) {
    return t.kind == TokenKind::Number || t.is("(") || t.is("-") || t.is("~") || t.is("!");
}

Value ExpressionReader::read() { return binary(0); }

// Level 3 is ^, just past |, so a following | stays unread for the loop in Parser::style().
Value ExpressionReader::readTerm() { return binary(3); }

// The right operand is read one level tighter and the loop then goes on, which makes operators
// group from the left: 10 - 4 - 3 is 3. In 1 + 2 * 3 the right side of + takes in 2 * 3 first.
Value ExpressionReader::binary(int level) {
    if (level == static_cast<int>(kLevels.size())) return unary();
    Value left = binary(level + 1);
    for (;;) {
        const Token& t = peek();
        if (t.kind != TokenKind::Punct) return left;
        const auto& ops = kLevels[level];
        auto op = std::find(ops.begin(), ops.end(), t.text);
        if (op == ops.end()) return left;
        Location where = t.where;
        ++pos_;
        Value right = binary(level + 1);
        left.number = apply(*op, left.number, right.number, where);
        left.isLong = left.isLong || right.isLong;
    }
}

// The depth falls again after each operand, so a long chain such as 1 + 1 + 1 does not add up;
// only nesting does.
Value ExpressionReader::unary() {
    const Token& t = peek();
    if (depth_ >= kMaxOperandDepth) throw Error(t.where, "expression nested too deeply");
    ++depth_;
    Value v = operand();
    --depth_;
    return v;
}

Value ExpressionReader::operand() {
    const Token& t = peek();
    if (t.is("-") || t.is("~") || t.is("!") || t.is("+")) {
        std::string op = t.text;
        ++pos_;
        Value v = unary();
        v.number = op == "-" ? 0u - v.number : op == "~" ? ~v.number : op == "!" ? !v.number : v.number;
        return v;
    }
    if (t.is("(")) {
        ++pos_;
        Value v = binary(0);
        if (!peek().is(")")) throw Error(peek().where, "missing )");
        ++pos_;
        return v;
    }
    if (t.kind == TokenKind::Number) {
        ++pos_;
        return Value{t.number, t.longNumber};
    }
    if (t.kind == TokenKind::Identifier && unknownIsZero_) {
        ++pos_;
        return Value{};
    }
    if (t.kind == TokenKind::Identifier) throw Error(t.where, "undefined symbol " + t.text);
    throw Error(t.where, "number expected");
}

}  // namespace orvrc
