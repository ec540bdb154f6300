/*
 * Translates a Jet SQL statement, or a bare criteria expression, into SQLite SQL. prepare runs
 * tokenize and classify and takes out the closing semicolon and the IN clause that names another
 * database; a Translator then turns ranges of the remaining tokens into text. SELECT, UPDATE and
 * DELETE are cut at their top-level keywords and rebuilt from the pieces, INSERT is emitted whole,
 * and DROP TABLE yields just its target name. classify has to come before any keyword test,
 * because tokenize hands over bare words unsorted and in the caller's case. Text that cannot be
 * translated ends in a CdbException.
 */
#include "jet_sql.h"
#include "text_case.h"

#include <cctype>
#include <cstdio>
#include <map>
#include <set>
#include <vector>

#include "dao/errors.h"
#include "dao/value.h"
#include "sqlite_util.h"

namespace dao {
namespace {

// Keyword has two meanings over time: tokenize gives it to every bare word, and after classify it
// means a real keyword in upper case.
enum class T { Name, Keyword, Function, String, Number, Date, Op, Connect };

struct Tok {
    T kind;
    std::string text;  // Keyword: upper case; Function: SQLite name; String: the value; Date: ISO text
};

// Compared with the upper-cased word. LEFT and RIGHT are here for joins and also among the
// functions; classify decides by the parenthesis that follows.
const std::set<std::string>& keywords() {
    static const std::set<std::string> set = {
        "SELECT", "DISTINCT", "DISTINCTROW", "TOP", "PERCENT", "FROM", "WHERE", "AND", "OR", "NOT", "IS",
        "NULL", "LIKE", "BETWEEN", "IN", "AS", "ORDER", "BY", "ASC", "DESC", "GROUP", "HAVING", "INNER",
        "LEFT", "RIGHT", "OUTER", "JOIN", "ON", "UPDATE", "SET", "DELETE", "INSERT", "INTO", "VALUES",
        "DROP", "TABLE", "TRUE", "FALSE", "MOD", "UNION", "ALL", "EXISTS"};
    return set;
}

// Jet functions and the SQLite function that does their work (the jet_
// functions are registered on every connection).
const std::map<std::string, std::string>& functions() {
    // The whole list of callable functions: classify refuses a call whose name is not a key here.
    // A new jet_ entry must also be registered with the argument counts that callers use, or
    // SQLite fails when it prepares the statement.
    static const std::map<std::string, std::string> map = {
        {"IIF", "iif"},       {"CLNG", "jet_clng"},   {"CINT", "jet_cint"}, {"CDBL", "jet_cdbl"},
        {"CSTR", "jet_cstr"}, {"NZ", "jet_nz"},       {"UCASE", "upper"},   {"LCASE", "lower"},
        {"LEN", "length"},    {"LEFT", "jet_left"},   {"RIGHT", "jet_right"}, {"MID", "jet_mid"},
        {"TRIM", "trim"},     {"LTRIM", "ltrim"},     {"RTRIM", "rtrim"},   {"ABS", "abs"},
        {"NOW", "jet_now"},   {"COUNT", "count"},     {"SUM", "sum"},       {"MIN", "min"},
        {"MAX", "max"},       {"AVG", "avg"}};
    return map;
}

// SQLite names, not Jet ones, because a Function token already carries the mapped name when
// translateSelect looks it up.
const std::set<std::string> kAggregates = {"count", "sum", "min", "max", "avg"};

[[noreturn]] void syntaxError(const std::string& text) { throw CdbException(errSyntax, text); }

// Bytes from 0x80 up count as name characters, so UTF-8 letters stay inside a bare name. The cast
// matters: isalnum is undefined for a negative char.
bool isNameChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || static_cast<unsigned char>(c) >= 0x80;
}

// #…# literals: m/d/y or y-m-d, a time h:mm[:ss] [AM|PM], or both.
std::string parseDateLiteral(const std::string& body) {
    // Parts that the literal leaves out keep the defaults of DateParts, so a time alone has that
    // default date.
    DateParts p;
    int used = 0;
    size_t at = 0;
    auto skipSpaces = [&] {
        while (at < body.size() && body[at] == ' ') ++at;
    };
    skipSpaces();
    int a = 0, b = 0, c = 0;
    const char* rest = body.c_str() + at;
    if (std::sscanf(rest, "%d/%d/%d%n", &a, &b, &c, &used) == 3) {
        // Years below 30 fall in the 2000s and those from 30 to 99 in the 1900s: 29 gives 2029, 30
        // gives 1930. Larger years stay as written.
        p.month = a, p.day = b, p.year = c < 30 ? 2000 + c : c < 100 ? 1900 + c : c;
        at += used;
    } else if (std::sscanf(rest, "%d-%d-%d%n", &a, &b, &c, &used) == 3) {
        p.year = a, p.month = b, p.day = c;
        at += used;
    }
    skipSpaces();
    if (at < body.size()) {
        int h = 0, m = 0, s = 0;
        rest = body.c_str() + at;
        // The form with seconds is tried first, since h:mm would also match the start of h:mm:ss
        // and leave the seconds unread. %n tells how far the match reached.
        if (std::sscanf(rest, "%d:%d:%d%n", &h, &m, &s, &used) == 3 ||
            (s = 0, std::sscanf(rest, "%d:%d%n", &h, &m, &used) == 2)) {
            at += used;
            skipSpaces();
            const std::string suffix = upper(body.substr(at));
            if (suffix == "AM" || suffix == "PM") {
                // With AM or PM the hour must be 1 to 12; the remainder then puts 12 AM at 0, 12
                // PM at 12 and 3 PM at 15.
                if (h < 1 || h > 12) syntaxError("#" + body + "#");
                h = h % 12 + (suffix == "PM" ? 12 : 0);
                at = body.size();
            }
            p.hour = h, p.minute = m, p.second = s;
        }
    }
    skipSpaces();
    // Text left over, such as an unknown suffix after the time or a date in neither form, shows as
    // a position short of the end and is refused here.
    if (at != body.size() || !isValidDate(p)) syntaxError("#" + body + "#");
    return isoTextFromParts(p);
}

// Works in one pass: each branch reads a whole token and leaves i on the first byte after it.
// Texts, dates and bracketed names lose their delimiters here, so later steps see bare values.
std::vector<Tok> tokenize(const std::string& s) {
    std::vector<Tok> out;
    size_t i = 0;
    const size_t n = s.size();
    while (i < n) {
        const char c = s[i];
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
        } else if (c == '[') {
            const size_t end = s.find(']', i + 1);
            if (end == std::string::npos) syntaxError(s.substr(i));
            // A bracketed word is a name at once and classify does not look it up, so [Order] can
            // be a column although ORDER is a keyword.
            out.push_back({T::Name, s.substr(i + 1, end - i - 1)});
            i = end + 1;
        } else if (c == '\'' || c == '"') {
            std::string value;
            size_t j = i + 1;
            for (;; ++j) {
                if (j >= n) syntaxError(s.substr(i));
                if (s[j] == c) {
                    // A doubled delimiter stands for one character of the text: 'it''s' gives
                    // it's. The other kind of quote is an ordinary character inside.
                    if (j + 1 < n && s[j + 1] == c) {
                        value += c;
                        ++j;
                        continue;
                    }
                    break;
                }
                value += s[j];
            }
            out.push_back({T::String, value});
            i = j + 1;
        } else if (c == '#') {
            const size_t end = s.find('#', i + 1);
            if (end == std::string::npos) syntaxError(s.substr(i));
            out.push_back({T::Date, parseDateLiteral(s.substr(i + 1, end - i - 1))});
            i = end + 1;
        } else if (std::isdigit(static_cast<unsigned char>(c)) ||
                   (c == '.' && i + 1 < n && std::isdigit(static_cast<unsigned char>(s[i + 1])))) {
            size_t j = i;
            while (j < n && std::isdigit(static_cast<unsigned char>(s[j]))) ++j;
            if (j < n && s[j] == '.') {
                ++j;
                while (j < n && std::isdigit(static_cast<unsigned char>(s[j]))) ++j;
            }
            if (j < n && (s[j] == 'e' || s[j] == 'E')) {
                size_t k = j + 1;
                if (k < n && (s[k] == '+' || s[k] == '-')) ++k;
                // An exponent counts only if a digit follows. In "1e" j stays on the e, and the
                // check for a name character after the number then refuses it, as it does "2abc".
                if (k < n && std::isdigit(static_cast<unsigned char>(s[k]))) {
                    j = k;
                    while (j < n && std::isdigit(static_cast<unsigned char>(s[j]))) ++j;
                }
            }
            if (j < n && isNameChar(s[j])) syntaxError(s.substr(i));
            out.push_back({T::Number, s.substr(i, j - i)});
            i = j;
        } else if (isNameChar(c)) {
            size_t j = i;
            while (j < n && isNameChar(s[j])) ++j;
            out.push_back({T::Keyword, s.substr(i, j - i)});  // classified later
            i = j;
        } else {
            // Tried before the single characters; otherwise "<=" would become "<" and "=", which
            // emit would write with a space between them.
            static const char* const twoChar[] = {"<>", "<=", ">="};
            bool matched = false;
            for (const char* op : twoChar) {
                if (s.compare(i, 2, op) == 0) {
                    out.push_back({T::Op, op});
                    i += 2;
                    matched = true;
                    break;
                }
            }
            if (matched) continue;
            if (std::string("=<>+-*/&(),.;").find(c) == std::string::npos) syntaxError(s.substr(i));
            out.push_back({T::Op, std::string(1, c)});
            ++i;
        }
    }
    return out;
}

