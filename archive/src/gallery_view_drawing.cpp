// The gallery's page: background, cells with thumbnails or placeholders,
// labels, badges, and the texts of an archive without records.
#include <afx/gdi.h>

#include <cstring>

#include "document.h"
#include "gallery_painter.h"
#include "gallery_view.h"
#include "thumbnail_drawing.h"
#include "util.h"
#include "zylutil/stock_objects.h"

namespace arc_gallery_drawing {

// Transparent colours of the placeholder and badge bitmaps.
constexpr COLORREF kPlaceholderKey = RGB(0, 255, 0), kBadgeKey = RGB(0, 0, 255);
constexpr COLORREF kEmptyTextColour = RGB(255, 0, 0);
// Bit 1 of the record flag word marks a spectrum record.
constexpr long kSpectrumRecord = 2;

// An archive without records says whether a filter hides records (4140)
// or the table is empty (4105); 0 after a database error, which was
// reported.
UINT emptyArchiveText(CArcDoc& doc) {
    // A recordset is opened here apart from the document's own, so a hit although the document
    // counts no records means that some are kept from view.
    CArcUtil& util = arcUtil();
    HDBRECORDSET records = 0;
    if (dbOpenRecordset(&records, doc.Database(), util.GetString(3500).c_str(), 2, 640)) {
        util.ReportDbError();
        return 0;
    }
    // Field 1 holds the record number. Numbers from 0 up match, so the first row with a valid
    // number is enough to settle the question.
    const std::string criteria = "[" + doc.GetFieldName(1, true) + "] >= 0";
    int found = 0;
    const int result = dbFindFirst(records, criteria.c_str(), &found);
    // Code 3021 in the low word counts as "nothing found" and not as an error: found stays 0 and
    // the answer is 4105. Other codes are reported, and the recordset is closed before either
    // return.
    if (result && (result & 0xFFFF) != 3021) util.ReportDbError();
    dbCloseRecordset(records);
    if (result && (result & 0xFFFF) != 3021) return 0;
    return found ? 4140 : 4105;
}

}  // namespace arc_gallery_drawing

// Paints cells from the document's row cache only, so a record outside the cache leaves its place
// as plain background.
void CArcVwGallery::OnDraw(CDC* dc) {
    CArcDoc* doc = Archive();
    if (!doc || !model_) return;
    RECT client{};
    GetClientRect(&client);
    // The page is put together off screen and shown at once.
    const HDC screen = dc->GetSafeHdc();
    const HDC page = ::CreateCompatibleDC(screen);
    // The bitmap is made from the screen DC because a new memory DC holds a monochrome bitmap, and
    // one made to match it would lose the colours. A side of 0 is raised to 1.
    const HBITMAP pixels =
        ::CreateCompatibleBitmap(screen, std::max<int>(client.right, 1), std::max<int>(client.bottom, 1));
    // The old bitmap is kept to be selected back at the end, since a bitmap must not be deleted
    // while a DC holds it.
    const HGDIOBJ oldBitmap = ::SelectObject(page, pixels);
    GalleryPainter::PaintBackground(page, client);
    // An archive still opening (its window is made first) or closing shows
    // only the background.
    if (doc->Database() && !doc->IsClosed()) {
        if (doc->RecordCount() == 0) {
            DrawEmptyArchiveText(page, client);
        } else {
            // Turns a record position into a cache row. With first record 40 and cache top 30,
            // row0 is 10, and cell 3 shows record 43 from row 13.
            const int first = model_->FirstVisible(), row0 = first - doc->CacheTop();
            // A page that starts outside the cache shows no cells.
            if (row0 >= 0 && row0 < kCacheRows) {
                for (int cell = 0; cell < model_->Layout().PageSize(); ++cell) {
                    // Positions count from 0: with 45 records and first 40, cell 5 would be record
                    // 45, so the loop ends there.
                    if (first + cell >= doc->RecordCount()) break;
                    const int row = row0 + cell;
                    if (row < doc->CachedRows()) DrawCell(page, cell, row);
                }
            }
        }
    }
    ::BitBlt(screen, 0, 0, client.right, client.bottom, page, 0, 0, SRCCOPY);
    ::SelectObject(page, oldBitmap);
    ::DeleteObject(pixels);
    ::DeleteDC(page);
}

