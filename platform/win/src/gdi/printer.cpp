// The stand-in printer: printer DCs whose documents are PDF files.
#include "printer.h"

#include "dc.h"

#include <QDir>
#include <QFile>
#include <QPageLayout>
#include <QPdfWriter>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace gdi {

// Turns the drawing on a printer DC into a PDF, through a QPdfWriter and a QPainter kept in the
// DC's PrintJob. CreateDC works out the paper from the DEVMODE, StartDoc chooses the output path
// and makes the writer, and the first StartPage begins the painter, which then stays active across
// pages until EndDoc or AbortDoc. The inDocument and inPage flags enforce this order, and a
// document or page call out of turn returns SP_ERROR. The painter has to end before its writer is
// destroyed.
PrintJob::PrintJob() = default;
// Covers a DC deleted in mid-document: the body runs before the members go, so the writer still
// exists. Unlike AbortDoc, it does not remove the file.
PrintJob::~PrintJob() {
    if (painter.isActive()) painter.end();
}

namespace {

constexpr double kMarginMm = 6.35;
constexpr int kDefaultDpi = 300;

struct PaperSize {
    short code;
    double widthMm;
    double heightMm;
};

const PaperSize kPapers[] = {
    {DMPAPER_LETTER, 215.9, 279.4},  {DMPAPER_LETTERSMALL, 215.9, 279.4}, {DMPAPER_TABLOID, 279.4, 431.8},
    {DMPAPER_LEDGER, 431.8, 279.4},  {DMPAPER_LEGAL, 215.9, 355.6},       {DMPAPER_STATEMENT, 139.7, 215.9},
    {DMPAPER_EXECUTIVE, 184.15, 266.7}, {DMPAPER_A3, 297, 420},           {DMPAPER_A4, 210, 297},
    {DMPAPER_A4SMALL, 210, 297},     {DMPAPER_A5, 148, 210},              {DMPAPER_B4, 250, 354},
    {DMPAPER_B5, 182, 257},
};

// At 300 dpi, 210 mm gives 2480 pixels and the 6.35 mm margin gives 75.
int toPixels(double mm, int dpi) { return static_cast<int>(std::lround(mm / 25.4 * dpi)); }

// Starts from A4 portrait at 300 dpi and lets each valid DEVMODE field override it. Only fields
// flagged in dmFields count, and an unknown paper code leaves the size as it was.
Paper paperFrom(const DEVMODE* mode) {
    double w = 210, h = 297;
    int dpi = kDefaultDpi;
    bool landscape = false;
    if (mode) {
        if (mode->dmFields & DM_PAPERSIZE)
            for (const PaperSize& p : kPapers)
                if (p.code == mode->dmPaperSize) w = p.widthMm, h = p.heightMm;
        // An explicit size comes after the paper code and so wins over it. It is in tenths of a
        // millimetre: 2100 means 210 mm.
        if ((mode->dmFields & DM_PAPERWIDTH) && mode->dmPaperWidth > 0) w = mode->dmPaperWidth / 10.0;
        if ((mode->dmFields & DM_PAPERLENGTH) && mode->dmPaperLength > 0) h = mode->dmPaperLength / 10.0;
        if ((mode->dmFields & DM_ORIENTATION) && mode->dmOrientation == DMORIENT_LANDSCAPE) landscape = true;
        // The symbolic qualities such as DMRES_HIGH are negative, fail this test and leave the
        // default.
        if ((mode->dmFields & DM_PRINTQUALITY) && mode->dmPrintQuality > 0) dpi = mode->dmPrintQuality;
        // Checked last, so it wins over the print quality; one value serves both axes.
        if ((mode->dmFields & DM_YRESOLUTION) && mode->dmYResolution > 0) dpi = mode->dmYResolution;
        dpi = std::clamp(dpi, 72, 1200);
    }
    // Swapped before the pixel sizes are derived, so landscape A4 at 300 dpi is 3508 by 2480.
    if (landscape) std::swap(w, h);
    Paper p;
    p.dpiX = p.dpiY = dpi;
    p.widthMm = w;
    p.heightMm = h;
    p.physicalWidth = toPixels(w, dpi);
    p.physicalHeight = toPixels(h, dpi);
    p.offsetX = p.offsetY = toPixels(kMarginMm, dpi);
    // The margin comes off both sides: 2480 - 2 * 75 = 2330 for A4 at 300 dpi.
    p.width = p.physicalWidth - 2 * p.offsetX;
    p.height = p.physicalHeight - 2 * p.offsetY;
    return p;
}

QPageLayout layoutOf(const Paper& p) {
    // Portrait even for landscape paper, since paperFrom has already swapped the sides; asking for
    // landscape here would turn the sheet again.
    return QPageLayout(QPageSize(QSizeF(p.widthMm, p.heightMm), QPageSize::Millimeter), QPageLayout::Portrait,
                       QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm), QPageLayout::Millimeter);
}

