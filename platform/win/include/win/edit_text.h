#pragma once
// Positions in an edit control's text (UTF-8, lines ended by "\n" or
// "\r\n"): characters, words and lines as the caret moves over them. A
// position is a byte offset on a character's first byte; "\r\n" counts as
// one character.
#include <cstddef>
#include <utility>
#include <string>
#include <vector>

namespace orv_win_detail::edit_text {

// The offsets at which the lines start; the first is 0.
std::vector<size_t> lineStarts(const std::string& text);
// The length of the line that starts at `start`, without its line end.
size_t lineLength(const std::string& text, size_t start);
// The line (an index into `starts`) that holds the position.
size_t lineOf(const std::vector<size_t>& starts, size_t position);

// One character on, or back.
size_t nextPosition(const std::string& text, size_t position);
size_t previousPosition(const std::string& text, size_t position);
// The start of the next word (past this word and the blanks after it), or
// of this word (the previous one at its start), as Ctrl+Right and
// Ctrl+Left go. A line end stops both.
size_t nextWord(const std::string& text, size_t position);
size_t previousWord(const std::string& text, size_t position);
// The word around the position (for a double click): its start and end.
std::pair<size_t, size_t> wordAround(const std::string& text, size_t position);

}  // namespace orv_win_detail::edit_text
