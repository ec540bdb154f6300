// The pages of the information records (A: energy filter, stage and
// microscope; B: microanalysis and its further values; C: acquisition):
// section headings and rows of a bold label, a value and a unit. Missing
// records read as zeros and empty texts, so a page shows all its sections.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "helpers.h"
#include "print_job.h"

namespace spectra_print {

namespace {

// Records by their index in the job (module strings 1220 to 1225).
enum Record { kEftem, kMicroscope, kStage, kMas, kMasOptions, kTad };

// The kind decides both how PageWriter::write lays a row out and how valueOf reads its bytes, so a
// new kind needs a look at both. One that valueOf does not know yields an empty value beside its
// label.
enum class Kind {
    Heading,     // a section heading in the large font
    Sub,         // a sub-heading: the label alone
    Text,        // text at the offset, `size` bytes at most
    Number,      // f64 with `decimals`
    General,     // f64 as "%.8lG"
    Integer,     // i32 as "%d"
    Choice,      // module string `base` + u16 at the offset, `size` choices
    Projection,  // module string 1266, 1267 or 1272 for the u32 at the offset
    Options,     // the key and value lines of the record
};

// The tables fill this by position, so the order of the members matters, and members left out at
// the end keep their defaults. The offset counts bytes from the start of the record. A label of 0
// on a text row means no label: the text is then wrapped across the frame.
struct Row {
    UINT label;
    Kind kind;
    Record record;
    size_t offset = 0;
    int decimals = 0;
    const char* unit = "";
    UINT base = 0;
    size_t size = 0;
};

constexpr const char* kMicro = "\xC2\xB5";

using Rows = std::vector<Row>;

// Rows stand in printing order, not in the order of the record: the text at offset 0 comes after
// those at 80 and 208. The offsets are the record's binary layout and must not be renumbered when
// rows move.
Rows pageA() {
    // The units are UTF-8 bytes. The unit of 6063 is written as two literals because an A straight
    // after \xB5 would be read as one more hex digit.
    Rows r = {{6020, Kind::Heading, kEftem},
              {6021, Kind::Text, kEftem, 80, 0, "", 0, 128},
              {6022, Kind::Text, kEftem, 208, 0, "", 0, 128},
              {6023, Kind::Text, kEftem, 0, 0, "", 0, 80},
              {6024, Kind::Number, kEftem, 344, 0, "x"},
              {6025, Kind::Number, kEftem, 336, 3, "kV"},
              {6026, Kind::Number, kEftem, 376, 2, "el/\xC2\xB5m\xC2\xB2s"},
              {6027, Kind::Number, kEftem, 368, 2, "el/\xC2\xB5m\xC2\xB2"},
              {6028, Kind::Number, kEftem, 384, 2, "s"},
              {6029, Kind::Number, kEftem, 352, 1, "nm\xC2\xB2"},
              {6030, Kind::Number, kEftem, 360, 1, "K"},
              {6070, Kind::Heading, kStage},
              {6071, Kind::Number, kStage, 0, 1, "nm"},
              {6072, Kind::Number, kStage, 8, 1, "nm"},
              {6073, Kind::Number, kStage, 16, 1, "nm"},
              {6074, Kind::Number, kStage, 24, 3, "\xC2\xB0"},
              {6075, Kind::Number, kStage, 32, 3, "\xC2\xB0"},
              {6040, Kind::Heading, kMicroscope},
              {6041, Kind::Text, kMicroscope, 0, 0, "", 0, 64},
              {6042, Kind::Sub, kMicroscope},
              {6043, Kind::Text, kMicroscope, 64, 0, "", 0, 64},
              {6044, Kind::Text, kMicroscope, 128, 0, "", 0, 64},
              {6045, Kind::Sub, kMicroscope},
              {6046, Kind::Choice, kMicroscope, 296, 0, "", 1260, 2},
              {6047, Kind::Choice, kMicroscope, 298, 0, "", 1262, 2},
              {6048, Kind::Choice, kMicroscope, 300, 0, "", 1266, 2},
              {6049, Kind::Choice, kMicroscope, 302, 0, "", 1270, 3},
              {6050, Kind::Choice, kMicroscope, 304, 0, "", 1268, 2},
              {6051, Kind::Text, kMicroscope, 306, 0, "", 0, 40},
              {6052, Kind::Number, kMicroscope, 256, 1, "x"},
              {6053, Kind::Number, kMicroscope, 288, 3},
              {6054, Kind::Sub, kMicroscope},
              {6055, Kind::Number, kMicroscope, 192, 2, "\xC2\xB5m"},
              {6056, Kind::Number, kMicroscope, 200, 2, "mrad"},
              {6057, Kind::Number, kMicroscope, 208, 2, "\xC2\xB5m"},
              {6058, Kind::Number, kMicroscope, 216, 2, "\xC2\xB5m"},
              {6059, Kind::Number, kMicroscope, 224, 2, "\xC2\xB5m"},
              {6060, Kind::Sub, kMicroscope},
              {6061, Kind::Number, kMicroscope, 264, 2, "nm"},
              {6062, Kind::Number, kMicroscope, 272, 2, "mm"},
              {6063, Kind::Number, kMicroscope, 240, 2, "\xC2\xB5" "A"},
              {6064, Kind::Number, kMicroscope, 248, 2, "\xC2\xB5m/eV"},
              {6065, Kind::Number, kMicroscope, 232, 2, "eV"},
              {6066, Kind::Number, kMicroscope, 280, 2}};
    return r;
}

Rows pageB() {
    // The fields are packed without padding: the 10-byte text at 48 is followed by a double at 58.
    // Many doubles are therefore unaligned and have to go through read().
    Rows r = {{6080, Kind::Heading, kMas},
              {6081, Kind::Sub, kMas},
              {6082, Kind::Number, kMas, 0, 3, "kV"},
              {6083, Kind::Number, kMas, 8, 2, "\xC2\xB5" "A"},
              {6084, Kind::Number, kMas, 16, 2, "nA"},
              {6085, Kind::Number, kMas, 24, 2, "nm"},
              {6086, Kind::Number, kMas, 32, 3, "x (mm)"},
              {6087, Kind::Number, kMas, 40, 2, "\xC2\xB5" "A"},
              {6088, Kind::Text, kMas, 48, 0, "", 0, 10},
              {6090, Kind::Sub, kMas},
              {6091, Kind::Number, kMas, 58, 2, "nm"},
              {6092, Kind::Number, kMas, 66, 3, "\xC2\xB0"},
              {6093, Kind::Number, kMas, 74, 3, "\xC2\xB0"},
              {6094, Kind::Number, kMas, 82, 3},
              {6095, Kind::Number, kMas, 90, 3},
              {6096, Kind::Number, kMas, 98, 3},
              {6100, Kind::Sub, kMas},
              {6101, Kind::Number, kMas, 106, 2, "ms"},
              {6102, Kind::Number, kMas, 114, 2, "ms"},
              {6103, Kind::Number, kMas, 122, 2, "mR"},
              {6104, Kind::Text, kMas, 130, 0, "", 0, 10},
              {6110, Kind::Sub, kMas},
              {6111, Kind::Number, kMas, 140, 3, "\xC2\xB0"},
              {6112, Kind::Number, kMas, 148, 3, "\xC2\xB0"},
              {6113, Kind::General, kMas, 156, 0, "sR"},
              {6114, Kind::Number, kMas, 164, 3, "s"},
              {6115, Kind::Number, kMas, 172, 3, "s"},
              {6116, Kind::Text, kMas, 252, 0, "", 0, 10},
              {6120, Kind::Sub, kMas}};
    // Nine doubles under labels 6121 to 6129, at 180 to 244. The last one ends at 252, where the
    // text of row 6116 begins.
    for (UINT i = 0; i < 9; ++i) r.push_back({6121 + i, Kind::General, kMas, 180 + 8 * i, 0, "cm"});
    r.push_back({6140, Kind::Heading, kMasOptions});
    // Has label 0 too, but write() tests for the Options kind before it tests for a missing label.
    r.push_back({0, Kind::Options, kMasOptions});
    return r;
}

Rows pageC() {
    // Packed like page B: the integer at 752 is followed by a double at 756, and the 100 bytes of
    // text at 956 end where the double at 1056 starts.
    return {{6400, Kind::Heading, kTad},
            {6401, Kind::Sub, kTad},
            {0, Kind::Text, kTad, 956, 0, "", 0, 100},
            {6410, Kind::Sub, kTad},
            {6411, Kind::Number, kTad, 756, 1, "s"},
            {6412, Kind::Integer, kTad, 752},
            {6420, Kind::Sub, kTad},
            {6421, Kind::Number, kTad, 888, 3, "keV"},
            {6422, Kind::Number, kTad, 948, 3, "mrad"},
            {6423, Kind::Number, kTad, 940, 5, "mrad"},
            {6424, Kind::Number, kTad, 932, 5, "mm"},
            {6428, Kind::Number, kTad, 1064, 5, "nm"},
            {6429, Kind::Number, kTad, 1056, 5, "nA"},
            {6413, Kind::Sub, kTad},
            {6414, Kind::Number, kTad, 764, 8, "nA"},
            {6433, Kind::Text, kTad, 788, 0, "", 0, 100},
            {6432, Kind::Projection, kTad, 896},
            {6430, Kind::Number, kTad, 900, 5, "X"},
            {6425, Kind::Number, kTad, 908, 5, "\xC2\xB5m"},
            {6427, Kind::Number, kTad, 916, 5, "\xC2\xB5m"},
            {6426, Kind::Number, kTad, 924, 5, "\xC2\xB5m"}};
}

// Copies the bytes because a field may lie at an unaligned address. A field that does not fit
// wholly in the record reads as zero: in 100 bytes a double at 92 is read, one at 96 gives 0.
template <class T>
T read(const Job& job, Record record, size_t offset) {
    T value{};
    const std::vector<BYTE>& bytes = job.records[record];
    if (offset + sizeof value <= bytes.size()) std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

std::string readText(const Job& job, Record record, size_t offset, size_t most) {
    const std::vector<BYTE>& bytes = job.records[record];
    if (offset >= bytes.size()) return "";
    const char* at = reinterpret_cast<const char*>(bytes.data() + offset);
    // Stops at the first NUL, at the field's size or at the end of the record, whichever comes
    // first, so a field filled to its last byte needs no terminator.
    return std::string(at, strnlen(at, std::min(most, bytes.size() - offset)));
}

// Strips newlines as well, which matters for optionLines: it splits at the carriage return, so
// with CR LF endings each following line starts with the line feed.
std::string trimmed(const std::string& s) {
    const size_t first = s.find_first_not_of(" \t\n");
    if (first == std::string::npos) return "";
    return s.substr(first, s.find_last_not_of(" \t\n") - first + 1);
}

// The key and value lines of the options record ("key:value", lines
// separated by carriage returns).
std::vector<std::pair<std::string, std::string>> optionLines(const Job& job) {
    std::vector<std::pair<std::string, std::string>> lines;
    // Takes the whole record up to its first NUL.
    const std::string text = readText(job, kMasOptions, 0, job.records[kMasOptions].size());
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\r', start);
        // The last line needs no carriage return.
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(start, end - start);
        const size_t colon = line.find(':');
        // Splits at the first colon, so "Time: 12:30" becomes "Time:" and "12:30". A line without
        // a colon is left out.
        if (colon != std::string::npos) lines.emplace_back(trimmed(line.substr(0, colon)) + ":", trimmed(line.substr(colon + 1)));
        // May step one past the end of the text, which the loop condition takes as the end.
        start = end + 1;
    }
    return lines;
}

// Gives an empty string for the kinds that have no single value, and for choice numbers out of
// range.
std::string valueOf(const Job& job, const Row& row) {
    char text[64] = "";
    switch (row.kind) {
    case Kind::Text: return readText(job, row.record, row.offset, row.size);
    case Kind::Number: return vurFormatNumber(text, read<double>(job, row.record, row.offset), row.decimals);
    case Kind::General: return vurFormatNumberEx(text, "%.8lG", read<double>(job, row.record, row.offset));
    case Kind::Integer: return std::to_string(read<INT>(job, row.record, row.offset));
    case Kind::Choice: {
        // Values from a file: only the choices the strings have.
        const WORD v = read<WORD>(job, row.record, row.offset);
        // Row 6049 has base 1270 and size 3: a stored 2 gives string 1272, a stored 3 prints
        // nothing.
        return v < row.size ? vurString(row.base + v) : "";
    }
    case Kind::Projection: {
        const DWORD v = read<DWORD>(job, row.record, row.offset);
        // A table, because the third string does not follow on from the first two.
        constexpr UINT kTexts[] = {1266, 1267, 1272};
        return v < 3 ? vurString(kTexts[v]) : "";
    }
    default: return "";
    }
}

// One page's rows under each other; the label column as wide as the
// widest label of the page and a fifth.
class PageWriter {
public:
    // Keeps a reference, so the job must outlive the writer. Its fonts and frame must be set
    // before write() is called.
    explicit PageWriter(Job& job) : job_(job) {}

