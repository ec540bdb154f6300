/*
 * Stores a report label as the kit label's data followed by an empty block, and passes new text on
 * to AssignText().
 */
#include "label_component.h"

#include "serial_block.h"

namespace {

constexpr uint32_t kLabelSchema = 2;
constexpr LONG kDamagedLabelBlock = 5270022;

}  // namespace

IMPLEMENT_SERIAL(CZylReportLabelComponent, CODLabelComponent, kLabelSchema | VERSIONABLE_SCHEMA)

void CZylReportLabelComponent::Serialize(CArchive& ar) {
    CODLabelComponent::Serialize(ar);
    repSerializeEmptyBlock(ar, kLabelSchema, kDamagedLabelBlock);
}

void CZylReportLabelComponent::SetText(const CString& text) { AssignText(text); }
