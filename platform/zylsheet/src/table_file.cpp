// Reading table files: the text is checked as UTF-8 first, then split into
// lines of cells, then each cell is told apart as blank, number or text.
#include "table_file.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace zylsheet {
namespace {

// Turns the bytes of a table file into headers and typed cells, or into a sentence saying why that
// fails. readTableFile drops the byte-order mark, has the whole text checked as UTF-8, then takes
// line after line from one LineReader, which keeps its place in the text between calls. Header
// fields stay plain strings; cellOf sorts the later ones into blank, number or text with the help
// of readNumber. An empty string means success throughout, and the first error ends the reading.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr int kMaxDecimals = 12;

// Well-formed UTF-8 without NUL characters (shortest forms only, no
// surrogates, nothing above U+10FFFF).
bool isUtf8Text(std::string_view bytes) {
    size_t at = 0;
    while (at < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[at]);
        if (lead == 0) return false;
        if (lead < 0x80) {
            ++at;
            continue;
        }
        size_t length = 0;
        unsigned low = 0x80, high = 0xBF;  // the allowed range of the second byte
        // C0 and C1 are left out because they could only spell characters that fit one byte.
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            // After E0 a smaller second byte would spell a character below U+0800, which fits two
            // bytes; after ED a larger one would spell a surrogate.
            if (lead == 0xE0) low = 0xA0;
            if (lead == 0xED) high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            // F0 90 begins at U+10000, the first character that needs four bytes; F4 8F ends at
            // U+10FFFF.
            if (lead == 0xF0) low = 0x90;
            if (lead == 0xF4) high = 0x8F;
        } else {
            return false;
        }
        // A sequence cut off by the end of the text is refused before the loop reads its bytes.
        if (bytes.size() - at < length) return false;
        for (size_t i = 1; i < length; ++i) {
            const auto next = static_cast<unsigned char>(bytes[at + i]);
            if (next < (i == 1 ? low : 0x80) || next > (i == 1 ? high : 0xBF)) return false;
        }
        at += length;
    }
    return true;
}

struct Field {
    std::string text;
    // Lets cellOf tell a quoted "12", which stays text, from a bare 12.
    bool quoted = false;
};

// Splits the text into lines of fields; empty when it could, else why not.
class LineReader {
public:
    explicit LineReader(std::string_view text) : m_text(text) {}

    bool atEnd() const { return m_at >= m_text.size(); }

    // Reads one line and steps over its end. A line always yields at least one field, so an empty
    // line between others becomes a row with a single blank cell, while a line break at the very
    // end of the file adds no row.
    std::string readLine(std::vector<Field>& fields) {
        fields.clear();
        for (;;) {
            Field field;
            const std::string error = readField(field);
            if (!error.empty()) return error;
            fields.push_back(std::move(field));
            if (fields.size() > kMaxTableColumns) return "a line holds more than " + std::to_string(kMaxTableColumns) + " cells";
            if (atEnd()) return {};
            const char separator = m_text[m_at++];
            // A tab promises another field even at the end of the text: "a" and a tab give two
            // fields, the second empty.
            if (separator == '\t') continue;
            // Takes "\r\n" as one line end; otherwise the "\n" would count as an extra empty line.
            if (separator == '\r' && !atEnd() && m_text[m_at] == '\n') ++m_at;
            return {};
        }
    }

private:
    static bool endsField(char c) { return c == '\t' || c == '\r' || c == '\n'; }

    std::string readField(Field& field) {
        if (!atEnd() && m_text[m_at] == '"') return readQuoted(field);
        while (!atEnd() && !endsField(m_text[m_at])) {
            if (m_text[m_at] == '"') return "a quote stands inside a cell that is not quoted";
            field.text += m_text[m_at++];
        }
        return tooLong(field) ? "a cell is longer than " + std::to_string(kMaxTableCellBytes) + " bytes" : std::string();
    }

    // Expects m_at on the opening quote, as readField has just seen it there.
    std::string readQuoted(Field& field) {
        field.quoted = true;
        ++m_at;
        for (;;) {
            if (atEnd()) return "a quoted cell is not closed";
            const char c = m_text[m_at++];
            if (c == '"') {
                // A quote followed by another stands for one quote and reading goes on; any other
                // quote closes the cell. So "a""b" gives a"b.
                if (atEnd() || m_text[m_at] != '"') break;
                ++m_at;
            }
            field.text += c;
            if (tooLong(field)) return "a cell is longer than " + std::to_string(kMaxTableCellBytes) + " bytes";
        }
        if (!atEnd() && !endsField(m_text[m_at])) return "text follows the closing quote of a cell";
        return {};
    }