bool isOp(const Tok& t, const char* op) { return t.kind == T::Op && t.text == op; }
bool isKw(const Tok& t, const char* kw) { return t.kind == T::Keyword && t.text == kw; }

// Bare words become keywords, functions or names; a bracket after IN '' is a
// connect text.
void classify(std::vector<Tok>& toks) {
    // Runs left to right, so the tokens before the current one already have their final kind,
    // while those after it do not. The test for IN two tokens back relies on this.
    for (size_t i = 0; i < toks.size(); ++i) {
        Tok& t = toks[i];
        // Bare words still have kind Keyword at this point, so a Name here can only have come from
        // brackets.
        if (t.kind == T::Name && i >= 2 && toks[i - 1].kind == T::String && isKw(toks[i - 2], "IN")) {
            t.kind = T::Connect;
            continue;
        }
        if (t.kind != T::Keyword) continue;
        const std::string up = upper(t.text);
        const bool call = i + 1 < toks.size() && isOp(toks[i + 1], "(");
        const bool afterDot = i > 0 && isOp(toks[i - 1], ".");
        // After a dot a word is a name even if it spells a keyword, as in t.Order. "LEFT(" goes on
        // to the function table, while "LEFT JOIN" stays a keyword.
        if (!afterDot && keywords().count(up) && !(call && (up == "LEFT" || up == "RIGHT"))) {
            t.text = up;
        } else if (call && !afterDot) {
            auto f = functions().find(up);
            if (f == functions().end()) throw CdbException(errUndefinedFunction, t.text);
            t = {T::Function, f->second};
        } else {
            t.kind = T::Name;
        }
    }
    // Later steps count on balanced parentheses: markTablePositions pops its stack at each ")"
    // without looking whether an entry is left. A ")" ahead of its "(" fails at once, even if the
    // totals agree.
    int depth = 0;
    for (const Tok& t : toks) {
        if (isOp(t, "(")) ++depth;
        if (isOp(t, ")") && --depth < 0) syntaxError(")");
    }
    if (depth != 0) syntaxError("(");
    // A name before "(" would make SQLite call whatever function has that
    // name; only the table of INSERT INTO takes a list after it.
    for (size_t i = 0; i + 1 < toks.size(); ++i)
        if (toks[i].kind == T::Name && isOp(toks[i + 1], "(") && !(i > 0 && isKw(toks[i - 1], "INTO")))
            throw CdbException(errUndefinedFunction, toks[i].text);
}

