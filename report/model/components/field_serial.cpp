// The stored form of a field: the group's data with the parts as members,
// then the field's block with the field's number, type, name and value
// and, from schema 3 on, the spreadsheet cell it shows.
#include "field_component.h"

#include "report_errors.h"
#include "report_property_ids.h"
#include "serial_block.h"
#include "text_component.h"

#include <afx/file.h>

#include <cstdlib>
#include <memory>

namespace {

constexpr uint32_t kFieldSchema = 3;
constexpr uint32_t kSheetCellSchema = 3;
// Header, number and type; row and column.
constexpr uint32_t kOldFixedLength = kSerialBlockHeaderSize + 8;
constexpr uint32_t kSheetCellLength = 8;
constexpr LONG kDamagedBlock = 5050061;
constexpr LONG kMembersEntered = 5050062;

}  // namespace

void CZylReportField::Serialize(CArchive& ar) {
    // Members entered into the page are not the field's children for now; a
    // field written so would lack its parts and its block.
    if (GetMembers()) repThrowError(1001, kMembersEntered);
    CZylReportGroupComponent::Serialize(ar);
    if (ar.IsStoring()) {
        writeBlock(ar);
        return;
    }
    readBlock(ar);
    findParts();
}

void CZylReportField::writeBlock(CArchive& ar) {
    // The fields are written first where they can be measured: a name the
    // archive stores in UTF-16 takes more bytes than its characters.
    CMemFile fields;
    {
        CArchive out(&fields, CArchive::store);
        out << DWORD(m_fieldId) << DWORD(m_fieldType) << m_fieldName << m_value << m_filePattern << DWORD(m_row)
            << DWORD(m_column);
        out.Close();
    }
    const auto length = UINT(fields.GetLength());
    std::unique_ptr<BYTE, decltype(&std::free)> bytes(fields.Detach(), &std::free);
    repWriteBlockHeader(ar, kFieldSchema, kSerialBlockHeaderSize + length);
    ar.Write(bytes.get(), length);
}

void CZylReportField::readBlock(CArchive& ar) {
    uint32_t schema = 0, size = 0;
    const bool block = repReadBlockHeader(ar, schema, size);
    const bool withCell = block && schema >= kSheetCellSchema;
    if (block) repCheckBlockSize(ar, size, kOldFixedLength + (withCell ? kSheetCellLength : 0), kDamagedBlock);
    const uint64_t before = repBytesLeft(ar);
    DWORD id = 0, type = 0;
    ar >> id >> type >> m_fieldName >> m_value;
    m_fieldId = id;
    m_fieldType = int32_t(type);
    if (withCell) {
        DWORD row = 0, column = 0;
        ar >> m_filePattern >> row >> column;
        m_row = int32_t(row);
        m_column = int32_t(column);
    }
    if (!block) return;
    // The strings' lengths come from the file: they must end inside the
    // block, or what follows it was taken for the field's text.
    const uint64_t read = kSerialBlockHeaderSize + (before - repBytesLeft(ar));
    if (read > size) repThrowError(1001, kDamagedBlock, "A stored component of the report is damaged.");
    repSkipBlockRest(ar, size, uint32_t(read));
}

void CZylReportField::findParts() {
    m_framePart = nullptr;
    m_labelPart = m_valuePart = nullptr;
    for (int i = 0; i < GetChildCount(); ++i) {
        CODComponent* child = GetChild(i);
        int role = 0;
        if (!child->GetValue(REP_PROP_PART_ROLE, role)) continue;
        // A child whose class does not suit its role is not taken for it.
        auto* text = dynamic_cast<CZylReportTextComponent*>(child);
        switch (role) {
            case REP_ROLE_FIELD_FRAME:
                if (auto* rect = dynamic_cast<CODRectComponent*>(child); rect && !dynamic_cast<CODTextComponent*>(child))
                    m_framePart = rect;
                break;
            case REP_ROLE_FIELD_LABEL: if (text) m_labelPart = text; break;
            case REP_ROLE_FIELD_VALUE: if (text) m_valuePart = text; break;
            default: break;
        }
    }
}
