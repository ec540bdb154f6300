/*
 * Keeps an automatic text up to date and stores new settings for it. Each drawing first runs
 * UpdateText, which reads the stored kind and mode, lets ComputeText decide whether the text is
 * due, and sets it directly. New settings take the other path: they are computed at once and
 * wrapped in a command, so that text, kind and mode change together.
 */
#include "auto_text.h"

#include "report_accessors.h"
#include "report_controller.h"
#include "report_errors.h"
#include "report_model.h"
#include "report_property_ids.h"
#include "report_text_command.h"
#include "text_attributes.h"
#include "text_defaults.h"

#include <afx/archive.h>
#include <afx/wnd.h>

#include <ctime>
#include <memory>

IMPLEMENT_SERIAL(CZylReportAutoText, CZylReportTextComponent, 2 | VERSIONABLE_SCHEMA)

namespace {

// One number for each step that can fail here; they must stay distinct so that an error tells its
// place.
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
    // Comes last so that the profile's values win over the fixed ones set above.
    CZylTextDefaults(this).Apply(kRepAllTextDefaults);
}

int CZylReportAutoText::UpdateText(BOOL apply, int kind, int mode, CWnd* sheet, BOOL force) {
    if (!apply) {
        // The kind has no fallback: a component without one raises the error even when it is
        // merely drawn.
        if (!GetValue(REP_PROP_AUTO_TEXT_KIND, kind)) repThrowError(1001, kNoKind);
        // Stands in when no mode is stored; the next line then stores it, so later drawings find
        // one.
        mode = REP_AUTO_FIXED;
        if (!GetValue(REP_PROP_AUTO_TEXT_MODE, mode)) SetValue(REP_PROP_AUTO_TEXT_MODE, REP_AUTO_FIXED);
    }
    // New settings change the component only through the undoable
    // command: "once" is stored as fixed before the text is computed, so
    // computing it leaves the stored mode alone.
    if (apply && mode == REP_AUTO_ONCE) mode = REP_AUTO_FIXED;
    BOOL changed = FALSE;
    const CString text = ComputeText(kind, mode, apply || force, changed);
    if (!apply) {
        // When the text is not due, ComputeText returns a filler instead of a text; this test
        // keeps the filler from replacing the text already shown.
        if (changed || force) SetText(text);
        return 0;
    }
    auto* sheetCommands = dynamic_cast<CZylComponentSheetCommands*>(sheet);
    if (sheet && !sheetCommands) return 0;
    CODModel* model = sheetCommands ? static_cast<CODModel*>(repGetCurrentModel(FALSE))
                                    : static_cast<CODModel*>(repGetCurrentController(FALSE)->GetModel());
    // The command belongs to this function until the sheet takes it or the model has run it; if
    // the model declines, it is freed on return.
    auto command = std::make_unique<CZylReportTextCommand>(model, text, kind, mode);
    command->GetComponents().Add(this);
    if (sheetCommands) {
        sheetCommands->AddPageCommand(command.release());
    } else if (model->ExecuteCommand(command.get())) {
        command.release();  // the model keeps what it ran
    }
    return 0;
}

void CZylReportAutoText::SetCurrentTime() {
    // Sets the global timezone that is stored below.
    tzset();
    SetValue(REP_PROP_AUTO_TEXT_STAMP, int(time(nullptr)));
    SetValue(REP_PROP_AUTO_TEXT_ZONE, int(timezone));
    // This is the overload with one argument: TRUE means force, not apply, so the stored kind and
    // mode are used and no command is made.
    UpdateText(TRUE);
}

void CZylReportAutoText::OnDraw(HDC dc) const {
    // Drawing shows the text as of now: the kit draws through a const
    // component, the text is the component's own to renew.
    const_cast<CZylReportAutoText*>(this)->UpdateText(FALSE);
    CZylReportTextComponent::OnDraw(dc);
}
