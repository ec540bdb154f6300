#pragma once
// The text of one ini file, kept line by line so that a rewrite preserves
// every line it does not change (comments, blank lines, order, spelling).
//
// Lookup follows the Windows profile rules: section and key names compare
// without regard to ASCII case, the first matching section is the section,
// and within it the first matching key is the key. Lines starting with ';'
// are comments. Names and values are trimmed of blanks.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct stat;

namespace orv_win_detail {

bool iniNamesEqual(std::string_view a, std::string_view b);

class IniDocument {
public:
    // An absent file gives an empty document; false when the file exists but
    // cannot be read (errno tells why).
    bool load(const std::filesystem::path& file);
    // Writes a temporary file beside the target and renames it over the
    // target, so the file is always either the old or the new text.
    // False on failure with errno set. `written`, when given, receives the
    // status of the new file as written (before the rename).
    bool save(const std::filesystem::path& file, struct stat* written = nullptr) const;

    // Every section header in file order (duplicates included).
    std::vector<std::string> sectionNames() const;
    bool hasSection(std::string_view section) const;
    // The keys of the section, in file order.
    std::vector<std::string> keyNames(std::string_view section) const;
    // "key=value" lines of the section as they stand (trimmed).
    std::vector<std::string> entries(std::string_view section) const;
    // The value with surrounding quotes removed, or nothing when absent.
    std::optional<std::string> value(std::string_view section, std::string_view key) const;

    // Sets the first matching key (adding section and key when missing).
    void setValue(std::string_view section, std::string_view key, std::string_view value);
    // Removes every line with the key in the section's first occurrence;
    // true when there was one.
    bool removeKey(std::string_view section, std::string_view key);
    // Removes every occurrence of the section with its lines; true when
    // there was one.
    bool removeSection(std::string_view section);
    // Replaces the lines of the section's first occurrence (adding the
    // section when missing) by the given "key=value" lines.
    void replaceSection(std::string_view section, const std::vector<std::string>& lines);

private:
    enum class Kind { Blank, Comment, Section, Entry };
    struct Line {
        std::string text;  // as in the file, without the line end
        Kind kind = Kind::Blank;
        std::string name;   // section or key name, trimmed
        std::string value;  // entry value, trimmed, quotes kept
    };
    static Line parse(std::string text, bool first);
    // Index of the first header of the section, or npos.
    size_t findSection(std::string_view section) const;
    // One past the last line of the section body starting after header.
    size_t bodyEnd(size_t header) const;
    size_t findKey(size_t header, std::string_view key) const;
    // Where a new line of the section goes: after its last non-blank line.
    size_t insertionPoint(size_t header) const;
    void appendSection(std::string_view section);

    std::vector<Line> lines_;
    std::string eol_ = "\n";
    bool finalEol_ = true;
};

}  // namespace orv_win_detail