    // Goes over the rows twice: first to find the widest label, then to draw, since the value
    // column cannot be placed until all labels are measured. Option keys count as labels and are
    // measured with the rest.
    void write(const Rows& rows) {
        int widest = 0;
        for (const Row& row : rows) {
            // Headings are left out because they stand on a line of their own, in another font,
            // and would push the values to the right.
            if (row.kind != Kind::Heading && row.label) widest = std::max(widest, textWidth(job_, job_.bold, vurString(row.label)));
            if (row.kind == Kind::Options)
                for (const auto& [key, value] : optionLines(job_)) widest = std::max(widest, textWidth(job_, job_.bold, key));
        }
        // A widest label of 300 gives a column of 360.
        labelWidth_ = widest + widest / 5;
        // The sample text sets a width for numbers, so the units of a page line up whatever its
        // values are.
        valueWidth_ = textWidth(job_, job_.regular, "-0000000.00000");
        y_ = job_.frame.top;
        bool first = true;
        for (const Row& row : rows) {
            if (row.kind == Kind::Heading) {
                // Space goes above each heading except one that opens the page.
                if (!first) y_ += job_.lineStep;
                textAt(job_, job_.large, x(), y_, vurString(row.label));
                y_ += job_.lineStep;
            } else if (row.kind == Kind::Options) {
                // Each option takes a line of its own; an empty record leaves its heading with
                // nothing below.
                for (const auto& [key, value] : optionLines(job_)) line(key, value, "", false);
            } else if (row.kind == Kind::Sub) {
                textAt(job_, job_.bold, x(), y_, vurString(row.label));
                y_ += job_.halfLineStep;
            } else if (row.label == 0) {
                wrapped(valueOf(job_, row));
            } else {
                // Numbers are set to the right, so that those with the same decimals line up;
                // texts and choices start at the left of the column.
                const bool isNumber = row.kind == Kind::Number || row.kind == Kind::General || row.kind == Kind::Integer;
                line(vurString(row.label), valueOf(job_, row), row.unit, isNumber);
            }
            first = false;
        }
    }

private:
    int x() const { return job_.frame.left; }

