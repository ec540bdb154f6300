// Reading the entries of a workspace file.
#include "workspace_records.h"

#include <strings.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <algorithm>
#include <cstdint>

namespace zylmain {
namespace workspace_records {

// Decimal digits at `at` as a number below `limit`; false without digits
// or at the limit.
bool readDecimal(const std::string& text, size_t& at, unsigned long long limit, unsigned long long& value) {
    // Keeps the first position, so that an empty run of digits can be told from the number 0 at
    // the end. On failure `at` may already have moved.
    const size_t start = at;
    value = 0;
    while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]))) {
        value = value * 10 + unsigned(text[at] - '0');
        // Checking after each digit keeps the value below the limit before the next
        // multiplication, so it cannot overflow. With limit 65536, "65535" passes, while "65536"
        // grows from 6553 to 65536 and fails.
        if (value >= limit) return false;
        ++at;
    }
    return at > start;
}

bool kindOfWord(const std::string& word, DocumentKeyKind& kind) {
    if (strcasecmp(word.c_str(), "Pos") == 0)
        kind = DocumentKeyKind::Pos;
    else if (strcasecmp(word.c_str(), "Path") == 0)
        kind = DocumentKeyKind::Path;
    else if (strcasecmp(word.c_str(), "TxtInfo") == 0)
        kind = DocumentKeyKind::TextInfo;
    else
        return false;
    return true;
}

// Fills a record from one key's value; false when the value does not do.
bool takeValue(WorkspaceDocument& record, DocumentKeyKind kind, const std::string& value) {
    long long numbers[5]{};
    switch (kind) {
        case DocumentKeyKind::Pos:
            // One range has to cover an unsigned state and four signed coordinates, so it spans
            // both and is narrowed afterwards: 4294967295 passes as the state but fails as a
            // coordinate. The record is written only after these checks, so a refused value leaves
            // it as it was.
            if (parseNumberList(value.c_str(), INT32_MIN, UINT32_MAX, numbers, 5) != 5 || numbers[0] < 0) return false;
            for (int i = 1; i < 5; ++i)
                if (numbers[i] > INT32_MAX) return false;
            record.hasPos = true;
            record.state = DWORD(numbers[0]);
            record.rect = RECT{LONG(numbers[1]), LONG(numbers[2]), LONG(numbers[3]), LONG(numbers[4])};
            return true;
        case DocumentKeyKind::Path:
            // The longest path taken is MAX_PATH - 1 characters, which leaves room for the
            // terminator in a MAX_PATH buffer.
            if (value.empty() || value.size() >= MAX_PATH) return false;
            record.path = value;
            return true;
        case DocumentKeyKind::TextInfo:
            if (parseNumberList(value.c_str(), 0, UINT32_MAX, numbers, 4) != 4) return false;
            record.hasTextInfo = true;
            for (int i = 0; i < 4; ++i) record.textInfo[i] = DWORD(numbers[i]);
            return true;
    }
    return false;
}

}  // namespace workspace_records

bool parseDocumentKey(const std::string& key, DocumentKey& parsed) {
    if (key.empty() || (key[0] != 'T' && key[0] != 't')) return false;
    size_t at = 1;
    unsigned long long type = 0;
    if (!workspace_records::readDecimal(key, at, 65536, type)) return false;
    // The word runs up to the next digit: "T2Path15" splits into type 2, word "Path" and number
    // 15.
    const size_t wordStart = at;
    while (at < key.size() && !std::isdigit(static_cast<unsigned char>(key[at]))) ++at;
    if (!workspace_records::kindOfWord(key.substr(wordStart, at - wordStart), parsed.kind)) return false;
    unsigned long long number = 0;
    // The whole key must be used up, so "T2Pos1x" fails. By now parsed.kind is already set; type
    // and number are set only on success.
    if (!workspace_records::readDecimal(key, at, 0x100000000ULL, number) || at != key.size()) return false;
    parsed.type = WORD(type);
    parsed.number = DWORD(number);
    return true;
}