bool isOurPrinter(LPCSTR device) {
    // A missing or empty name counts as this printer; case is ignored.
    return !device || !*device || strcasecmp(device, ORV_PRINTER_NAME) == 0;
}

// A document name made safe as a file name.
std::string fileNameFor(LPCSTR docName) {
    std::string name = docName && *docName ? docName : "document";
    // Separators and control characters become underscores, so "a/b" gives "a_b.pdf" and not a
    // file in a subfolder.
    for (char& c : name)
        if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20) c = '_';
    if (name == "." || name == "..") name = "document";
    return name + ".pdf";
}

std::string tempFolder() {
    const char* t = std::getenv("TMPDIR");
    return t && *t ? t : "/tmp";
}

PrintJob* jobOf(HDC hdc) {
    DC* dc = dcOf(hdc);
    // Null for any DC that is not a printer, which is how the calls below reject display DCs.
    return dc && dc->kind == DC::Kind::Printer ? dc->print.get() : nullptr;
}

}  // namespace

int printerCaps(const Paper& p, int index) {
    switch (index) {
    case TECHNOLOGY: return DT_RASPRINTER;
    // Describes the printable area, not the sheet: 2330 pixels at 300 dpi come to 197 mm.
    case HORZSIZE: return static_cast<int>(std::lround(p.width * 25.4 / p.dpiX));
    case VERTSIZE: return static_cast<int>(std::lround(p.height * 25.4 / p.dpiY));
    case HORZRES: return p.width;
    case VERTRES: return p.height;
    case BITSPIXEL: return 24;
    case ASPECTX: return p.dpiX;
    case ASPECTY: return p.dpiY;
    case ASPECTXY: return static_cast<int>(std::lround(std::hypot(p.dpiX, p.dpiY)));
    case LOGPIXELSX: return p.dpiX;
    case LOGPIXELSY: return p.dpiY;
    case PHYSICALWIDTH: return p.physicalWidth;
    case PHYSICALHEIGHT: return p.physicalHeight;
    case PHYSICALOFFSETX: return p.offsetX;
    case PHYSICALOFFSETY: return p.offsetY;
    default: return rasterDeviceCaps(index);
    }
}

}  // namespace gdi

using namespace gdi;

HDC CreateDC(LPCSTR driver, LPCSTR device, LPCSTR output, const DEVMODE* mode) {
    if (driver && strcasecmp(driver, "DISPLAY") == 0) return handleOf(newDC(DC::Kind::Display));
    // Either name is enough: the device argument or the one inside the DEVMODE.
    if (!isOurPrinter(device) && !(mode && isOurPrinter(mode->dmDeviceName))) return nullptr;
    DC* dc = newDC(DC::Kind::Printer);
    dc->print = std::make_unique<PrintJob>();
    dc->print->paper = paperFrom(mode);
    // A port name ("LPT1:", "FILE:") is no file; a path is.
    if (output && *output && output[std::strlen(output) - 1] != ':') dc->print->defaultOutput = output;
    return handleOf(dc);
}

