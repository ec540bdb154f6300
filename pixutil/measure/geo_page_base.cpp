// What the geometric measurement's Measure and Coordinates pages share:
// the point-mode bar beside a second bar, their commands and tool tips.
#include "controller_resource.h"
#include "geo_page_tools.h"
#include "meas_windows.h"

// The page keeps only a view of the second bar's entries, so the table behind it must outlive the
// page.
CPgGeoBase::CPgGeoBase(UINT templateBaseId, UINT helpContext, std::span<const tagMODE_TOOLBAR> secondBar,
                       UINT secondBarId)
    : CPgMeasBase(templateBaseId, helpContext), m_secondEntries(secondBar), m_secondBarId(secondBarId) {}

void CPgGeoBase::BuildBars(UINT secondPlaceholderId, UINT secondBitmapId) {
    geo_tools::build(m_pointModes, geo_tools::pointModes(), this, IDC_GEO_POINT_MODE_BAR, IDC_GEO_POINT_MODE_PLACE,
                     IDB_GEO_POINT_MODES, 1);
    geo_tools::build(m_second, m_secondEntries, this, m_secondBarId, secondPlaceholderId, secondBitmapId, 2);
}

// The point mode is read from the controller; the second value comes from the page, as only that
// knows whether its bar shows kinds or systems.
void CPgGeoBase::CheckBars(UINT secondValue) {
    if (m_controller == nullptr) return;
    geo_tools::check(m_pointModes, geo_tools::pointModes(), m_controller->PointMode());
    geo_tools::check(m_second, m_secondEntries, secondValue);
}

BOOL CPgGeoBase::OnKillActive() {
    // Leaving the page drops unfinished input, so half an object is not carried over to the other
    // page.
    if (m_controller != nullptr) m_controller->ResetInput();
    return CPgMeasBase::OnKillActive();
}

// A command is tried as a point mode, then by the page's own Command, and last by the base class.
// The check for a controller here is what lets Command use m_controller without one.
BOOL CPgGeoBase::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (m_controller == nullptr) return CPgMeasBase::OnCommand(wParam, lParam);
    const UINT id = LOWORD(wParam);
    BOOL handled = TRUE;
    if (const tagMODE_TOOLBAR* mode = bmpxToolOfCommand(geo_tools::pointModes(), id))
        m_controller->SetPointMode(mode->nMode);
    else if (!Command(id))
        handled = CPgMeasBase::OnCommand(wParam, lParam);
    // Runs after every command, as each may have changed counts, modes or options that the page
    // shows.
    Refresh();
    return handled;
}

std::string CPgGeoBase::TipSuffix(UINT /*item*/) const { return {}; }

BOOL CPgGeoBase::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    const auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (header->code == UINT(TBN_GETINFOTIP) && header->idFrom == IDC_GEO_POINT_MODE_BAR)
        return geo_tools::tip(geo_tools::pointModes(), lParam) ? TRUE : FALSE;
    if (header->code == UINT(TBN_GETINFOTIP) && header->idFrom == m_secondBarId) {
        const auto* info = reinterpret_cast<NMTBGETINFOTIP*>(lParam);
        // The suffix is a temporary string, which lives until the call has copied it into the tip.
        return geo_tools::tip(m_secondEntries, lParam, TipSuffix(UINT(info->iItem)).c_str()) ? TRUE : FALSE;
    }
    return CPgMeasBase::OnNotify(wParam, lParam, result);
}
