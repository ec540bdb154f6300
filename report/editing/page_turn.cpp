/*
 * Tests the upright box around the turned rectangle against the paper, working from the middle and
 * half sizes.
 */
#include "page_turn.h"

#include <cmath>

bool repTurnStaysOnPage(const CRect& bounds, int angle, const CODPageSettings& page) {
    constexpr double kPi = 3.14159265358979323846;
    const LONG cx = (bounds.left + bounds.right) / 2, cy = (bounds.top + bounds.bottom) / 2;
    const LONG hw = bounds.Width() / 2, hh = bounds.Height() / 2;
    double c = std::abs(std::cos(angle * kPi / 1800.0)), s = std::abs(std::sin(angle * kPi / 1800.0));
    // Makes sine and cosine exactly 0 or 1, so that the cut to whole units below cannot lose one.
    if (angle % 900 == 0) c = std::round(c), s = std::round(s);
    const LONG turnedW = LONG(hw * c + hh * s), turnedH = LONG(hw * s + hh * c);
    return cx - turnedW >= 0 && cy - turnedH >= 0 && cx + turnedW <= page.m_paperWidth / 10 &&
           cy + turnedH <= page.m_paperHeight / 10;
}
