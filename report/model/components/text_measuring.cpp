/*
 * Builds the fonts of report texts and measures text in page units of 0.1 mm, on the printer or on
 * the drawing context. The constructor makes that choice once, and extent then follows it through
 * dc(). The text's font must already be selected in the drawing context when the object is made,
 * because the printer gets a copy of it.
 */
#include "text_measuring.h"

#include "report_module.h"
#include "report_shell.h"
#include "text_attributes.h"
#include "text_component.h"

#include <cmath>
#include <cstring>

HFONT repCreateTextFont(const CZylReportTextComponent& text, int angle) {
    const CODFontProperties font = text.GetFontProperties();
    LOGFONT lf{};
    int height = 0;
    // Sizes outside the table are computed: 100 pt gives 100 * 254 / 72, rounded to -353. The
    // caller must delete the font returned.
    if (!repFontHeightForPointSize(font.m_pointSize, height))
        height = -LONG(std::lround(font.m_pointSize * 254.0 / 72.0));
    lf.lfHeight = height;
    lf.lfEscapement = angle;
    lf.lfOrientation = angle;
    lf.lfWeight = font.m_weight;
    lf.lfItalic = font.m_italic ? 1 : 0;
    lf.lfUnderline = font.m_underline ? 1 : 0;
    int strikeOut = 0;
    repGetTextAttribute(text, REP_TEXT_FONT_STRIKEOUT, strikeOut);
    lf.lfStrikeOut = strikeOut ? 1 : 0;
    lf.lfOutPrecision = OUT_TT_PRECIS;
    lf.lfQuality = PROOF_QUALITY;
    lf.lfPitchAndFamily = FF_SWISS;
    // The structure starts zeroed and its last byte is never written, so a long face name is cut
    // but stays terminated.
    std::strncpy(lf.lfFaceName, font.m_faceName.GetString(), sizeof lf.lfFaceName - 1);
    return CreateFontIndirect(&lf);
}

repTextMeasuring::repTextMeasuring(HDC drawing) : m_drawing(drawing) {
    if (CZylReportTextComponent::GetCharacterSpacingMode() != 1 || repIsExecutingPrintCommand()) return;
    // Without a printer the page is still shown, measured on screen.
    CDC* printer = repGetPrinterDC(TRUE, TRUE);
    if (!printer || !printer->GetSafeHdc()) return;
    m_printer = printer->GetSafeHdc();
    m_savedPrinter = SaveDC(m_printer);
    // Page units (0.1 mm) at the printer's resolution.
    SetMapMode(m_printer, MM_ANISOTROPIC);
    // 254 units are one inch, so at 600 dpi they cover 600 pixels.
    SetWindowExtEx(m_printer, 254, 254, nullptr);
    SetViewportExtEx(m_printer, GetDeviceCaps(m_printer, LOGPIXELSX), GetDeviceCaps(m_printer, LOGPIXELSY), nullptr);
    LOGFONT lf{};
    GetObject(GetCurrentObject(m_drawing, OBJ_FONT), sizeof lf, &lf);
    m_printerFont = CreateFontIndirect(&lf);
    SelectObject(m_printer, m_printerFont);
}

repTextMeasuring::~repTextMeasuring() {
    if (!m_printer) return;
    // Restoring comes first: it takes the font out of the context, and a font still selected must
    // not be deleted.
    RestoreDC(m_printer, m_savedPrinter);
    DeleteObject(m_printerFont);
}

SIZE repTextMeasuring::extent(const char* text, int length) const {
    SIZE size{0, 0};
    if (length > 0) {
        GetTextExtentPoint32(dc(), text, length, &size);
        return size;
    }
    TEXTMETRIC metrics{};
    GetTextMetrics(dc(), &metrics);
    return SIZE{1, metrics.tmHeight};
}
