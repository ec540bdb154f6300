/*
 * Builds a group from an outline, an image frame and three fields, and gives access to the frames
 * inside it for hit testing, collecting, scaling and saving. CreateDefault converts a size in
 * millimetres and hands it to Create, which lays out the parts, attaches them as children and
 * keeps pointers to them. SetDefaultFields works through those pointers, so it has to come after
 * Create to reach the fields. The later operations walk the child list instead and pick out frames
 * by their type, so they also reach frames that Create did not make.
 */
#include "record_component.h"

#include "field_component.h"
#include "image_frame.h"
#include "report_errors.h"
#include "report_property_ids.h"
#include "serial_block.h"

#include <memory>

namespace {

// Goes into both the class schema and the block that Serialize handles, so a change here alters
// the stored format in two places.
constexpr uint32_t kRecordSchema = 2;
// These numbers are the second argument of repThrowError. The failures here all share error 1001,
// so this number is what tells them apart.
constexpr LONG kOutlineRefused = 5030023;
constexpr LONG kFrameFailed = 5030024;
constexpr LONG kFieldFailed[3] = {5030025, 5030026, 5030027};
constexpr LONG kMembersEntered = 5030061;
constexpr LONG kDamagedBlock = 5030062;
constexpr LONG kNoSet = 5030081;
constexpr float kDefaultWidthMm = 160.0f;
constexpr float kDefaultHeightMm = 80.0f;

// The kit's own settings that a record with the default fields carries, in
// the order they are set.
constexpr struct {
    DWORD id;
    int value;
} kRecordKitSettings[] = {{44, 1}, {46, 0}, {45, 0}};

struct DefaultField {
    uint32_t id;
    int32_t type;
    const char* name;
};
// Row i is applied to m_fields[i], so the order here is also the order of the fields down the
// page.
constexpr DefaultField kDefaultFields[3] = {
    {10, REP_FIELD_TEXT, "Record Name"},
    {22, REP_FIELD_DOUBLE, "Width"},
    {23, REP_FIELD_DOUBLE, "Height"},
};

}  // namespace

IMPLEMENT_SERIAL(CZylReportRecord, CZylReportGroupComponent, kRecordSchema | VERSIONABLE_SCHEMA)

void CZylReportRecord::CreateDefault() {
    const CODUnitConverter converter;
    // The cast drops any fraction of a logical unit, for the width and the height separately.
    const int width = int(converter.ToLogicalX(CODMeasure(kDefaultWidthMm, OD_MILLIMETER)));
    const int height = int(converter.ToLogicalY(CODMeasure(kDefaultHeightMm, OD_MILLIMETER)));
    Create(CRect(0, 0, width, height));
}

// For a rectangle (0, 0, 320, 160) the margin m is 10 and the frame becomes (10, 10, 150, 150).
// The field height is 160 - 9 * 16 = 16 and the step 24, so the fields start at y = 10, 34 and 58
// and run from x = 160 to 310.
void CZylReportRecord::Create(const CRect& rect) {
    const int l = rect.left, t = rect.top, r = rect.right, b = rect.bottom;
    const int w = r - l, h = b - t;
    const int m = w / 32;
    const CRect frameRect(l + m, t + m, r - w / 2 - m, b - m);
    // The division by 10 rounds down first, so the field takes the remainder: a height of 165
    // gives 165 - 144 = 21.
    CRect field(l + w / 2, t, r, b - 9 * (h / 10));
    const int step = int(1.5 * double(field.Height()));
    CRect fieldRects[3] = {field, field, field};
    for (int i = 0; i < 3; ++i) {
        fieldRects[i].OffsetRect(0, i * step + m);
        fieldRects[i].right = r - m;
    }

    // The parts stay in local owners until each has been created. A throw before the release below
    // deletes them and leaves the child list and the part pointers as they were.
    auto outline = std::make_unique<CODRectComponent>();
    auto frame = std::make_unique<CZylReportImage>();
    std::unique_ptr<CZylReportField> fields[3] = {std::make_unique<CZylReportField>(),
                                                  std::make_unique<CZylReportField>(),
                                                  std::make_unique<CZylReportField>()};
    outline->SetRect(rect);
    if (outline->GetBounds() != rect) repThrowError(1001, kOutlineRefused);
    if (frame->CreateParts(frameRect.left, frameRect.top, frameRect.right, frameRect.bottom) != 1)
        repThrowError(1001, kFrameFailed);
    for (int i = 0; i < 3; ++i)
        if (fields[i]->Create(fieldRects[i], 0) != 1) repThrowError(1001, kFieldFailed[i]);

    // Members from here on: the record owns them.
    m_outline = outline.release();
    m_frame = frame.release();
    AppendChild(m_outline);
    AppendChild(m_frame);
    for (int i = 0; i < 3; ++i) {
        m_fields[i] = fields[i].release();
        AppendChild(m_fields[i]);
    }
    SetValue(REP_PROP_FIXED, 0);
}

