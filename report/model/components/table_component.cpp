// The table's life apart from building cells: its one empty cell, the
// exchange of all cells, emptiness and the stored form.
#include "table_component.h"

#include "image_frame.h"
#include "rep_util.h"
#include "report_errors.h"
#include "report_property_ids.h"
#include "serial_block.h"
#include "text_component.h"

namespace {

constexpr uint32_t kTableSchema = 3;
// Header, four range fields; the file pattern comes on top.
constexpr uint32_t kTableBlockLength = 28;
// Longer patterns are no name pattern of a document.
constexpr uint32_t kMaxPatternBytes = 1024;
constexpr LONG kDamagedTableBlock = 5220061;
constexpr LONG kCellsEntered = 5220062;

}  // namespace

IMPLEMENT_SERIAL(CZylReportTableComponent, CZylReportGroupComponent, kTableSchema | VERSIONABLE_SCHEMA)

int CZylReportTableComponent::Create(const CRect& rect) {
    exchangeCells(oneEmptyCell(rect));
    SetValue(REP_PROP_FIXED, 0);
    return 0;
}

int CZylReportTableComponent::IsEmpty() { return GetChildCount() <= 1 ? 1 : 0; }

void CZylReportTableComponent::ClearContents() { exchangeCells(oneEmptyCell(GetBounds())); }

CZylReportTableComponent::Cells CZylReportTableComponent::oneEmptyCell(const CRect& rect) {
    auto cell = std::make_unique<CZylReportTextComponent>();
    cell->InitDefaults();
    CZylReportImage::SetPartBounds(cell.get(), rect);
    Cells cells;
    cells.push_back(std::move(cell));
    return cells;
}

void CZylReportTableComponent::exchangeCells(Cells cells) {
    // Cells entered into the page one by one are no children of the table:
    // exchanging them here would leave the entered ones behind.
    if (GetMembers()) repThrowError(1001, kCellsEntered);
    CODModel* model = GetModel();
    while (GetChildCount() > 0) {
        CODComponent* old = GetChild(GetChildCount() - 1);
        RemoveChild(old);
        if (model) model->ForgetIds(old);
        delete old;
    }
    for (auto& cell : cells) {
        CZylReportTextComponent* taken = cell.release();
        AppendChild(taken);
        if (model) model->AssignIds(taken);
    }
    if (model) model->UpdateComponent(this);
}

void CZylReportTableComponent::setBounds(const CRect& rect) { CZylReportImage::SetPartBounds(this, rect); }

void CZylReportTableComponent::checkLoadedCells() const {
    // A title cell, and a header row and the data rows of whole columns.
    constexpr int kMaxCells = 1 + (kMaxRows + 1) * kMaxColumns;
    bool cells = GetChildCount() <= kMaxCells;
    for (int i = 0; cells && i < GetChildCount(); ++i)
        cells = dynamic_cast<const CZylReportTextComponent*>(GetChild(i)) != nullptr;
    if (!cells) repThrowError(1001, kDamagedTableBlock, "A stored component of the report is damaged.");
}

void CZylReportTableComponent::Serialize(CArchive& ar) {
    CZylReportGroupComponent::Serialize(ar);
    if (ar.IsStoring()) {
        const std::string pattern(static_cast<LPCSTR>(m_filePattern));
        repWriteBlockHeader(ar, kTableSchema, kTableBlockLength + CRepUtil::GetStoredStringSize(pattern));
        ar << m_filePattern << DWORD(m_firstRow) << DWORD(m_firstColumn) << DWORD(m_rowCount) << DWORD(m_columnCount);
        return;
    }
    checkLoadedCells();
    uint32_t schema = 0, size = 0;
    // Tables stored before the block existed keep every default.
    if (!repReadBlockHeader(ar, schema, size)) return;
    if (schema < kTableSchema) {
        repCheckBlockSize(ar, size, kSerialBlockHeaderSize, kDamagedTableBlock);
        repSkipBlockRest(ar, size, kSerialBlockHeaderSize);
        return;
    }
    repCheckBlockSize(ar, size, kTableBlockLength + 1, kDamagedTableBlock);
    CString pattern;
    try {
        ar >> pattern;
    } catch (CArchiveException* e) {
        // A pattern longer than the stream.
        e->Delete();
        repThrowError(1001, kDamagedTableBlock, "A stored component of the report is damaged.");
    }
    const std::string text(static_cast<LPCSTR>(pattern));
    const uint32_t known = kTableBlockLength + CRepUtil::GetStoredStringSize(text);
    if (text.size() > kMaxPatternBytes || known > size)
        repThrowError(1001, kDamagedTableBlock, "A stored component of the report is damaged.");
    DWORD firstRow = 0, firstColumn = 0, rowCount = 0, columnCount = 0;
    ar >> firstRow >> firstColumn >> rowCount >> columnCount;
    m_filePattern = pattern;
    m_firstRow = LONG(firstRow);
    m_firstColumn = LONG(firstColumn);
    m_rowCount = LONG(rowCount);
    m_columnCount = LONG(columnCount);
    repSkipBlockRest(ar, size, known);
}
