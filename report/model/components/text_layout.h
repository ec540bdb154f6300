#pragma once
// Layout of report texts: font heights of the fixed point sizes and the
// word-wrapping line breaker, both independent of any component.
#include <windows.h>

#include <vector>

// One line of a text: its first byte and its length in bytes.
struct repTextLine {
    int start = 0;
    int length = 0;
};

// The font height in page units (a negative character height) of a point
// size from 4 to 72; FALSE for other sizes, which keep the height they have.
BOOL repFontHeightForPointSize(int pointSize, int& height);

// Breaks `length` bytes of UTF-8 text into lines measured in `measure`'s
// selected font. Single-line texts are one line; with word wrapping a
// line ends before the word that makes it wider than `width`. Only blanks
// separate words; a carriage return, a line feed or both end a line.
// Returns the number of lines; an empty text has none.
int repBreakLines(HDC measure, const char* text, int length, BOOL singleLine, BOOL wordBreak, int width,
                  std::vector<repTextLine>& lines);
