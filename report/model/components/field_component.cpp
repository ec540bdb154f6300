/*
 * Builds a field from three child components, formats them and fills the value from a record.
 * Create has to run, or a stored field be loaded, before ApplyDefaultFormat, which refuses to work
 * without label and value. The text read last stays in m_value, apart from what the value part
 * displays; showValue turns the one into the other and falls back to the placeholder when nothing
 * is held. A field may contain further fields, and filling it passes the same record down to them.
 */
#include "field_component.h"

#include "archive_record_reader.h"
#include "report_accessors.h"
#include "report_errors.h"
#include "report_module.h"
#include "report_property_ids.h"
#include "text_attributes.h"
#include "text_component.h"

#include <zylutil/profile.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

constexpr LONG kFrameRefused = 5050021;
constexpr LONG kLabelRefused = 5050022;
constexpr LONG kValueRefused = 5050023;
constexpr LONG kPartsMissing = 5050054;
constexpr UINT kStrDefaultFieldName = 2708;
constexpr int kDefaultPrecision = 2;
constexpr int kFieldNotInRecord = 1047;
// More decimals than a double holds say nothing.
constexpr int kMostDecimals = 17;

// One attribute with the error location to report for each part. The value-only settings carry 0
// as label location, which is not reached because formatText skips them for labels.
struct TextSetting {
    DWORD id;
    int value;
    LONG labelLocation;
    LONG valueLocation;
};

// The face and the font height stand apart: one is a text, the other
// needs the viewport.
constexpr TextSetting kBeforeFace[] = {
    {REP_TEXT_LINE_TRANSPARENT, 1, 5050041, 5050046},
    {REP_TEXT_FILL_TRANSPARENT, 1, 5050042, 5050047},
};
constexpr LONG kLabelFaceRefused = 5050053, kValueFaceRefused = 5050054;
constexpr TextSetting kPointSize = {REP_TEXT_POINT_SIZE, 9, 5050043, 5050048};
constexpr LONG kLabelHeightRefused = 5050044, kValueHeightRefused = 5050049;
constexpr TextSetting kAlignment = {REP_TEXT_HORZ_ALIGNMENT, 0, 5050045, 5050050};
constexpr TextSetting kValueOnly[] = {
    {REP_TEXT_MULTILINE, 0, 0, 5050051},
    {REP_TEXT_WORD_BREAK, 1, 0, 5050052},
};

void formatText(CZylReportTextComponent& text, bool isLabel) {
    const auto apply = [&](const TextSetting& s) {
        repRequireTextAttribute(repSetTextAttribute(text, s.id, s.value), isLabel ? s.labelLocation : s.valueLocation);
    };
    for (const TextSetting& s : kBeforeFace) apply(s);
    repRequireTextAttribute(repSetTextFace(text, "Arial"), isLabel ? kLabelFaceRefused : kValueFaceRefused);
    apply(kPointSize);
    // The logical font height is worked out from the current viewport; without one this step is
    // left out and the point size set above stands alone.
    if (repGetCurrentViewport(TRUE))
        repRequireTextAttribute(repSetTextAttribute(text, REP_TEXT_FONT_HEIGHT, repLogicalFontHeight(9)),
                                isLabel ? kLabelHeightRefused : kValueHeightRefused);
    apply(kAlignment);
    if (!isLabel)
        for (const TextSetting& s : kValueOnly) apply(s);
}

// Sets the part's rectangle; error 1001 at `location` when the part does
// not take it.
void placePart(CODRectComponent& part, const CRect& rect, LONG location) {
    part.SetRect(rect);
    // SetRect's outcome is judged by reading the bounds back, so a part that adjusts the rectangle
    // counts as refusing it.
    if (part.GetBounds() != rect) repThrowError(1001, location);
}

}  // namespace

IMPLEMENT_SERIAL(CZylReportField, CZylReportGroupComponent, 3 | VERSIONABLE_SCHEMA)

int CZylReportField::CreateDefault(int reserved) {
    if (reserved != 0) return 0;
    const CODUnitConverter converter;
    const int width = int(converter.ToLogicalX(CODMeasure(75.0f, OD_MILLIMETER)));
    const int height = int(converter.ToLogicalY(CODMeasure(8.0f, OD_MILLIMETER)));
    return Create(CRect(0, 0, width, height), 0);
}