std::string sqlLiteral(const std::string& value) {
    std::string out = "'";
    for (char c : value) {
        if (c == '\'') out += '\'';
        out += c;
    }
    return out + "'";
}

// Jet wildcards * ? and one-character classes [x]; SQLite's own wildcards
// and the escape character are escaped.
std::string likePattern(const std::string& jet) {
    // The pattern 50%* becomes '50\%%': the percent sign is escaped as a plain character and the
    // star turns into SQLite's wildcard. emit adds the ESCAPE clause that gives the backslash its
    // meaning.
    std::string out;
    auto literal = [&](char c) {
        if (c == '%' || c == '_' || c == '\\') out += '\\';
        out += c;
    };
    for (size_t i = 0; i < jet.size(); ++i) {
        const char c = jet[i];
        if (c == '*') {
            out += '%';
        } else if (c == '?') {
            out += '_';
        } else if (c == '[') {
            // A class of one character stands for that character, so [*] matches a star. Ranges
            // such as [a-z] and negations such as [!a] fail the test and are refused.
            if (i + 2 < jet.size() && jet[i + 2] == ']' && jet[i + 1] != '!') {
                literal(jet[i + 1]);
                i += 2;
            } else {
                syntaxError(jet);  // character ranges have no SQLite LIKE form
            }
        } else if (c == '#') {
            syntaxError(jet);  // the digit wildcard has no SQLite LIKE form
        } else {
            literal(c);
        }
    }
    return sqlLiteral(out);
}

