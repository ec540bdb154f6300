/*
 * Shows the selection's rectangle in the document unit and turns an edited one into move and scale
 * commands. OnInitDialog fetches the selection, settles one anchor mode and one set of locks for
 * all its members, and remembers the values it opened with. OnOK reads the fields back, calls
 * applyBounds when a value differs from the opened one, and then storeAnchor. Rectangles are held
 * in tenths of a millimetre, so they pass through millimetres on the way to and from the fields.
 * Both directions must use the same anchor and unit, or an untouched field would move the
 * selection.
 */
#include "format_property_page.h"

#include "edit_rights.h"
#include "report_accessors.h"
#include "report_controller.h"
#include "report_errors.h"
#include "report_model.h"
#include "report_module.h"
#include "report_property_ids.h"
#include "rep_util.h"

#include <afx/frame.h>
#include <zylmath/zylmath.h>
#include <zylutil/property_sheets.h>
#include <zylutil/numeric_fields.h>

#include <algorithm>

IMPLEMENT_DYNCREATE(CFormatPropertyPage, CPropertyPage)

namespace {

constexpr UINT kStrPaperCorner = 2150, kStrMarginCorner = 2151;
constexpr UINT kFormatPageHelp = 44123;
constexpr WORD kMillimetres = 4;
constexpr double kStep = 0.1;
const int kUnitLabels[] = {452, 453, 455, 457};

const CZylReportOptions& options() { return repGetModule().m_options; }

// The component's anchor mode, or the options' default without one.
int anchorOf(const CODComponent& component) {
    int mode = 0;
    return component.GetValue(REP_PROP_ANCHOR_MODE, mode) ? mode : int(options().DefaultAnchorMode);
}

bool sizeLocked(const CODComponent& component) {
    return !repOwnSwitchesAllow(component, CODEditProperties::CanResize);
}

// Three grounds lock the position, tested in turn: the component is fixed, it is a line that
// carries REP_PROP_OTHER_CONNECTOR, or its own switches forbid moving.
bool positionLocked(const CODComponent& component) {
    if (repIsFixed(component)) return true;
    if (dynamic_cast<const CODLineComponent*>(&component) && component.GetProperty(REP_PROP_OTHER_CONNECTOR))
        return true;
    return !repOwnSwitchesAllow(component, CODEditProperties::CanMove);
}

}  // namespace

BEGIN_MESSAGE_MAP(CFormatPropertyPage, CPropertyPage)
    ON_CBN_SELCHANGE(kFormatAnchor, &CFormatPropertyPage::OnAnchorChange)
    ON_COMMAND(ID_HELP, &CFormatPropertyPage::OnPageHelp)
END_MESSAGE_MAP()

CFormatPropertyPage::CFormatPropertyPage() : CPropertyPage(kFormatPageTemplate) {}

void CFormatPropertyPage::OnPageHelp() { ShowHelp(1, kFormatPageHelp); }

// One component answers with its own bounds, several with those repGetSelectionBounds works out.
// OnInitDialog leaves m_component null for an empty selection.
CRect CFormatPropertyPage::bounds() const {
    if (m_selection && m_selection->GetSize() == 1 && m_component) return m_component->GetBounds();
    return repGetSelectionBounds(m_selection);
}

// The anchor shifts the origin and not the extent, so x and y go through the margin conversion
// while the sizes change their unit alone. A width of 250 is 25 mm and is shown as 25 when the
// unit is millimetres.
void CFormatPropertyPage::ShowBounds(int anchor) {
    const CRect r = bounds();
    const CZylReportOptions& o = options();
    m_x = o.ToMarginX(UINT(anchor), kMillimetres, m_unit, r.left * 0.1);
    m_y = o.ToMarginY(UINT(anchor), kMillimetres, m_unit, r.top * 0.1);
    m_width = CRepUtil::ConvertUnits(kMillimetres, m_unit, r.Width() * 0.1);
    m_height = CRepUtil::ConvertUnits(kMillimetres, m_unit, r.Height() * 0.1);
}

void CFormatPropertyPage::updateFields() {
    for (int id : {kFormatX, kFormatY, kFormatWidth, kFormatHeight})
        if (CWnd* field = GetDlgItem(id)) nedUpdate(field->m_hWnd, FALSE);
}

