/*
 * Holds an INI file as a list of lines, each with its original text and the kind, name and value
 * that parse found in it. Lookups go from a section header to the next one, and edits replace,
 * insert or erase whole lines, so comments, blank lines and untouched entries survive a load, an
 * edit and a save. Names compare without regard to ASCII case. When a section or key occurs more
 * than once, reading and setting use the first, while the remove calls loop over duplicates.
 * Changes stay in memory until save writes them to a temporary file and renames it over the
 * target.
 */
#include "kernel/ini_document.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace orv_win_detail {
namespace {

constexpr std::string_view kBlanks = " \t";
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// Cuts blanks and tabs at both ends and returns a view into the given text, so the result is valid
// only as long as that text is.
std::string_view trim(std::string_view s) {
    size_t b = s.find_first_not_of(kBlanks);
    if (b == std::string_view::npos) return {};
    size_t e = s.find_last_not_of(kBlanks);
    return s.substr(b, e - b + 1);
}

char lowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

bool writeAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += size_t(n);
    }
    return true;
}

}  // namespace

bool iniNamesEqual(std::string_view a, std::string_view b) {
    // The lengths must be compared first, as std::equal reads as many characters from b as a has.
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return lowerAscii(x) == lowerAscii(y); });
}

// Sorts one line into its kind without changing its text, which save writes back as it is. Name
// and value are separate, trimmed copies.
IniDocument::Line IniDocument::parse(std::string text, bool first) {
    Line line;
    line.text = std::move(text);
    std::string_view body = line.text;
    // The byte order mark is skipped only for the reading of the first line; otherwise a '['
    // behind it would not be seen as a section. It stays in line.text and so returns to the file.
    if (first && body.substr(0, kUtf8Bom.size()) == kUtf8Bom) body.remove_prefix(kUtf8Bom.size());
    body = trim(body);
    if (body.empty()) {
        line.kind = Kind::Blank;
    } else if (body.front() == ';') {
        line.kind = Kind::Comment;
    } else if (body.front() == '[') {
        line.kind = Kind::Section;
        size_t close = body.find(']');
        // For "[abc]" the bracket is at 4, so three characters from 1 are taken. If the ']' is
        // missing, the rest of the line is the name.
        line.name = trim(body.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
    } else {
        // A line without '=' is a key with an empty value.
        line.kind = Kind::Entry;
        // Only the first '=' divides, so "a=b=c" has the key "a" and the value "b=c".
        size_t eq = body.find('=');
        line.name = trim(body.substr(0, eq));
        if (eq != std::string_view::npos) line.value = trim(body.substr(eq + 1));
    }
    return line;
}

bool IniDocument::load(const fs::path& file) {
    lines_.clear();
    eol_ = "\n";
    std::error_code ec;
    // A file that does not exist is an empty document and a success; only a failed check returns
    // false.
    if (!fs::exists(file, ec)) return !ec;
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::stringstream buffer;
    buffer << in.rdbuf();
    if (in.bad()) return false;
    const std::string text = buffer.str();
    size_t start = 0;
    // A newline at the end of the file starts no further line: after it, start equals the size and
    // the loop ends.
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string lineText = text.substr(start, end - start);
        if (!lineText.empty() && lineText.back() == '\r') {
            lineText.pop_back();
            // The first line decides the ending for the whole document. save puts it after every
            // line, so mixed endings become one kind and the last line gets an ending too.
            if (lines_.empty()) eol_ = "\r\n";
        }
        lines_.push_back(parse(std::move(lineText), lines_.empty()));
        start = end + 1;
    }
    return true;
}

