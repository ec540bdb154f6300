// DrawText: formatted text in a rectangle (lines, word breaks, ellipses,
// alignment, tabs, prefixes) and its measuring mode DT_CALCRECT.
#include "text.h"

#include <cmath>

using namespace gdi;

namespace {

const QString kEllipsis = QStringLiteral("...");

// "&x" marks a mnemonic (the '&' is dropped), "&&" is a literal '&'.
QString withoutPrefixes(const QString& s) {
    // "a&b&&c&" becomes "ab&c": an '&' with a successor is skipped and the successor copied
    // unseen, so the second of a pair survives, and a trailing '&' is dropped.
    QString out;
    for (int i = 0; i < s.size(); ++i) {
        if (s[i] == QLatin1Char('&') && i + 1 < s.size()) ++i;
        else if (s[i] == QLatin1Char('&')) continue;
        out += s[i];
    }
    return out;
}

// Measures, breaks and draws lines in device units. The font is held by reference and must outlive
// the layout.
struct Layout {
    const RealFont& font;
    double tabWidth;  // 0: tabs are not expanded
    UINT format;

    // Width of a line, tabs moved to the next stop.
    double width(const QString& line) const {
        if (tabWidth <= 0) return textWidth(font, line);
        double x = 0;
        const QStringList parts = line.split(QLatin1Char('\t'));
        for (int i = 0; i < parts.size(); ++i) {
            // The next stop is strictly to the right: with stops every 40, x = 50 moves to 80, and
            // so does x = 40. The small term keeps a position a rounding error short of a stop
            // from advancing by almost nothing.
            if (i > 0) x = (std::floor(x / tabWidth + 1e-9) + 1) * tabWidth;
            x += textWidth(font, parts[i]);
        }
        return x;
    }

    // Greedy word wrap; a word wider than the rectangle stays whole.
    QStringList wrap(const QString& paragraph, double maxWidth) const {
        // An empty paragraph still gives one empty line, so blank lines keep their height.
        QStringList lines;
        QString current;
        const QStringList words = paragraph.split(QLatin1Char(' '));
        for (const QString& word : words) {
            QString candidate = current.isEmpty() ? word : current + QLatin1Char(' ') + word;
            if (!current.isEmpty() && width(candidate) > maxWidth) {
                lines << current;
                current = word;
            } else {
                current = candidate;
            }
        }
        lines << current;
        return lines;
    }

    // Shortens a line to fit with "..." at its end, or for paths in the
    // middle (keeping the file name).
    QString ellipsize(const QString& line, double maxWidth) const {
        if (width(line) <= maxWidth) return line;
        if (format & DT_PATH_ELLIPSIS) {
            int slash = std::max(line.lastIndexOf(QLatin1Char('\\')), line.lastIndexOf(QLatin1Char('/')));
            if (slash > 0) {
                // The tail starts with the separator and is never cut; only the head shrinks, so a
                // long file name can still exceed maxWidth.
                QString head = line.left(slash), tail = line.mid(slash);
                while (!head.isEmpty() && width(head + kEllipsis + tail) > maxWidth) head.chop(1);
                return head + kEllipsis + tail;
            }
        }
        QString head = line;
        while (!head.isEmpty() && width(head + kEllipsis) > maxWidth) head.chop(1);
        if (format & DT_WORD_ELLIPSIS) {
            // Cut at a word boundary when there is one.
            int space = head.lastIndexOf(QLatin1Char(' '));
            // If the cut already falls at the end of a word the head stays whole. "hello big
            // world" cut to "hello bi" is followed by 'g' and falls back to "hello"; cut to "hello
            // big" it is kept.
            if (space > 0 && space < line.size() && line[head.size()] != QLatin1Char(' ')) head = head.left(space);
        }
        return head + kEllipsis;
    }

    void draw(DC& dc, QPainter* p, double x, double top, const QString& line) const {
        if (tabWidth <= 0) {
            drawLine(dc, p, font, x, top, line);
            return;
        }
        // Must follow the same tab arithmetic as width(), or centred and right-aligned lines would
        // be placed by a width they do not have.
        double at = 0;
        const QStringList parts = line.split(QLatin1Char('\t'));
        for (int i = 0; i < parts.size(); ++i) {
            if (i > 0) at = (std::floor(at / tabWidth + 1e-9) + 1) * tabWidth;
            drawLine(dc, p, font, x + at, top, parts[i]);
            at += textWidth(font, parts[i]);
        }
    }
};

}  // namespace

