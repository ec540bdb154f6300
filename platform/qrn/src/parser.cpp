// The macro language's tokens and grammar.
#include "language.h"

#include <cctype>

namespace qrn {

namespace {

// Turns a macro program's text into a tree of functions, statements and expressions in two passes:
// tokenise() cuts the whole text into tokens, then Parser descends through them. The parser's
// methods share one position, at_; each starts at the token it is to read and leaves at_ just
// behind what it consumed. The End token that closes the list keeps lookahead inside it. The first
// error throws LanguageError with a line number, so a partial program is never returned. Names are
// not resolved here: a call to an undefined function still parses.
struct Token {
    enum Kind { End, Name, Number, Text, Symbol } kind = End;
    std::string text;
    int64_t number = 0;
    int line = 1;
};

// Each branch looks at the character at i, consumes a whole token or a stretch of blanks, and
// leaves i on the first character not yet used. Comments must be tested before symbols, or their
// slashes would come out as two divisions.
std::vector<Token> tokenise(const std::string& source)
{
    std::vector<Token> tokens;
    int line = 1;
    size_t i = 0;
    auto error = [&](const std::string& what) { throw LanguageError(QRN_ERR_SYNTAX, "line " + std::to_string(line) + ": " + what); };
    while (i < source.size()) {
        char c = source[i];
        if (c == '\n') {
            ++line;
            ++i;
        } else if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
        } else if (c == '/' && i + 1 < source.size() && source[i + 1] == '/') {
            // Stops on the newline without consuming it, so that the branch above still counts the
            // line.
            while (i < source.size() && source[i] != '\n')
                ++i;
        } else if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
            size_t start = i;
            while (i < source.size() && (std::isalnum(static_cast<unsigned char>(source[i])) || source[i] == '_'))
                ++i;
            tokens.push_back({Token::Name, source.substr(start, i - start), 0, line});
        } else if (std::isdigit(static_cast<unsigned char>(c))) {
            int64_t value = 0;
            while (i < source.size() && std::isdigit(static_cast<unsigned char>(source[i]))) {
                // Tested before the multiplication, so the value cannot overflow. The limit
                // assumes the worst next digit, 9: the largest literal accepted is
                // 9223372036854775799, slightly below INT64_MAX.
                if (value > (INT64_MAX - 9) / 10)
                    error("number too large");
                value = value * 10 + (source[i++] - '0');
            }
            tokens.push_back({Token::Number, "", value, line});
        } else if (c == '"') {
            std::string text;
            for (++i;; ++i) {
                // A text must close on the line it starts on; reaching the end of the source is
                // the same error.
                if (i >= source.size() || source[i] == '\n')
                    error("text without its closing quote");
                if (source[i] == '"')
                    break;
                if (source[i] == '\\' && i + 1 < source.size()) {
                    char e = source[++i];
                    // Only n and t have a special meaning; another escaped character stands for
                    // itself, which is how a quote or a backslash gets into a text.
                    text += e == 'n' ? '\n' : e == 't' ? '\t' : e;
                } else {
                    text += source[i];
                }
            }
            ++i;
            tokens.push_back({Token::Text, text, 0, line});
        } else {
            static const char* twoCharacter[] = {"==", "!=", "<=", ">=", "&&", "||"};
            // Starts as the single character and is replaced if a two-character operator begins
            // here, so "<=" becomes one token, not "<" and "=". A lone & or | is in neither list
            // and is an error.
            std::string symbol(1, c);
            for (const char* s : twoCharacter)
                if (source.compare(i, 2, s) == 0)
                    symbol = s;
            if (symbol.size() == 1 && std::string("+-*/%<>!=(){},;").find(c) == std::string::npos)
                error(std::string("unexpected character '") + c + "'");
            i += symbol.size();
            tokens.push_back({Token::Symbol, symbol, 0, line});
        }
    }
    // Parser relies on this last token: it is never empty-handed, even for an empty source, which
    // yields a program without functions.
    tokens.push_back({Token::End, "", 0, line});
    return tokens;
}

class Parser {
public:
    explicit Parser(std::vector<Token> tokens) : tokens_(std::move(tokens)) {}