BOOL CFormatPropertyPage::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    try {
        m_selection = repGetCurrentSelection(TRUE);
        m_unit = options().DocumentUnit;
        m_anchorBox.SubclassDlgItem(kFormatAnchor, this);
        if (m_selection && m_anchorBox.m_hWnd) {
            // The entries must keep this order, because the mode less one serves as list index
            // below: paper (1) is entry 0 and margins (2) entry 1. The item data carries the mode
            // back to OnAnchorChange.
            m_anchorBox.SetItemData(m_anchorBox.AddString(repLoadString(kStrPaperCorner)), kAnchorPaper);
            m_anchorBox.SetItemData(m_anchorBox.AddString(repLoadString(kStrMarginCorner)), kAnchorMargins);
        }
        const int count = m_selection ? m_selection->GetSize() : 0;
        // With nothing selected the page stays open but disabled. m_component stays null and
        // m_anchor -1, so OnOK then neither moves anything nor stores a mode.
        if (count == 0) {
            for (int id : {kFormatX, kFormatY, kFormatWidth, kFormatHeight, kFormatAnchor})
                if (CWnd* control = GetDlgItem(id)) control->EnableWindow(FALSE);
            return FALSE;
        }
        m_component = m_selection->GetAt(0);
        bool lockedPosition = false, lockedSize = false;
        bool lines = true;
        m_anchor = anchorOf(*m_component);
        // One locked member locks the whole selection, and one member that is no line ends the
        // allowance for lines. Once two modes differ the anchor is 0 and stays so: modes 1, 2, 1
        // give 0 at the second member, and the third differs from 0 and sets it again.
        for (int i = 0; i < count; ++i) {
            const CODComponent& c = *m_selection->GetAt(i);
            lines = lines && dynamic_cast<const CODLineComponent*>(&c) != nullptr;
            lockedPosition = lockedPosition || positionLocked(c);
            lockedSize = lockedSize || sizeLocked(c);
            if (anchorOf(c) != m_anchor) m_anchor = kAnchorMixed;
        }
        // A horizontal or vertical line has a side of 0, which the lower limit has to admit when
        // lines alone are selected.
        const double minimum = lines ? 0.0 : kStep;
        // A single component without a usable mode shows the first entry. Several with mixed modes
        // leave the box enabled with no entry chosen, so that the user can give them a common one.
        if (m_anchor >= kAnchorPaper) m_anchorBox.SetCurSel(m_anchor - 1);
        else if (count == 1) m_anchorBox.SetCurSel(0);
        else m_anchorBox.EnableWindow(m_anchor == kAnchorMixed);
        m_anchorOpened = m_anchor;

        int32_t paperWidth = 0, paperHeight = 0;
        options().GetPaperSize(paperWidth, paperHeight);
        const double paperW = paperWidth * 0.1, paperH = paperHeight * 0.1;  // millimetres
        // Mixed and unknown modes lie below kAnchorPaper, so the maximum counts them from the
        // paper's corner. applyBounds takes the same maximum and thus reads the values against the
        // same origin.
        ShowBounds(std::max(m_anchor, kAnchorPaper));
        // A side of 0 cannot be stretched by a factor, and applyBounds keeps its factor at 1, so
        // its field is disabled below.
        const bool zeroWidth = lines && m_width == 0, zeroHeight = lines && m_height == 0;
        m_xOpened = m_x, m_yOpened = m_y, m_widthOpened = m_width, m_heightOpened = m_height;

        const CZylReportOptions& o = options();
        const UINT anchor = UINT(std::max(m_anchor, kAnchorPaper));
        // The limits are the paper's edges, converted with the same anchor and unit as the values.
        // A locked position disables the size fields too.
        struct Field {
            int id;
            double* value;
            double low, high;
            bool enabled;
        } fields[] = {
            {kFormatX, &m_x, o.ToMarginX(anchor, kMillimetres, m_unit, 0), o.ToMarginX(anchor, kMillimetres, m_unit, paperW),
             !lockedPosition},
            {kFormatY, &m_y, o.ToMarginY(anchor, kMillimetres, m_unit, 0), o.ToMarginY(anchor, kMillimetres, m_unit, paperH),
             !lockedPosition},
            {kFormatWidth, &m_width, minimum, CRepUtil::ConvertUnits(kMillimetres, m_unit, paperW),
             !lockedPosition && !lockedSize && !zeroWidth},
            {kFormatHeight, &m_height, minimum, CRepUtil::ConvertUnits(kMillimetres, m_unit, paperH),
             !lockedPosition && !lockedSize && !zeroHeight},
        };
        for (const Field& f : fields) {
            HWND field = ::GetDlgItem(m_hWnd, f.id);
            // A value already outside the paper stays as it is shown.
            nedInit(field, f.value, std::min(f.low, *f.value), std::max(f.high, *f.value));
            nedSetPropDouble(field, NED_PROP_INCREMENT, kStep);
            nedUpdate(field, FALSE);
            ::EnableWindow(field, f.enabled);
        }
        char unitName[64] = "";
        repGetUnitName(m_unit, unitName, sizeof unitName);
        for (int id : kUnitLabels) SetDlgItemText(id, unitName);
    } catch (CException* e) {
        repReportException(e);
    }
    return FALSE;
}