// A piece of SQLite text with what concatenate needs to know about it. The token kinds are gone by
// then, so emit records here where operands end and groups open or close.
struct Out {
    std::string text;
    bool boundary = false;  // ends an operand of &
    int paren = 0;          // +1 opens, -1 closes a group
};

// Holds the classified tokens and emits any range of them as SQLite text. Table positions are
// marked once, by index, at construction, so the tokens must not change afterwards. The resolver
// is kept by reference and must outlive the object.
class Translator {
public:
    Translator(std::vector<Tok> toks, const TableResolver& resolve, bool external)
        : t_(std::move(toks)), resolve_(resolve), external_(external) {
        markTablePositions();
    }

    const std::vector<Tok>& tokens() const { return t_; }
    size_t size() const { return t_.size(); }

    // The SQLite reference of a table as the caller named it.
    std::string tableRef(const std::string& name, bool& linked) const {
        linked = false;
        // With an IN clause the tables belong to the attached external schema, so the resolver is
        // not asked.
        if (external_) return std::string(kExternalSchema) + "." + quoteName(name);
        if (auto ref = resolve_ ? resolve_(name) : std::nullopt) {
            linked = true;
            return *ref;
        }
        return quoteName(name);
    }

    // Emits the tokens in [a, b); an empty range gives an empty text, which callers use for absent
    // clauses. Pieces are gathered first and joined last, because concatenate may have to insert
    // text before pieces already written.
    std::string emit(size_t a, size_t b) const {
        std::vector<Out> out;
        for (size_t i = a; i < b; ++i) {
            const Tok& t = t_[i];
            switch (t.kind) {
            case T::Name:
                if (tablePos_[i]) {
                    bool linked = false;
                    std::string ref = tableRef(t.text, linked);
                    const bool aliased = i + 1 < t_.size() && (t_[i + 1].kind == T::Name || isKw(t_[i + 1], "AS"));
                    // A linked table's reference need not carry the name the caller wrote, so that
                    // name becomes its alias and columns such as Orders.Id still resolve. An alias
                    // given by the caller does the same work.
                    if (linked && !aliased) ref += " AS " + quoteName(t.text);
                    out.push_back({ref});
                } else {
                    out.push_back({quoteName(t.text)});
                }
                break;
            case T::Keyword:
                // translateSelect takes DISTINCTROW and TOP off the head of the outer SELECT, so
                // here they come from elsewhere, such as a subquery. TOP is refused there, since
                // nothing would turn it into a LIMIT; PERCENT is refused too.
                if (t.text == "TRUE") out.push_back({"1"});
                else if (t.text == "FALSE") out.push_back({"0"});
                else if (t.text == "MOD") out.push_back({"%"});
                else if (t.text == "NULL") out.push_back({"NULL"});
                else if (t.text == "DISTINCTROW") out.push_back({"DISTINCT", true});
                else if (t.text == "TOP" || t.text == "PERCENT") syntaxError(t.text);
                else if (t.text == "LIKE") {
                    // The wildcards are rewritten while translating, so the pattern must be a text
                    // literal: a column or an expression would reach SQLite with Jet wildcards.
                    // The ++i below uses up that literal, so it is not emitted twice.
                    if (i + 1 >= b || t_[i + 1].kind != T::String) syntaxError("LIKE");
                    out.push_back({"LIKE", true});
                    out.push_back({likePattern(t_[++i].text)});
                    out.push_back({"ESCAPE '\\'", true});
                } else out.push_back({t.text, true});
                break;
            case T::Function: out.push_back({t.text}); break;
            case T::String:
            case T::Date: out.push_back({sqlLiteral(t.text)}); break;
            case T::Number: out.push_back({t.text}); break;
            case T::Op: {
                // Arithmetic signs are left out so that they stay inside an operand of &: a + 1 &
                // b joins a + 1 with b. Comparisons, commas and keywords that are not values end
                // the operand.
                static const std::set<std::string> bounds = {",", "=", "<>", "<", ">", "<=", ">=", ";"};
                out.push_back({t.text, bounds.count(t.text) > 0, t.text == "(" ? 1 : t.text == ")" ? -1 : 0});
                break;
            }
            case T::Connect: syntaxError("[" + t.text + "]");
            }
        }
        concatenate(out);
        std::string text;
        for (size_t i = 0; i < out.size(); ++i) {
            // No space goes around a dot, which keeps a qualified name together; other pieces are
            // parted by one space.
            const bool glue = i == 0 || out[i].text == "." || out[i - 1].text == ".";
            if (!glue) text += ' ';
            text += out[i].text;
        }
        return text;
    }

private:
    // Names after FROM, JOIN, UPDATE, INTO and TABLE, and after commas of a
    // FROM list, name tables.
    void markTablePositions() {
        tablePos_.assign(t_.size(), false);
        // One entry for each open parenthesis, above a base entry for the statement. A comma
        // inside a function call or a subquery's select list thus does not look like a comma of
        // the outer FROM list.
        std::vector<bool> inFrom = {false};
        for (size_t i = 0; i < t_.size(); ++i) {
            const Tok& t = t_[i];
            if (isOp(t, "(")) {
                inFrom.push_back(false);
            } else if (isOp(t, ")")) {
                inFrom.pop_back();
            } else if (t.kind == T::Keyword) {
                if (t.text == "FROM") inFrom.back() = true;
                static const std::set<std::string> ends = {"WHERE", "GROUP", "ORDER", "HAVING", "UNION", "SET"};
                if (ends.count(t.text)) inFrom.back() = false;
            } else if (t.kind == T::Name && i > 0 && !(i + 1 < t_.size() && isOp(t_[i + 1], "."))) {
                const Tok& prev = t_[i - 1];
                static const std::set<std::string> before = {"FROM", "JOIN", "UPDATE", "INTO", "TABLE"};
                if ((prev.kind == T::Keyword && before.count(prev.text)) || (isOp(prev, ",") && inFrom.back()))
                    tablePos_[i] = true;
            }
        }
    }

