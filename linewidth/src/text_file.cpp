/*
 * Loads a file into memory and takes its lines apart without copying them. splitLines and the
 * helpers for blanks, sections and keys return views into the caller's text, which must outlive
 * them unchanged. The scan functions read numbers from the front of a line and ignore whatever
 * follows.
 */
#include "text_file.h"

#include "pfw/pfw.h"

#include <cctype>
#include <charconv>
#include <cstdio>
#include <new>

namespace pfw {

uint16_t readWholeFile(const char* path, std::string& text)
{
    std::FILE* file = path != nullptr ? std::fopen(path, "rb") : nullptr;
    if (file == nullptr)
        return PFW_STATUS_FILE_ERROR;
    uint16_t status = PFW_STATUS_OK;
    long length = -1;
    if (std::fseek(file, 0, SEEK_END) == 0)
        length = std::ftell(file);
    if (length < 0 || std::fseek(file, 0, SEEK_SET) != 0) {
        status = PFW_STATUS_FILE_ERROR;
    } else {
        try {
            text.assign(size_t(length), '\0');
            // An empty file reads 0 of 0 bytes and succeeds. After a short read `text` keeps its
            // full length, so callers must go by the status.
            if (std::fread(text.data(), 1, text.size(), file) != text.size())
                status = PFW_STATUS_FILE_ERROR;
        } catch (const std::bad_alloc&) {
            status = PFW_STATUS_NO_MEMORY;
        }
    }
    std::fclose(file);
    return status;
}

std::vector<TextLine> splitLines(std::string_view text)
{
    std::vector<TextLine> lines;
    size_t begin = 0;
    while (begin < text.size()) {
        size_t lf = text.find('\n', begin);
        size_t end = lf == std::string_view::npos ? text.size() : lf;
        size_t next = lf == std::string_view::npos ? text.size() : lf + 1;
        // A CR is dropped only before an LF. "a\r\nb" gives "a" with begin 0 and next 3, then "b"
        // with 3 and 4, so begin and next still cover the line ending.
        if (lf != std::string_view::npos && end > begin && text[end - 1] == '\r')
            --end;
        lines.push_back(TextLine{text.substr(begin, end - begin), begin, next});
        begin = next;
    }
    return lines;
}

std::string_view skipBlanks(std::string_view line)
{
    size_t i = line.find_first_not_of(" \t");
    return i == std::string_view::npos ? std::string_view{} : line.substr(i);
}

bool isBlank(std::string_view line)
{
    return skipBlanks(line).empty();
}

bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    // The casts matter: std::tolower is undefined for negative char values.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

bool isComment(std::string_view line)
{
    line = skipBlanks(line);
    if (!line.empty() && line[0] == ';')
        return true;
    if (line.size() < 3 || !equalsIgnoringCase(line.substr(0, 3), "rem"))
        return false;
    // The word must stand alone, so "REM note" is a comment and "REMARK=1" is an entry.
    return line.size() == 3 || std::isspace(static_cast<unsigned char>(line[3]));
}

std::string_view sectionName(std::string_view line)
{
    line = skipBlanks(line);
    if (line.empty() || line[0] != '[')
        return {};
    line.remove_prefix(1);
    // The name ends at the first blank: "[My part]" yields "My".
    return line.substr(0, line.find_first_of(" \t]"));
}

std::string_view entryKey(std::string_view line)
{
    line = skipBlanks(line);
    return line.substr(0, line.find_first_of(" \t="));
}

namespace {

void skipSpace(std::string_view& s)
{
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s[0])))
        s.remove_prefix(1);
}

bool scanDouble(std::string_view& s, double& value)
{
    skipSpace(s);
    // std::from_chars does not accept a leading plus sign.
    if (!s.empty() && s[0] == '+')
        s.remove_prefix(1);
    auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (error != std::errc{})
        return false;
    s.remove_prefix(size_t(end - s.data()));
    return true;
}

}  // namespace

bool scanPair(std::string_view line, double& a, double& b)
{
    // On failure `a` may already be overwritten: "1.5 2" sets it, then fails for want of a comma.
    if (!scanDouble(line, a))
        return false;
    skipSpace(line);
    if (line.empty() || line[0] != ',')
        return false;
    line.remove_prefix(1);
    return scanDouble(line, b);
}

bool scanInt(std::string_view text, int32_t& value)
{
    skipSpace(text);
    if (!text.empty() && text[0] == '+')
        text.remove_prefix(1);
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // "12abc" succeeds with 12; a number too large for int32_t fails and leaves `value` unchanged.
    return error == std::errc{};
}

}  // namespace pfw
