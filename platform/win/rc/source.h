#pragma once
// Reading a resource script: the preprocessor (#define, #undef, #include,
// #if/#ifdef/#ifndef/#elif/#else/#endif, #pragma code_page) and the tokens
// of what remains, with object-like macros expanded.
#include <cstdint>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace orvrc {

struct Location {
    std::shared_ptr<const std::string> file;
    int line = 0;
    std::string describe() const;
    // The folder of the file, where relative data file names are looked up first.
    std::string folder() const;
};

struct Error : std::runtime_error {
    Error(const Location& where, const std::string& message);
};

enum class TokenKind { Number, String, Identifier, Punct, End };

struct Token {
    TokenKind kind = TokenKind::End;
    std::string text;        // identifier, punctuation, or the raw bytes of a narrow string
    std::u16string wide;     // the characters of a string (narrow strings decoded as UTF-8)
    bool wideLiteral = false;  // L"..."
    uint32_t number = 0;
    bool longNumber = false;  // 12L
    Location where;

    bool is(const char* word) const;  // identifier (any case) or punctuation
};

class Source {
public:
    explicit Source(std::vector<std::string> includeDirs);
    void define(const std::string& name, const std::string& body);
    // Preprocesses the file (and what it includes) and returns its tokens,
    // ending with one End token.
    std::vector<Token> read(const std::string& path);
    // Every file read so far (scripts and headers), for dependency lists.
    const std::vector<std::string>& filesRead() const { return filesRead_; }

private:
    struct Conditional {
        bool active;     // lines in this branch are kept
        bool taken;      // some branch of this #if was already active
        bool parentActive;
    };
    struct Macro {
        std::string body;
        Location where;
    };

    void readFile(const std::string& path, bool directivesOnly, int depth);
    void directive(const std::string& line, const Location& where, std::vector<Conditional>& stack,
                   bool directivesOnly, int depth);
    std::string findInclude(const std::string& name, const Location& where, bool system) const;
    bool evaluateCondition(const std::string& text, const Location& where);
    void tokenize(const std::string& text, const Location& where, std::vector<Token>& out,
                  std::vector<std::string>& expanding);

    std::vector<std::string> includeDirs_;
    std::map<std::string, Macro> macros_;
    std::vector<Token> tokens_;
    std::vector<std::string> filesRead_;
    size_t expansions_ = 0;  // macros expanded for the current line
};

// UTF-8 bytes to UTF-16; bytes that are not valid UTF-8 count as Latin-1.
std::u16string utf16FromUtf8(const std::string& bytes);

}  // namespace orvrc