void CFormatPropertyPage::OnAnchorChange() {
    const int index = m_anchorBox.GetCurSel();
    if (index < 0) return;
    m_anchor = int(m_anchorBox.GetItemData(index));
    // All four values are worked out anew from the present bounds, so the same place is now
    // counted from the other corner.
    ShowBounds(m_anchor);
    updateFields();
    SetModified(TRUE);
}

void CFormatPropertyPage::OnOK() {
    CPropertyPage::OnOK();
    try {
        for (int id : {kFormatX, kFormatY, kFormatWidth, kFormatHeight})
            if (CWnd* field = GetDlgItem(id)) nedUpdate(field->m_hWnd, TRUE);
        CZylReportController* controller = repGetCurrentController(TRUE);
        // A new anchor alone can change x and y here. When they convert back to the old rectangle,
        // applyBounds finds nothing to do and executes no command.
        const bool changed = m_x != m_xOpened || m_y != m_yOpened || m_width != m_widthOpened || m_height != m_heightOpened;
        if (m_selection && m_component && controller && changed) applyBounds(*controller);
        storeAnchor();
    } catch (CException* e) {
        repReportException(e);
    }
}

// Rounds the edges and not the sizes, so that the right edge lies where the shown numbers put it.
// A left of 10.04 mm with a width of 5.04 mm gives the edges 100 and 151, hence a width of 51 and
// not 50.
void CFormatPropertyPage::applyBounds(CODController& controller) {
    const CZylReportOptions& o = options();
    const UINT anchor = UINT(std::max(m_anchor, kAnchorPaper));
    const double left = o.FromMarginX(anchor, m_unit, kMillimetres, m_x);
    const double top = o.FromMarginY(anchor, m_unit, kMillimetres, m_y);
    const double width = CRepUtil::ConvertUnits(m_unit, kMillimetres, m_width);
    const double height = CRepUtil::ConvertUnits(m_unit, kMillimetres, m_height);
    const CRect wanted(matRoundD(left * 10), matRoundD(top * 10), matRoundD((left + width) * 10),
                       matRoundD((top + height) * 10));
    const CRect old = bounds();
    CODModel* model = controller.GetKitModel();
    auto macro = std::make_unique<CODMacroCommand>(model);
    if (wanted.left != old.left || wanted.top != old.top) {
        // The move is a distance shared by the whole selection, so its members keep their places
        // relative to each other.
        auto* move = new CODMoveCommand(model, wanted.left - old.left, wanted.top - old.top);
        move->GetComponents() = *m_selection;
        macro->AddCommand(move);
    }
    // Sizes keep the new top-left corner; a side of no extent keeps none.
    const float sx = old.Width() > 0 && wanted.Width() != old.Width() ? float(wanted.Width()) / float(old.Width()) : 1.0f;
    const float sy =
        old.Height() > 0 && wanted.Height() != old.Height() ? float(wanted.Height()) / float(old.Height()) : 1.0f;
    if (sx != 1.0f || sy != 1.0f) {
        // Added after the move, because its fixed point is the new top-left corner, which the
        // selection has once it is moved. Going from a width of 200 to 300 gives a factor of 1.5.
        auto* scale = new CODScaleCommand(model, sx, sy, float(wanted.left), float(wanted.top));
        scale->GetComponents() = *m_selection;
        macro->AddCommand(scale);
    }
    // release() gives the macro up to the controller; an empty one is freed here and leaves no
    // undo step.
    if (macro->GetCommandCount() > 0) controller.ExecuteCommand(macro.release());
}

void CFormatPropertyPage::storeAnchor() {
    // A mode is stored when it is paper or margins and differs from the opened one. Mixed modes
    // left alone therefore stay as they are in each component.
    if ((m_anchor != kAnchorPaper && m_anchor != kAnchorMargins) || m_anchor == m_anchorOpened || !m_selection) return;
    const CZylReportModel* model = repGetCurrentModel(TRUE);
    for (int i = 0; i < m_selection->GetSize(); ++i) {
        CODComponent* c = m_selection->GetAt(i);
        // Among several components, those of a model other than the current one are passed over; a
        // single component is taken whatever its model.
        if (m_selection->GetSize() > 1 && model && c->GetModel() != model) continue;
        if (c->GetProperty(REP_PROP_ANCHOR_MODE)) c->SetValue(REP_PROP_ANCHOR_MODE, m_anchor);
        else repSetAnchorMode(c, m_anchor);
    }
}