bool IniDocument::save(const fs::path& file, struct stat* written) const {
    // Through a symbolic link the file it points to is replaced.
    struct stat link {};
    std::error_code ec;
    fs::path target = ::lstat(file.c_str(), &link) == 0 && S_ISLNK(link.st_mode) ? fs::canonical(file, ec) : file;
    if (ec) {
        errno = ec.value();
        return false;
    }
    fs::path dir = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    // The temporary file lies in the target's own folder, because rename works only within one
    // file system.
    std::string pattern = (dir / ("." + target.filename().string() + ".XXXXXX")).string();
    int fd = mkstemp(pattern.data());
    if (fd < 0) return false;

    std::string text;
    for (const Line& line : lines_) {
        text += line.text;
        text += eol_;
    }
    struct stat old {};
    // mkstemp creates the file for its owner alone, so the old file's permission bits, or 0644 for
    // a new file, are put on it.
    mode_t mode = ::stat(target.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644;
    // fsync comes before the rename, so that the name never leads to contents not yet on the disk.
    // The details for the caller come from the open descriptor, hence from the very file that
    // takes the target's place.
    bool ok = writeAll(fd, text) && fchmod(fd, mode) == 0 && fsync(fd) == 0 && (!written || ::fstat(fd, written) == 0);
    int saved = errno;
    ok = (::close(fd) == 0) && ok;
    if (ok && ::rename(pattern.c_str(), target.c_str()) == 0) return true;
    saved = errno ? errno : saved;
    ::unlink(pattern.c_str());
    errno = saved;
    return false;
}

size_t IniDocument::findSection(std::string_view section) const {
    for (size_t i = 0; i < lines_.size(); ++i)
        if (lines_[i].kind == Kind::Section && iniNamesEqual(lines_[i].name, section)) return i;
    return std::string::npos;
}

// The index just past the section's last line: the next header, or the number of lines for the
// last section.
size_t IniDocument::bodyEnd(size_t header) const {
    size_t i = header + 1;
    while (i < lines_.size() && lines_[i].kind != Kind::Section) ++i;
    return i;
}

size_t IniDocument::findKey(size_t header, std::string_view key) const {
    size_t end = bodyEnd(header);
    for (size_t i = header + 1; i < end; ++i)
        if (lines_[i].kind == Kind::Entry && iniNamesEqual(lines_[i].name, key)) return i;
    return std::string::npos;
}

// Steps back over blank lines at the end, so that a new entry joins the others and the gap before
// the next section remains. With the header at 0, an entry at 1, a blank at 2 and a section at 3,
// the result is 2.
size_t IniDocument::insertionPoint(size_t header) const {
    size_t i = bodyEnd(header);
    while (i > header + 1 && lines_[i - 1].kind == Kind::Blank) --i;
    return i;
}

// The new header becomes the last line; setValue and replaceSection rely on this when they take
// lines_.size() - 1 as its index.
void IniDocument::appendSection(std::string_view section) {
    lines_.push_back(parse("[" + std::string(section) + "]", lines_.empty()));
}

std::vector<std::string> IniDocument::sectionNames() const {
    std::vector<std::string> names;
    for (const Line& line : lines_)
        if (line.kind == Kind::Section) names.push_back(line.name);
    return names;
}

bool IniDocument::hasSection(std::string_view section) const {
    return findSection(section) != std::string::npos;
}

std::vector<std::string> IniDocument::keyNames(std::string_view section) const {
    std::vector<std::string> names;
    size_t header = findSection(section);
    if (header == std::string::npos) return names;
    for (size_t i = header + 1, end = bodyEnd(header); i < end; ++i)
        if (lines_[i].kind == Kind::Entry) names.push_back(lines_[i].name);
    return names;
}

std::vector<std::string> IniDocument::entries(std::string_view section) const {
    std::vector<std::string> result;
    size_t header = findSection(section);
    if (header == std::string::npos) return result;
    for (size_t i = header + 1, end = bodyEnd(header); i < end; ++i)
        if (lines_[i].kind == Kind::Entry) {
            // Blanks around the '=' go, as when the entry is read by name.
            const Line& line = lines_[i];
            // An empty value alone cannot tell "key=" from "key", so the line's text is searched
            // for the '='.
            const bool hasValue = line.text.find('=') != std::string::npos;
            result.emplace_back(hasValue ? line.name + "=" + line.value : line.name);
        }
    return result;
}

std::optional<std::string> IniDocument::value(std::string_view section, std::string_view key) const {
    size_t header = findSection(section);
    if (header == std::string::npos) return std::nullopt;
    size_t at = findKey(header, key);
    if (at == std::string::npos) return std::nullopt;
    // Quotes are kept in the stored line and removed only here. They protect outer blanks, which
    // parse would trim: a value of ' a ' in quotes comes back with both blanks.
    std::string_view v = lines_[at].value;
    // A value enclosed in a pair of like quotes is given without them.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    return std::string(v);
}

void IniDocument::setValue(std::string_view section, std::string_view key, std::string_view value) {
    size_t header = findSection(section);
    if (header == std::string::npos) {
        appendSection(section);
        header = lines_.size() - 1;
    }
    size_t at = findKey(header, key);
    if (at != std::string::npos) {
        // Keep the key's spelling as the file has it.
        std::string name = lines_[at].name;
        // The line is built anew, so blanks around the old '=' are gone. It is never the first
        // line, as a header stands before it.
        lines_[at] = parse(name + "=" + std::string(value), false);
        return;
    }
    size_t where = insertionPoint(header);
    lines_.insert(lines_.begin() + ptrdiff_t(where), parse(std::string(key) + "=" + std::string(value), false));
}

bool IniDocument::removeKey(std::string_view section, std::string_view key) {
    size_t header = findSection(section);
    if (header == std::string::npos) return false;
    bool removed = false;
    // Searches again after each erase because the indexes have shifted, until no duplicate of the
    // key is left in this section.
    for (size_t at = findKey(header, key); at != std::string::npos; at = findKey(header, key)) {
        lines_.erase(lines_.begin() + ptrdiff_t(at));
        removed = true;
    }
    return removed;
}

bool IniDocument::removeSection(std::string_view section) {
    bool removed = false;
    // Each round takes out a header with everything up to the next one, comments included, and
    // repeats for further sections of the same name.
    for (size_t header = findSection(section); header != std::string::npos; header = findSection(section)) {
        lines_.erase(lines_.begin() + ptrdiff_t(header), lines_.begin() + ptrdiff_t(bodyEnd(header)));
        removed = true;
    }
    return removed;
}

void IniDocument::replaceSection(std::string_view section, const std::vector<std::string>& newLines) {
    size_t header = findSection(section);
    if (header == std::string::npos) {
        appendSection(section);
        header = lines_.size() - 1;
    }
    // Comments and blank lines of the section stay; its entries are replaced.
    size_t end = bodyEnd(header);
    // Goes backwards so that an erase moves only lines already visited.
    for (size_t i = end; i > header + 1; --i)
        if (lines_[i - 1].kind == Kind::Entry) lines_.erase(lines_.begin() + ptrdiff_t(i - 1));
    // Computed after the erasing, which has shifted the lines. where then grows with each insert,
    // so the new lines keep their order.
    size_t where = insertionPoint(header);
    for (const std::string& text : newLines)
        lines_.insert(lines_.begin() + ptrdiff_t(where++), parse(text, false));
}

}  // namespace orv_win_detail