    std::shared_ptr<Program> program()
    {
        auto result = std::make_shared<Program>();
        while (peek().kind != Token::End) {
            Function f = function();
            // Checked before the function is added, so names stay unique and find() has at most
            // one match.
            if (result->find(f.name) != nullptr)
                error("the function " + f.name + " is defined twice");
            result->functions.push_back(std::move(f));
        }
        return result;
    }

private:
    const Token& peek() const { return tokens_[at_]; }
    // Returns the current token and steps on, but stays on End once there, so peek() has a valid
    // token however often this is called.
    const Token& next() { return tokens_[at_ < tokens_.size() - 1 ? at_++ : at_]; }
    [[noreturn]] void error(const std::string& what) const
    {
        throw LanguageError(QRN_ERR_SYNTAX, "line " + std::to_string(peek().line) + ": " + what);
    }
    bool isSymbol(const char* s) const { return peek().kind == Token::Symbol && peek().text == s; }
    bool isName(const char* s) const { return peek().kind == Token::Name && peek().text == s; }
    void expect(const char* s)
    {
        if (!isSymbol(s))
            error(std::string("'") + s + "' expected");
        next();
    }
    std::string name()
    {
        if (peek().kind != Token::Name)
            error("a name expected");
        return next().text;
    }
    WORD type(bool forResult)
    {
        std::string t = name();
        if (t == "int")
            return QRN_TYPE_INT;
        if (t == "text")
            return QRN_TYPE_TEXT;
        // The type result is accepted only as a return type; as a parameter type it ends in the
        // unknown type error.
        if (forResult && t == "result")
            return QRN_TYPE_RESULT;
        error("unknown type " + t);
    }

    Function function()
    {
        Function f;
        f.returnType = type(true);
        if (f.returnType == QRN_TYPE_TEXT)
            error("functions return int or result");
        f.name = name();
        expect("(");
        while (!isSymbol(")")) {
            // A comma is demanded before each parameter but the first, so "(int a,)" fails at the
            // missing type.
            if (!f.parameters.empty())
                expect(",");
            Parameter p;
            p.type = type(false);
            p.name = name();
            f.parameters.push_back(p);
            // Checked after the parameter is added, so exactly QRN_MAX_PARAMETERS are allowed.
            // prototype() depends on this bound when it fills its types array.
            if (f.parameters.size() > QRN_MAX_PARAMETERS)
                error("too many parameters");
        }
        expect(")");
        f.body = block();
        return f;
    }

    std::vector<StatementPtr> block()
    {
        // Nested blocks recurse through statement(), and this count caps that at 100 levels. It is
        // not restored when an error is thrown, which does not matter because the parser is then
        // discarded.
        if (++blocks_ > 100)
            error("blocks nested too deeply");
        expect("{");
        std::vector<StatementPtr> statements;
        while (!isSymbol("}")) {
            // Without this test a block left open would reach statement() at End and report a
            // missing name instead of the brace.
            if (peek().kind == Token::End)
                error("'}' expected");
            statements.push_back(statement());
        }
        expect("}");
        --blocks_;
        return statements;
    }

    // The keywords are ordinary Name tokens recognised by their place at the start of a statement,
    // and they are tested before assignment. So "var = 1;" is a declaration without a name, hence
    // an error.
    StatementPtr statement()
    {
        auto s = std::make_unique<Statement>();
        s->line = peek().line;
        if (isName("var")) {
            next();
            s->kind = Statement::Declare;
            s->name = name();
            if (isSymbol("=")) {
                next();
                s->value = expression();
            }
            expect(";");
        } else if (isName("if")) {
            next();
            s->kind = Statement::If;
            expect("(");
            s->value = expression();
            expect(")");
            s->body = block();
            if (isName("else")) {
                next();
                // An "else if" becomes a single If statement inside otherwise, so the tree needs
                // no separate kind for chains.
                if (isName("if"))
                    s->otherwise.push_back(statement());
                else
                    s->otherwise = block();
            }
        } else if (isName("while")) {
            next();
            s->kind = Statement::While;
            expect("(");
            s->value = expression();
            expect(")");
            s->body = block();
        } else if (isName("return")) {
            next();
            s->kind = Statement::Return;
            s->value = expression();
            // A value is required before this: "return;" fails in primary(), where a name is
            // expected.
            expect(";");
        } else if (peek().kind == Token::Name && tokens_[at_ + 1].kind == Token::Symbol && tokens_[at_ + 1].text == "=") {
            s->kind = Statement::Assign;
            s->name = name();
            next();
            s->value = expression();
            expect(";");
        } else {
            s->kind = Statement::Evaluate;
            s->value = expression();
            expect(";");
        }
        return s;
    }