    static bool tooLong(const Field& field) { return field.text.size() > kMaxTableCellBytes; }

    std::string_view m_text;
    size_t m_at = 0;
};

// The digits of `text` from `at` on; how many there were.
size_t skipDigits(std::string_view text, size_t& at) {
    const size_t start = at;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
    return at - start;
}

// A decimal number as programs write them: a sign, digits with at most
// one point, an exponent. Infinities, NaN and hexadecimal are texts.
bool readNumber(std::string_view text, TableFileCell& cell) {
    // The text must not be empty, since its first character is read below; cellOf sees to that.
    size_t at = 0;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
    const size_t numberStart = text[0] == '+' ? 1 : 0;  // the reader below takes no '+'
    size_t digits = skipDigits(text, at);
    size_t fraction = 0;
    if (at < text.size() && text[at] == '.') {
        ++at;
        fraction = skipDigits(text, at);
        digits += fraction;
    }
    // A lone sign or point is no number, but "5." and ".5" are.
    if (digits == 0) return false;
    long exponent = 0;
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        ++at;
        bool negative = false;
        if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
        const size_t start = at;
        if (skipDigits(text, at) == 0) return false;
        // The cap keeps a long run of exponent digits from overflowing; this figure serves the
        // decimals alone, the value comes from from_chars.
        for (size_t i = start; i < at; ++i) exponent = std::min(exponent * 10 + (text[i] - '0'), 100000L);
        if (negative) exponent = -exponent;
    }
    // Anything left over makes the cell text, as in "12 kg".
    if (at != text.size()) return false;
    double value = 0;
    const auto [end, error] = std::from_chars(text.data() + numberStart, text.data() + text.size(), value);
    // A number too large for a double, such as 1e999, also stays text. The cell is not touched
    // before this point, so cellOf can go on using it.
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return false;
    cell.kind = TableFileCell::Number;
    cell.number = value;
    // The exponent moves the point: "1.25e1" shows 2 - 1 = 1 decimal, "5e-3" shows 3, and "1.5e3"
    // comes to -2 and is raised to 0.
    cell.decimals = unsigned(std::clamp(long(fraction) - exponent, 0L, long(kMaxDecimals)));
    return true;
}

TableFileCell cellOf(Field field) {
    TableFileCell cell;
    // An empty cell is blank even when it was quoted.
    if (field.text.empty()) return cell;
    if (!field.quoted && readNumber(field.text, cell)) {
        cell.text = std::move(field.text);
        return cell;
    }
    cell.kind = TableFileCell::Text;
    cell.text = std::move(field.text);
    return cell;
}

}  // namespace

std::string readTableFile(std::string_view bytes, TableFile& table) {
    table = TableFile{};
    if (bytes.size() > kMaxTableFileBytes) return "the file is larger than " + std::to_string(kMaxTableFileBytes) + " bytes";
    if (bytes.substr(0, kByteOrderMark.size()) == kByteOrderMark) bytes.remove_prefix(kByteOrderMark.size());
    // Once this holds, the reader may go byte by byte: tabs, quotes and line ends never occur
    // inside a longer UTF-8 character.
    if (!isUtf8Text(bytes)) return "the file is no UTF-8 text";
    // Needs its own test, because readLine would turn empty text into one empty header without an
    // error.
    if (bytes.empty()) return "the file holds no line of column headers";
    LineReader reader(bytes);
    std::vector<Field> fields;
    TableFile read;
    std::string error = reader.readLine(fields);
    for (Field& field : fields) read.headers.push_back(std::move(field.text));
    // The headers count towards the cell limit too. Moving their texts out has left the number of
    // fields as it was.
    size_t cells = fields.size();
    while (error.empty() && !reader.atEnd()) {
        error = reader.readLine(fields);
        cells += fields.size();
        // Tested before the row is added, so exactly kMaxTableRows rows pass and the next one is
        // refused.
        if (error.empty() && read.rows.size() == kMaxTableRows)
            error = "the file holds more than " + std::to_string(kMaxTableRows) + " rows";
        if (error.empty() && cells > kMaxTableCells)
            error = "the file holds more than " + std::to_string(kMaxTableCells) + " cells";
        if (!error.empty()) break;
        std::vector<TableFileCell> row;
        row.reserve(fields.size());
        for (Field& field : fields) row.push_back(cellOf(std::move(field)));
        read.rows.push_back(std::move(row));
    }
    if (!error.empty()) return error;
    // The caller's table was emptied at the start and is filled only here, so a failure halfway
    // leaves no partial rows in it.
    table = std::move(read);
    return {};
}

}  // namespace zylsheet
