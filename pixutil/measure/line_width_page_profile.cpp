// The Profile page: the line's direction (pressing a direction button
// starts the line input at once), its offset and extension, the averaging
// and smoothing of the profile and the axes of its diagram.
#include <kpx/buffers.h>
#include <zylutil/numeric_fields.h>

#include <algorithm>

#include "geo_page_tools.h"
#include "line_width_page_tools.h"
#include "line_width_resource.h"
#include "line_width_windows.h"

// Run-time class records name the library's page base.
IMPLEMENT_DYNCREATE(CPgPfwProfile, CZylPropertyPage)

namespace {

// A fixed limit for the column average only; the row average is limited by the image size.
constexpr int kLargestColumnAverage = 32;

// The field writes into *value, which OnCommand reads later, so it must point to a member of the
// page.
void bindField(CWnd* page, int id, int* value, int minimum, int maximum) {
    HWND field = ::GetDlgItem(page->m_hWnd, id);
    nedInit(field, value, minimum, maximum);
    nedSetPropDouble(field, NED_PROP_INCREMENT, 1.0);
    nedSetPropDouble(field, NED_PROP_PAGE, 1.0);
    nedUpdate(field);
}

}  // namespace

CPgPfwProfile::CPgPfwProfile() : CPgMeasBase(IDD_LW_PROFILE_PAGE, HELP_LW_PROFILE_PAGE) {}

BOOL CPgPfwProfile::OnInitDialog() {
    CPgMeasBase::OnInitDialog();
    BindFields();
    line_width_tools::build(m_directions, line_width_tools::directions(), this, IDC_LW_DIRECTION_PLACE,
                            IDB_LW_DIRECTIONS);
    ShowChecks();
    return TRUE;
}

// Unlike the boxes alone, the numeric fields are bound again too, because their ranges depend on
// the controller's current image.
BOOL CPgPfwProfile::OnSetActive() {
    const BOOL active = CPgMeasBase::OnSetActive();
    BindFields();
    ShowChecks();
    return active;
}

// Width plus height limits the offset both ways and the row average: an image of 640 by 480 allows
// offsets from -1120 to 1120 and averages from 1 to 1120. If no dimensions come back, the extent
// is 1, so the average's range never ends below its minimum. The members are loaded before the
// fields are bound to them, so the fields start with the controller's values.
void CPgPfwProfile::BindFields() {
    if (m_hWnd == nullptr || m_controller == nullptr) return;
    WORD width = 0, height = 0;
    bmpGetDimension(m_controller->Image(), &width, &height);
    const int extent = std::max(1, int(width) + int(height));
    m_offset = m_controller->GetOffset();
    m_rowAverage = int(m_controller->GetRowAverage());
    m_columnAverage = int(m_controller->GetColumnAverage());
    bindField(this, IDC_LW_OFFSET, &m_offset, -extent, extent);
    bindField(this, IDC_LW_ROW_AVERAGE, &m_rowAverage, 1, extent);
    bindField(this, IDC_LW_COLUMN_AVERAGE, &m_columnAverage, 1, kLargestColumnAverage);
}

void CPgPfwProfile::ShowChecks() {
    if (m_hWnd == nullptr || m_controller == nullptr) return;
    // One smoothing value at a time: anything but "on" is "off".
    if (m_controller->GetSmoothing() != BMPX_PROFILE_SMOOTHING_ON)
        m_controller->SetSmoothing(BMPX_PROFILE_SMOOTHING_OFF);
    const auto show = [&](int box, BOOL on) { CheckDlgButton(box, on ? BST_CHECKED : BST_UNCHECKED); };
    show(IDC_LW_SMOOTHING, m_controller->GetSmoothing() == BMPX_PROFILE_SMOOTHING_ON);
    show(IDC_LW_ORTHOGONAL, m_controller->GetOrthogonal());
    show(IDC_LW_MAXIMIZE, m_controller->GetMaximize());
    show(IDC_LW_X_AXIS, m_controller->GetShowXAxis());
    show(IDC_LW_Y_AXIS, m_controller->GetShowYAxis());
}

