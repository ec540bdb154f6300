#pragma once
// Fonts: LOGFONT records realised as Qt fonts on the bundled DejaVu faces
// ("Arial" on its metric-compatible face), sized in device pixels for a DC's mapping mode.
#include "dc.h"

#include <QFont>
#include <QFontMetricsF>

namespace gdi {

struct RealFont {
    QFont font;
    double emPixels = 0;
    int ascent = 0;   // device pixels, rounded up
    int descent = 0;
    int externalLeading = 0;
    int height() const { return ascent + descent; }
    QFontMetricsF metrics() const { return QFontMetricsF(font); }
};

RealFont realizeFont(const DC& dc, const Font& font);
inline RealFont selectedFont(const DC& dc) { return realizeFont(dc, *dc.state.font); }

// Width of text in device pixels.
double textWidth(const RealFont& f, const QString& text);

}  // namespace gdi
