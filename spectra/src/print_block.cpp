// The texts of the first printed page: the information block under the
// graph (the spectrum's numbers on the left, its comment, date, time and
// text on the right) and the page footer of every page.
#include <cstdio>
#include <string>

#include "helpers.h"
#include "print_job.h"
#include "slots.h"

namespace spectra_print {

// Puts the previous font back, so a caller's own selection survives. The alignment is set on each
// call because TextOut places text by the context's current setting.
void textAt(Job& job, HFONT font, int x, int y, const std::string& text) {
    if (text.empty()) return;
    HGDIOBJ old = SelectObject(job.dc, font);
    SetTextAlign(job.dc, TA_LEFT | TA_TOP);
    TextOut(job.dc, x, y, text.c_str(), static_cast<int>(text.size()));
    SelectObject(job.dc, old);
}

// The extent depends on the selected font, so measure with the font that will draw. An empty text,
// or a failed call, gives 0.
int textWidth(Job& job, HFONT font, const std::string& text) {
    HGDIOBJ old = SelectObject(job.dc, font);
    SIZE size{};
    GetTextExtentPoint32(job.dc, text.c_str(), static_cast<int>(text.size()), &size);
    SelectObject(job.dc, old);
    return size.cx;
}

// Text drawn into a box on one line with a DrawText alignment.
void textIn(Job& job, HFONT font, RECT box, const std::string& text, UINT align) {
    if (text.empty()) return;
    HGDIOBJ old = SelectObject(job.dc, font);
    // DT_NOPREFIX prints ampersands as they are, and DT_NOCLIP lets a text wider than the box run
    // past it instead of being cut.
    DrawText(job.dc, text.c_str(), static_cast<int>(text.size()), &box, align | DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP);
    SelectObject(job.dc, old);
}

int wrappedText(Job& job, RECT box, const std::string& text) {
    if (text.empty()) return 0;
    HGDIOBJ old = SelectObject(job.dc, job.regular);
    // DT_CALCRECT overwrites the rectangle, its width too. Only the height is taken from the copy,
    // so the drawing pass wraps at the caller's width and the caller may pass a box one unit high.
    RECT measured = box;
    DrawText(job.dc, text.c_str(), static_cast<int>(text.size()), &measured, DT_WORDBREAK | DT_NOPREFIX | DT_CALCRECT);
    box.bottom = box.top + (measured.bottom - measured.top);
    DrawText(job.dc, text.c_str(), static_cast<int>(text.size()), &box, DT_WORDBREAK | DT_NOPREFIX | DT_NOCLIP);
    SelectObject(job.dc, old);
    return measured.bottom - measured.top;
}

namespace {

// Returns a string of its own, so the result does not depend on the local buffer.
std::string number(double value, DWORD decimals) {
    char text[48];
    return vurFormatNumber(text, value, decimals);
}

// A row of the left column: the label, its value right-aligned in the
// box from L to 1.5 L, the unit from 1.6 L.
void leftRow(Job& job, int x, int columnL, int y, UINT label, const std::string& value, const std::string& unit) {
    textAt(job, job.bold, x, y, vurString(label));
    // With x = 100 and L = 200 the value ends at 400 and the unit starts at 420.
    textIn(job, job.regular, RECT{x + columnL, y, x + columnL * 3 / 2, y + job.lineStep}, value, DT_RIGHT | DT_TOP);
    textAt(job, job.regular, x + columnL * 16 / 10, y, unit);
}

}  // namespace

void writeInformationBlock(Job& job, WORD index) {
    const tagSPCSLOT* slot = vurSlot(index);
    if (!slot) return;
    const tagSPCHEADER& h = slot->header;
    const int x = job.graph.left;
    // One label, 6004, sets the column for all rows on the left. A width of 100 gives L = 120; a
    // translation that makes another label much longer would need this changed.
    const int widest = textWidth(job, job.bold, vurString(6004));
    const int columnL = widest + widest / 5;
    const int top = job.graph.bottom + job.halfLineStep;
    textAt(job, job.bold, x, top, vurString(6000));
    int y = top + job.lineStep;
    const double xValues[4] = {h.xStart, h.xEnd, h.xStep, h.xSpan};
    // Labels 6001 to 6004 follow the order of `xValues`, so the two must be changed together.
    for (UINT i = 0; i < 4; ++i, y += job.halfLineStep) leftRow(job, x, columnL, y, 6001 + i, number(xValues[i], 3), h.xUnit);
    leftRow(job, x, columnL, y, 6005, std::to_string(h.channels), "");
    y += job.halfLineStep;
    leftRow(job, x, columnL, y, 6006, h.readoutKey, "");
    y += job.halfLineStep;
    char version[40];
    // One byte, one byte and 16 bits: 0x0102000C prints as 1.02.012.
    std::snprintf(version, sizeof version, "%u.%02u.%03u", h.creatorVersion >> 24, (h.creatorVersion >> 16) & 0xFF,
                  h.creatorVersion & 0xFFFF);
    leftRow(job, x, columnL, y, 6007, version, "");

    const int graphWidth = job.graph.right - job.graph.left;
    // For a graph 1000 wide the right column starts at 500 and is 450 wide, which leaves a
    // twentieth free at the right edge.
    const int rx = x + graphWidth / 2, columnWidth = graphWidth / 2 - graphWidth / 20;
    textAt(job, job.bold, rx, top, vurString(6008));
    const int commentTop = top + job.halfLineStep;
    // The rows below move down by the wrapped height; an empty comment adds nothing but the line
    // step.
    y = commentTop + wrappedText(job, RECT{rx, commentTop, rx + columnWidth, commentTop + 1}, slot->comment) + job.lineStep;
    const int valueX = rx + textWidth(job, job.bold, vurString(6010)) + columnL / 5;
    const char* values[3] = {h.date, h.time, h.text};
    for (UINT i = 0; i < 3; ++i, y += job.halfLineStep) {
        textAt(job, job.bold, rx, y, vurString(6009 + i));
        textIn(job, job.regular, RECT{valueX, y, rx + columnWidth, y + job.lineStep}, values[i], DT_LEFT | DT_TOP);
    }
    writeFooter(job);
}

void writeFooter(Job& job) {
    // `pageCount` must be final before the first footer, since it picks the text and supplies the
    // total.
    std::string text = vurString(job.pageCount > 1 ? 6013 : 6012);
    // The numbers go into the text's two "%u" in turn.
    for (unsigned n : {unsigned(job.page), unsigned(job.pageCount)}) {
        // Each number replaces the first "%u" still left, so page 1 of 3 puts in 1, then 3. A text
        // without the mark stays as it is.
        const size_t at = text.find("%u");
        if (at != std::string::npos) text.replace(at, 2, std::to_string(n));
    }
    const RECT box{job.frame.left, job.frame.bottom - job.lineStep, job.frame.right, job.frame.bottom};
    textIn(job, job.regular, box, text, DT_CENTER | DT_VCENTER);
    // Advancing here means one call for each page, or the numbers drift.
    ++job.page;
}

}  // namespace spectra_print