// Takes over all five boxes whichever was clicked; the others still show what the controller
// holds. Call it before recomputing or drawing, which work from the controller's settings.
void CPgPfwProfile::ReadChecks() {
    using line_width_tools::checked;
    m_controller->SetSmoothing(checked(this, IDC_LW_SMOOTHING) ? BMPX_PROFILE_SMOOTHING_ON
                                                               : BMPX_PROFILE_SMOOTHING_OFF);
    m_controller->SetOrthogonal(checked(this, IDC_LW_ORTHOGONAL));
    m_controller->SetMaximize(checked(this, IDC_LW_MAXIMIZE));
    m_controller->SetShowXAxis(checked(this, IDC_LW_X_AXIS));
    m_controller->SetShowYAxis(checked(this, IDC_LW_Y_AXIS));
}

// When the profile cannot be computed, the offset returns to 0 in the controller, the member and
// the field together, so that the three agree. The ready state is renewed in both cases.
void CPgPfwProfile::Recompute(BOOL rebuildImage) {
    if (m_controller->RecomputeProfile(rebuildImage) == 0) {
        m_controller->SetOffset(0);
        m_offset = 0;
        nedUpdate(::GetDlgItem(m_hWnd, IDC_LW_OFFSET));
    }
    ShowReady();
}

// The measurement counts as ready once the profile has at least one sample. The flag is set before
// the sheet is refreshed, because the sheet chooses its pages by the controller's state.
void CPgPfwProfile::ShowReady() {
    m_controller->SetReady(m_controller->GetSampleCount() > 0 ? 1 : 0);
    line_width_tools::refreshSheet(this);
}

BOOL CPgPfwProfile::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    if (m_controller == nullptr) return CPgMeasBase::OnCommand(wParam, lParam);
    if (const tagMODE_TOOLBAR* direction = bmpxToolOfCommand(line_width_tools::directions(), id)) {
        // The direction has to be set before the line input starts. Afterwards the fields are
        // bound again to show the controller's present values, and the sample count decides
        // whether the page is ready.
        m_controller->SetLineDirection(direction->nMode);
        m_controller->DefineProfileLine();
        BindFields();
        ShowReady();
        line_width_tools::returnToPage(this);
        return TRUE;
    }
    switch (id) {
        case IDC_LW_SMOOTHING:
            ReadChecks();
            Recompute(FALSE);
            return TRUE;
        case IDC_LW_ORTHOGONAL:  // takes effect at the next line input
            ReadChecks();
            return TRUE;
        case IDC_LW_MAXIMIZE:
            ReadChecks();
            Recompute(TRUE);
            return TRUE;
        case IDC_LW_X_AXIS:
        case IDC_LW_Y_AXIS:
            ReadChecks();
            // The axes belong to the drawing alone, so the diagram is drawn again without
            // computing the profile.
            m_controller->DrawProfileDiagram();
            return TRUE;
        case IDC_LW_ROW_AVERAGE:
        case IDC_LW_COLUMN_AVERAGE:
        case IDC_LW_OFFSET:
            if (code == NEDN_TYPED) {
                line_width_tools::pauseWhileTyping(this, int(id));
            } else if (code == NEDN_CHANGED) {
                // The casts keep the values, since both average fields start at 1. All three
                // settings are written whichever field changed, and before Recompute uses them.
                m_controller->SetRowAverage(uint32_t(m_rowAverage));
                m_controller->SetColumnAverage(uint32_t(m_columnAverage));
                m_controller->SetOffset(m_offset);
                // Only a new offset asks for the image to be rebuilt; the averages pass FALSE, as
                // smoothing does.
                Recompute(id == IDC_LW_OFFSET ? TRUE : FALSE);
            }
            return TRUE;
        default:
            return CPgMeasBase::OnCommand(wParam, lParam);
    }
}

BOOL CPgPfwProfile::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    const auto* header = reinterpret_cast<NMHDR*>(lParam);
    // Only tips of the direction bar are answered here; other notifications go to the base class.
    if (header->code == UINT(TBN_GETINFOTIP) && header->idFrom == IDC_LW_TOOL_BAR)
        return geo_tools::tip(line_width_tools::directions(), lParam) ? TRUE : FALSE;
    return CPgMeasBase::OnNotify(wParam, lParam, result);
}
