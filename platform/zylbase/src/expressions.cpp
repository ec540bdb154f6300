// Expressions of the macro language: a small recursive-descent evaluator.
// Built-in functions have no side effects; calls of macro programs go
// through the caller's callback and then the macro language interface.
#include "zylbase/expressions.h"

#include "expression_value.h"
#include "zylbase/modules.h"

#include <qrn.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace zylexpr {

// Deeper nesting than this is refused, so that a hostile text cannot
// exhaust the stack.
constexpr int kMaxDepth = 64;

// Parses an expression and computes it in the same pass, without building a tree. Each precedence
// level is a method calling the next tighter one, from comparison through additive, term and unary
// to primary, and all advance the shared m_pos. Errors are thrown as Failure and become return
// codes in macExpression. Because calls run as soon as their closing bracket is read, a macro
// function may already have run when a later syntax error is found.
class Evaluator {
public:
    Evaluator(const char* text, MACCALLPROC callback, void* context)
        : m_text(text), m_callback(callback), m_context(context) {}

    Value run() {
        Value v = comparison();
        skipBlanks();
        // Anything left over is an error. This also rejects chains such as 1 < 2 < 3, since
        // comparison takes one operator at most.
        if (*m_pos != '\0')
            throw Failure{MAC_ERR_SYNTAX};
        return v;
    }

private:
    void skipBlanks() {
        while (std::isspace(static_cast<unsigned char>(*m_pos)))
            ++m_pos;
    }
    // Skips blanks even when the token does not match, and otherwise leaves m_pos alone, so
    // callers can try one token after another.
    bool accept(const char* token) {
        skipBlanks();
        const size_t n = std::strlen(token);
        if (std::strncmp(m_pos, token, n) != 0)
            return false;
        m_pos += n;
        return true;
    }
    void expect(const char* token) {
        if (!accept(token))
            throw Failure{MAC_ERR_SYNTAX};
    }

    struct Nesting {
        // If this throws, the destructor does not run and the count stays raised; that is harmless
        // because the failure ends the whole evaluation.
        explicit Nesting(int& depth) : depth(depth) {
            if (++depth > kMaxDepth)
                throw Failure{MAC_ERR_SYNTAX};
        }
        ~Nesting() { --depth; }
        int& depth;
    };

    Value comparison() {
        // A bracket level costs two counts, one here and one in unary, so 31 nested brackets
        // around a number reach exactly 64 and a 32nd fails.
        Nesting nest(m_depth);
        Value left = additive();
        // The two-character operators must come first. If "<" were tried first on a <= b, it would
        // match and leave "=" in front of the right side.
        static const char* const kOperators[] = {"==", "!=", "<=", ">=", "<", ">"};
        for (const char* op : kOperators) {
            if (accept(op))
                return compare(left, op, additive());
        }
        return left;
    }
    Value additive() {
        Value v = term();
        for (;;) {
            // The loop folds to the left, so 10 - 4 - 3 is (10 - 4) - 3 = 3.
            if (accept("+"))
                v = arithmetic(v, '+', term());
            else if (accept("-"))
                v = arithmetic(v, '-', term());
            else
                return v;
        }
    }
    Value term() {
        Value v = unary();
        for (;;) {
            skipBlanks();
            const char op = *m_pos;
            if (op != '*' && op != '/' && op != '%')
                return v;
            ++m_pos;
            v = arithmetic(v, op, unary());
        }
    }
    Value unary() {
        Nesting nest(m_depth);
        // Computed as 0 minus the operand, so a text fails and the overflow check applies.
        // Recursing here allows 2 * -3 and --3, and each sign counts towards the nesting limit.
        if (accept("-"))
            return arithmetic(Value::ofInteger(0), '-', unary());
        if (accept("+"))
            return unary();
        return primary();
    }
    Value primary() {
        skipBlanks();
        const unsigned char c = static_cast<unsigned char>(*m_pos);
        if (accept("(")) {
            Value v = comparison();
            expect(")");
            return v;
        }
        if (c == '"')
            return Value::ofText(quoted());
        if (std::isdigit(c) || (c == '.' && std::isdigit(static_cast<unsigned char>(m_pos[1]))))
            return number();
        if (std::isalpha(c) || c == '_')
            return call();
        throw Failure{MAC_ERR_SYNTAX};
    }
    std::string quoted() {
        ++m_pos;
        std::string text;
        while (*m_pos != '"') {
            if (*m_pos == '\0')
                throw Failure{MAC_ERR_SYNTAX};
            if (*m_pos == '\\' && (m_pos[1] == '"' || m_pos[1] == '\\'))
                ++m_pos;
            text += *m_pos++;
        }
        ++m_pos;
        return text;
    }
    Value number() {
        const char* start = m_pos;
        while (std::isdigit(static_cast<unsigned char>(*m_pos)))
            ++m_pos;
        // A point or exponent sends the whole number, from its start, to strtod. The integer path
        // reads digits only, so in 12abc the rest is left for the caller to reject.
        const bool real = *m_pos == '.' || *m_pos == 'e' || *m_pos == 'E';
        if (!real) {
            errno = 0;
            const long long n = std::strtoll(start, nullptr, 10);
            if (errno == ERANGE)
                throw Failure{MAC_ERR_SYNTAX};
            return Value::ofInteger(n);
        }
        char* end = nullptr;
        const double d = std::strtod(start, &end);
        if (end == start || !std::isfinite(d))
            throw Failure{MAC_ERR_SYNTAX};
        m_pos = end;
        return Value::ofReal(d);
    }
    std::string identifier() {
        skipBlanks();
        std::string name;
        while (std::isalnum(static_cast<unsigned char>(*m_pos)) || *m_pos == '_')
            name += *m_pos++;
        if (name.empty())
            throw Failure{MAC_ERR_SYNTAX};
        return name;
    }
    Value call() {
        std::string program;
        std::string name = identifier();
        if (accept("::")) {
            program = name;
            name = identifier();
        }
        expect("(");
        std::vector<Value> arguments;
        if (!accept(")")) {
            do
                arguments.push_back(comparison());
            while (accept(","));
            expect(")");
        }
        // Built-ins win for plain names; a name with a program in front goes to callProgram even
        // if a built-in is called the same.
        if (program.empty() && zylexpr::isBuiltIn(name)) {
            int error = MAC_OK;
            Value v = callBuiltIn(name, arguments, error);
            if (error != MAC_OK)
                throw Failure{error};
            return v;
        }
        return callProgram(program, name, arguments);
    }
    Value callProgram(const std::string& program, const std::string& name, std::vector<Value>& arguments);

