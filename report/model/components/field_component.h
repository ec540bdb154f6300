#pragma once
// A field of an image database record on a report page: an outline, a
// label ("name:") and the value, the three parts found again after loading
// by their role. A field stands alone or inside a record, which fills all
// its fields from one record. A field with no value shows its name in
// angle brackets.
#include "group_component.h"

#include <drawkit/drawkit.h>

#include <cstdint>

class CZylArchiveRecordReader;
class CZylReportTextComponent;

// Roles of a field's parts.
enum repFieldRole : int {
    REP_ROLE_FIELD_LABEL = 1,
    REP_ROLE_FIELD_VALUE = 2,
    REP_ROLE_FIELD_FRAME = 3,
};

// Field types of the database engine that fields tell apart, and the cell
// of a spreadsheet attached to the record.
enum repFieldType : int32_t {
    REP_FIELD_DOUBLE = 7,
    REP_FIELD_TEXT = 10,
    REP_FIELD_SHEET_CELL = 100,
};

class CZylReportField : public CZylReportGroupComponent {
    DECLARE_SERIAL(CZylReportField)
public:
    CZylReportField() = default;

    // 75 x 8 mm at (0, 0); 0 and nothing made for a nonzero argument.
    int CreateDefault(int reserved);
    // The three parts in the rectangle, members of the field; 1. A part
    // that refuses its rectangle raises 1001 and no part is kept.
    int Create(const CRect& rect, int reserved);
    // Fonts and styles of label and value, the label's text and the value
    // as it is shown.
    void ApplyDefaultFormat(int reserved);
    // The name; the label shows it when `withLabel` is set, and an empty
    // value shows it in angle brackets.
    void SetFieldName(const CString& name, BOOL withLabel);
    void SetLabelText(const CString& text);
    // Reads the value of the reader's record and, when `show` is set, shows
    // it. Error 1047 when the record has no such field (the value stays).
    int FillFromRecord(CZylArchiveRecordReader& reader, int recordIndex, BOOL show);

    int IsEmpty() override;
    // The placeholder shows; the value read last is kept.
    void ClearContents() override;
    int GetTemplateType(LONG* type) override;
    // The group's data, then the field's block. Refused (error 1001) while
    // the page model holds the members entered: the stream would lack the
    // block that its reader expects.
    void Serialize(CArchive& ar) override;

    void SetFieldId(uint32_t id) { m_fieldId = id; }
    uint32_t GetFieldId() const { return m_fieldId; }
    void SetFieldType(int32_t type) { m_fieldType = type; }
    int32_t GetFieldType() const { return m_fieldType; }
    const CString& GetFieldName() const { return m_fieldName; }
    // Spreadsheet cells: the pattern of the attached document's name inside
    // the record's documents folder, the row and the column (from 1).
    void SetSheetCell(const CString& filePattern, int32_t row, int32_t column);
    const CString& GetFilePattern() const { return m_filePattern; }
    int32_t GetRow() const { return m_row; }
    int32_t GetColumn() const { return m_column; }
    const CString& GetValueText() const { return m_value; }

    CODRectComponent* GetFramePart() const { return m_framePart; }
    CZylReportTextComponent* GetLabelPart() const { return m_labelPart; }
    CZylReportTextComponent* GetValuePart() const { return m_valuePart; }

    // The placeholder: the name in angle brackets.
    CString Placeholder() const;
    // The value as shown: a number with the profile's number of decimals
    // ("FieldDoublePrecision") when `asNumber`; other texts, and those that
    // read as 0, as they are.
    static CString FormatValue(const CString& value, bool asNumber);

private:
    void showValue(bool asNumber);
    void findParts();
    void readBlock(CArchive& ar);
    void writeBlock(CArchive& ar);
    // The value of the spreadsheet cell attached to the reader's first
    // record; empty when there is none.
    CString readSheetCell(CZylArchiveRecordReader& reader) const;

    uint32_t m_fieldId = 0;
    int32_t m_fieldType = 0;
    CString m_fieldName;
    CString m_filePattern = "*.*";
    int32_t m_row = 0;
    int32_t m_column = 0;
    CString m_value;
    CODRectComponent* m_framePart = nullptr;
    CZylReportTextComponent* m_labelPart = nullptr;
    CZylReportTextComponent* m_valuePart = nullptr;
};
