// pfwPrintResult: one result entry written into a section of a data file.
//
// The new text goes to a temporary file beside the real file, which then
// replaces it in one step: a failed write leaves the data file as it was.

#include "status.h"
#include "text_file.h"

#include "pfw/pfw.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace pfw {

namespace {

// The file's new text: the entry first in its section (earlier entries with
// the same key left out), or a new section just above the data section.
std::string withEntry(const std::string& text, std::string_view section, std::string_view key,
                      std::string_view value)
{
    std::vector<TextLine> lines = splitLines(text);
    size_t found = lines.size();
    bool sectionFound = false;
    for (size_t i = 0; i < lines.size() && found == lines.size(); ++i) {
        std::string_view name = sectionName(lines[i].text);
        if (skipBlanks(lines[i].text).empty() || skipBlanks(lines[i].text)[0] != '[')
            continue;
        if (equalsIgnoringCase(name, section)) {
            found = i;
            sectionFound = true;
        } else if (equalsIgnoringCase(name, "DATA")) {
            found = i;
        }
    }
    size_t foundAt = found < lines.size() ? lines[found].begin : text.size();
    std::string out = text.substr(0, foundAt);
    out.append("[").append(section).append("]\r\n");
    out.append(key).append("=").append(value).append("\r\n");
    if (!sectionFound) {
        out.append("\r\n");
        out.append(text, foundAt, std::string::npos);
        return out;
    }
    size_t i = found + 1;
    for (; i < lines.size(); ++i) {
        std::string_view line = lines[i].text;
        bool comment = isComment(line);
        std::string_view start = skipBlanks(line);
        if (!comment && !start.empty() && start[0] == '[')
            break;
        if (!comment && equalsIgnoringCase(entryKey(line), key))
            continue;
        out.append(text, lines[i].begin, lines[i].next - lines[i].begin);
    }
    if (i < lines.size())
        out.append(text, lines[i].begin, std::string::npos);
    return out;
}

// Writes `content` to a new file in the folder of `path` and renames it over
// `path`; the file keeps its permissions.
uint16_t replaceFile(const char* path, const std::string& content)
{
    char resolved[PATH_MAX];
    if (realpath(path, resolved) == nullptr)
        return PFW_STATUS_FILE_ERROR;
    std::string target = resolved;
    std::string temporary = target + ".XXXXXX";
    int fd = mkstemp(temporary.data());
    if (fd < 0)
        return PFW_STATUS_FILE_ERROR;
    struct stat info {};
    bool ok = stat(target.c_str(), &info) == 0 && fchmod(fd, info.st_mode & 07777) == 0;
    size_t written = 0;
    while (ok && written < content.size()) {
        ssize_t n = write(fd, content.data() + written, content.size() - written);
        if (n <= 0)
            ok = false;
        else
            written += size_t(n);
    }
    ok = fsync(fd) == 0 && ok;
    ok = close(fd) == 0 && ok;
    ok = ok && std::rename(temporary.c_str(), target.c_str()) == 0;
    if (!ok) {
        unlink(temporary.c_str());
        return PFW_STATUS_FILE_ERROR;
    }
    return PFW_STATUS_OK;
}

}  // namespace

}  // namespace pfw

using namespace pfw;

extern "C" uint16_t pfwPrintResult(const char* fileName, const char* section, const char* key,
                                   const char* value)
{
    finish(PFW_STATUS_OK);
    if (fileName == nullptr || section == nullptr || key == nullptr || value == nullptr)
        return finish(PFW_STATUS_BAD_INPUT);
    std::string text;
    if (uint16_t status = readWholeFile(fileName, text))
        return finish(status);
    try {
        return finish(replaceFile(fileName, withEntry(text, section, key, value)));
    } catch (const std::bad_alloc&) {
        return finish(PFW_STATUS_NO_MEMORY);
    }
}