    const char* m_text;
    // Initialised from m_text, so it must stay declared after it: members are initialised in
    // declaration order.
    const char* m_pos = m_text;
    MACCALLPROC m_callback;
    void* m_context;
    int m_depth = 0;
};

// Runs a function of a macro program when the caller allows it: only
// numbers and texts are passed, and the function's result (a number) is the
// value.
Value Evaluator::callProgram(const std::string& program, const std::string& name, std::vector<Value>& arguments) {
    const std::string function = program.empty() ? name : program + "::" + name;
    // The callback sees the name as "program::function" and is asked before anything is looked up.
    // Without a callback all such calls are refused.
    if (m_callback == nullptr || !m_callback(function.c_str(), m_context))
        throw Failure{MAC_ERR_REFUSED};
    // Only functions of macro programs can run outside the built-ins.
    if (program.empty())
        throw Failure{MAC_ERR_RUNTIME};
    char path[MAX_PATH];
    if (modGetFullPath(program.c_str(), path, sizeof path) != 0)
        throw Failure{MAC_ERR_RUNTIME};
    HQRNPROC proc = QRN_GetProcAddress(path, name.c_str());
    if (proc == nullptr)
        throw Failure{MAC_ERR_RUNTIME};
    std::vector<QRN_VALUE> values;
    for (Value& a : arguments) {
        // Reals are rounded to integers. Texts are passed as pointers into arguments, which must
        // therefore stay alive and unchanged until the call returns.
        if (a.kind == Value::Text)
            values.push_back({QRN_TYPE_TEXT, 0, a.text.data(), 0});
        else
            values.push_back(
                {QRN_TYPE_INT, LONG_PTR(a.kind == Value::Integer ? a.integer : std::llround(a.real)), nullptr, 0});
    }
    QRN_REQUEST request{QRN_CALL, nullptr, nullptr, proc, nullptr, nullptr, int(values.size()), values.data()};
    const DWORD answer = QRN_CallMacroLanguage(&request);
    // Released before the answer is examined, so the error path frees it too.
    QRN_FreeProcAddress(proc);
    // The high word carries the error and the low word the result, so 0x00000005 is a successful 5
    // and values range from 0 to 65535.
    if ((answer >> 16) != QRN_ERR_NONE)
        throw Failure{MAC_ERR_RUNTIME};
    return Value::ofInteger(answer & 0xFFFF);
}

} // namespace zylexpr

// result->type is read as the wanted type, so the caller sets it first. If evaluation fails,
// result is left unchanged.
extern "C" int macExpression(LPCSTR expression, MAC_RESULT* result, MACCALLPROC callback, void* context) {
    if (expression == nullptr || result == nullptr)
        return MAC_ERR_ARGUMENT;
    zylexpr::Value value;
    try {
        value = zylexpr::Evaluator(expression, callback, context).run();
    } catch (const zylexpr::Failure& failure) {
        return failure.code;
    }
    return zylexpr::store(value, *result);
}
