// Running a macro function: variables in scopes, expressions over numbers
// and texts, built-ins, registered functions and the program's own
// functions, within limits of steps, depth and text length.
#include "language.h"
#include "registered.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>

namespace qrn {

namespace {

// Walks the parsed tree of a macro function directly, with no compiled form in between.
// callFunction turns the caller's arguments into values and starts the function; from there
// statements evaluate expressions, and an expression may call another function of the program,
// which runs the same way in a fresh scope. One Evaluator serves the whole outer call, so its step
// count and the caller's argument array are shared by the nested calls. Errors leave as
// LanguageError from whatever depth, while a return statement travels as a Returned exception to
// the nearest call.
constexpr int64_t kStepLimit = 10'000'000;
constexpr int kDepthLimit = 64;
constexpr size_t kTextLimit = 1 << 20;

// Number or text, as isText says; the other member keeps its default. Copying a value copies
// parameter too, so a text parameter assigned to a variable or handed on to another function of
// the program can still be stored into. A text built by an operator or built-in has parameter -1.
struct Value {
    bool isText = false;
    int64_t number = 0;
    std::string text;
    int parameter = -1;  // for a text parameter: its argument, which store may fill
};

// Thrown by a return statement to leave any depth of nested if and while bodies at once; it is no
// error and is caught in call.
struct Returned {
    Value value;
};

class Evaluator {
public:
    Evaluator(const Program& program, QRN_VALUE* arguments, int count)
        : program_(program), arguments_(arguments), count_(count)
    {
    }

    // Runs one function in a scope of its own, so it sees none of its caller's variables. Both
    // callers check the number of values first, as values[i] is indexed by the function's
    // parameters. The outermost call has depth 0, so 64 further levels fit and the next one is
    // refused. A body that ends without a return gives 0.
    int64_t call(const Function& function, std::vector<Value> values, int depth)
    {
        if (depth > kDepthLimit)
            throw LanguageError(QRN_ERR_LIMIT, "calls nested too deeply");
        std::map<std::string, Value> scope;
        for (size_t i = 0; i < function.parameters.size(); ++i) {
            bool text = function.parameters[i].type == QRN_TYPE_TEXT;
            if (values[i].isText != text)
                throw LanguageError(QRN_ERR_ARGUMENTS, function.name + ": argument " + std::to_string(i + 1) +
                                                           " has the wrong type");
            scope[function.parameters[i].name] = std::move(values[i]);
        }
        try {
            run(function.body, scope, depth);
        } catch (Returned& r) {
            // Only numbers can be returned, also between functions of the same program; a text
            // reaches the outside through store.
            if (r.value.isText)
                throw LanguageError(QRN_ERR_RUNTIME, function.name + " returns a text");
            return r.value.number;
        }
        return 0;
    }

    // Any type code other than QRN_TYPE_TEXT is taken as a number here; call then compares the
    // kind with the declared parameter. A null text becomes an empty one.
    Value argumentValue(int i) const
    {
        Value v;
        const QRN_VALUE& a = arguments_[i];
        v.isText = a.type == QRN_TYPE_TEXT;
        if (v.isText) {
            if (a.text != nullptr)
                v.text.assign(a.text, a.textSize > 0 ? strnlen(a.text, a.textSize) : std::strlen(a.text));
            v.parameter = i;
        } else {
            v.number = a.number;
        }
        return v;
    }

private:
    // Counts each statement, each expression node and each pass of a loop. For example, x = 1 + 2
    // costs four steps: the statement, the sum and its two operands.
    void step()
    {
        if (++steps_ > kStepLimit)
            throw LanguageError(QRN_ERR_LIMIT, "the program ran too long");
    }

    [[noreturn]] static void runtime(int line, const std::string& what)
    {
        throw LanguageError(QRN_ERR_RUNTIME, "line " + std::to_string(line) + ": " + what);
    }

    static Value number(int64_t n)
    {
        Value v;
        v.number = n;
        return v;
    }

    // Texts made by literals, operators and built-ins come through here, so repeated joining in a
    // loop ends at the limit. The result is a new value, not tied to any parameter.
    static Value text(std::string t)
    {
        if (t.size() > kTextLimit)
            throw LanguageError(QRN_ERR_LIMIT, "a text grew too long");
        Value v;
        v.isText = true;
        v.text = std::move(t);
        return v;
    }