int DrawText(HDC hdc, LPCSTR text, int count, LPRECT rect, UINT format) {
    DC* dc = dcOf(hdc);
    if (!dc || !rect || !text) return 0;
    int tabChars = 8;
    if (format & DT_TABSTOP) {
        // The high byte carries the tab size instead of flags.
        tabChars = static_cast<int>((format >> 8) & 0xFF);
        // The byte is cleared so that its tab size is not read as the flags sharing those bits,
        // DT_CALCRECT and DT_NOCLIP among them.
        format &= ~0xFF00u;
    }
    QString s = fromText(text, count);
    // Done before any measuring, so dropped '&' characters take no width.
    if (!(format & DT_NOPREFIX)) s = withoutPrefixes(s);

    RealFont font = selectedFont(*dc);
    double average = font.metrics().averageCharWidth();
    Layout layout{font, (format & DT_EXPANDTABS) ? tabChars * average : 0.0, format};
    if (!(format & DT_EXPANDTABS)) s.replace(QLatin1Char('\t'), QLatin1Char(' '));
    int lineHeight = font.height() + ((format & DT_EXTERNALLEADING) ? font.externalLeading : 0);

    QRect box = dc->toDeviceRect(*rect);
    QStringList lines;
    if (format & DT_SINGLELINE) {
        s.remove(QLatin1Char('\r'));
        s.remove(QLatin1Char('\n'));
        lines << s;
    } else {
        // Pairs go first; otherwise "\r\n" would turn into two line breaks.
        s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        const QStringList paragraphs = s.split(QLatin1Char('\n'));
        for (const QString& para : paragraphs)
            lines << ((format & DT_WORDBREAK) ? layout.wrap(para, box.width()) : QStringList{para});
    }
    // Runs after wrapping, on each line by itself, and before the widths are taken, so DT_CALCRECT
    // measures the shortened text.
    if (format & (DT_END_ELLIPSIS | DT_WORD_ELLIPSIS | DT_PATH_ELLIPSIS))
        for (QString& line : lines) line = layout.ellipsize(line, box.width());

    double widest = 0;
    for (const QString& line : lines) widest = std::max(widest, layout.width(line));
    int total = lineHeight * static_cast<int>(lines.size());

    int top = box.top();
    bool single = (format & DT_SINGLELINE) != 0;
    // With a box 40 high and a line of 20, centring starts 10 below the top and bottom alignment
    // 20 below.
    if (single && (format & DT_VCENTER)) top = box.top() + (box.height() - lineHeight) / 2;
    else if (single && (format & DT_BOTTOM)) top = box.bottom() + 1 - lineHeight;
    int result = dc->toLogicalHeight(total);
    // For these alignments the result runs from the top of the box to the bottom of the text: 30
    // and 40 in that example, not the line height of 20.
    if (single && (format & (DT_VCENTER | DT_BOTTOM))) result = dc->toLogicalHeight(top - box.top() + lineHeight);

    if (format & DT_CALCRECT) {
        // Wrapped text keeps the rectangle's width unless a word is wider.
        if ((format & DT_WORDBREAK) && !single) widest = std::max<double>(widest, box.width());
        // Rounds up so the text fits, while the small subtraction keeps a width like 30.0000000001
        // from becoming 31.
        int w = dc->toLogicalWidth(std::ceil(widest - 1e-6));
        int h = dc->toLogicalHeight(total);
        // Left and top stay fixed. On an axis with a negative scale the logical extent is
        // subtracted, so the rectangle still grows right and down on the device.
        rect->right = rect->left + (dc->scaleX() < 0 ? -w : w);
        rect->bottom = rect->top + (dc->scaleY() < 0 ? -h : h);
        return dc->toLogicalHeight(total);
    }

    PaintScope scope(*dc, false);
    if (scope.skip()) return result;
    QPainter* p = scope.painter();
    // Intersects with the clip PaintScope has already applied; replacing it would let text escape
    // the DC's own clip region.
    if (!(format & DT_NOCLIP)) p->setClipRect(box, Qt::IntersectClip);
    for (const QString& line : lines) {
        double w = layout.width(line);
        double x = box.left();
        if (format & DT_CENTER) x = box.left() + (box.width() - w) / 2.0;
        else if (format & DT_RIGHT) x = box.left() + box.width() - w;
        // Centring can give a fractional x, so each line is moved to a whole device unit before
        // drawing.
        layout.draw(*dc, p, std::round(x), top, line);
        top += lineHeight;
    }
    return result;
}