HDC ResetDC(HDC hdc, const DEVMODE* mode) {
    PrintJob* job = jobOf(hdc);
    // The layout may change between pages but not under a page being drawn.
    if (!job || job->inPage) return nullptr;
    job->paper = paperFrom(mode);
    if (job->writer) job->writer->setPageLayout(layoutOf(job->paper));
    return hdc;
}

int StartDoc(HDC hdc, const DOCINFO* info) {
    PrintJob* job = jobOf(hdc);
    if (!job || job->inDocument) return SP_ERROR;
    LPCSTR docName = info ? info->lpszDocName : nullptr;
    // A port ("FILE:", the print-to-file port) writes where the job would
    // go anyway: the stand-in has no file prompt.
    if (info && info->lpszOutput && *info->lpszOutput && info->lpszOutput[std::strlen(info->lpszOutput) - 1] != ':')
        job->outputPath = info->lpszOutput;
    else if (!job->defaultOutput.empty())
        job->outputPath = job->defaultOutput;
    else
        job->outputPath = tempFolder() + "/" + fileNameFor(docName);
    job->writer = std::make_unique<QPdfWriter>(QString::fromStdString(job->outputPath));
    // Makes one painter unit one device pixel, in step with the sizes printerCaps reports.
    job->writer->setResolution(job->paper.dpiX);
    // Has to precede the painter's begin, which opens the first page with this layout.
    job->writer->setPageLayout(layoutOf(job->paper));
    job->writer->setTitle(QString::fromUtf8(docName ? docName : ""));
    job->writer->setCreator(QStringLiteral("Orvantix"));
    job->inDocument = true;
    job->pages = 0;
    return 1;
}

int StartPage(HDC hdc) {
    PrintJob* job = jobOf(hdc);
    if (!job || !job->inDocument || job->inPage) return SP_ERROR;
    // Beginning the painter already opens page one; newPage is for later pages, or the document
    // would start with a blank sheet.
    if (!job->painter.isActive()) {
        if (!job->painter.begin(job->writer.get())) return SP_ERROR;  // file cannot be written
    } else if (!job->writer->newPage()) {
        return SP_ERROR;
    }
    job->inPage = true;
    return 1;
}

int EndPage(HDC hdc) {
    PrintJob* job = jobOf(hdc);
    if (!job || !job->inPage) return SP_ERROR;
    job->inPage = false;
    job->pages++;
    // The abort procedure is asked once a page, and zero cancels the job. AbortDoc then deletes
    // the output, so the caller must not go on to EndDoc.
    if (job->abortProc && !job->abortProc(hdc, 0)) {
        AbortDoc(hdc);
        return SP_APPABORT;
    }
    return 1;
}

int EndDoc(HDC hdc) {
    PrintJob* job = jobOf(hdc);
    if (!job || !job->inDocument) return SP_ERROR;
    // Closes a page left open, which also gives the abort procedure its say.
    if (job->inPage) EndPage(hdc);
    if (!job->inDocument) return SP_ERROR;  // aborted while ending the page
    // With no page started the painter was never active, and there is nothing to end. Otherwise
    // end() finishes the PDF and needs the writer, hence the reset after it.
    bool written = !job->painter.isActive() || job->painter.end();
    job->writer.reset();
    job->inDocument = false;
    return written ? 1 : SP_ERROR;
}

int AbortDoc(HDC hdc) {
    PrintJob* job = jobOf(hdc);
    if (!job || !job->inDocument) return SP_ERROR;
    if (job->painter.isActive()) job->painter.end();
    job->writer.reset();
    // Comes after the writer is gone, so the file is no longer open when it is removed.
    QFile::remove(QString::fromStdString(job->outputPath));
    job->inDocument = false;
    job->inPage = false;
    return 1;
}

int SetAbortProc(HDC hdc, ABORTPROC proc) {
    PrintJob* job = jobOf(hdc);
    if (!job) return SP_ERROR;
    // Stays set for later documents on this DC; null turns the check in EndPage off.
    job->abortProc = proc;
    return 1;
}
