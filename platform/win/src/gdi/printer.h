#pragma once
// The stand-in printer: a DC whose pages go into a PDF file.
#include "win/gdi.h"

#include <QPainter>

#include <memory>
#include <string>

class QPdfWriter;

namespace gdi {

// Paper and resolution of a printer DC, in device pixels.
struct Paper {
    int dpiX = 300;
    int dpiY = 300;
    int physicalWidth = 0;   // whole sheet
    int physicalHeight = 0;
    int offsetX = 0;         // unprintable margin left/top
    int offsetY = 0;
    int width = 0;           // printable area (HORZRES, VERTRES)
    int height = 0;
    double widthMm = 0;      // whole sheet in millimetres
    double heightMm = 0;
};

struct PrintJob {
    PrintJob();
    ~PrintJob();

    Paper paper;
    std::string defaultOutput;  // CreateDC's output argument, when a path
    std::unique_ptr<QPdfWriter> writer;
    QPainter painter;
    std::string outputPath;
    bool inDocument = false;
    bool inPage = false;
    int pages = 0;
    ABORTPROC abortProc = nullptr;
};

// The printer's answer to GetDeviceCaps.
int printerCaps(const Paper& paper, int index);

}  // namespace gdi
