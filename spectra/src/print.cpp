// Printing one spectrum: the printer, the page laid out in millimetres,
// the graph, the information block and the pages of the information
// records. Every document and page call of the printer is checked: a job
// the printer refuses is abandoned and reported as not printed.
#include "print.h"

#include <afx/winapp.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "graph_paint.h"
#include "helpers.h"
#include "info.h"
#include "module.h"
#include "print_dialog.h"
#include "print_job.h"
#include "renderer.h"
#include "slots.h"
#include "zylbase/printing.h"
#include "zylutil/profile.h"

namespace spectra_print {

constexpr int kMostMarginTenths = 1000;  // 100 mm on every side at most

bool Job::hasPage(Page which) const {
    switch (which) {
    case kPageA: return present[0] || present[1] || present[2];
    case kPageB: return present[3] || present[4];
    case kPageC: return present[5];
    }
    return false;
}

// The information mode 0 to 2 of the profile; 1 when the value is another.
int informationMode() {
    const int mode = appGetProfileInt("Spectra", vurString(2002).c_str(), 1, 0);
    return mode >= 0 && mode <= 2 ? mode : 1;
}

// The page margins in millimetres (left, top, right, bottom) from the
// profile's text of four numbers in tenths of a millimetre. Numbers the
// text does not give are 0; each is kept within 0 to 100 mm.
RECT marginsMm() {
    char text[61] = "";
    appGetProfileString(vurString(2100).c_str(), vurString(2101).c_str(), "", text, sizeof text, 3);
    int tenths[4] = {0, 0, 0, 0};
    std::sscanf(text, vurString(2102).c_str(), &tenths[0], &tenths[1], &tenths[2], &tenths[3]);
    for (int& t : tenths) t = std::clamp(t, 0, kMostMarginTenths) / 10;
    return RECT{tenths[0], tenths[2], tenths[1], tenths[3]};
}

// The hourglass while a job runs.
class WaitCursor {
public:
    WaitCursor() { if (CWinApp* app = AfxGetApp()) app->DoWaitCursor(1); }
    ~WaitCursor() { if (CWinApp* app = AfxGetApp()) app->DoWaitCursor(-1); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// The page frame and the graph rectangle in millimetres, then converted to
// device units.
void layOut(Job& job, int mode) {
    const int hSize = std::max(1, GetDeviceCaps(job.dc, HORZSIZE)), vSize = std::max(1, GetDeviceCaps(job.dc, VERTSIZE));
    const int hRes = GetDeviceCaps(job.dc, HORZRES), vRes = GetDeviceCaps(job.dc, VERTRES);
    const RECT m = marginsMm();
    RECT frame{m.left, m.top, hSize - m.right, vSize - m.bottom};
    // Margins that leave no page are not applied.
    if (frame.right <= frame.left || frame.bottom <= frame.top) frame = RECT{0, 0, hSize, vSize};
    LONG w = frame.right - frame.left;
    const LONG h = frame.bottom - frame.top;
    RECT graph = frame;
    if (mode != 0 && w >= h) w = h;
    if (mode != 0 || w < h) {
        graph.right = graph.left + w;
        graph.bottom = graph.top + 3 * w / 5;
    }
    auto toDevice = [&](RECT r) {
        return RECT{r.left * hRes / hSize, r.top * vRes / vSize, r.right * hRes / hSize, r.bottom * vRes / vSize};
    };
    job.frame = toDevice(frame);
    job.graph = toDevice(graph);
}

HFONT printFont(int height, int weight) { return spectra_renderer::makeTextFont(height, 0, 0, weight); }

void createFonts(Job& job) {
    const int d = GetDeviceCaps(job.dc, LOGPIXELSY);
    job.p10 = d * 10 / 72;
    job.lineStep = 2 * job.p10;
    job.halfLineStep = job.p10 * 15 / 10;
    job.regular = printFont(-job.p10, FW_NORMAL);
    job.bold = printFont(-job.p10, FW_BOLD);
    job.large = printFont(-(d * 12 / 72), FW_BOLD);
}

void deleteFonts(Job& job) {
    for (HFONT* f : {&job.regular, &job.bold, &job.large}) {
        if (*f) DeleteObject(*f);
        *f = nullptr;
    }
}

// The copies of the information records the extra pages show.
void readRecords(Job& job, const tagSPCSLOT& slot) {
    for (UINT kind = SPCINFO_EFTEM; kind <= SPCINFO_TAD; ++kind) {
        const size_t i = kind - SPCINFO_EFTEM;
        job.records[i].assign(vurInfoMemorySize(kind), 0);
        job.present[i] = vurGetKnownBlock(slot, kind, job.records[i].data());
        if (!job.present[i]) std::fill(job.records[i].begin(), job.records[i].end(), 0);
    }
}

// A print font's height for p points: the smaller of the printer's point
// size and the point size in a graph of that height.
LONG printFontHeight(int points, int pixelsPerInch, LONG graphHeight) {
    const long long scaled = 1LL * points * pixelsPerInch * 75000;
    return static_cast<LONG>(std::min(scaled / 691200, scaled / (360LL * std::max<LONG>(1, graphHeight))));
}

// The graph drawn into a rectangle of a printer's device context, in the
// print fonts; the view's fonts are kept.
void printDrawing(HDC dc, WORD number, const RECT& rect, bool withTitle) {
    const int saved = SaveDC(dc);
    const int d = GetDeviceCaps(dc, LOGPIXELSY);
    const LONG gh = rect.bottom - rect.top;
    const LONG axis = printFontHeight(8, d, gh), title = printFontHeight(10, d, gh);
    const tagSPCGRAPHFONTS print{{{axis, 0, 0}, {axis, 2700, 2700}, {title, 0, 0}}};
    tagSPCGRAPHFONTS view{};
    vurSetGraphFonts(&print, &view);
    vurDrawSpectrum(number, dc, &rect, 1, 0, 1, withTitle ? 0 : 1, 0);
    vurSetGraphFonts(&view, nullptr);
    RestoreDC(dc, saved);
}

// The pages of one job after the document was started; false when the
// printer failed.
bool printPages(Job& job, WORD index, int mode) {
    if (StartPage(job.dc) <= 0) return false;
    printDrawing(job.dc, static_cast<WORD>(index + 1), job.graph, true);
    createFonts(job);
    HGDIOBJ oldFont = SelectObject(job.dc, job.bold);
    if (mode != 0) writeInformationBlock(job, index);
    bool ok = EndPage(job.dc) > 0;
    if (ok) ok = printRecordPages(job);
    SelectObject(job.dc, oldFont);
    return ok;
}

}  // namespace spectra_print

DWORD vurPrintSlot(WORD number, DWORD withoutDialog) {
    namespace sp = spectra_print;
    if (!vurTableExists()) return 0;
    const WORD index = number == 0 ? vurActiveIndex() : static_cast<WORD>(number - 1);
    const tagSPCSLOT* slot = vurSlot(index);
    if (!slot || !slot->inUse || slot->locked) return 0;
    sp::Job job;
    job.dc = withoutDialog ? prnGetDC(PRN_DEFAULT_PRINTER) : sp::runPrintDialog();
    if (!job.dc) return 0;
    sp::WaitCursor wait;
    const int mode = sp::informationMode();
    sp::readRecords(job, *slot);
    if (mode == 2)
        for (sp::Page page : {sp::kPageA, sp::kPageB, sp::kPageC})
            if (job.hasPage(page)) ++job.pageCount;
    const std::string title = slot->header.title;
    DOCINFO info{};
    info.cbSize = sizeof info;
    info.lpszDocName = title.c_str();
    bool printed = StartDoc(job.dc, &info) > 0;
    if (printed) {
        sp::layOut(job, mode);
        if (mode != 2)
            for (bool& present : job.present) present = false;
        printed = sp::printPages(job, index, mode);
        printed = printed ? EndDoc(job.dc) > 0 : (AbortDoc(job.dc), false);
    }
    sp::deleteFonts(job);
    DeleteDC(job.dc);
    vurInvalidateGraph(16);
    return printed ? 1 : 0;
}

DWORD vurPrintEx(HDC dc, WORD number, RECT* rect) {
    if (dc && rect) spectra_print::printDrawing(dc, number, *rect, false);
    return 1;
}

DWORD vurPrintDocument(BOOL withDialog) {
    const WORD slot = spectra::module().documentSlot;
    return vurPrintSlot(slot == 0xFFFF ? 0 : slot, withDialog ? 0 : 1);
}
