#pragma once
// The statements of a resource script, compiled into resources.
#include <array>
#include <map>
#include <optional>
#include <vector>

#include "expression.h"
#include "res_writer.h"
#include "source.h"

namespace orvrc {

class Parser {
public:
    Parser(std::vector<Token> tokens, std::vector<std::string> includeDirs);
    std::vector<Resource> compile();
    // The data files (bitmaps, icons, raw data) the script named.
    const std::vector<std::string>& dataFiles() const { return dataFiles_; }

private:
    // Options that may follow the type keyword.
    struct Options {
        uint16_t memoryFlags = kDefaultFlags;
        uint16_t language = 0;
        uint32_t version = 0;
        uint32_t characteristics = 0;
    };
    struct StringBlock {
        Options options;
        std::array<std::optional<std::u16string>, 16> strings;
    };

    // Tokens.
    const Token& peek(size_t ahead = 0) const;
    const Token& next();
    bool accept(const char* word);
    void expect(const char* word);
    void skipComma() { accept(","); }
    bool atBegin() const { return peek().is("BEGIN") || peek().is("{"); }
    bool atEnd() const { return peek().is("END") || peek().is("}"); }
    void expectBegin();
    void expectEnd();
    [[noreturn]] void fail(const std::string& message) const;

    // Values.
    Value number();
    uint32_t word() { return number().number; }
    std::u16string string();
    ResId nameOrNumber();
    std::string dataFile(const Token& nameToken);
    std::vector<uint8_t> readFile(const Token& nameToken);
    // A style: `a | b | NOT c` on top of `base` (NOT clears bits).
    uint32_t style(uint32_t base);
    Options options(uint16_t flags = kDefaultFlags);
    // LANGUAGE, VERSION or CHARACTERISTICS into the options; false for any
    // other statement (nothing read).
    bool optionStatement(Options& o);
    // "primary, sub" after LANGUAGE, as a language id.
    uint16_t languageId();
    void add(const ResId& type, const ResId& name, const Options& o, std::vector<uint8_t> data);

    // Statements.
    void statement();
    void stringTable();
    void userData(const ResId& type, const ResId& name);
    void dialog(const ResId& name, bool extended);
    void control(Bytes& out, bool extended);
    void menu(const ResId& name);
    void menuItems(Bytes& out);
    void menuEx(const ResId& name);
    void menuExItems(Bytes& out);
    void accelerators(const ResId& name);
    void bitmap(const ResId& name);
    void iconOrCursor(const ResId& name, bool cursor);
    void toolbar(const ResId& name);
    void versionInfo(const ResId& name);
    void versionBlock(Bytes& out);

    std::vector<Token> tokens_;
    std::vector<std::string> includeDirs_;
    size_t pos_ = 0;
    uint16_t language_ = 0x0409;  // US English until a LANGUAGE statement
    std::vector<Resource> resources_;
    std::map<std::pair<uint16_t, uint16_t>, StringBlock> stringBlocks_;  // (language, block)
    uint16_t iconCount_ = 0;
    uint16_t cursorCount_ = 0;
    std::vector<std::string> dataFiles_;
};

}  // namespace orvrc