int CZylReportField::Create(const CRect& rect, int) {
    const CODUnitConverter converter;
    const float g = float(converter.ToLogicalX(CODMeasure(1.0f, OD_MILLIMETER)));
    const int w = rect.right - rect.left;
    const int halfMm = int(0.5f * g);
    // The parts stay in smart pointers until all three are placed: placePart may throw, and those
    // already made are then freed with the members untouched.
    auto frame = std::make_unique<CODRectComponent>();
    auto label = std::make_unique<CZylReportTextComponent>();
    auto value = std::make_unique<CZylReportTextComponent>();
    placePart(*frame, rect, kFrameRefused);
    frame->SetValue(REP_PROP_PART_FLAG, 1);
    frame->SetValue(REP_PROP_PART_ROLE, REP_ROLE_FIELD_FRAME);
    // Label and value meet at a third of the width, less half a millimetre on each side. With left
    // 0, w 750 and halfMm 5 the label ends at 750 - 500 - 5 = 245 and the value starts at 250 + 5
    // = 255.
    placePart(*label, CRect(rect.left, rect.top, rect.right - 2 * (w / 3) - halfMm, rect.bottom), kLabelRefused);
    label->SetValue(REP_PROP_PART_FLAG, 1);
    // The role is what findParts looks for after loading, since the part pointers themselves are
    // not stored.
    label->SetValue(REP_PROP_PART_ROLE, REP_ROLE_FIELD_LABEL);
    placePart(*value, CRect(rect.left + w / 3 + halfMm, rect.top, rect.right, rect.bottom), kValueRefused);
    value->SetValue(REP_PROP_PART_FLAG, 0);
    value->SetValue(REP_PROP_PART_ROLE, REP_ROLE_FIELD_VALUE);
    // Members from here on: the field owns them.
    m_framePart = frame.release();
    m_labelPart = label.release();
    m_valuePart = value.release();
    AppendChild(m_framePart);
    AppendChild(m_labelPart);
    AppendChild(m_valuePart);
    return 1;
}

void CZylReportField::ApplyDefaultFormat(int) {
    if (!m_labelPart || !m_valuePart) repThrowError(1001, kPartsMissing);
    formatText(*m_labelPart, true);
    if (m_fieldName.IsEmpty()) {
        m_fieldName = repLoadString(kStrDefaultFieldName);
        SetName(m_fieldName);
    } else {
        m_labelPart->SetText(m_fieldName + ":");
        SetName(m_fieldName);
    }
    formatText(*m_valuePart, false);
    showValue(m_fieldType == REP_FIELD_DOUBLE);
}

void CZylReportField::SetFieldName(const CString& name, BOOL withLabel) {
    m_fieldName = name;
    if (withLabel && m_labelPart) m_labelPart->SetText(name + ":");
    // A value already held stays on display; only the placeholder depends on the name.
    if (m_value.IsEmpty() && m_valuePart) m_valuePart->SetText(Placeholder());
}

void CZylReportField::SetLabelText(const CString& text) {
    if (m_labelPart) m_labelPart->SetText(text);
}

// Only keeps the numbers as given; they matter for fields of the sheet cell type and are checked
// against the sheet when the cell is read.
void CZylReportField::SetSheetCell(const CString& filePattern, int32_t row, int32_t column) {
    m_filePattern = filePattern;
    m_row = row;
    m_column = column;
}

CString CZylReportField::Placeholder() const {
    CString text;
    text.Format("<%s>", m_fieldName.GetString());
    return text;
}

CString CZylReportField::FormatValue(const CString& value, bool asNumber) {
    // strtod stops at the first character that is no part of a number, so text without a leading
    // number gives 0 and is returned unchanged. With precision 2, "3.14159" becomes "3.14", while
    // "0.000" stays as it is.
    const double number = std::strtod(value.GetString(), nullptr);
    if (!asNumber || number == 0.0) return value;
    const int precision =
        std::clamp(appGetProfileInt("Report", "FieldDoublePrecision", kDefaultPrecision, 0), 0, kMostDecimals);
    CString text;
    text.Format("%.*f", precision, number);
    return text;
}

void CZylReportField::showValue(bool asNumber) {
    if (!m_valuePart) return;
    m_valuePart->SetText(m_value.IsEmpty() ? Placeholder() : FormatValue(m_value, asNumber));
}

// The field's own value is read outside the try block, so its error reaches the caller before
// m_value is assigned and before any member is filled. An enclosing field catches that error for
// its members.
int CZylReportField::FillFromRecord(CZylArchiveRecordReader& reader, int recordIndex, BOOL show) {
    if (m_fieldType == REP_FIELD_SHEET_CELL) {
        m_value = readSheetCell(reader);
    } else {
        std::string text;
        reader.GetFieldValue(int(m_fieldId), m_fieldType, m_fieldName.GetString(), &text, recordIndex);
        m_value = CString(text.c_str());
    }
    if (show) showValue(m_fieldType == REP_FIELD_DOUBLE);
    for (int i = 0; i < GetChildCount(); ++i) {
        auto* member = dynamic_cast<CZylReportField*>(GetChild(i));
        if (!member) continue;
        try {
            member->FillFromRecord(reader, recordIndex, show);
        } catch (CException* e) {
            // A member the record does not know is passed over and the remaining ones are still
            // filled. The exception is deleted here because it ends here; other errors travel on
            // with the same object.
            if (repErrorNumber(e) != kFieldNotInRecord) throw;
            e->Delete();
        }
    }
    return 0;
}

int CZylReportField::IsEmpty() {
    if (!CZylReportGroupComponent::IsEmpty()) return 0;
    // Emptiness is judged by the displayed text, not by m_value, so a cleared field counts as
    // empty although its last value is kept.
    return !m_valuePart || m_valuePart->GetText() == Placeholder() ? 1 : 0;
}

void CZylReportField::ClearContents() {
    // Written straight to the part, because showValue would bring the kept value back.
    if (m_valuePart) m_valuePart->SetText(Placeholder());
    CZylReportGroupComponent::ClearContents();
}

int CZylReportField::GetTemplateType(LONG* type) {
    if (!type) return CZylReportGroupComponent::GetTemplateType(type);
    *type = 2;
    return 0;
}