std::vector<WorkspaceDocument> parseDocumentRecords(const std::vector<std::string>& lines) {
    // The map is sorted by document number, which gives the result its order whatever the order of
    // the lines.
    std::map<DWORD, WorkspaceDocument> records;
    for (const std::string& line : lines) {
        // Only the first '=' separates, so a path may itself contain one.
        const size_t equals = line.find('=');
        if (equals == std::string::npos) continue;
        DocumentKey key;
        if (!parseDocumentKey(line.substr(0, equals), key)) continue;
        auto found = records.find(key.number);
        // A new number is filled in here first and enters the map only once its value is accepted.
        // A refused first line thus leaves no record and does not fix the type for later lines of
        // that number.
        WorkspaceDocument candidate;
        WorkspaceDocument& record = found != records.end() ? found->second : candidate;
        // Must come before the assignments below, which would otherwise overwrite the type that
        // the first accepted key set.
        if (found != records.end() && record.type != key.type) continue;
        record.number = key.number;
        record.type = key.type;
        if (workspace_records::takeValue(record, key.kind, line.substr(equals + 1)) && found == records.end())
            records.emplace(key.number, record);
    }
    std::vector<WorkspaceDocument> ordered;
    ordered.reserve(records.size());
    for (auto& entry : records) ordered.push_back(std::move(entry.second));
    return ordered;
}

int parseNumberList(const char* text, long long minimum, long long maximum, long long* values, int count) {
    if (!text) return 0;
    int read = 0;
    const char* at = text;
    while (read < count) {
        while (*at == ' ' || *at == '\t') ++at;
        // Stops at an empty entry or the end of the text, and keeps strtoll from skipping other
        // white space, such as a line break.
        if (!std::isdigit(static_cast<unsigned char>(*at)) && *at != '-' && *at != '+') break;
        char* end = nullptr;
        // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE would
        // refuse a good number.
        errno = 0;
        const long long value = std::strtoll(at, &end, 10);
        if (end == at || errno == ERANGE || value < minimum || value > maximum) break;
        values[read++] = value;
        at = end;
        while (*at == ' ' || *at == '\t') ++at;
        // The number before other text still counts: "12x,5" gives 12 and a result of 1.
        if (*at != ',') break;
        ++at;
    }
    return read;
}

bool parseMonitorProps(const char* text, int& columns, int& rows, int& views) {
    // Numbers that are not read keep these defaults: "3" gives 3 columns, 2 rows, 0 views and
    // false.
    long long numbers[3]{2, 2, 0};
    const int read = parseNumberList(text, 0, UINT32_MAX, numbers, 3);
    // Values up to 4294967295 are accepted, so they are cut to 2147483647 before they become an
    // int.
    columns = int(std::min<long long>(numbers[0], INT32_MAX));
    rows = int(std::min<long long>(numbers[1], INT32_MAX));
    views = int(std::min<long long>(numbers[2], INT32_MAX));
    return read == 3;
}

std::vector<WORD> parseImageList(const char* text, int views, int itemCount) {
    std::vector<WORD> list;
    if (!text || views <= 0) return list;
    const std::string limited(text, strnlen(text, 256));
    // Bounds the buffer for a huge view count. It loses nothing, since 256 characters hold at most
    // 128 numbers with their commas.
    const int wanted = std::min(views, 256);
    std::vector<long long> numbers(size_t(wanted), 0);
    const int read = parseNumberList(limited.c_str(), 0, UINT32_MAX, numbers.data(), wanted);
    // The list is not padded, so it may be shorter than `views`. With itemCount 5, "0,3,9" becomes
    // 1, 3, 1.
    for (int i = 0; i < read; ++i)
        list.push_back(numbers[size_t(i)] == 0 || numbers[size_t(i)] > itemCount ? WORD(1) : WORD(numbers[size_t(i)]));
    return list;
}

}  // namespace zylmain
