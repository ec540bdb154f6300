#pragma once
// One print job of a spectrum: the printer's device context, the page
// layout in device units, the print fonts and the copies of the slot's
// information records that the extra pages show.
#include <windows.h>

#include <string>
#include <vector>

#include "slot_types.h"

namespace spectra_print {

// The record groups of the extra pages, in their order.
enum Page { kPageA, kPageB, kPageC };

struct Job {
    HDC dc = nullptr;
    RECT frame{};  // the printable area less the margins
    RECT graph{};  // where the graph goes
    WORD pageCount = 1;
    WORD page = 1;
    int lineStep = 0;
    int halfLineStep = 0;
    int p10 = 0;  // the 10-point height
    HFONT regular = nullptr, bold = nullptr, large = nullptr;
    bool failed = false;  // a document or page call of the printer failed
    // Copies of the records 1220 to 1225 (zeros when the slot has none),
    // and which of them the slot has.
    std::vector<BYTE> records[6];
    bool present[6] = {};
    bool hasPage(Page page) const;
};

// The information block under the graph on the first page.
void writeInformationBlock(Job& job, WORD index);
// The page footer: the page number of the count, or the plain footer of a
// single page; advances the current page.
void writeFooter(Job& job);
// The pages A, B and C the slot has records for, each ended; false when
// the printer failed.
bool printRecordPages(Job& job);

// Text in a font at a device point, top-left aligned.
void textAt(Job& job, HFONT font, int x, int y, const std::string& text);
// Text drawn into a box on one line with a DrawText alignment.
void textIn(Job& job, HFONT font, RECT box, const std::string& text, UINT align);
// Text in the regular font word-wrapped into the box's width from its top;
// the height it took.
int wrappedText(Job& job, RECT box, const std::string& text);
// The width of a text in a font.
int textWidth(Job& job, HFONT font, const std::string& text);

}  // namespace spectra_print