    // Bodies of if and while run in the function's one scope: a variable declared inside a block
    // stays visible after it, and declaring a name again replaces its value. Without an initial
    // value a variable is the number 0, on every pass of a loop.
    void run(const std::vector<StatementPtr>& statements, std::map<std::string, Value>& scope, int depth)
    {
        for (const StatementPtr& s : statements) {
            step();
            switch (s->kind) {
            case Statement::Declare:
                scope[s->name] = s->value ? evaluate(*s->value, scope, depth) : number(0);
                break;
            case Statement::Assign: {
                auto found = scope.find(s->name);
                if (found == scope.end())
                    runtime(s->line, "unknown variable " + s->name);
                // The entry found stays valid during the evaluation, since functions called there
                // have scopes of their own and map entries do not move.
                found->second = evaluate(*s->value, scope, depth);
                break;
            }
            case Statement::If:
                if (truth(evaluate(*s->value, scope, depth), s->line))
                    run(s->body, scope, depth);
                else
                    run(s->otherwise, scope, depth);
                break;
            case Statement::While:
                while (truth(evaluate(*s->value, scope, depth), s->line)) {
                    step();
                    run(s->body, scope, depth);
                }
                break;
            case Statement::Return: throw Returned{evaluate(*s->value, scope, depth)};
            case Statement::Evaluate: evaluate(*s->value, scope, depth); break;
            }
        }
    }

    static bool truth(const Value& v, int line)
    {
        if (v.isText)
            runtime(line, "a condition must be a number");
        return v.number != 0;
    }

    static int64_t numberOf(const Value& v, int line)
    {
        if (v.isText)
            runtime(line, "a number expected");
        return v.number;
    }

    static const std::string& textOf(const Value& v, int line)
    {
        if (!v.isText)
            runtime(line, "a text expected");
        return v.text;
    }

    // Evaluates one node and, through it, its operands. A variable yields a copy, so what a called
    // function does to its parameters never changes the caller's variables.
    Value evaluate(const Expression& e, std::map<std::string, Value>& scope, int depth)
    {
        step();
        switch (e.kind) {
        case Expression::Number: return number(e.number);
        case Expression::Text: return text(e.text);
        case Expression::Variable: {
            auto found = scope.find(e.text);
            if (found == scope.end())
                runtime(e.line, "unknown variable " + e.text);
            return found->second;
        }
        case Expression::Unary: {
            int64_t v = numberOf(evaluate(*e.operands[0], scope, depth), e.line);
            // Negating through unsigned arithmetic makes the smallest number wrap to itself
            // instead of overflowing, which is undefined for signed integers.
            return number(e.text == "-" ? int64_t(0 - uint64_t(v)) : int64_t(!v));
        }
        case Expression::Binary: return binary(e, scope, depth);
        case Expression::Call: return callExpression(e, scope, depth);
        }
        return number(0);
    }

    // The left operand is evaluated first. For && and || the right one is evaluated only when the
    // left has not decided the result, so a test such as n != 0 && 10 / n > 1 does not divide by
    // zero. Both give 0 or 1, whatever numbers went in.
    Value binary(const Expression& e, std::map<std::string, Value>& scope, int depth)
    {
        const std::string& op = e.text;
        Value a = evaluate(*e.operands[0], scope, depth);
        if (op == "&&" || op == "||") {
            bool left = truth(a, e.line);
            if (op == "&&" ? !left : left)
                return number(left ? 1 : 0);
            return number(truth(evaluate(*e.operands[1], scope, depth), e.line) ? 1 : 0);
        }
        Value b = evaluate(*e.operands[1], scope, depth);
        if (a.isText || b.isText) {
            if (op == "+")
                return text(textOf(a, e.line) + textOf(b, e.line));
            // A text compared with a number is an error, not unequal: textOf refuses the operand
            // that is a number.
            if (op == "==" || op == "!=")
                return number((textOf(a, e.line) == textOf(b, e.line)) == (op == "=="));
            runtime(e.line, "operator " + op + " does not take texts");
        }
        // Sums, differences and products are computed unsigned so that they wrap around; division
        // and comparisons use the signed numbers.
        uint64_t x = uint64_t(a.number), y = uint64_t(b.number);
        if (op == "+") return number(int64_t(x + y));
        if (op == "-") return number(int64_t(x - y));
        if (op == "*") return number(int64_t(x * y));
        if (op == "/" || op == "%") {
            // The smallest number divided by -1 has no 64-bit result, so it is refused along with
            // a zero divisor, for % as well.
            if (b.number == 0 || (a.number == INT64_MIN && b.number == -1))
                runtime(e.line, "division by zero or overflow");
            return number(op == "/" ? a.number / b.number : a.number % b.number);
        }
        if (op == "==") return number(a.number == b.number);
        if (op == "!=") return number(a.number != b.number);
        if (op == "<") return number(a.number < b.number);
        if (op == "<=") return number(a.number <= b.number);
        if (op == ">") return number(a.number > b.number);
        if (op == ">=") return number(a.number >= b.number);
        runtime(e.line, "unknown operator " + op);
    }

