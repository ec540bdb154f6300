/*
 * Works out where the record bar's lines go and turns the current record's cached values into
 * one-line texts. recordBarLines takes the fields of view 0 in order, formats each value, converts
 * it if it is a unit text and flattens line breaks last. The geometry functions depend on their
 * arguments alone.
 */
#include "record_bar_lines.h"

#include <cstring>

#include "document.h"
#include "util.h"
#include "zylutil/texts.h"

namespace {

// The field whose unit texts may come from 8-bit sources.
constexpr int kUnitFieldId = 24;

// A value written on one line: each line break or tab of a memo becomes a
// blank.
void flattenLines(std::string* text) {
    std::string flat;
    flat.reserve(text->size());
    for (size_t i = 0; i < text->size(); ++i) {
        const char c = (*text)[i];
        // Dropping the first half of a CR LF pair makes it one blank, not two.
        if (c == '\r' && i + 1 < text->size() && (*text)[i + 1] == '\n') continue;
        flat += c == '\r' || c == '\n' || c == '\t' ? ' ' : c;
    }
    *text = std::move(flat);
}

// Unit texts are converted in a buffer of 256 bytes: longer ones are cut
// first, between UTF-8 characters.
std::string convertedUnitText(const std::string& text) {
    char buffer[256] = {};
    // One byte stays free for the terminating zero, so at most 255 bytes are copied.
    size_t length = std::min(text.size(), sizeof buffer - 1);
    while (length > 0 && length < text.size() && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) --length;
    std::memcpy(buffer, text.data(), length);
    strHandleCharExtension(buffer, 1, sizeof buffer);
    return buffer;
}

}  // namespace

RecordBarGeometry recordBarGeometry(int clientWidth, int clientHeight, int toolBarHeight, int fontScale) {
    RecordBarGeometry g{};
    g.labelWidth = 2 * clientWidth / 5;
    g.firstTop = toolBarHeight + 7;
    // A client height of 200 and a tool bar height of 26 leave 167 pixels; 167 / 7 is 23, so the
    // step is 22.
    g.lineStep = (clientHeight - toolBarHeight - 7) / kRecordBarMaxFields - 1;
    g.lineHeight = 16 * fontScale / 100;
    return g;
}

bool recordBarLineFits(int top, int lineHeight, int clientHeight) { return top + lineHeight <= clientHeight - 5; }

bool recordBarLines(const CArcDoc& archive, std::vector<RecordBarLine>* lines) {
    lines->clear();
    // Cache rows count from the cache's top: position 105 with top 100 is row 5.
    const int row = archive.CurrentPosition() - archive.CacheTop();
    if (row < 0 || row >= kCacheRows || row >= archive.CachedRows()) return false;
    const std::vector<ARC_FIELD>& fields = archive.FieldTable();
    for (int index : archive.ViewMap(0)) {
        if (static_cast<int>(lines->size()) == kRecordBarMaxFields) break;
        // An index outside the field table is skipped and does not count towards the seven lines.
        if (index < 0 || index >= static_cast<int>(fields.size())) continue;
        const ARC_FIELD& field = fields[index];
        RecordBarLine line;
        line.name.assign(field.name, strnlen(field.name, sizeof field.name));
        arcUtil().FormatFieldValue(field.type, archive.CacheValue(row, index), &line.value,
                                   archive.CacheFlags(row, index));
        if (field.id == kUnitFieldId) line.value = convertedUnitText(line.value);
        flattenLines(&line.value);
        lines->push_back(std::move(line));
    }
    return true;
}
