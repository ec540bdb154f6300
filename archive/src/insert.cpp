/*
 * Keeps the number of the record being inserted and makes the thumbnails of new records. A picture
 * is zoomed to fit, turned into a DIB, compressed and written as a row of one of the archive's
 * numbered thumbnail databases. The buffers and memory blocks made on the way are released on
 * success and failure alike.
 */
#include "insert.h"

#include "archive/insertion.h"
#include "document.h"
#include "kpx/buffers.h"
#include "kpx/colour.h"
#include "kpx/dib.h"
#include "kpx/lut.h"
#include "kpx/types.h"
#include "record_lock.h"
#include "thumbnails.h"
#include "util.h"

namespace arc_insert {

// The record being inserted, -1 while none is.
int g_insertionRecord = -1;

}  // namespace arc_insert

// Values from -1 up replace the stored number; a lower one, such as -2, only reads it. The answer
// is the number held before the call.
int dbInsertionRecord(int value) {
    const int current = arc_insert::g_insertionRecord;
    if (value >= -1) arc_insert::g_insertionRecord = value;
    return current;
}

HGLOBAL arcMakeThumbnailDib(WORD imageBuffer, WORD width, WORD height) {
    WORD imageWidth = 0, imageHeight = 0;
    const int channels = bmpGetDimension(imageBuffer, &imageWidth, &imageHeight);
    if (!channels) return nullptr;
    // The corners are inclusive, hence -1 here and +1 below: a width of 100 spans 0 to 99.
    const RECT inner{0, 0, imageWidth - 1, imageHeight - 1}, outer{0, 0, width - 1, height - 1};
    RECT fitted{};
    CArcUtil::FitRect(&fitted, &inner, &outer);
    const int w = fitted.right - fitted.left + 1, h = fitted.bottom - fitted.top + 1;
    WORD zoomed = imgAlloc(w, h, channels), rgb = 0xFFFF;
    HGLOBAL dib = nullptr;
    if (zoomed != 0xFFFF && bmpZoom(imageBuffer, zoomed)) {
        if (bmpGetType(imageBuffer) == KPX_TYPE_RGB) {
            dib = bmpToDIB(zoomed);
        } else if ((rgb = imgAlloc(w, h, 3)) != 0xFFFF) {
            bmpCopyLUT(imageBuffer, zoomed);
            if (bmpCvtToRGB(zoomed, rgb)) dib = bmpToDIB(rgb);
        }
    }
    if (zoomed != 0xFFFF) imgFree(zoomed);
    if (rgb != 0xFFFF) imgFree(rgb);
    return dib;
}

bool arcStoreThumbnail(CArcDoc* doc, WORD imageBuffer, int id) {
    // Databases count from 1 but tables from 0, hence n - 1 below. If one held 1000 thumbnails, id
    // 1000 would go to n = 1 and id 1001 to n = 2.
    const int n = (id - 1) / kThumbsPerDatabase + 1;
    if (n > doc->ThumbnailDatabaseCount() && !doc->CreateThumbnailDatabase(n)) return false;
    if (!doc->OpenThumbnailTable(n - 1)) return false;
    HGLOBAL dib = arcMakeThumbnailDib(imageBuffer, static_cast<WORD>(doc->Settings().GetThumbnailWidth()),
                                      static_cast<WORD>(doc->Settings().GetThumbnailHeight()));
    HGLOBAL blob = dib ? arcCompressThumbnail(dib, 0, kArcThumbnailQuality) : nullptr;
    if (dib) GlobalFree(dib);
    const bool written = blob && arcWriteThumbnailRow(doc->ThumbnailRecordset(n - 1), id, blob, kRecordAdd);
    if (blob) GlobalFree(blob);
    if (!written) arcUtil().ReportDbError();
    return written;
}