void CArcVwGallery::DrawEmptyArchiveText(HDC dc, const RECT& client) {
    const UINT id = arc_gallery_drawing::emptyArchiveText(*Archive());
    if (!id) return;
    const std::string text = arcUtil().GetString(id);
    const HGDIOBJ oldFont = ::SelectObject(dc, utlGetStockObject(3));
    ::SetBkColor(dc, ::GetSysColor(COLOR_BTNFACE));
    ::SetTextColor(dc, arc_gallery_drawing::kEmptyTextColour);
    // The point given to TextOut is now the middle of the baseline. The 4 pixels added there lower
    // the baseline so that the letters sit about the centre: a client of 600 by 400 gives (300,
    // 204).
    const UINT oldAlign = ::SetTextAlign(dc, TA_CENTER | TA_BASELINE);
    ::TextOut(dc, client.right / 2, client.bottom / 2 + 4, text.c_str(), static_cast<int>(text.size()));
    ::SetTextAlign(dc, oldAlign);
    ::SelectObject(dc, oldFont);
}

// Three indexes meet here: cell is the place on the page, row the line in the cache, and position
// the record in the archive, which the selection uses.
void CArcVwGallery::DrawCell(HDC dc, int cell, int row) {
    CArcDoc* doc = Archive();
    const GalleryLayout& layout = model_->Layout();
    const int position = model_->FirstVisible() + cell;
    const bool selected = archive_->IsSelected(position);
    // The cell comes first because the thumbnail, placeholder and badge are drawn over it.
    GalleryPainter::PaintCell(dc, layout, cell, {selected, LabelText(row)}, focus_);

    const RECT area = layout.ThumbnailRect(cell);
    if (const HGLOBAL thumbnail = doc->CacheThumbnail(row)) {
        const std::string type = FieldText(row, 17);
        // The type names are compared exactly; a missing type field reads as "" and is not drawn
        // as grey.
        const bool grey = type == "Mono" || type == "Binary" || type == "FFT";
        arcDrawThumbnail(thumbnail, dc, &area, false, grey);
    } else {
        // Without a spectrum bitmap, spectrum records fall back to the ordinary placeholder. Flag
        // word 6 has the bit (6 & 2 = 2), while 5 does not.
        const bool spectrum = spectrumPlaceholder_ && (FieldNumber(row, 28) & arc_gallery_drawing::kSpectrumRecord);
        const RECT spot = layout.PlaceholderRect(cell);
        arcDrawTransparentBitmap(dc, spot.left, spot.top, spectrum ? spectrumPlaceholder_ : placeholder_,
                                 arc_gallery_drawing::kPlaceholderKey, false);
        // DrawEdge wants a rectangle it may write to, hence the copy of the constant area.
        RECT border = area;
        ::DrawEdge(dc, &border, BDR_SUNKENOUTER, BF_RECT);
    }
    // An absent, flagged or non-integer field reads as 0 and so gets no badge.
    if (FieldNumber(row, 11) > 0) {
        const RECT badge = layout.BadgeRect(cell);
        arcDrawTransparentBitmap(dc, badge.left, badge.top, selected ? badgeSelected_ : badge_,
                                 arc_gallery_drawing::kBadgeKey, false);
    }
}

// The flags of the cached value are tested before its text, and bit 1 wins over bit 2: a mark of 3
// gives text 3791.
std::string CArcVwGallery::LabelText(int row) const {
    const CArcDoc* doc = Archive();
    const int index = doc->FindFieldIndex(10);
    if (index < 0) return "";
    const uint8_t mark = doc->CacheFlags(row, index);
    if (mark & 1) return arcUtil().GetString(3791);
    if (mark & 2) return arcUtil().GetString(3792);
    return FieldText(row, 10);
}

// Gives "" for an unknown field, a null string or a value that is not a string. Unlike
// FieldNumber, it does not look at the cache flags.
std::string CArcVwGallery::FieldText(int row, int fieldId) const {
    const CArcDoc* doc = Archive();
    const int index = doc->FindFieldIndex(fieldId);
    if (index < 0) return "";
    const VARIANT& value = doc->CacheValue(row, index);
    return value.vt == VT_BSTR && value.bstrVal ? std::string(value.bstrVal) : std::string();
}

// Any cache flag makes the result 0, as does a type other than the three integer ones, so callers
// cannot tell a stored 0 from no value.
long CArcVwGallery::FieldNumber(int row, int fieldId) const {
    const CArcDoc* doc = Archive();
    const int index = doc->FindFieldIndex(fieldId);
    if (index < 0 || doc->CacheFlags(row, index)) return 0;
    const VARIANT& value = doc->CacheValue(row, index);
    switch (value.vt) {
    case VT_I4: return value.lVal;
    case VT_I2: return value.iVal;
    case VT_UI1: return value.bVal;
    default: return 0;
    }
}
