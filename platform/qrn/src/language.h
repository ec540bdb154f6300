#pragma once
// The macro language: programs parsed into functions of statements and
// expressions, and their evaluation.
#include "qrn.h"

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace qrn {

// Ends parsing or a call with a QRN_ERR_ code.
struct LanguageError : std::runtime_error {
    LanguageError(int code, const std::string& what) : std::runtime_error(what), code(code) {}
    int code;
};

struct Expression;
struct Statement;
using ExpressionPtr = std::unique_ptr<Expression>;
using StatementPtr = std::unique_ptr<Statement>;

struct Expression {
    enum Kind { Number, Text, Variable, Call, Unary, Binary } kind;
    int64_t number = 0;
    std::string text;  // text literal, variable or function name, operator
    std::vector<ExpressionPtr> operands;
    int line = 0;
};

struct Statement {
    enum Kind { Declare, Assign, If, While, Return, Evaluate } kind;
    std::string name;
    ExpressionPtr value;  // may be null for a declaration
    std::vector<StatementPtr> body, otherwise;
    int line = 0;
};

struct Parameter {
    WORD type;
    std::string name;
};

struct Function {
    std::string name;
    WORD returnType;
    std::vector<Parameter> parameters;
    std::vector<StatementPtr> body;

    QRN_PROTOTYPE prototype() const;
};

struct Program {
    std::vector<Function> functions;
    const Function* find(const std::string& name) const;
};

// Parses a program's text; throws LanguageError(QRN_ERR_SYNTAX).
std::shared_ptr<Program> parseProgram(const std::string& source);

// Calls a function with the caller's arguments (checked against its
// parameters); the function's result as a number. Throws LanguageError.
int64_t callFunction(const Program& program, const Function& function, QRN_VALUE* arguments, int count);

}  // namespace qrn
