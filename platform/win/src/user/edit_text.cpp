/*
 * Finds line, character and word boundaries in UTF-8 text held as bytes; positions are byte
 * offsets from 0 to the text's size. lineStarts builds a table of line offsets, lineOf searches
 * it, and lineLength measures a line from one of its entries. The stepping functions cross a whole
 * UTF-8 sequence or a CR LF pair at once, so a caller starting on a boundary stays on one. Nothing
 * is kept between calls, so the table must be rebuilt when the text changes.
 */
#include "win/edit_text.h"

#include <algorithm>
#include <cctype>

namespace orv_win_detail::edit_text {

namespace {

bool continuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Letters, digits and every character beyond ASCII make words.
bool wordCharacter(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u >= 0x80 || std::isalnum(u) || c == '_';
}

bool lineEnd(char c) { return c == '\n' || c == '\r'; }

}  // namespace

std::vector<size_t> lineStarts(const std::string& text) {
    std::vector<size_t> starts{0};
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\n') starts.push_back(i + 1);
    return starts;
}

size_t lineLength(const std::string& text, size_t start) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    // The end > start test keeps an empty line from looking at the byte before its own start.
    if (end > start && text[end - 1] == '\r') --end;
    return end - start;
}

size_t lineOf(const std::vector<size_t>& starts, size_t position) {
    // upper_bound finds the first start beyond the position, so the line is the one before it:
    // with starts {0, 3, 6}, position 3 gives 2 - 1 = 1. The leading 0 in the table keeps the
    // subtraction from wrapping.
    return static_cast<size_t>(std::upper_bound(starts.begin(), starts.end(), position) - starts.begin()) - 1;
}

size_t nextPosition(const std::string& text, size_t position) {
    if (position >= text.size()) return text.size();
    if (text.compare(position, 2, "\r\n") == 0) return position + 2;
    ++position;
    while (position < text.size() && continuationByte(text[position])) ++position;
    return position;
}

size_t previousPosition(const std::string& text, size_t position) {
    if (position == 0) return 0;
    position = std::min(position, text.size());
    if (position >= 2 && text.compare(position - 2, 2, "\r\n") == 0) return position - 2;
    --position;
    while (position > 0 && continuationByte(text[position])) --position;
    return position;
}

size_t nextWord(const std::string& text, size_t position) {
    if (position >= text.size()) return text.size();
    if (lineEnd(text[position])) return nextPosition(text, position);
    while (position < text.size() && wordCharacter(text[position])) ++position;
    // From 0 in "foo, bar" the steps are 3 after the word, 4 after the comma and 5 after the
    // blank.
    if (position < text.size() && !wordCharacter(text[position]) && !std::isspace(static_cast<unsigned char>(text[position])))
        ++position;  // a mark between words counts as one
    while (position < text.size() && !lineEnd(text[position]) && std::isspace(static_cast<unsigned char>(text[position])))
        ++position;
    return position;
}

size_t previousWord(const std::string& text, size_t position) {
    position = std::min(position, text.size());
    if (position == 0) return 0;
    if (lineEnd(text[position - 1])) return previousPosition(text, position);
    while (position > 0 && !lineEnd(text[position - 1]) && std::isspace(static_cast<unsigned char>(text[position - 1])))
        --position;
    if (position > 0 && !wordCharacter(text[position - 1]) && !lineEnd(text[position - 1])) return position - 1;
    while (position > 0 && wordCharacter(text[position - 1])) --position;
    return position;
}

std::pair<size_t, size_t> wordAround(const std::string& text, size_t position) {
    position = std::min(position, text.size());
    size_t start = position, end = position;
    while (start > 0 && wordCharacter(text[start - 1])) --start;
    while (end < text.size() && wordCharacter(text[end])) ++end;
    // No word touches the position, so a single character is taken; at a line end or the end of
    // the text the range stays empty.
    if (start == end && end < text.size() && !lineEnd(text[end])) end = nextPosition(text, end);
    return {start, end};
}

}  // namespace orv_win_detail::edit_text