    // The label, value and unit share one y, and the step down comes last. With x = 50, a label
    // column of 360, a value column of 200 and p10 = 100, the value box runs from 410 to 610 and
    // the unit starts at 660.
    void line(const std::string& label, const std::string& value, const std::string& unit, bool rightAligned) {
        textAt(job_, job_.bold, x(), y_, label);
        const int valueX = x() + labelWidth_;
        if (rightAligned) {
            textIn(job_, job_.regular, RECT{valueX, y_, valueX + valueWidth_, y_ + job_.lineStep}, value, DT_RIGHT | DT_TOP);
        } else {
            textAt(job_, job_.regular, valueX, y_, value);
        }
        // A long text can run past the value column without meeting a unit, because the tables
        // give text rows an empty one.
        textAt(job_, job_.regular, valueX + valueWidth_ + job_.p10 / 2, y_, unit);
        y_ += job_.halfLineStep;
    }

    void wrapped(const std::string& text) {
        // An empty text takes no space at all. The box needs no real height, as wrappedText works
        // it out and returns it.
        if (!text.empty()) y_ += wrappedText(job_, RECT{x(), y_, job_.frame.right, y_ + 1}, text) + job_.halfLineStep / 2;
    }

    Job& job_;
    int labelWidth_ = 0, valueWidth_ = 0, y_ = 0;
};

}  // namespace

// Comes after the first page has ended. vurPrintSlot clears the presence flags in every mode but
// 2, so in the others no page is started here and the result is true.
bool printRecordPages(Job& job) {
    const struct {
        Page page;
        Rows (*rows)();
    } pages[] = {{kPageA, &pageA}, {kPageB, &pageB}, {kPageC, &pageC}};
    // The tables are held as functions, so a page's rows are built only when that page is printed.
    for (const auto& p : pages) {
        // The same test gave `pageCount`, so the total in the footers holds. With records for A
        // and C the job has three pages, and these two are numbered 2 and 3.
        if (!job.hasPage(p.page)) continue;
        if (StartPage(job.dc) <= 0) return false;
        PageWriter(job).write(p.rows());
        // Has to come before EndPage, while the page can still be drawn on; it also moves the
        // number on for the next page.
        writeFooter(job);
        // Stops at the first failure without ending the document; vurPrintSlot then aborts the
        // job.
        if (EndPage(job.dc) <= 0) return false;
    }
    return true;
}

}  // namespace spectra_print