void CZylReportRecord::SetDefaultFields() {
    for (int i = 0; i < 3; ++i) {
        CZylReportField* field = m_fields[i];
        if (!field) continue;
        field->SetFieldId(kDefaultFields[i].id);
        field->SetFieldType(kDefaultFields[i].type);
        field->SetFieldName(kDefaultFields[i].name, FALSE);
        field->ApplyDefaultFormat(0);
    }
    for (const auto& setting : kRecordKitSettings) SetValue(setting.id, setting.value);
}

bool CZylReportRecord::IsFillable(const CODComponent* frame) {
    // Starting at 1 makes a value that was never written read as fixed.
    int fixed = 1;
    return frame->GetValue(REP_PROP_FIXED, fixed) && fixed == 0;
}

// Where frames overlap, the one earlier in the child list wins. Right and bottom are exclusive:
// bounds from 10 to 150 hold x = 10 but not 150, so two frames that share an edge never both claim
// a point.
CZylReportImage* CZylReportRecord::HitTestImage(int x, int y) const {
    for (int i = 0; i < GetChildCount(); ++i) {
        auto* frame = dynamic_cast<CZylReportImage*>(GetChild(i));
        if (!frame) continue;
        const CRect bounds = frame->GetBounds();
        if (x >= bounds.left && x < bounds.right && y >= bounds.top && y < bounds.bottom) return frame;
    }
    return nullptr;
}

void CZylReportRecord::CollectZoomLinks(CODComponentSet& set) {
    for (int i = 0; i < GetChildCount(); ++i)
        if (auto* frame = dynamic_cast<CZylReportImage*>(GetChild(i))) frame->CollectDetailZooms(set);
}

void CZylReportRecord::AddWithParts(CODComponentSet* set) {
    if (!set) repThrowError(1001, kNoSet);
    if (set->Find(this) < 0) set->Add(this);
    for (int i = 0; i < GetChildCount(); ++i) {
        auto* frame = dynamic_cast<CZylReportImage*>(GetChild(i));
        // The record may already be in the set and its frames are still looked at; a frame that is
        // already there is passed over.
        if (frame && set->Find(frame) < 0) frame->AddWithParts(set);
    }
}

// Asks the set to remove the record alone; the frames that AddWithParts put in need their own
// removal.
int CZylReportRecord::RemoveFrom(CODComponentSet* set) {
    if (!set) repThrowError(1001, kNoSet);
    return set->Remove(this) ? 1 : 0;
}

void CZylReportRecord::Scale(float sx, float sy, float anchorX, float anchorY) {
    CZylReportGroupComponent::Scale(sx, sy, anchorX, anchorY);
    for (int i = 0; i < GetChildCount(); ++i)
        if (auto* frame = dynamic_cast<CZylReportImage*>(GetChild(i))) frame->ApplyMirror(sx, sy);
}

int CZylReportRecord::GetTemplateType(LONG* type) {
    // A null pointer is left to the base class, which then decides the result.
    if (!type) return CZylReportGroupComponent::GetTemplateType(type);
    *type = 1;
    return 0;
}

void CZylReportRecord::Serialize(CArchive& ar) {
    // Members entered into the page are not the record's children for now:
    // a record written so would come back without them.
    if (GetMembers()) repThrowError(1001, kMembersEntered);
    CZylReportGroupComponent::Serialize(ar);
    repSerializeEmptyBlock(ar, kRecordSchema, kDamagedBlock);
}