    // Evaluates the operands from left to right, then looks the name up among the built-ins, the
    // program's own functions and the registered ones, in that order. A program function named
    // like a built-in is therefore not reached from macro code.
    Value callExpression(const Expression& e, std::map<std::string, Value>& scope, int depth)
    {
        std::vector<Value> values;
        for (const ExpressionPtr& operand : e.operands)
            values.push_back(evaluate(*operand, scope, depth));
        auto need = [&](size_t n) {
            if (values.size() != n)
                runtime(e.line, e.text + " takes " + std::to_string(n) + " arguments");
        };
        const std::string& f = e.text;
        if (f == "length") {
            need(1);
            return number(int64_t(textOf(values[0], e.line).size()));
        }
        if (f == "left" || f == "right") {
            need(2);
            const std::string& t = textOf(values[0], e.line);
            // The count is clamped to the text's length, so right("abc", 2) gives "bc",
            // left("abc", 9) gives "abc" and a negative count gives an empty text.
            size_t n = size_t(std::clamp<int64_t>(numberOf(values[1], e.line), 0, int64_t(t.size())));
            return text(f == "left" ? t.substr(0, n) : t.substr(t.size() - n));
        }
        if (f == "find") {
            need(2);
            size_t at = textOf(values[0], e.line).find(textOf(values[1], e.line));
            return number(at == std::string::npos ? -1 : int64_t(at));
        }
        if (f == "replaceExtension") {
            need(2);
            std::string path = textOf(values[0], e.line);
            size_t dot = path.find_last_of('.'), slash = path.find_last_of("/\\");
            // A dot before the last slash belongs to a directory: "a.b/c" with ".tif" becomes
            // "a.b/c.tif", while "a/c.raw" becomes "a/c.tif".
            if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
                path.erase(dot);
            return text(path + textOf(values[1], e.line));
        }
        if (f == "number") {
            need(1);
            // Reads leading decimal digits and ignores what follows: "12ab" gives 12, and a text
            // without digits gives 0.
            return number(std::strtoll(textOf(values[0], e.line).c_str(), nullptr, 10));
        }
        if (f == "textOf") {
            need(1);
            return text(std::to_string(numberOf(values[0], e.line)));
        }
        if (f == "store") {
            need(3);
            store(values[0], numberOf(values[1], e.line), textOf(values[2], e.line), e.line);
            return number(0);
        }
        if (const Function* own = program_.find(f)) {
            if (values.size() != own->parameters.size())
                runtime(e.line, f + " takes " + std::to_string(own->parameters.size()) + " arguments");
            return number(call(*own, std::move(values), depth + 1));
        }
        if (isRegistered(f)) {
            std::vector<Argument> arguments;
            for (const Value& v : values)
                arguments.push_back({v.isText, v.number, v.text});
            return number(callRegistered(f, arguments));
        }
        runtime(e.line, "unknown function " + f);
    }

    // Copies a text into the caller's buffer behind a text parameter, cut to
    // the size given and to the buffer's own size.
    void store(const Value& target, int64_t size, const std::string& t, int line)
    {
        if (target.parameter < 0 || target.parameter >= count_)
            runtime(line, "store needs a text parameter of the function called");
        QRN_VALUE& a = arguments_[target.parameter];
        // A size of 0 or less is refused because the room below is the size less one for the
        // closing zero.
        if (a.text == nullptr || a.textSize == 0 || size <= 0)
            runtime(line, "the text parameter has no buffer to store into");
        // With size 5 and a buffer of 3 bytes the room is 2, so "hello" is stored as "he" and a
        // zero. The write goes straight to the caller's memory: it remains if the program fails
        // later, and the parameter's value in the macro keeps its old text.
        size_t room = size_t(std::min<int64_t>(size, int64_t(a.textSize))) - 1;
        size_t n = std::min(room, t.size());
        std::memcpy(a.text, t.data(), n);
        a.text[n] = '\0';
    }

    const Program& program_;
    QRN_VALUE* arguments_;
    int count_;
    // Never reset, so the limit covers the whole outer call and not each function.
    int64_t steps_ = 0;
};

}  // namespace

// Checks the number of arguments before any is read; their types are checked in call. Throws
// LanguageError on failure. The arguments must stay valid until it returns, since store writes
// through them.
int64_t callFunction(const Program& program, const Function& function, QRN_VALUE* arguments, int count)
{
    if (count != int(function.parameters.size()) || (count > 0 && arguments == nullptr))
        throw LanguageError(QRN_ERR_ARGUMENTS, function.name + " takes " + std::to_string(function.parameters.size()) +
                                                   " arguments");
    Evaluator evaluator(program, arguments, count);
    std::vector<Value> values;
    for (int i = 0; i < count; ++i)
        values.push_back(evaluator.argumentValue(i));
    return evaluator.call(function, std::move(values), 0);
}

}  // namespace qrn
