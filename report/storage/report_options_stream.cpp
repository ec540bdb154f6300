// The page layout of a report in its global data: a 90-byte block after
// the 12-byte header, or the 78 bytes of older reports without a header.
#include "report_options.h"

#include "report_errors.h"
#include "serial_block.h"

#include <cmath>

namespace {

constexpr uint32_t kOptionsBlockSize = 90;
constexpr uint32_t kOptionFieldsSize = kOptionsBlockSize - kSerialBlockHeaderSize;  // 78
// Landscape as older printer drivers reported it.
constexpr UINT kOldLandscape = 691;
constexpr UINT kLandscape = 2;
constexpr LONG kDamagedBlock = 5180101;

[[noreturn]] void damaged() { repThrowError(1001, kDamagedBlock, "The page layout of the report is damaged."); }

}  // namespace

void CZylReportOptions::Serialize(CArchive& ar) {
    if (ar.IsStoring()) StoreStream(ar);
    else LoadStream(ar);
}

void CZylReportOptions::StoreStream(CArchive& ar) const {
    repWriteBlockHeader(ar, GetRuntimeClass()->m_wSchema & ~VERSIONABLE_SCHEMA, kOptionsBlockSize);
    ar << WORD(DocumentUnit) << DWORD(PageOrientation) << DWORD(PageSize) << DWORD(PageUnit);
    ar << LeftMargin << RightMargin << TopMargin << BottomMargin;
    ar << GridDistanceX << GridDistanceY;
    ar << DWORD(ShowGrid) << DWORD(SnapToGrid) << DWORD(AngleSnap) << DWORD(GridUnit);
    ar << DWORD(CopyImageOnInsert) << DWORD(DirectImageDrop);
}

void CZylReportOptions::LoadStream(CArchive& ar) {
    uint32_t schema = 0, size = 0;
    const bool hasHeader = repReadBlockHeader(ar, schema, size);
    // The block must hold its known fields and lie within the stream.
    const uint64_t left = repBytesLeft(ar);
    if (hasHeader && (size < kOptionsBlockSize || size - kSerialBlockHeaderSize > left)) damaged();
    if (left < kOptionFieldsSize) damaged();
    WORD unit = 0;
    DWORD orientation = 0, paper = 0, pageUnit = 0, showGrid = 0, snap = 0, angleSnap = 0, gridUnit = 0;
    DWORD copyImage = 0, directDrop = 0;
    double margins[4] = {};
    float gridX = 0, gridY = 0;
    ar >> unit >> orientation >> paper >> pageUnit;
    ar >> margins[0] >> margins[1] >> margins[2] >> margins[3];
    ar >> gridX >> gridY >> showGrid >> snap >> angleSnap >> gridUnit >> copyImage >> directDrop;
    if (hasHeader) repSkipBytes(ar, size - kOptionsBlockSize);
    for (double m : margins)
        if (!std::isfinite(m)) damaged();
    if (!std::isfinite(gridX) || !std::isfinite(gridY)) damaged();
    (void)gridUnit;   // the grid follows the document unit
    (void)copyImage;  // the user's choice in the profile stays in force
    SetDocumentUnit(unit);
    PageOrientation = orientation == kOldLandscape ? kLandscape : UINT(orientation);
    PageSize = paper;
    PageUnit = pageUnit;
    LeftMargin = margins[0];
    RightMargin = margins[1];
    TopMargin = margins[2];
    BottomMargin = margins[3];
    // The margins are fitted to the printer in use now.
    double l = 0, r = 0, t = 0, b = 0;
    GetPrintMargins(&l, &r, &t, &b);
    SetMargins(l, r, t, b);
    GridDistanceX = gridX;
    GridDistanceY = gridY;
    ShowGrid = showGrid;
    SnapToGrid = snap;
    AngleSnap = angleSnap;
    DirectImageDrop = directDrop;
}
