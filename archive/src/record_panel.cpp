/*
 * Paints the thumbnail panel and computes its geometry by borrowing the first cell of a gallery
 * layout and shifting it to the panel's place. The painting goes from background to frame, then
 * picture or placeholder, then the documents mark, each over the last. The public rectangle
 * functions use the same shift as the painting, so their results match it when given the same
 * thumbnail class.
 */
#include "record_panel.h"

#include "document.h"
#include "gallery_layout.h"
#include "gallery_painter.h"
#include "settings.h"
#include "texts.h"
#include "thumbnail_drawing.h"

namespace arc_record_panel {

constexpr int kOffset = 10;  // the frame's place in the window
constexpr int kDocumentsBitmap = 2000, kPlaceholderBitmap = 2002, kSpectrumPlaceholderBitmap = 2003;
constexpr int kRecordFlagsField = 28;
constexpr POINT kMarkAt{26, 2};
constexpr SIZE kMarkSize{35, 26};

GalleryLayout cellLayout(int thumbnailClass) {
    GalleryLayout layout;
    layout.SetThumbnailClass(thumbnailClass);
    return layout;
}

// A rectangle of the gallery's first cell moved to the panel's place.
RECT movedCellRect(RECT r) {
    OffsetRect(&r, kOffset - GalleryLayout::kGap, kOffset - GalleryLayout::kGap);
    return r;
}

// The current row's flags, from the archive's cache.
ArcPanelRecord cachedRecord(const CArcDoc* archive) {
    ArcPanelRecord record;
    // The cache holds a window of rows, so the position is made relative to its top: position 120
    // with top 100 is row 20. Outside the cache the record keeps zero flags.
    const int row = archive->CurrentPosition() - archive->CacheTop();
    if (row < 0 || row >= archive->CachedRows()) return record;
    if (const int flags = archive->FindFieldIndex(kRecordFlagsField); flags >= 0) {
        const VARIANT& value = archive->CacheValue(row, flags);
        if (value.vt == VT_I4) record.recordFlags = static_cast<uint32_t>(value.lVal);
    }
    return record;
}

void drawBitmap(HDC dc, int id, int x, int y, COLORREF transparent) {
    const HBITMAP bitmap = LoadBitmap(arc::resourceInstance(), MAKEINTRESOURCE(id));
    if (!bitmap) return;
    arcDrawTransparentBitmap(dc, x, y, bitmap, transparent, false);
    DeleteObject(bitmap);
}

}  // namespace arc_record_panel

RECT arcRecordPanelFrame(int thumbnailClass) {
    using namespace arc_record_panel;
    RECT cell = movedCellRect(cellLayout(thumbnailClass).CellRect(0));
    cell.bottom -= 22;  // without the label
    return cell;
}

RECT arcRecordPanelPicture(int thumbnailClass) {
    using namespace arc_record_panel;
    return movedCellRect(cellLayout(thumbnailClass).ThumbnailRect(0));
}

RECT arcRecordPanelDocumentsMark() {
    using namespace arc_record_panel;
    // With the constants above this is left 26, top 2, right 61, bottom 28, whatever the thumbnail
    // class.
    return RECT{kMarkAt.x, kMarkAt.y, kMarkAt.x + kMarkSize.cx, kMarkAt.y + kMarkSize.cy};
}

void arcPaintRecordPanel(HDC dc, const RECT& client, CArcDoc* archive, HGLOBAL picture, ArcPanelMode mode,
                         const ArcPanelRecord* record) {
    using namespace arc_record_panel;
    GalleryPainter::PaintBackground(dc, client);
    const int thumbnailClass = arcUserSettings().galleryThumbnailSize;
    GalleryPainter::PaintRaisedFrame(dc, arcRecordPanelFrame(thumbnailClass));
    const RECT area = arcRecordPanelPicture(thumbnailClass);
    // Insert mode without a record falls back to the cached row, and without an archive to empty
    // defaults.
    const ArcPanelRecord shown = mode == ArcPanelMode::Insert && record ? *record
                                 : archive                              ? cachedRecord(archive)
                                                                        : ArcPanelRecord{};
    // A picture that fails to draw gets the placeholder too, just like a missing one.
    if (!picture || !arcDrawThumbnail(picture, dc, &area, false, true)) {
        // The spectrum member counts in insert mode only, flag bit 0x4 in every mode.
        const bool spectrum = (mode == ArcPanelMode::Insert && shown.spectrum) || (shown.recordFlags & 0x4);
        const RECT placeholder = cellLayout(thumbnailClass).PlaceholderRect(0);
        drawBitmap(dc, spectrum ? kSpectrumPlaceholderBitmap : kPlaceholderBitmap,
                   placeholder.left + kOffset - GalleryLayout::kGap, placeholder.top + kOffset - GalleryLayout::kGap,
                   RGB(0, 255, 0));
    }
    // Drawn last, so the frame and picture cannot cover it.
    if (mode != ArcPanelMode::Insert && archive && archive->HasAttachedDocuments(-1))
        drawBitmap(dc, kDocumentsBitmap, kMarkAt.x, kMarkAt.y, RGB(0, 0, 255));
}
