/*
 * Turns a resource script into one flat list of tokens. Source::read opens the file, joins
 * continued lines, strips comments and sends each line either to the directive handling or to the
 * tokenizer, which expands object-like macros as it goes. An #include re-enters the same file
 * reader, so all files share one macro table and one token list, while each file has its own stack
 * of open conditionals. Conditions of #if go through the same tokenizer and then to
 * ExpressionReader. Macros outlive a read, so a define() meant for a script has to come before its
 * read().
 */
#include "source.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>

#include "expression.h"

namespace fs = std::filesystem;

namespace orvrc {

namespace {

constexpr int kMaxIncludeDepth = 32;
constexpr size_t kMaxExpansionDepth = 64;
// Macros of macros can multiply: a line of a real script expands a few
// hundred of them at most.
constexpr size_t kMaxExpansionsPerLine = 10000;

bool endsWith(const std::string& s, const std::string& tail) {
    // The size test comes first because the subtraction would wrap for a string shorter than the
    // tail.
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

std::string trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return {};
    size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

// The cast matters for bytes above 0x7F: a negative char passed to the cctype functions is
// undefined behaviour.
bool isIdentStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool isIdentChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Returns -1 for anything that is not a hex digit, which the scanning loops use as their stop
// sign.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

void appendUtf16(std::u16string& out, uint32_t cp) {
    if (cp >= 0x10000) {
        // Code points beyond 16 bits become a surrogate pair: 0x1F600 leaves 0xF600, whose upper
        // bits 0x3D give 0xD83D and whose low ten bits 0x200 give 0xDE00.
        cp -= 0x10000;
        out += static_cast<char16_t>(0xD800 + (cp >> 10));
        out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    } else {
        out += static_cast<char16_t>(cp);
    }
}

// Removes comments, keeping string literals intact; `inComment` carries a
// block comment over line ends.
std::string stripComments(const std::string& line, bool& inComment) {
    std::string out;
    // Unlike inComment this starts afresh for each line, so a string does not run on into the next
    // one.
    bool inString = false;
    for (size_t i = 0; i < line.size(); ++i) {
        char c = line[i];
        if (inComment) {
            if (c == '*' && i + 1 < line.size() && line[i + 1] == '/') {
                inComment = false;
                ++i;
                // A block comment leaves one space, so that the words on both sides of it stay
                // separate tokens.
                out += ' ';
            }
            continue;
        }
        if (inString) {
            out += c;
            // The character after a backslash is copied unseen, so \" does not end the string. A
            // doubled quote closes and at once reopens it, which comes to the same text.
            if (c == '\\' && i + 1 < line.size()) out += line[++i];
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') inString = true;
        // Reached only outside strings, so a // between quotes is kept.
        if (c == '/' && i + 1 < line.size() && line[i + 1] == '/') break;
        if (c == '/' && i + 1 < line.size() && line[i + 1] == '*') {
            inComment = true;
            ++i;
            continue;
        }
        out += c;
    }
    return out;
}

}  // namespace

std::string Location::describe() const {
    // A Location without a file stands for a macro given through define().
    return (file ? *file : std::string("<command line>")) + ":" + std::to_string(line);
}

std::string Location::folder() const {
    // For a bare file name the folder is an empty string, and joining a name to that leaves the
    // name unchanged.
    return file ? fs::path(*file).parent_path().string() : std::string(".");
}

Error::Error(const Location& where, const std::string& message)
    : std::runtime_error(where.describe() + ": " + message) {}

bool Token::is(const char* word) const {
    // Punctuation must match exactly, identifiers match in any ASCII case. Strings and numbers
    // never match, so a quoted "BEGIN" is not taken for the keyword.
    if (kind == TokenKind::Punct) return text == word;
    if (kind != TokenKind::Identifier || text.size() != std::char_traits<char>::length(word)) return false;
    for (size_t i = 0; i < text.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(text[i])) != std::toupper(static_cast<unsigned char>(word[i])))
            return false;
    return true;
}

std::u16string utf16FromUtf8(const std::string& bytes) {
    std::u16string out;
    size_t i = 0;
    while (i < bytes.size()) {
        unsigned char c = bytes[i];
        // The number of continuation bytes that should follow this lead byte; 0 means it cannot
        // start a sequence.
        int extra = c >= 0xF0 && c < 0xF5 ? 3 : c >= 0xE0 ? 2 : c >= 0xC2 && c < 0xE0 ? 1 : 0;
        // Plain ASCII, bytes that cannot lead and sequences cut off by the end of the input are
        // each passed on as a single unit.
        if (c < 0x80 || extra == 0 || i + extra >= bytes.size()) {
            appendUtf16(out, c);
            ++i;
            continue;
        }
        // The mask keeps the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for one, two or
        // three extra bytes. E2 82 AC starts with 2, then becomes 0x82 and finally 0x20AC.
        uint32_t cp = c & (0x3F >> extra);
        bool valid = true;
        for (int k = 1; k <= extra; ++k) {
            unsigned char d = bytes[i + k];
            if ((d & 0xC0) != 0x80) valid = false;
            cp = (cp << 6) | (d & 0x3F);
        }
        if (!valid) {
            // Only the lead byte is consumed here, so the bytes after it are decoded again from
            // scratch.
            appendUtf16(out, c);
            ++i;
            continue;
        }
        appendUtf16(out, cp);
        i += extra + 1;
    }
    return out;
}

Source::Source(std::vector<std::string> includeDirs) : includeDirs_(std::move(includeDirs)) {}

// Replaces an earlier macro of the same name; the empty Location marks it as not coming from a
// file.
void Source::define(const std::string& name, const std::string& body) { macros_[name] = Macro{body, {}}; }

std::vector<Token> Source::read(const std::string& path) {
    tokens_.clear();
    readFile(path, false, 0);
    Token end;
    end.kind = TokenKind::End;
    end.where = tokens_.empty() ? Location{std::make_shared<const std::string>(path), 0} : tokens_.back().where;
    tokens_.push_back(end);
    return std::move(tokens_);
}

// With directivesOnly set, directives still take effect but all other lines are dropped. The depth
// is 0 for the script itself and grows by one with each nested #include.
void Source::readFile(const std::string& path, bool directivesOnly, int depth) {
    std::ifstream in(path, std::ios::binary);
    auto file = std::make_shared<const std::string>(path);
    if (!in) throw Error(Location{file, 0}, "cannot open file");
    // Recorded once the file has opened; a file included twice is listed twice.
    filesRead_.push_back(path);
    // Local to this call, so an #if has to be closed in the file that opened it.
    std::vector<Conditional> stack;
    std::string raw;
    int lineNo = 0;
    bool inComment = false;
    while (std::getline(in, raw)) {
        ++lineNo;
        // Taken before lines are joined, so tokens of a continued line report the line where it
        // began.
        Location where{file, lineNo};
        // Join continued lines.
        while (!raw.empty() && (raw.back() == '\\' || (raw.back() == '\r' && raw.size() > 1 && raw[raw.size() - 2] == '\\'))) {
            // Cuts the backslash and a carriage return behind it, so scripts with CRLF line ends
            // continue in the same way.
            raw.erase(raw.find_last_of('\\'));
            std::string next;
            if (!std::getline(in, next)) break;
            ++lineNo;
            raw += next;
        }
        // A byte order mark left in place would hide a '#' at the start of the first line.
        if (lineNo == 1 && raw.compare(0, 3, "\xEF\xBB\xBF") == 0) raw.erase(0, 3);
        // Runs on skipped lines too, since a block comment may open or close inside an inactive
        // branch.
        std::string line = trim(stripComments(raw, inComment));
        bool active = stack.empty() || stack.back().active;
        if (!line.empty() && line[0] == '#') {
            // Called even in an inactive branch, because nested #if and #endif must still be
            // counted there.
            directive(line.substr(1), where, stack, directivesOnly, depth);
            continue;
        }
        if (!active || directivesOnly || line.empty()) continue;
        // An empty expansion stack tells tokenize that a new line begins.
        std::vector<std::string> expanding;
        tokenize(line, where, tokens_, expanding);
    }
    if (!stack.empty()) throw Error(Location{file, lineNo}, "#if without #endif");
}

void Source::directive(const std::string& text, const Location& where, std::vector<Conditional>& stack,
                       bool directivesOnly, int depth) {
    std::string line = trim(text);
    size_t nameEnd = 0;
    while (nameEnd < line.size() && isIdentChar(line[nameEnd])) ++nameEnd;
    std::string name = line.substr(0, nameEnd);
    std::string rest = trim(line.substr(nameEnd));
    bool active = stack.empty() || stack.back().active;

    if (name == "if" || name == "ifdef" || name == "ifndef") {
        bool value = false;
        // In a skipped region the condition is not evaluated, so it cannot raise an error; the
        // entry is pushed only to pair with its #endif.
        if (active) {
            if (name == "if") value = evaluateCondition(rest, where);
            else value = (macros_.count(rest) != 0) == (name == "ifdef");
        }
        stack.push_back({active && value, active && value, active});
        return;
    }
    if (name == "elif" || name == "else") {
        if (stack.empty()) throw Error(where, "#" + name + " without #if");
        Conditional& c = stack.back();
        // At most one branch of a chain is chosen. The order of the tests also keeps an #elif from
        // being evaluated once an earlier branch was taken or when the whole chain lies in a
        // skipped region.
        bool value = c.parentActive && !c.taken && (name == "else" || evaluateCondition(rest, where));
        c.active = value;
        c.taken = c.taken || value;
        return;
    }
    if (name == "endif") {
        if (stack.empty()) throw Error(where, "#endif without #if");
        stack.pop_back();
        return;
    }
    // Everything below acts only in active code, so an #error or an unknown directive in a skipped
    // branch does no harm.
    if (!active) return;
    if (name == "define") {
        size_t e = 0;
        while (e < rest.size() && isIdentChar(rest[e])) ++e;
        if (e == 0 || !isIdentStart(rest[0])) throw Error(where, "bad #define");
        // Only a '(' touching the name marks a function-like macro: "A (1)" defines A with the
        // body "(1)".
        if (e < rest.size() && rest[e] == '(') return;  // function-like macros are not used by scripts
        // The body is stored unexpanded and tokenized at each use, so it may name macros that are
        // defined later.
        macros_[rest.substr(0, e)] = Macro{trim(rest.substr(e)), where};
    } else if (name == "undef") {
        macros_.erase(trim(rest));
    } else if (name == "include") {
        if (rest.size() < 2 || !((rest[0] == '"' && rest.back() == '"') || (rest[0] == '<' && rest.back() == '>')))
            throw Error(where, "bad #include");
        // Stops a file that includes itself, directly or through others, before the recursion
        // exhausts the stack.
        if (depth >= kMaxIncludeDepth) throw Error(where, "#include nested too deeply");
        std::string file = findInclude(rest.substr(1, rest.size() - 2), where, rest[0] == '<');
        // Headers contribute their definitions only, as C headers hold declarations too.
        bool header = endsWith(file, ".h") || endsWith(file, ".hpp") || endsWith(file, ".c");
        // The flag is passed down, so whatever a header includes is also read for its directives
        // only.
        readFile(file, directivesOnly || header, depth + 1);
    } else if (name == "pragma") {
        if (rest.rfind("code_page", 0) == 0) {
            std::string arg = rest.substr(9);
            arg.erase(std::remove_if(arg.begin(), arg.end(), [](char c) { return c == '(' || c == ')' || c == ' '; }),
                      arg.end());
            if (arg != "65001" && arg != "DEFAULT")
                throw Error(where, "scripts are UTF-8: only #pragma code_page(65001) is supported");
        }
    } else if (name == "error") {
        throw Error(where, "#error " + rest);
    } else if (name != "line" && !name.empty()) {
        throw Error(where, "unknown directive #" + name);
    }
}

std::string Source::findInclude(const std::string& name, const Location& where, bool system) const {
    std::vector<std::string> dirs;
    // A quoted name is looked up beside the including file first, then in the include folders in
    // their given order; a name in angle brackets skips the first step. The first match wins.
    if (!system) dirs.push_back(where.folder());
    dirs.insert(dirs.end(), includeDirs_.begin(), includeDirs_.end());
    if (fs::path(name).is_absolute() && fs::exists(name)) return name;
    for (const auto& dir : dirs) {
        fs::path p = fs::path(dir) / name;
        if (fs::is_regular_file(p)) return p.string();
    }
    throw Error(where, "cannot find include file " + name);
}

// Works in two passes: `defined` is settled on the raw text, then the result is tokenized with
// macros expanded. In one pass, `defined X` with X set to 5 would turn into `defined 5`.
bool Source::evaluateCondition(const std::string& text, const Location& where) {
    // Replace `defined X` / `defined(X)` before macros are expanded.
    std::string replaced;
    size_t i = 0;
    while (i < text.size()) {
        if (isIdentStart(text[i])) {
            size_t e = i;
            while (e < text.size() && isIdentChar(text[e])) ++e;
            std::string word = text.substr(i, e - i);
            if (word == "defined") {
                size_t p = e;
                while (p < text.size() && text[p] == ' ') ++p;
                bool paren = p < text.size() && text[p] == '(';
                if (paren) ++p;
                while (p < text.size() && text[p] == ' ') ++p;
                size_t ne = p;
                while (ne < text.size() && isIdentChar(text[ne])) ++ne;
                std::string macro = text.substr(p, ne - p);
                if (macro.empty()) throw Error(where, "bad defined()");
                p = ne;
                while (p < text.size() && text[p] == ' ') ++p;
                if (paren) {
                    if (p >= text.size() || text[p] != ')') throw Error(where, "bad defined()");
                    ++p;
                }
                // The spaces keep the digit from running into neighbouring characters. An empty
                // macro body still counts as defined.
                replaced += macros_.count(macro) ? " 1 " : " 0 ";
                i = p;
                continue;
            }
            replaced += word;
            i = e;
            continue;
        }
        replaced += text[i++];
    }
    std::vector<Token> tokens;
    std::vector<std::string> expanding;
    tokenize(replaced, where, tokens, expanding);
    Token end;
    end.kind = TokenKind::End;
    end.where = where;
    tokens.push_back(end);
    size_t pos = 0;
    Value v = ExpressionReader(tokens, pos, true).read();
    // The expression has to use up all tokens before End; leftovers are an error instead of being
    // ignored.
    if (tokens[pos].kind != TokenKind::End) throw Error(where, "bad #if expression");
    return v.number != 0;
}

// Appends the tokens of the text to out. A macro is expanded by tokenizing its body in a recursive
// call that writes to the same list, with `expanding` holding the names of the macros now open. No
// parentheses are added: with N defined as 1 + 2, N * 2 reads as 1 + 2 * 2. Tokens from a body
// carry the place of use, not of the definition.
void Source::tokenize(const std::string& text, const Location& where, std::vector<Token>& out,
                      std::vector<std::string>& expanding) {
    // Reset only by the outermost call, so the limit covers all nested expansions of a line
    // together.
    if (expanding.empty()) expansions_ = 0;
    size_t i = 0;
    while (i < text.size()) {
        char c = text[i];
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
            continue;
        }
        Token t;
        t.where = where;
        // An L counts as a prefix only when the quote follows at once; otherwise it starts an
        // identifier.
        bool wide = (c == 'L' || c == 'l') && i + 1 < text.size() && text[i + 1] == '"';
        if (c == '"' || wide) {
            if (wide) ++i;
            ++i;
            t.kind = TokenKind::String;
            t.wideLiteral = wide;
            std::string bytes;      // narrow: the bytes; wide: UTF-8 of literal text
            std::u16string units;   // wide literal units (escapes give exact units)
            // Decodes the literal text collected so far. It has to run before each escape is
            // added, so that an escape's unit lands in the right position and is not decoded as
            // UTF-8.
            auto flushText = [&](std::string& pending) {
                if (wide) units += utf16FromUtf8(pending);
                pending.clear();
            };
            std::string pending;
            bool closed = false;
            while (i < text.size()) {
                char d = text[i];
                if (d == '"') {
                    if (i + 1 < text.size() && text[i + 1] == '"') {  // "" is a quote
                        (wide ? pending : bytes) += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                if (d != '\\' || i + 1 >= text.size()) {
                    (wide ? pending : bytes) += d;
                    ++i;
                    continue;
                }
                char e = text[i + 1];
                i += 2;
                uint32_t unit;
                switch (e) {
                    case 'n': unit = '\n'; break;
                    case 't': unit = '\t'; break;
                    case 'r': unit = '\r'; break;
                    case 'a': unit = 8; break;  // as the mingw-w64 compiler has it, so outputs stay equal
                    case 'b': unit = '\b'; break;
                    case 'f': unit = '\f'; break;
                    case 'v': unit = '\v'; break;
                    case 'x':
                    case 'X': {
                        unit = 0;
                        // The digit limit decides where the escape ends: "\x41B" is the byte 0x41
                        // followed by B, while L"\x41B" is the single unit 0x041B.
                        int digits = 0, max = wide ? 4 : 2;
                        while (digits < max && i < text.size() && hexDigit(text[i]) >= 0) {
                            unit = unit * 16 + hexDigit(text[i++]);
                            ++digits;
                        }
                        break;
                    }
                    default:
                        if (e >= '0' && e <= '7') {
                            unit = e - '0';
                            int digits = 1;
                            // At most three octal digits including the first: "\1234" gives 83,
                            // the letter S, followed by the character 4.
                            while (digits < 3 && i < text.size() && text[i] >= '0' && text[i] <= '7') {
                                unit = unit * 8 + (text[i++] - '0');
                                ++digits;
                            }
                        } else {
                            unit = static_cast<unsigned char>(e);
                        }
                }
                if (wide) {
                    flushText(pending);
                    units += static_cast<char16_t>(unit);
                } else {
                    bytes += static_cast<char>(unit);
                }
            }
            if (!closed) throw Error(where, "unterminated string");
            if (wide) {
                flushText(pending);
                t.wide = units;
            } else {
                t.text = bytes;
                // Decoding waits until the escapes are resolved, so "\xC3\xA9" becomes the one
                // character 0x00E9 here while the text keeps both bytes.
                t.wide = utf16FromUtf8(bytes);
            }
            out.push_back(std::move(t));
            continue;
        }
        if (std::isdigit(static_cast<unsigned char>(c))) {
            size_t e = i;
            uint64_t value = 0;
            if (c == '0' && e + 1 < text.size() && (text[e + 1] == 'x' || text[e + 1] == 'X')) {
                e += 2;
                while (e < text.size() && hexDigit(text[e]) >= 0) value = value * 16 + hexDigit(text[e++]);
            } else if (c == '0') {
                while (e < text.size() && text[e] >= '0' && text[e] <= '7') value = value * 8 + (text[e++] - '0');
            } else {
                while (e < text.size() && std::isdigit(static_cast<unsigned char>(text[e])))
                    value = value * 10 + (text[e++] - '0');
            }
            t.kind = TokenKind::Number;
            // Keeps the low 32 bits: 0x100000001 becomes 1.
            t.number = static_cast<uint32_t>(value);
            while (e < text.size() && (text[e] == 'L' || text[e] == 'l' || text[e] == 'U' || text[e] == 'u')) {
                // Only an L marks the number as long; a U is accepted and dropped.
                if (text[e] == 'L' || text[e] == 'l') t.longNumber = true;
                ++e;
            }
            if (e < text.size() && isIdentChar(text[e])) throw Error(where, "bad number");
            i = e;
            out.push_back(std::move(t));
            continue;
        }
        if (isIdentStart(c)) {
            size_t e = i;
            while (e < text.size() && isIdentChar(text[e])) ++e;
            std::string word = text.substr(i, e - i);
            i = e;
            auto m = macros_.find(word);
            // A name already being expanded is not expanded again but stays an identifier, so
            // macros that refer to themselves or to each other come to an end.
            bool recursive = std::find(expanding.begin(), expanding.end(), word) != expanding.end();
            if (m != macros_.end() && !recursive) {
                if (expanding.size() >= kMaxExpansionDepth) throw Error(where, "macro expansion too deep");
                if (++expansions_ > kMaxExpansionsPerLine) throw Error(where, "macro expansion too large");
                expanding.push_back(word);
                // The name is pushed before and popped after this call, so it is blocked inside
                // its own body but expands again later on the same line.
                tokenize(m->second.body, where, out, expanding);
                expanding.pop_back();
                continue;
            }
            t.kind = TokenKind::Identifier;
            t.text = word;
            out.push_back(std::move(t));
            continue;
        }
        static const char* const twoChar[] = {"||", "&&", "==", "!=", "<=", ">=", "<<", ">>"};
        t.kind = TokenKind::Punct;
        // Any other character becomes a one-character token unless it starts one of the pairs
        // above; 1<<2 gives 1, << and 2. The position then moves on by the length of the chosen
        // text.
        t.text = std::string(1, c);
        for (const char* op : twoChar)
            if (text.compare(i, 2, op) == 0) t.text = op;
        i += t.text.size();
        out.push_back(std::move(t));
    }
}

}  // namespace orvrc
