/*
 * Keeps a metafile snapshot with a file name pattern, and stores and draws both kinds of state:
 * picture held or not. The base class stores and draws the picture itself; this code adds a sized
 * block with the pattern behind the base data and a placeholder for the empty state. Changes of
 * the picture end in Redraw, which needs the component to be in a model.
 */
#include "chart_picture.h"

#include "picture_blocks.h"
#include "rep_util.h"
#include "report_errors.h"
#include "report_property_ids.h"
#include "serial_block.h"

#include <drawkit/model.h>

namespace {

constexpr uint32_t kChartPictureSchema = 3;
constexpr int kNoPicture = 1001;

}  // namespace

// Dynamic and not serial, because the class has a pure virtual method and an archive could not
// create it.
IMPLEMENT_DYNAMIC(CZylReportChartPicture, CODMetafileComponent)

void CZylReportChartPicture::Create(const CRect& rect) {
    SetValue(REP_PROP_FIXED, 0);
    SetRect(rect);
}

void CZylReportChartPicture::Serialize(CArchive& ar) {
    CODMetafileComponent::Serialize(ar);
    const std::string pattern = static_cast<LPCSTR>(m_documentPattern);
    if (ar.IsStoring()) {
        // The size must cover header and pattern exactly as the reading side adds them up, or a
        // good block would be refused as damaged.
        repWriteBlockHeader(ar, kChartPictureSchema, kSerialBlockHeaderSize + CRepUtil::GetStoredStringSize(pattern));
        ar << m_documentPattern;
        return;
    }
    uint32_t schema = 0, size = 0;
    // Older streams end with the kit's data; the pattern came with the block.
    if (!repReadBlockHeader(ar, schema, size)) return;
    uint32_t known = kSerialBlockHeaderSize;
    repCheckBlockSize(ar, size, known, m_kind.damagedBlockLocation);
    // Blocks of a lower schema carry no pattern, so the present one stays.
    if (schema >= kChartPictureSchema) {
        // Read into a local, so that a damaged block leaves the member unchanged.
        CString read;
        ar >> read;
        known += CRepUtil::GetStoredStringSize(static_cast<LPCSTR>(read));
        // The pattern must lie within the block.
        if (size < known) repThrowError(1001, m_kind.damagedBlockLocation, "A stored component of the report is damaged.");
        m_documentPattern = read;
    }
    // Skips what a later schema may have added, which leaves the archive at the next object.
    repSkipBlockRest(ar, size, known);
}

int CZylReportChartPicture::KeepPicture(HENHMETAFILE picture) {
    // No picture is reported by the return value; a picture that the kit refuses raises an error
    // instead.
    if (!picture) return kNoPicture;
    const BOOL kept = SetMetafile(picture);
    // Freed whether kept or refused, and before the throw, so the caller must not use the handle
    // again.
    DeleteEnhMetaFile(picture);
    if (!kept) repThrowError(1001, m_kind.refusedLocation);
    Redraw();
    return 0;
}

void CZylReportChartPicture::ClearPicture() {
    if (!GetMetafile()) return;
    ClearMetafile();
    Redraw();
}

void CZylReportChartPicture::Redraw() {
    if (CODModel* model = GetModel()) model->UpdateComponent(this);
}

void CZylReportChartPicture::OnDraw(HDC dc) const {
    // Outline drawing stays with the base class even without a picture, so the placeholder does
    // not appear there.
    if (IsOutlineOnly() || GetMetafile()) {
        CODMetafileComponent::OnDraw(dc);
        return;
    }
    repDrawPlaceholder(dc, GetBounds(), HS_FDIAGONAL, m_kind.placeholderIcon);
}
