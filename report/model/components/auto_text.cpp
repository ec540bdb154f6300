#include "auto_text.h"

#include "report_errors.h"
#include "report_property_ids.h"
#include "text_attributes.h"
#include "text_defaults.h"

#include <afx/archive.h>

#include <ctime>

IMPLEMENT_SERIAL(CZylReportAutoText, CZylReportTextComponent, 2 | VERSIONABLE_SCHEMA)

namespace {

constexpr LONG kNoKind = 5090021;
constexpr LONG kAutoLineTransparentNotSet = 5090041;
constexpr LONG kAutoFillTransparentNotSet = 5090042;
constexpr LONG kAutoPointSizeNotSet = 5090043;
constexpr LONG kAutoFontHeightNotSet = 5090044;
constexpr LONG kAutoHorzAlignmentNotSet = 5090045;
constexpr LONG kAutoFaceNotSet = 5090046;

}  // namespace

void CZylReportAutoText::InitDefaults() {
    repRequireTextAttribute(repSetTextAttribute(*this, REP_TEXT_LINE_TRANSPARENT, 1), kAutoLineTransparentNotSet);
    repRequireTextAttribute(repSetTextAttribute(*this, REP_TEXT_FILL_TRANSPARENT, 1), kAutoFillTransparentNotSet);
    repRequireTextAttribute(repSetTextFace(*this, "Arial"), kAutoFaceNotSet);
    repRequireTextAttribute(repSetTextAttribute(*this, REP_TEXT_POINT_SIZE, 9), kAutoPointSizeNotSet);
    repRequireTextAttribute(repSetTextAttribute(*this, REP_TEXT_FONT_HEIGHT, repLogicalFontHeight(9)),
                            kAutoFontHeightNotSet);
    repRequireTextAttribute(repSetTextAttribute(*this, REP_TEXT_HORZ_ALIGNMENT, 1), kAutoHorzAlignmentNotSet);
    CZylTextDefaults(this).Apply(kRepAllTextDefaults);
}

int CZylReportAutoText::UpdateText(BOOL force) {
    int kind = 0;
    if (!GetValue(REP_PROP_AUTO_TEXT_KIND, kind)) repThrowError(1001, kNoKind);
    int mode = REP_AUTO_FIXED;
    if (!GetValue(REP_PROP_AUTO_TEXT_MODE, mode)) SetValue(REP_PROP_AUTO_TEXT_MODE, REP_AUTO_FIXED);
    BOOL changed = FALSE;
    const CString text = ComputeText(kind, mode, force, changed);
    if (changed || force) SetText(text);
    return 0;
}

void CZylReportAutoText::SetCurrentTime() {
    tzset();
    SetValue(REP_PROP_AUTO_TEXT_STAMP, int(time(nullptr)));
    SetValue(REP_PROP_AUTO_TEXT_ZONE, int(timezone));
    UpdateText(TRUE);
}

void CZylReportAutoText::OnDraw(HDC dc) const {
    // Drawing shows the text as of now: the kit draws through a const
    // component, the text is the component's own to renew.
    const_cast<CZylReportAutoText*>(this)->UpdateText(FALSE);
    CZylReportTextComponent::OnDraw(dc);
}
