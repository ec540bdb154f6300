// The print loop of record reports over the registered report procedures.
#include "zylbase/report_printing.h"

#include "zylbase/printing.h"

#include <kpx/dib.h>

#include <algorithm>

namespace {

// Prints a report of records, one page for each record whose image loads, with the image above and
// the text below. The module behind the report registers its procedures in this table, and
// prnPrintReport calls them in a fixed order: begin, device start, the pages, device end, end.
// printPages measures the text once, so the pages share one layout, and then draws records until
// the count procedure reports none left.
PRNREPORTPROC gProcedures[PRNPROC_COUNT_OF + 1] = {};

// The cast is unchecked: the procedure registered under a number must have the signature used for
// it here. Callers rely on allRegistered having ruled out null.
template <typename Procedure> Procedure procedure(int number) {
    return reinterpret_cast<Procedure>(gProcedures[number]);
}

// The printable part of the page inside the margins, in device units.
RECT pageRect(HDC dc) {
    RECT margins{};
    SIZE paper{};
    prnGetMargins(dc, &margins, &paper);
    // Still in millimetres from the paper's edge: a 210 mm sheet with margins of 15 runs from 15
    // to 195. The conversion below then takes off the unprintable border.
    RECT page{margins.left, margins.top, paper.cx - margins.right, paper.cy - margins.bottom};
    prnCvtDevicePoints(dc, &page, PRNCVT_TO_DEVICE);
    return page;
}

// Draws the buffer's image fitted into the area, at its top, centred across,
// proportions kept.
void drawImage(HDC dc, WORD buffer, const RECT& area) {
    HGLOBAL dib = bmpToDIB(buffer);
    if (dib == nullptr) return;
    const auto* info = static_cast<const BITMAPINFO*>(::GlobalLock(dib));
    const BITMAPINFOHEADER& header = info->bmiHeader;
    // A count of 0 means a full table up to 8 bits per pixel, so 256 colours at 8 bits, and no
    // table above that. The pixels start after the header and this table.
    const DWORD colours = header.biClrUsed ? header.biClrUsed : header.biBitCount <= 8 ? 1u << header.biBitCount : 0u;
    const BYTE* bits = reinterpret_cast<const BYTE*>(info) + header.biSize + colours * sizeof(RGBQUAD);
    // The height is negative in a DIB stored from the top down.
    const LONG width = header.biWidth, height = std::abs(header.biHeight);
    const LONG areaWidth = area.right - area.left, areaHeight = area.bottom - area.top;
    if (width > 0 && height > 0 && areaWidth > 0 && areaHeight > 0) {
        // The smaller ratio keeps the image inside: 1000 x 500 in an area of 2000 x 2000 scales by
        // 2 to 2000 x 1000.
        const double scale = std::min(double(areaWidth) / width, double(areaHeight) / height);
        const int w = std::max(1, int(width * scale)), h = std::max(1, int(height * scale));
        ::StretchDIBits(dc, area.left + (areaWidth - w) / 2, area.top, w, h, 0, 0, width, height, bits, info,
                        DIB_RGB_COLORS, SRCCOPY);
    }
    ::GlobalUnlock(dib);
    ::GlobalFree(dib);
}

bool allRegistered() {
    for (int n = PRNPROC_BEGIN; n <= PRNPROC_DRAW; ++n)
        if (gProcedures[n] == nullptr) return false;
    return true;
}

bool printPages(HDC dc, LPCSTR documentName) {
    const RECT page = pageRect(dc);
    const int width = page.right - page.left, height = page.bottom - page.top;
    if (width <= 0 || height <= 0) return false;
    int lines = 0, labelWidth = 0, lineHeight = 0;
    procedure<PRNMEASUREPROC>(PRNPROC_MEASURE)(dc, width, height / 2, PRN_REPORT_FONT, &lines, &labelWidth,
                                               &lineHeight);
    // One spare line is added and the text gets at most half the page. With 9 lines of 50 units on
    // a height of 3000 it takes 500, leaving 2500 for the image.
    const int textHeight = std::clamp((lines + 1) * lineHeight, 0, height / 2);
    const RECT imageArea{page.left, page.top, page.right, page.bottom - textHeight};
    const RECT textArea{page.left, page.bottom - textHeight, page.right, page.bottom};

    DOCINFO document{};
    document.cbSize = sizeof document;
    document.lpszDocName = documentName && documentName[0] ? documentName : "Records";
    if (::StartDoc(dc, &document) <= 0) return false;
    int pages = 0;
    // The loop relies on the next procedure lowering the count, also for a record that returns
    // buffer 0 and gets no page.
    while (procedure<PRNCOUNTPROC>(PRNPROC_COUNT)() > 0) {
        const WORD buffer = procedure<PRNNEXTPROC>(PRNPROC_NEXT)();
        if (buffer == 0) continue; // the record's image did not load
        if (::StartPage(dc) <= 0) break;
        drawImage(dc, buffer, imageArea);
        procedure<PRNDRAWPROC>(PRNPROC_DRAW)(dc, &textArea);
        if (::EndPage(dc) <= 0) break;
        ++pages;
    }
    // A job without a single page is aborted, for example when none of the images loaded.
    const bool whole = procedure<PRNCOUNTPROC>(PRNPROC_COUNT)() == 0 && pages > 0;
    if (whole) return ::EndDoc(dc) > 0;
    ::AbortDoc(dc);
    return false;
}

} // namespace

extern "C" BOOL prnSetReportProc(int number, PRNREPORTPROC proc) {
    // Slot 0 stays unused, hence the extra element in the table. A null proc takes a procedure out
    // again.
    if (number < 1 || number > PRNPROC_COUNT_OF) return FALSE;
    gProcedures[number] = proc;
    return TRUE;
}

extern "C" PRNREPORTPROC prnGetReportProc(int number) {
    return number >= 1 && number <= PRNPROC_COUNT_OF ? gProcedures[number] : nullptr;
}

extern "C" BOOL prnPrintReport(HDC dc, LPCSTR documentName) {
    // The begin procedure runs last in this test, once the others are known to be there. If it
    // returns nonzero, neither the device nor the end procedure is called.
    if (dc == nullptr || !allRegistered() || procedure<PRNBEGINPROC>(PRNPROC_BEGIN)() != 0) return FALSE;
    procedure<PRNDEVICEPROC>(PRNPROC_DEVICE)(1, dc);
    const bool printed = procedure<PRNCOUNTPROC>(PRNPROC_COUNT)() > 0 && printPages(dc, documentName);
    // Device and end procedures run even when printing failed, to match the calls above. The
    // device context stays the caller's to delete.
    procedure<PRNDEVICEPROC>(PRNPROC_DEVICE)(2, dc);
    procedure<PRNENDPROC>(PRNPROC_END)();
    return printed ? TRUE : FALSE;
}
