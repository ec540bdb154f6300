// Reading text/uri-list (RFC 2483) into local paths.
#include "win/uri_list.h"

#include <unistd.h>

#include <climits>
#include <strings.h>

namespace uri_list {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Turns each %XX into its byte, so "%41" becomes "A". When it returns false, out may hold a partly
// decoded text and must not be used.
bool percentDecode(const std::string& in, std::string& out) {
    out.clear();
    for (size_t i = 0; i < in.size(); ++i) {
        if (in[i] != '%') {
            out += in[i];
            continue;
        }
        // Both digits must be present: "%4" at the end is refused.
        if (i + 2 >= in.size()) return false;
        int high = hexDigit(in[i + 1]), low = hexDigit(in[i + 2]);
        if (high < 0 || low < 0) return false;
        out += static_cast<char>(high * 16 + low);
        i += 2;
    }
    // A decoded %00 would end the path early in calls that take C strings.
    return out.find('\0') == std::string::npos;
}

bool isThisMachine(const std::string& host) {
    if (host.empty() || strcasecmp(host.c_str(), "localhost") == 0) return true;
    char name[HOST_NAME_MAX + 1] = "";
    return gethostname(name, sizeof name) == 0 && strcasecmp(host.c_str(), name) == 0;
}

}  // namespace uri_list

bool winLocalPathOfUri(const std::string& uri, std::string& path) {
    path.clear();
    if (uri.size() < 5 || strncasecmp(uri.c_str(), "file:", 5) != 0) return false;
    std::string rest = uri.substr(5);
    std::string host;
    if (rest.compare(0, 2, "//") == 0) {
        size_t slash = rest.find('/', 2);
        if (slash == std::string::npos) return false;
        host = rest.substr(2, slash - 2);
        rest = rest.substr(slash);
    }
    if (rest.empty() || rest[0] != '/' || !uri_list::isThisMachine(host)) return false;
    // A query or fragment is not part of a file's name.
    rest = rest.substr(0, rest.find_first_of("?#"));
    return uri_list::percentDecode(rest, path) && !path.empty();
}

// Keeps the order of the list. Lines that give no local path are counted in refused, which may be
// null.
std::vector<std::string> winLocalPathsOfUriList(const std::string& list, int* refused) {
    std::vector<std::string> paths;
    int others = 0;
    size_t start = 0;
    while (start < list.size()) {
        size_t end = list.find('\n', start);
        if (end == std::string::npos) end = list.size();
        std::string line = list.substr(start, end - start);
        // Advanced before the continue below, which would otherwise loop forever on a blank line.
        start = end + 1;
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.pop_back();
        size_t first = line.find_first_not_of(" \t");
        // Blank lines and "#" comments are skipped without counting as refused.
        if (first == std::string::npos || line[first] == '#') continue;
        line = line.substr(first);
        std::string path;
        if (winLocalPathOfUri(line, path))
            paths.push_back(path);
        else
            ++others;
    }
    if (refused) *refused = others;
    return paths;
}
