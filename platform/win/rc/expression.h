#pragma once
// Numeric expressions of resource scripts and of #if lines:
// || && | ^ & == != < > <= >= << >> + - * / % and unary - ~ !, with
// parentheses. Identifiers left after macro expansion are errors, except in
// #if lines where they count as 0.
#include <cstddef>
#include <vector>

#include "source.h"

namespace orvrc {

struct Value {
    uint32_t number = 0;
    bool isLong = false;  // some operand carried the L suffix
};

class ExpressionReader {
public:
    ExpressionReader(const std::vector<Token>& tokens, size_t& pos, bool unknownIsZero = false)
        : tokens_(tokens), pos_(pos), unknownIsZero_(unknownIsZero) {}
    Value read();
    // An operand of `|`: what binds tighter than it (for style lists).
    Value readTerm();
    // Whether the current token can start an expression.
    static bool startsExpression(const Token& t);

private:
    Value binary(int level);
    Value unary();
    Value operand();  // what unary() reads, one level deeper
    const Token& peek() const { return tokens_[pos_]; }

    const std::vector<Token>& tokens_;
    size_t& pos_;
    bool unknownIsZero_;
    int depth_ = 0;  // operands inside operands: parentheses and unary operators
};

}  // namespace orvrc
