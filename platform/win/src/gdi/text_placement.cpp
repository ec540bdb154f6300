// Character placement with justification, and text with tab stops.
#include "text.h"

#include <cmath>

using namespace gdi;

namespace {

// The characters of UTF-8 text (surrogate pairs as one) with the device
// width of the text up to the end of each.
std::vector<QString> charactersOf(const QString& s) {
    std::vector<QString> out;
    for (int i = 0; i < s.size(); ++i) {
        const int n = (s[i].isHighSurrogate() && i + 1 < s.size()) ? 2 : 1;
        out.push_back(s.mid(i, n));
        i += n - 1;
    }
    return out;
}

}  // namespace

// The count must be explicit here: -1 is refused, although fromText takes it. On return nGlyphs
// holds the number of characters, a surrogate pair counting as one, and the result packs the width
// into the low word and the line height into the high word.
DWORD GetCharacterPlacement(HDC hdc, LPCSTR text, int count, int maxExtent, GCP_RESULTS* results, DWORD flags) {
    DC* dc = dcOf(hdc);
    if (!dc || !results || count < 0 || (!text && count > 0)) return 0;
    const RealFont f = selectedFont(*dc);
    const std::vector<QString> characters = charactersOf(fromText(text, count));
    if (characters.size() > results->nGlyphs && results->lpDx) return 0;
    // Advances from the rounded widths of the prefixes, so that they add up
    // to the width of the whole text.
    std::vector<int> advances;
    QString prefix;
    int before = 0;
    for (const QString& c : characters) {
        prefix += c;
        const int upTo = dc->toLogicalWidth(textWidth(f, prefix));
        // With prefixes 3.4, 6.8 and 10.2 wide rounded to 3, 7 and 10, the advances are 3, 4 and
        // 3; rounding each character alone would lose a unit.
        advances.push_back(upTo - before);
        before = upTo;
    }
    int width = before;
    if ((flags & GCP_JUSTIFY) && maxExtent > width && !advances.empty()) {
        std::vector<size_t> gaps;
        for (size_t i = 0; i < characters.size(); ++i)
            if (characters[i] == QStringLiteral(" ")) gaps.push_back(i);
        // Text without spaces is stretched between its characters. The last one gets nothing, so a
        // single character keeps its width.
        if (gaps.empty())
            for (size_t i = 0; i + 1 < characters.size(); ++i) gaps.push_back(i);
        if (!gaps.empty()) {
            const int extra = maxExtent - width;
            // The differences of running shares spend the whole extra: 10 units over 3 gaps give
            // 3, 3 and 4.
            for (size_t k = 0; k < gaps.size(); ++k)
                advances[gaps[k]] += int(extra * (k + 1) / gaps.size() - extra * k / gaps.size());
            width = maxExtent;
        }
    }
    if (results->lpDx)
        for (size_t i = 0; i < advances.size(); ++i) results->lpDx[i] = advances[i];
    if (results->lpClass)
        for (size_t i = 0; i < advances.size() && i < results->nGlyphs; ++i) results->lpClass[i] = GCPCLASS_LATIN;
    results->nGlyphs = UINT(advances.size());
    results->nMaxFit = int(advances.size());
    return DWORD(MAKELONG(width, dc->toLogicalHeight(f.height())));
}

LONG TabbedTextOut(HDC hdc, int x, int y, LPCSTR text, int count, int tabCount, const INT* tabs, int tabOrigin) {
    DC* dc = dcOf(hdc);
    if (!dc || count < 0 || (!text && count > 0)) return 0;
    TEXTMETRIC metrics{};
    GetTextMetrics(hdc, &metrics);
    // At least 1, because the search for a default stop divides by it.
    const int defaultStop = std::max<LONG>(1, 8 * metrics.tmAveCharWidth);
    int at = x;
    int from = 0;
    // Runs one step past the last character, so that the end of the text closes the last run as a
    // tab does.
    for (int i = 0; i <= count; ++i) {
        if (i < count && text[i] != '\t') continue;
        SIZE size{0, 0};
        GetTextExtentPoint32(hdc, text + from, i - from, &size);
        if (!TextOut(hdc, at, y, text + from, i - from)) return 0;
        at += size.cx;
        if (i < count) {
            // The next stop beyond the text so far.
            int stop = 0;
            // The first stop beyond the position wins, so the stops must ascend.
            for (int k = 0; k < tabCount && tabs; ++k)
                if (tabOrigin + tabs[k] > at) {
                    stop = tabOrigin + tabs[k];
                    break;
                }
            // With no given stop left, stops repeat every defaultStop units from the origin: for
            // origin 0 and defaultStop 56, position 60 moves to (60 / 56 + 1) * 56 = 112.
            if (stop == 0) stop = tabOrigin + ((at - tabOrigin) / defaultStop + 1) * defaultStop;
            at = stop;
        }
        from = i + 1;
    }
    return MAKELONG(at - x, metrics.tmHeight);
}
