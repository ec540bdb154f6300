/*
 * Turns LOGFONT records into sized Qt fonts and answers questions about the font selected in a DC.
 * Creating a font just stores the record; a face and pixel size are worked out at each query,
 * because they depend on the DC's scale and resolution. realizeFont does that work, taking the
 * face and style from baseFont, and GetTextMetrics and GetTextFace reach it through selectedFont.
 * Sizes are device pixels up to that point, and GetTextMetrics converts them back to logical
 * units.
 */
#include "fonts.h"

#include "qt_application.h"

#include <QFontDatabase>
#include <QFontInfo>

#include <cmath>
#include <cstring>
#include <strings.h>

namespace gdi {
namespace {

enum class Family { Sans, Serif, Mono };

bool contains(const std::string& face, const char* word) { return face.find(word) != std::string::npos; }

// The name outranks the pitch and family bits, which count just for an empty name. The order of
// the tests matters: "DejaVu Sans Mono" must hit "mono" first, and "MS Sans Serif" contains
// "serif" but is kept out of Serif by its "sans". Any other name ends as Sans.
Family familyOf(const LOGFONT& lf) {
    std::string face;
    for (const char* c = lf.lfFaceName; *c && c < lf.lfFaceName + LF_FACESIZE; ++c)
        face += static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
    if (contains(face, "mono") || contains(face, "courier") || contains(face, "fixed") ||
        contains(face, "terminal") || contains(face, "console") || contains(face, "typewriter"))
        return Family::Mono;
    if (contains(face, "times") || contains(face, "roman") || contains(face, "georgia") ||
        (contains(face, "serif") && !contains(face, "sans")))
        return Family::Serif;
    if (!face.empty()) return Family::Sans;
    int pitch = lf.lfPitchAndFamily & 3, family = lf.lfPitchAndFamily & 0xF0;
    if (pitch == FIXED_PITCH || family == FF_MODERN) return Family::Mono;
    if (family == FF_ROMAN) return Family::Serif;
    return Family::Sans;
}

const char* qtFamily(Family f) {
    switch (f) {
    case Family::Mono: return "DejaVu Sans Mono";
    case Family::Serif: return "DejaVu Serif";
    default: return "DejaVu Sans";
    }
}

// "Arial" is drawn with the face fontconfig names metric-compatible with
// it (Liberation Sans of fonts-liberation), so texts keep their widths.
QString faceOf(const LOGFONT& lf) {
    if (strncasecmp(lf.lfFaceName, "Arial", LF_FACESIZE) == 0) {
        // Asked of Qt once, at the first request for Arial, and kept for the life of the process.
        static const QString compatible = QFontInfo(QFont(QStringLiteral("Arial"))).family();
        if (!compatible.isEmpty()) return compatible;
    }
    return QString::fromLatin1(qtFamily(familyOf(lf)));
}

QFont baseFont(const LOGFONT& lf) {
    // Must come before faceOf, which may query Qt's font database, and that needs the application
    // object.
    winEnsureQtApplication();
    QFont f(faceOf(lf));
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setStyleStrategy(lf.lfQuality == NONANTIALIASED_QUALITY ? QFont::NoAntialias : QFont::PreferDefault);
    f.setWeight(static_cast<QFont::Weight>(lf.lfWeight > 0 ? std::clamp<LONG>(lf.lfWeight, 1, 1000) : FW_NORMAL));
    f.setItalic(lf.lfItalic != 0);
    f.setUnderline(lf.lfUnderline != 0);
    f.setStrikeOut(lf.lfStrikeOut != 0);
    f.setKerning(false);
    return f;
}

// Ascent plus descent of one em of the face.
double cellPerEm(const QFont& base) {
    // Measured at 1000 pixels so that rounding hardly affects the ratio, which then serves for
    // every size.
    QFont f = base;
    f.setPixelSize(1000);
    QFontMetricsF m(f);
    return (m.ascent() + m.descent()) / 1000.0;
}

}  // namespace

// A negative height is the em size; a positive one is the whole cell, so it is divided by the
// cell's share per em: with a ratio of 1.2, height 24 gives an em of 20. Height 0 ignores the
// mapping mode and takes 12 pixels at 96 dpi, 24 at 192.
RealFont realizeFont(const DC& dc, const Font& font) {
    const LOGFONT& lf = font.log;
    RealFont r;
    r.font = baseFont(lf);
    double scale = std::abs(dc.scaleY());
    if (lf.lfHeight < 0)
        r.emPixels = -static_cast<double>(lf.lfHeight) * scale;
    else if (lf.lfHeight > 0)
        r.emPixels = lf.lfHeight * scale / cellPerEm(r.font);
    else
        r.emPixels = 12.0 * dc.dpiY() / 96.0;
    // Qt takes whole pixel sizes above zero, so a tiny scale still gives 1.
    int em = std::max(1, static_cast<int>(std::lround(r.emPixels)));
    r.emPixels = em;
    r.font.setPixelSize(em);
    if (lf.lfWidth > 0) {
        // A requested average width stretches the face.
        double natural = QFontMetricsF(r.font).averageCharWidth();
        double wanted = lf.lfWidth * std::abs(dc.scaleX());
        // Stretch is a percentage: a natural width of 6 and a wanted 9 give 150. The limits are
        // those setStretch accepts.
        if (natural > 0) r.font.setStretch(std::clamp(static_cast<int>(std::lround(wanted / natural * 100)), 1, 4000));
    }
    QFontMetricsF m(r.font);
    // The small subtraction keeps floating-point noise, such as 12.0000001, from rounding up to
    // 13.
    r.ascent = static_cast<int>(std::ceil(m.ascent() - 1e-6));
    r.descent = static_cast<int>(std::ceil(m.descent() - 1e-6));
    r.externalLeading = std::max(0, static_cast<int>(std::lround(m.leading())));
    return r;
}

double textWidth(const RealFont& f, const QString& text) { return f.metrics().horizontalAdvance(text); }

}  // namespace gdi