    // Jet's a & b joins texts and reads Null as an empty text: each operand
    // becomes COALESCE(operand, '') joined with ||.
    static void concatenate(std::vector<Out>& out) {
        // In a & b & c the first & takes a on its left and all of b & c on its right, since & is
        // no boundary. The scan then goes on inside the right operand and splits b & c the same
        // way, so the second COALESCE holds two more.
        for (size_t i = 0; i < out.size(); ++i) {
            if (out[i].text != "&") continue;
            if (i == 0 || i + 1 == out.size()) syntaxError("&");
            size_t left = i;
            // Walks back from the &. A ")" is met first in this direction and raises the depth, so
            // a whole group is stepped over; an unmatched "(" or a boundary at depth 0 ends the
            // operand.
            for (int depth = 0; left > 0; --left) {
                const Out& o = out[left - 1];
                if (o.paren < 0) ++depth;
                if (o.paren > 0 && depth-- == 0) break;
                if (depth == 0 && o.boundary) break;
            }
            size_t right = i + 1;
            for (int depth = 0; right < out.size(); ++right) {
                const Out& o = out[right];
                if (o.paren > 0) ++depth;
                if (o.paren < 0 && depth-- == 0) break;
                if (depth == 0 && o.boundary) break;
            }
            // An operand with no pieces, as in "= & b", is an error, not an empty text.
            if (left == i || right == i + 1) syntaxError("&");
            std::vector<Out> joined(out.begin(), out.begin() + static_cast<long>(left));
            joined.push_back({"COALESCE(", false, 1});
            joined.insert(joined.end(), out.begin() + static_cast<long>(left), out.begin() + static_cast<long>(i));
            joined.push_back({", '')", false, -1});
            joined.push_back({"||"});
            joined.push_back({"COALESCE(", false, 1});
            // Remembers where the right operand starts in the new list, because the inserted
            // pieces have shifted the indexes. i is set one below it, as the loop adds one.
            const size_t resume = joined.size();
            joined.insert(joined.end(), out.begin() + static_cast<long>(i + 1), out.begin() + static_cast<long>(right));
            joined.push_back({", '')", false, -1});
            joined.insert(joined.end(), out.begin() + static_cast<long>(right), out.end());
            out = std::move(joined);
            i = resume - 1;
        }
    }

