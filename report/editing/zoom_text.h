#pragma once
// The texts of zoom factors in the edit bar's zoom box.
#include <windows.h>

extern "C" {
// The text of a factor: string 2107 (the whole page) for 0.0, else the
// whole percents of (factor + 0.005) x 100 with "%" (1.0 gives "100%").
void repFormatZoom(double factor, LPSTR text, int size);
}

// The whole-page entry of the zoom box.
inline constexpr UINT kStrWholePage = 2107;

// The least and greatest zoom factors that can be typed.
inline constexpr double kMinZoomFactor = 0.06;
inline constexpr double kMaxZoomFactor = 8.0;

// Reads a typed zoom: `text` equal to `wholePage` gives the factor 0.0;
// else a number in which `decimalSeparator` stands for the point, after
// blanks and tabs, followed by nothing but blanks, tabs and at most one
// "%", gives the number x 0.01 within 0.06 to 8.0. 0 when read, -1 for
// an empty text, -2 for a text that is not such a number.
int repReadZoomText(LPCSTR text, LPCSTR wholePage, char decimalSeparator, double* factor);
