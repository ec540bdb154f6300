#pragma once
// Where report texts are measured: on the printer's device context, in
// page units at the printer's resolution, while character spacing is on,
// nothing prints and there is a printer; otherwise on the context they are
// drawn in.
#include <windows.h>

class CZylReportTextComponent;

// The font of a text: the height of its point size (the fixed table; other
// sizes at the kit's height), turned by `angle` tenths of a degree.
HFONT repCreateTextFont(const CZylReportTextComponent& text, int angle);

class repTextMeasuring {
public:
    // Measures in `drawing`'s selected font.
    explicit repTextMeasuring(HDC drawing);
    ~repTextMeasuring();
    repTextMeasuring(const repTextMeasuring&) = delete;
    repTextMeasuring& operator=(const repTextMeasuring&) = delete;

    bool onPrinter() const { return m_printer != nullptr; }
    HDC dc() const { return m_printer ? m_printer : m_drawing; }
    // An empty line is 1 wide and as high as the font.
    SIZE extent(const char* text, int length) const;

private:
    HDC m_drawing;
    HDC m_printer = nullptr;
    int m_savedPrinter = 0;
    HFONT m_printerFont = nullptr;
};