    std::vector<Tok> t_;
    std::vector<bool> tablePos_;
    const TableResolver& resolve_;
    bool external_;
};

// Index of the first keyword of the set at parenthesis depth 0 in [from, to).
size_t findTop(const std::vector<Tok>& t, size_t from, size_t to, const std::set<std::string>& kws) {
    // Returns `to` when nothing is found, so an absent clause becomes an empty range and its start
    // can serve as the end of the clause before it. Keywords inside a subquery lie deeper and are
    // passed over.
    int depth = 0;
    for (size_t i = from; i < to; ++i) {
        if (isOp(t[i], "(")) ++depth;
        if (isOp(t[i], ")")) --depth;
        if (depth == 0 && t[i].kind == T::Keyword && kws.count(t[i].text)) return i;
    }
    return to;
}

// A FROM clause of one table: "t", "t alias" or "t AS alias".
bool isSingleTable(const std::vector<Tok>& t, size_t a, size_t b) {
    if (b - a == 1) return t[a].kind == T::Name;
    if (b - a == 2) return t[a].kind == T::Name && t[a + 1].kind == T::Name;
    return b - a == 3 && t[a].kind == T::Name && isKw(t[a + 1], "AS") && t[a + 2].kind == T::Name;
}

// Turns Jet text into classified tokens without a closing semicolon or a database clause.
// externalConnect must come in empty, because a value already there counts as a second IN clause.
std::vector<Tok> prepare(const std::string& jet, std::string& externalConnect) {
    std::vector<Tok> toks = tokenize(jet);
    classify(toks);
    if (!toks.empty() && isOp(toks.back(), ";")) toks.pop_back();
    for (const Tok& t : toks)
        if (isOp(t, ";")) throw CdbException(errAfterEndOfStatement);
    for (size_t i = 0; i + 1 < toks.size(); ++i) {
        // An IN with a text right after it names a database; a list such as IN ('a', 'b') has a
        // parenthesis there and is left alone.
        if (!isKw(toks[i], "IN") || toks[i + 1].kind != T::String) continue;
        if (!externalConnect.empty()) syntaxError("IN");
        const bool connect = i + 2 < toks.size() && toks[i + 2].kind == T::Connect;
        // IN '' [connect] takes the bracketed text, while IN 'path' takes the path. If neither
        // holds anything, the clause is an error.
        externalConnect = toks[i + 1].text.empty() && connect ? toks[i + 2].text : toks[i + 1].text;
        if (externalConnect.empty()) syntaxError("IN ''");
        toks.erase(toks.begin() + static_cast<long>(i), toks.begin() + static_cast<long>(i + (connect ? 3 : 2)));
        // The erased tokens moved the next one into this index, so it is looked at again. At index
        // 0 the unsigned value wraps and the loop's ++i brings it back to 0.
        --i;
    }
    return toks;
}

