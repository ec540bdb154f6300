#pragma once
// A canvas that a test drew on, written as a PNG into the test's scratch
// folder so that the drawing can be looked at.
#include "report_fixture.h"

#include <QImage>
#include <orvtest/dib_canvas.h>

#include <string>

namespace reptest {

// True when the file was written.
inline bool saveCanvasPng(const orvtest::DibCanvas& canvas, const std::string& name) {
    QImage image(canvas.width(), canvas.height(), QImage::Format_RGB32);
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x) {
            const COLORREF c = canvas.at(x, y);
            image.setPixel(x, y, qRgb(GetRValue(c), GetGValue(c), GetBValue(c)));
        }
    return image.save(QString::fromStdString(scratchPath(name)));
}

}  // namespace reptest
