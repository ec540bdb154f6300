// TextOut, ExtTextOut and text extents.
#include "text.h"

#include <cmath>

namespace gdi {

// Draws and measures UTF-8 text with the font selected in the DC. Input becomes a QString, its
// width comes from the font or from the caller's spacing, and alignment turns the reference point
// into a top-left corner in device units. The current position is updated before painting, so it
// moves even when painting is skipped.
QString fromText(LPCSTR text, int count) {
    if (!text) return {};
    return count < 0 ? QString::fromUtf8(text) : QString::fromUtf8(text, count);
}

void drawLine(DC& dc, QPainter* p, const RealFont& f, double x, double top, const QString& text,
              const std::vector<double>* advances) {
    double width = 0;
    if (advances)
        for (double a : *advances) width += a;
    else
        width = textWidth(f, text);
    // Painted before the glyphs, over the full width and font height.
    if (dc.state.bkMode == OPAQUE)
        p->fillRect(QRectF(x, top, width, f.height()), QColor(dc.rgb(dc.state.bkColor)));
    p->setFont(f.font);
    p->setPen(QColor(dc.rgb(dc.state.textColor)));
    double baseline = top + f.ascent;
    if (!advances) {
        p->drawText(QPointF(x, baseline), text);
        return;
    }
    double at = x;
    size_t k = 0;
    for (int i = 0; i < text.size(); ++i) {
        // A surrogate pair is one character: it is drawn whole and uses one advance.
        int n = (text[i].isHighSurrogate() && i + 1 < text.size()) ? 2 : 1;
        p->drawText(QPointF(at, baseline), text.mid(i, n));
        at += k < advances->size() ? (*advances)[k] : 0;
        ++k;
        i += n - 1;
    }
}

}  // namespace gdi

using namespace gdi;

BOOL ExtTextOut(HDC hdc, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT count, const INT* dx) {
    DC* dc = dcOf(hdc);
    if (!dc) return FALSE;
    QString s = fromText(text, text ? static_cast<int>(count) : 0);
    RealFont f = selectedFont(*dc);
    std::vector<double> advances;
    if (dx) {
        int chars = 0;
        for (int i = 0; i < s.size(); ++i, ++chars)
            if (s[i].isHighSurrogate()) ++i;
        // dx holds one logical width per character, not per UTF-8 byte.
        for (int i = 0; i < chars; ++i) advances.push_back(dx[i] * std::abs(dc->scaleX()));
    }
    double width = 0;
    if (dx)
        for (double a : advances) width += a;
    else
        width = textWidth(f, s);

    UINT align = dc->state.textAlign;
    POINT ref = (align & TA_UPDATECP) ? dc->state.position : POINT{x, y};
    QPoint origin = dc->toDevice(ref);
    double left = origin.x();
    // TA_CENTER contains the TA_RIGHT bit, so it is tested first and in full; TA_BASELINE and
    // TA_BOTTOM are related in the same way.
    if ((align & TA_CENTER) == TA_CENTER)
        left -= width / 2;
    else if (align & TA_RIGHT)
        left -= width;
    double top = origin.y();
    if ((align & TA_BASELINE) == TA_BASELINE)
        top -= f.ascent;
    else if (align & TA_BOTTOM)
        top -= f.height();
    if (align & TA_UPDATECP) {
        int w = dc->toLogicalWidth(width) * (dc->scaleX() < 0 ? -1 : 1);
        // Centred text leaves the position alone.
        if ((align & TA_CENTER) != TA_CENTER) dc->state.position.x += (align & TA_RIGHT) ? -w : w;
    }

    PaintScope scope(*dc, false);
    if (scope.skip()) return TRUE;
    QPainter* p = scope.painter();
    if (rect) {
        QRect r = dc->toDeviceRect(*rect);
        if (options & ETO_OPAQUE) p->fillRect(r, QColor(dc->rgb(dc->state.bkColor)));
        // Narrows the clip already on the painter instead of replacing it.
        if (options & ETO_CLIPPED) p->setClipRect(r, Qt::IntersectClip);
    }
    if (dc->state.font->log.lfEscapement != 0) {
        // Rotated text turns about its reference point.
        p->translate(origin);
        // lfEscapement is in tenths of a degree counterclockwise and Qt turns clockwise: 900
        // becomes -90.
        p->rotate(-dc->state.font->log.lfEscapement / 10.0);
        p->translate(-origin);
    }
    drawLine(*dc, p, f, left, top, s, dx ? &advances : nullptr);
    return TRUE;
}

BOOL TextOut(HDC dc, int x, int y, LPCSTR text, int count) {
    // A negative count would become huge as a UINT.
    if (count < 0) return FALSE;
    return ExtTextOut(dc, x, y, 0, nullptr, text, static_cast<UINT>(count), nullptr);
}

BOOL GetTextExtentPoint32(HDC hdc, LPCSTR text, int count, LPSIZE size) {
    DC* dc = dcOf(hdc);
    if (!dc || !size || count < 0 || (!text && count > 0)) return FALSE;
    RealFont f = selectedFont(*dc);
    // Rounds up, but the small subtraction keeps a width of 12.0000001 at 12 instead of 13.
    size->cx = dc->toLogicalWidth(std::ceil(textWidth(f, fromText(text, count)) - 1e-6));
    size->cy = dc->toLogicalHeight(f.height());
    return TRUE;
}