// Cuts the statement into select list, FROM clause and tail, and keeps the pieces in st beside the
// joined SQL. The texts after the select list begin with a space, so they can be put together as
// they are.
JetStatement translateSelect(const Translator& tr, JetStatement st) {
    const auto& t = tr.tokens();
    const size_t n = t.size();
    size_t i = 1;
    std::string distinct;
    bool distinctRow = false;
    if (i < n && isKw(t[i], "DISTINCT")) distinct = "DISTINCT ", ++i;
    else if (i < n && isKw(t[i], "DISTINCTROW")) distinctRow = true, ++i;
    if (i < n && isKw(t[i], "TOP")) {
        // The count must be plain digits, so 5.5 or 1e3 is refused. A PERCENT after it stays in
        // the select list, where emit refuses it.
        if (i + 1 >= n || t[i + 1].kind != T::Number || t[i + 1].text.find_first_not_of("0123456789") != std::string::npos)
            syntaxError("TOP");
        st.limit = " LIMIT " + t[i + 1].text;
        i += 2;
    }
    const size_t from = findTop(t, i, n, {"FROM"});
    const size_t into = findTop(t, i, from, {"INTO"});
    const size_t listEnd = std::min(into, from);
    if (into < from) {
        // INTO takes exactly one name, directly before FROM or the end of the statement.
        if (into + 2 != from || t[into + 1].kind != T::Name) syntaxError("INTO");
        st.kind = JetStatement::Kind::MakeTable;
        st.targetTable = t[into + 1].text;
    }
    const size_t fromEnd = findTop(t, from, n, {"WHERE", "GROUP", "ORDER", "HAVING", "UNION"});
    const bool grouped = findTop(t, from, n, {"GROUP", "HAVING", "UNION"}) < n;
    bool aggregate = false;
    // Looks at all depths, so an aggregate within a larger expression such as Nz(Sum(x), 0) counts
    // too.
    for (size_t k = i; k < listEnd; ++k) aggregate |= t[k].kind == T::Function && kAggregates.count(t[k].text);
    const bool single = from < n && isSingleTable(t, from + 1, fromEnd);
    // DISTINCTROW over one table is dropped, which also lets the statement still count as
    // singleTable; over a join it becomes DISTINCT.
    if (distinctRow && !single) distinct = "DISTINCT ";

    st.selectList = tr.emit(i, listEnd);
    const std::string fromText = from < n ? " FROM " + tr.emit(from + 1, fromEnd) : "";
    st.tail = tr.emit(fromEnd, n);
    if (!st.tail.empty()) st.tail = " " + st.tail;
    // st.where stops before ORDER BY and grouping, unlike st.tail, which runs to the end.
    const size_t whereEnd = findTop(t, fromEnd, n, {"GROUP", "ORDER", "HAVING", "UNION"});
    if (whereEnd > fromEnd) st.where = " " + tr.emit(fromEnd, whereEnd);
    st.sql = "SELECT " + distinct + st.selectList + fromText + st.tail + st.limit;
    // Holds for a plain SELECT whose result rows are rows of one table: no join, grouping,
    // aggregate or DISTINCT, and no external database or INTO. TOP does not rule it out.
    st.singleTable = single && st.externalConnect.empty() && distinct.empty() && !grouped && !aggregate &&
                     st.kind == JetStatement::Kind::Select;
    if (st.singleTable) {
        st.tableName = t[from + 1].text;
        // Skips the six characters of " FROM ", leaving the reference with its alias.
        st.tableRef = fromText.substr(6);
    }
    return st;
}

// The target of UPDATE and DELETE over a join: rows are chosen by rowid
// through the join.
std::string joinedRows(const Translator& tr, const std::string& target, size_t fromA, size_t fromB, size_t whereA) {
    // SQLite's UPDATE and DELETE name one target, so the join moves into a subquery that yields
    // the target's rowids. A row that the join matches several times is still changed once. The
    // target must have a rowid, which a WITHOUT ROWID table lacks.
    std::string where = tr.emit(whereA, tr.size());
    return " WHERE rowid IN (SELECT " + quoteName(target) + ".rowid FROM " + tr.emit(fromA, fromB) +
           (where.empty() ? "" : " " + where) + ")";
}

// Gives a linked target its Jet name as alias, so column references in the statement can still use
// that name.
std::string targetRef(const Translator& tr, const std::string& target) {
    bool linked = false;
    std::string ref = tr.tableRef(target, linked);
    return linked ? ref + " AS " + quoteName(target) : ref;
}

JetStatement translateUpdate(const Translator& tr, JetStatement st) {
    const auto& t = tr.tokens();
    const size_t n = t.size();
    const size_t set = findTop(t, 1, n, {"SET"});
    const size_t where = findTop(t, set, n, {"WHERE"});
    // No SET at all, or SET directly after UPDATE with no table between, is an error.
    if (set == n || set == 1) syntaxError("UPDATE");
    std::string target;
    std::string assignments;
    size_t k = set + 1;
    while (k < where) {
        size_t end = k;
        // An assignment ends at a comma outside parentheses, so the one in Nz(a, 0) does not split
        // it.
        for (int depth = 0; end < where; ++end) {
            if (isOp(t[end], "(")) ++depth;
            if (isOp(t[end], ")")) --depth;
            if (depth == 0 && isOp(t[end], ",")) break;
        }
        std::string column;
        size_t eq = k;
        // SQLite takes bare column names on the left of SET, so the qualifier is dropped. The
        // first one met is kept, since over a join it names the table to change.
        if (eq < end && t[eq].kind == T::Name && eq + 2 < end && isOp(t[eq + 1], ".") && t[eq + 2].kind == T::Name) {
            if (target.empty()) target = t[eq].text;
            column = t[eq + 2].text;
            eq += 3;
        } else if (eq < end && t[eq].kind == T::Name) {
            column = t[eq].text;
            eq += 1;
        }
        if (column.empty() || eq >= end || !isOp(t[eq], "=")) syntaxError("SET");
        if (!assignments.empty()) assignments += ", ";
        assignments += quoteName(column) + " = " + tr.emit(eq + 1, end);
        k = end + 1;
    }
    if (assignments.empty()) syntaxError("SET");
    if (isSingleTable(t, 1, set)) {
        const std::string where_ = tr.emit(where, n);
        st.sql = "UPDATE " + tr.emit(1, set) + " SET " + assignments + (where_.empty() ? "" : " " + where_);
    } else {
        // With no qualifier in the SET list, the token right after UPDATE is taken as the target.
        if (target.empty()) target = t[1].text;
        st.sql = "UPDATE " + targetRef(tr, target) + " SET " + assignments + joinedRows(tr, target, 1, set, where);
    }
    return st;
}