using namespace gdi;

HFONT CreateFontIndirect(const LOGFONT* lf) {
    if (!lf) return nullptr;
    Font* f = make<Font>();
    f->log = *lf;
    // A face name that fills the whole array still ends here, so later string reads stop inside
    // it.
    f->log.lfFaceName[LF_FACESIZE - 1] = '\0';
    return handleOf<HFONT__>(f);
}

HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, DWORD italic, DWORD underline,
                 DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision, DWORD quality,
                 DWORD pitchAndFamily, LPCSTR faceName) {
    LOGFONT lf{};
    lf.lfHeight = height;
    lf.lfWidth = width;
    lf.lfEscapement = escapement;
    lf.lfOrientation = orientation;
    lf.lfWeight = weight;
    lf.lfItalic = static_cast<BYTE>(italic != 0);
    lf.lfUnderline = static_cast<BYTE>(underline != 0);
    lf.lfStrikeOut = static_cast<BYTE>(strikeOut != 0);
    lf.lfCharSet = static_cast<BYTE>(charSet);
    lf.lfOutPrecision = static_cast<BYTE>(outPrecision);
    lf.lfClipPrecision = static_cast<BYTE>(clipPrecision);
    lf.lfQuality = static_cast<BYTE>(quality);
    lf.lfPitchAndFamily = static_cast<BYTE>(pitchAndFamily);
    if (faceName) std::strncpy(lf.lfFaceName, faceName, LF_FACESIZE - 1);
    return CreateFontIndirect(&lf);
}

BOOL GetTextMetrics(HDC hdc, LPTEXTMETRIC tm) {
    DC* dc = dcOf(hdc);
    if (!dc || !tm) return FALSE;
    const LOGFONT& lf = dc->state.font->log;
    RealFont f = selectedFont(*dc);
    QFontMetricsF m = f.metrics();
    *tm = TEXTMETRIC{};
    tm->tmAscent = dc->toLogicalHeight(f.ascent);
    tm->tmDescent = dc->toLogicalHeight(f.descent);
    // Summed after conversion, so that height equals ascent plus descent exactly even when each
    // part was rounded.
    tm->tmHeight = tm->tmAscent + tm->tmDescent;
    tm->tmInternalLeading = std::max(0, tm->tmHeight - dc->toLogicalHeight(f.emPixels));
    tm->tmExternalLeading = dc->toLogicalHeight(f.externalLeading);
    tm->tmAveCharWidth = dc->toLogicalWidth(m.averageCharWidth());
    tm->tmMaxCharWidth = dc->toLogicalWidth(m.maxWidth());
    tm->tmWeight = lf.lfWeight > 0 ? lf.lfWeight : FW_NORMAL;
    tm->tmDigitizedAspectX = dc->dpiX();
    tm->tmDigitizedAspectY = dc->dpiY();
    tm->tmFirstChar = 0x20;
    tm->tmLastChar = 0xFF;
    tm->tmDefaultChar = '?';
    tm->tmBreakChar = ' ';
    tm->tmItalic = lf.lfItalic;
    tm->tmUnderlined = lf.lfUnderline;
    tm->tmStruckOut = lf.lfStrikeOut;
    bool fixed = f.font.family().contains(QStringLiteral("Mono"));
    bool serif = f.font.family() == QStringLiteral("DejaVu Serif");
    // TMPF_FIXED_PITCH works in reverse in GDI: the bit is set for a variable-pitch font.
    tm->tmPitchAndFamily = static_cast<BYTE>((fixed ? 0 : TMPF_FIXED_PITCH) | TMPF_VECTOR | TMPF_TRUETYPE |
                                             (fixed ? FF_MODERN : serif ? FF_ROMAN : FF_SWISS));
    tm->tmCharSet = lf.lfCharSet;
    return TRUE;
}

// Without a buffer the answer counts the terminator, with one it does not: "DejaVu Sans" gives 12
// for a null buffer, and a count of 7 copies "DejaVu" and returns 6.
int GetTextFace(HDC hdc, int count, LPSTR faceName) {
    DC* dc = dcOf(hdc);
    if (!dc) return 0;
    QByteArray face = selectedFont(*dc).font.family().toUtf8();
    if (!faceName) return static_cast<int>(face.size()) + 1;
    if (count <= 0) return 0;
    int n = std::min(count - 1, static_cast<int>(face.size()));
    std::memcpy(faceName, face.constData(), static_cast<size_t>(n));
    faceName[n] = '\0';
    return n;
}
