/*
 * Breaks UTF-8 text into byte ranges by walking it word by word and measuring from the line's
 * start after each word. The lines refer to the caller's text and copy nothing.
 */
#include "text_layout.h"

namespace {

bool endsWord(char c) { return c == ' ' || c == '\r' || c == '\n'; }

int widthOf(HDC measure, const char* text, int length) {
    SIZE size{0, 0};
    GetTextExtentPoint32(measure, text, length, &size);
    return size.cx;
}

}  // namespace

int repBreakLines(HDC measure, const char* text, int length, BOOL singleLine, BOOL wordBreak, int width,
                  std::vector<repTextLine>& lines) {
    lines.clear();
    if (!text || length <= 0) return 0;
    if (singleLine) {
        lines.push_back({0, length});
        return 1;
    }
    int p = 0;
    while (p < length) {
        int q = p;
        int words = 0;
        int lastWordFrom = p;   // where the last word's leading blanks begin
        int lastWordStart = p;  // its first character
        int lastWordEnd = p;    // behind its last character
        bool tooWide = false;
        for (;;) {
            lastWordFrom = q;
            while (q < length && text[q] == ' ') ++q;
            lastWordStart = q;
            while (q < length && !endsWord(text[q])) ++q;
            lastWordEnd = q;
            ++words;
            // Measured before the blanks behind the word are skipped, so they cannot make the line
            // too wide.
            tooWide = wordBreak && widthOf(measure, text + p, q - p) > width;
            while (q < length && text[q] == ' ') ++q;
            if (tooWide || q >= length || text[q] == '\r' || text[q] == '\n') break;
        }
        int next;
        // Only a second or later word moves to the next line; moving the first would start the
        // next line at the same place and gain nothing.
        if (tooWide && words > 1) {
            lines.push_back({p, lastWordFrom - p});
            next = lastWordStart;
        } else if (q < length && (text[q] == '\r' || text[q] == '\n')) {
            lines.push_back({p, q - p});
            next = q + 1;
            if (text[q] == '\r' && next < length && text[next] == '\n') ++next;
            // A text that ends in a line break gets an empty last line: "a\r\n" gives {0, 1} and
            // {3, 0}.
            if (next >= length) lines.push_back({length, 0});
        } else if (tooWide && q < length) {
            // A word wider than the line stands alone, whole.
            lines.push_back({p, q - p - (q > lastWordEnd ? 1 : 0)});
            next = q;
        } else {
            lines.push_back({p, length - p});
            next = length;
        }
        // Each round must move forward, or the loop would not end.
        p = next > p ? next : length;
    }
    return int(lines.size());
}