JetStatement translateDelete(const Translator& tr, JetStatement st) {
    const auto& t = tr.tokens();
    const size_t n = t.size();
    const size_t from = findTop(t, 1, n, {"FROM"});
    const size_t where = findTop(t, from, n, {"WHERE"});
    std::string target;
    // Counts the tokens between DELETE and FROM. The accepted forms are none, "*" and "t.*"; the
    // last names the target of a join. The search starts at 1, so this cannot go below 0.
    const size_t lead = from - 1;
    if (lead == 3 && t[1].kind == T::Name && isOp(t[2], ".") && isOp(t[3], "*")) target = t[1].text;
    else if (!(lead == 0 || (lead == 1 && isOp(t[1], "*")))) syntaxError("DELETE");
    if (from == n || from + 1 >= where) syntaxError("DELETE");
    if (isSingleTable(t, from + 1, where)) {
        const std::string where_ = tr.emit(where, n);
        st.sql = "DELETE FROM " + tr.emit(from + 1, where) + (where_.empty() ? "" : " " + where_);
    } else {
        // Over a join without "t.*", the token right after FROM is taken as the target.
        if (target.empty()) target = t[from + 1].text;
        st.sql = "DELETE FROM " + targetRef(tr, target) + joinedRows(tr, target, from + 1, where, where);
    }
    return st;
}

}  // namespace

// The entry for whole statements: the first word picks the translation. st carries the connect
// text of an IN clause from the start, so the SELECT translation sees it when it decides on
// singleTable.
JetStatement translateStatement(const std::string& jet, const TableResolver& resolve) {
    JetStatement st;
    std::vector<Tok> toks = prepare(jet, st.externalConnect);
    if (toks.empty() || toks[0].kind != T::Keyword) throw CdbException(errNotSelectOrAction);
    // A copy, because the tokens are moved into the Translator while the verb is still needed.
    const std::string verb = toks[0].text;
    if (verb == "DROP") {
        // Exactly DROP TABLE name, without an IN clause. No SQL is produced: the kind and the
        // target name are the result.
        if (toks.size() != 3 || !isKw(toks[1], "TABLE") || toks[2].kind != T::Name || !st.externalConnect.empty())
            throw CdbException(errNotSelectOrAction);
        st.kind = JetStatement::Kind::DropTable;
        st.targetTable = toks[2].text;
        return st;
    }
    Translator tr(std::move(toks), resolve, !st.externalConnect.empty());
    if (verb == "SELECT") {
        st.kind = JetStatement::Kind::Select;
        return translateSelect(tr, std::move(st));
    }
    // Past this point the statement changes data, and an IN clause is accepted for SELECT alone.
    if (!st.externalConnect.empty()) syntaxError("IN");
    if (verb == "UPDATE") return translateUpdate(tr, std::move(st));
    if (verb == "DELETE") return translateDelete(tr, std::move(st));
    if (verb == "INSERT") {
        if (tr.size() < 3 || !isKw(tr.tokens()[1], "INTO")) syntaxError("INSERT");
        st.sql = tr.emit(0, tr.size());
        return st;
    }
    throw CdbException(errNotSelectOrAction);
}

// Translates an expression that stands without a verb, such as a filter. Functions, literals, LIKE
// and & are handled as in a statement; an empty text or an IN clause naming a database is an
// error.
std::string translateCriteria(const std::string& jet, const TableResolver& resolve) {
    std::string external;
    std::vector<Tok> toks = prepare(jet, external);
    if (!external.empty()) syntaxError(jet);
    if (toks.empty()) syntaxError(jet);
    Translator tr(std::move(toks), resolve, false);
    return tr.emit(0, tr.size());
}

}  // namespace dao