    // Precedence climbing over the binary operators.
    static int precedence(const std::string& op)
    {
        if (op == "||") return 1;
        if (op == "&&") return 2;
        if (op == "==" || op == "!=") return 3;
        if (op == "<" || op == "<=" || op == ">" || op == ">=") return 4;
        if (op == "+" || op == "-") return 5;
        if (op == "*" || op == "/" || op == "%") return 6;
        // Zero is below any minimum in use, so symbols such as ")", ";" and "=" end the loop in
        // expression().
        return 0;
    }

    // Reads an operand, then takes in operators that bind at least as tightly as minimum. In "1 +
    // 2 * 3" the right side of + is read with minimum 6 and so takes "2 * 3" whole.
    ExpressionPtr expression(int minimum = 1)
    {
        if (++depth_ > 200)
            error("expression nested too deeply");
        ExpressionPtr left = unary();
        while (peek().kind == Token::Symbol && precedence(peek().text) >= minimum) {
            auto op = std::make_unique<Expression>();
            op->kind = Expression::Binary;
            op->line = peek().line;
            op->text = next().text;
            // The added 1 makes equal operators group to the left: in "10 - 3 - 2" the right side
            // stops before the second minus, giving (10 - 3) - 2.
            ExpressionPtr right = expression(precedence(op->text) + 1);
            op->operands.push_back(std::move(left));
            op->operands.push_back(std::move(right));
            left = std::move(op);
        }
        --depth_;
        return left;
    }

    ExpressionPtr unary()
    {
        if (isSymbol("-") || isSymbol("!")) {
            auto op = std::make_unique<Expression>();
            op->kind = Expression::Unary;
            op->line = peek().line;
            op->text = next().text;
            // Signs recurse without passing through expression(), so they count towards the same
            // limit of 200.
            if (++depth_ > 200)
                error("expression nested too deeply");
            // The operand is another unary, not a full expression, so "-a * b" means (-a) * b, and
            // "!!a" is allowed.
            op->operands.push_back(unary());
            --depth_;
            return op;
        }
        return primary();
    }

    ExpressionPtr primary()
    {
        auto e = std::make_unique<Expression>();
        e->line = peek().line;
        if (peek().kind == Token::Number) {
            e->kind = Expression::Number;
            e->number = next().number;
        } else if (peek().kind == Token::Text) {
            e->kind = Expression::Text;
            e->text = next().text;
        } else if (isSymbol("(")) {
            next();
            // The inner tree replaces the node made above; parentheses leave no trace of their
            // own.
            e = expression();
            expect(")");
        } else {
            e->text = name();
            e->kind = Expression::Variable;
            if (isSymbol("(")) {
                e->kind = Expression::Call;
                next();
                while (!isSymbol(")")) {
                    if (!e->operands.empty())
                        expect(",");
                    e->operands.push_back(expression());
                }
                expect(")");
            }
        }
        return e;
    }

    std::vector<Token> tokens_;
    size_t at_ = 0;
    int depth_ = 0;
    int blocks_ = 0;
};

}  // namespace

QRN_PROTOTYPE Function::prototype() const
{
    // Cleared first, so the entries of types behind count are zero.
    QRN_PROTOTYPE p{};
    p.returnType = returnType;
    p.count = WORD(parameters.size());
    for (size_t i = 0; i < parameters.size(); ++i)
        p.types[i] = parameters[i].type;
    return p;
}

const Function* Program::find(const std::string& name) const
{
    // The pointer returned refers into the functions vector, so it holds only while the program
    // lives and the vector is unchanged.
    for (const Function& f : functions)
        if (f.name == name)
            return &f;
    return nullptr;
}

std::shared_ptr<Program> parseProgram(const std::string& source)
{
    return Parser(tokenise(source)).program();
}

}  // namespace qrn
