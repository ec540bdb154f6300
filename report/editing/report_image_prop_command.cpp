/*
 * Applies a set of option values to one image frame and takes them back. SetValues fills the new
 * settings, Execute reads the frame's present ones and its parts' transformations before writing,
 * and both directions run through apply, where a flag decides whether missing properties are made
 * or removed. Undo needs a completed Execute and restores the transformations last.
 */
#include "report_image_prop_command.h"

#include "image_frame.h"
#include "report_property_ids.h"
#include "rep_util.h"

IMPLEMENT_DYNAMIC(CZylReportImagePropCommand, CZylReportCommand)

namespace {

// In the order of SetValues.
constexpr DWORD kSwitches[] = {
    REP_PROP_SHOW_OUTLINE,   REP_PROP_SHOW_MAGNIFICATION,           REP_PROP_SHOW_X_SCALE,
    REP_PROP_SHOW_Y_SCALE,   REP_PROP_SHOW_Z_SCALE,                 REP_PROP_FIXED_MAGNIFICATION_RECORDED,
    REP_PROP_FIT_TO_FRAME,   REP_PROP_STANDARD_MAGNIFICATION,       REP_PROP_FIXED_MAGNIFICATION,
};

// The Y and Z scale switches are made when missing; the others are only
// set where the frame has them.
bool madeWhenMissing(DWORD id) { return id == REP_PROP_SHOW_Y_SCALE || id == REP_PROP_SHOW_Z_SCALE; }

}  // namespace

void CZylReportImagePropCommand::SetValues(int outline, int magnification, int xScale, int yScale, int zScale,
                                           int recorded, int fitted, int standard, int fixed, double fixedMagnification,
                                           int scaleBar) {
    m_new.switches = {outline, magnification, xScale, yScale, zScale, recorded, fitted, standard, fixed};
    m_new.fixedMagnification = fixedMagnification;
    m_new.scaleBar = scaleBar;
    m_valuesSet = TRUE;
}

// A switch the frame lacks stays without a value, which undo must tell from a stored 0.
CZylReportImagePropCommand::Settings CZylReportImagePropCommand::read(const CZylReportImage& frame) {
    Settings settings;
    for (size_t i = 0; i < std::size(kSwitches); ++i) settings.switches[i] = repOptionalValue(frame, kSwitches[i]);
    settings.fixedMagnification = frame.GetFixedMagnification();
    settings.scaleBar = repOptionalValue(frame, REP_PROP_SCALE_BAR_STYLE);
    return settings;
}

void CZylReportImagePropCommand::apply(CZylReportImage& frame, const Settings& settings, const Settings& before,
                                       bool create) {
    for (size_t i = 0; i < std::size(kSwitches); ++i) {
        const DWORD id = kSwitches[i];
        // On Execute a frame without the Z scale switch gets one even for a new value of 0; undo
        // then finds no old value and removes it again. A missing outline switch, by contrast, is
        // not made.
        if (create ? (before.switches[i] || madeWhenMissing(id)) : settings.switches[i].has_value())
            frame.SetValue(id, *settings.switches[i]);
        else if (!create)
            frame.GetProperties().RemoveProperty(id);
    }
    frame.SetFixedMagnification(settings.fixedMagnification);
    repRestoreValue(frame, REP_PROP_SCALE_BAR_STYLE, settings.scaleBar);
    // A new scale-bar kind lays the frame out and becomes the one new
    // frames get (absent counts as 0).
    if (settings.scaleBar.value_or(0) != before.scaleBar.value_or(0)) {
        frame.RecalcLayout(0);
        // Going from no style to 2 makes 2 the default; undo compares the absent old style with 2
        // and sets the default to 0.
        repSetDefaultScaleBarStyle(settings.scaleBar.value_or(0));
    }
    frame.UpdateDetailZooms(TRUE, FALSE);
    m_model->UpdateComponent(&frame);
}

BOOL CZylReportImagePropCommand::Execute() {
    auto* frame = m_components.GetSize() > 0 ? dynamic_cast<CZylReportImage*>(m_components.GetAt(0)) : nullptr;
    // Without SetValues the new switches are empty, and apply reads them unchecked when creating.
    if (!m_valuesSet || !frame) return FALSE;
    CRepWaitCursor wait;
    m_old = read(*frame);
    CODComponentSet tree;
    CRepUtil::CollectComponentTree(frame, &tree, TRUE);
    m_oldTransforms.clear();
    // Has to come before apply, whose new layout can change these transformations.
    for (int i = 0; i < tree.GetSize(); ++i) m_oldTransforms.emplace_back(tree.GetAt(i), tree.GetAt(i)->GetTransform());
    apply(*frame, m_new, m_old, true);
    m_done = true;
    return TRUE;
}

BOOL CZylReportImagePropCommand::Unexecute() {
    auto* frame = m_components.GetSize() > 0 ? dynamic_cast<CZylReportImage*>(m_components.GetAt(0)) : nullptr;
    if (!m_valuesSet || !frame || !m_done) return FALSE;
    CRepWaitCursor wait;
    // The present settings serve here only to show whether the scale-bar kind changes.
    apply(*frame, m_old, read(*frame), false);
    // Only parts the frame still holds (Z labels come and go with the Z scale).
    CODComponentSet tree;
    CRepUtil::CollectComponentTree(frame, &tree, TRUE);
    for (const auto& [component, transform] : m_oldTransforms)
        if (tree.Find(component) >= 0) component->SetTransform(transform);
    // apply already updated the model, but before the transformations were put back.
    m_model->UpdateComponent(frame);
    m_done = false;
    return TRUE;
}
