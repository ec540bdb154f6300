/*
 * Runs the general, line and fill pages of a property sheet on records that hold the first
 * component's values and whether the others share them. Compare clears the "same" flags,
 * OnInitDialog shows the record in the controls, and the message handlers note what the user
 * touches. CreatePropertyCommand then turns the changes into an undoable command, which it returns
 * without executing, and writes the new values into the record, so that the next call compares
 * against them.
 */
#include "drawkit/comp_pages.h"

#include "drawkit/component.h"
#include "drawkit/macro_command.h"
#include "drawkit/property_command.h"
#include "drawkit/property_container.h"

#include <vector>


IMPLEMENT_DYNAMIC(CODGeneralCompPP, CODPropertyPage)
IMPLEMENT_DYNAMIC(CODLineCompPP, CODPropertyPage)
IMPLEMENT_DYNAMIC(CODFillCompPP, CODPropertyPage)

namespace {

// The pen styles the style list offers, in list order; a line off is PS_NULL.
const char* const kStyleNames[] = {"Solid", "Dash", "Dot", "Dash dot", "Dash dot dot"};
// PS_SOLID to PS_DASHDOTDOT are 0 to 4, so a list index is the pen style itself, and PS_NULL (5)
// falls outside the list.
constexpr int kStyleCount = int(sizeof kStyleNames / sizeof kStyleNames[0]);

}  // namespace

// The control's place in the dialog's client coordinates; an empty rectangle at 0, 0 when the
// dialog has no such control.
RECT odControlRect(CWnd& dialog, int id) {
    RECT r{0, 0, 0, 0};
    if (CWnd* control = dialog.GetDlgItem(id)) {
        control->GetWindowRect(&r);
        dialog.ScreenToClient(&r);
    }
    return r;
}

// ---- records ----

CODLineRecord::CODLineRecord(const CODLineProperties& first, BOOL editableModel)
    : editable(editableModel), colour(first.m_color), width(first.m_width), style(first.m_style) {}

// Flags are only cleared here, never set again, so one differing component is enough and the order
// of the calls does not matter.
void CODLineRecord::Compare(const CODLineProperties& other) {
    if (other.m_color != colour) colourSame = FALSE;
    if (other.m_width != width) widthSame = FALSE;
    if (other.m_style != style) styleSame = FALSE;
}

namespace {

// The hatch counts only under the style BS_HATCHED. Otherwise the result is kOdNotHatched, so two
// unhatched fills compare equal even if their stored hatch values differ.
int hatchOf(const CODPropertyContainer& values) {
    int style = BS_SOLID, hatch = 0;
    values.GetValue(kOdFillStyleValue, style);
    values.GetValue(kOdFillHatchValue, hatch);
    return style == BS_HATCHED ? hatch : kOdNotHatched;
}

COLORREF backColourOf(const CODPropertyContainer& values) {
    COLORREF colour = RGB(255, 255, 255);
    values.GetColor(kOdFillBackColourValue, colour);
    return colour;
}

}  // namespace

CODFillRecord::CODFillRecord(const CODFillProperties& first, const CODPropertyContainer& values, BOOL editableModel)
    : editable(editableModel),
      colour(first.m_color),
      colour2(backColourOf(values)),
      hatch(hatchOf(values)),
      filled(first.m_filled) {}

void CODFillRecord::Compare(const CODFillProperties& other, const CODPropertyContainer& values) {
    if (other.m_color != colour) colourSame = FALSE;
    if (backColourOf(values) != colour2) colour2Same = FALSE;
    if (hatchOf(values) != hatch) hatchSame = FALSE;
    // The negations reduce both values to true or false first, so that two different non-zero
    // values count as the same.
    if (!other.m_filled != !filled) filledSame = FALSE;
}

// ---- general ----

BOOL odHasImageColours(const CODComponent& component) {
    return component.GetProperty(kOdImageColourIds[0]) || component.GetProperty(kOdImageColourIds[1]);
}

// Starts from black for index 0 and white for the second colour. Another index gives white and
// never reaches the array of ids.
COLORREF odImageColour(const CODComponent& component, int index) {
    COLORREF colour = index == 0 ? RGB(0, 0, 0) : RGB(255, 255, 255);
    if (index == 0 || index == 1) component.GetProperties().GetColor(kOdImageColourIds[index], colour);
    return colour;
}

BEGIN_MESSAGE_MAP(CODGeneralCompPP, CODPropertyPage)
    ON_MESSAGE(OD_WM_COLOR_CHANGED, &CODGeneralCompPP::OnColourChanged)
END_MESSAGE_MAP()

CODGeneralCompPP::CODGeneralCompPP(CODGeneralRecord* record)
    : CODPropertyPage(kOdGeneralPageTemplate, odGetResourceHandle()), m_record(record) {}

BOOL CODGeneralCompPP::OnInitDialog() {
    CODPropertyPage::OnInitDialog();
    if (!m_record) return TRUE;
    // Names that differ among the components show as an empty field.
    SetDlgItemText(kOdNameField, m_record->nameSame ? m_record->name : CString());
    SetDlgItemText(kOdTypeText, m_record->type);
    const int show = m_record->hasImageColours ? SW_SHOW : SW_HIDE;
    for (int id : {kOdImageColourLabel, kOdImageColour1, kOdImageColour2})
        if (CWnd* control = GetDlgItem(id)) control->ShowWindow(show);
    if (m_record->hasImageColours) {
        const int ids[2] = {kOdImageColour1, kOdImageColour2};
        for (int i = 0; i < 2; ++i) {
            // The colour controls are attached only when the record has image colours;
            // CreatePropertyCommand tests the same flag before it reads them.
            m_colours[i].SubclassDlgItem(ids[i], this);
            m_colours[i].SetColor(m_record->imageColours[i]);
        }
    }
    return TRUE;
}

// The message carries the control's id, which selects the flag: 0 for the first colour, 1 for the
// second.
LRESULT CODGeneralCompPP::OnColourChanged(WPARAM id, LPARAM) {
    if (int(id) == kOdImageColour1 || int(id) == kOdImageColour2) {
        m_colourChanged[int(id) == kOdImageColour1 ? 0 : 1] = TRUE;
        SetModified(TRUE);
    }
    return 0;
}

CODCommand* CODGeneralCompPP::CreatePropertyCommand(CODModel* model, const CODComponentSet& targets) {
    // A page of a property sheet gets its window when it is first shown. Without one there are no
    // controls to read and no changes by the user.
    if (!m_hWnd || !m_record || !m_record->hasImageColours || targets.GetSize() == 0) return nullptr;
    std::vector<CODCommand*> changes;
    for (int i = 0; i < 2; ++i) {
        if (!m_colourChanged[i]) continue;
        const COLORREF colour = m_colours[i].GetColor();
        // The colour is captured by value because the function outlives this call inside the
        // command. A record that is not a value property is passed over.
        auto set = [colour](CODProperty& record) {
            if (auto* value = dynamic_cast<CODValueProperty*>(&record)) value->SetInt(int(colour));
        };
        auto* change =
            new CODPropertyCommand(model, std::make_unique<CODColorProperty>(kOdImageColourIds[i], colour), set);
        change->GetComponents() = targets;
        changes.push_back(change);
        m_record->imageColours[i] = colour;
        m_record->colourSame[i] = TRUE;
        m_colourChanged[i] = FALSE;
    }
    if (changes.empty()) return nullptr;
    // A single change is returned as it is; two are wrapped in a macro command, so that the caller
    // has one command either way.
    if (changes.size() == 1) return changes.front();
    auto* both = new CODMacroCommand(model);
    for (CODCommand* change : changes) both->AddCommand(change);
    return both;
}

// ---- line ----

BEGIN_MESSAGE_MAP(CODLineCompPP, CODPropertyPage)
    ON_MESSAGE(OD_WM_COLOR_CHANGED, &CODLineCompPP::OnColourChanged)
    ON_BN_CLICKED(kOdLineOff, &CODLineCompPP::OnLineOffClicked)
    ON_EN_CHANGE(kOdLineWidth, &CODLineCompPP::OnValueChanged)
    ON_CBN_SELCHANGE(kOdLineStyle, &CODLineCompPP::OnValueChanged)
END_MESSAGE_MAP()

CODLineCompPP::CODLineCompPP(CODLineRecord* record)
    : CODPropertyPage(kOdLinePageTemplate, odGetResourceHandle()), m_record(record) {
    // The box starts checked only when all the components share PS_NULL; mixed styles leave it
    // unchecked.
    m_lineOff = record && record->styleSame && record->style == PS_NULL;
}

BOOL CODLineCompPP::OnInitDialog() {
    CODPropertyPage::OnInitDialog();
    m_colour.SubclassDlgItem(kOdLineColour, this);
    for (const char* name : kStyleNames) SendDlgItemMessage(kOdLineStyle, CB_ADDSTRING, 0, LPARAM(name));
    if (m_record) {
        m_colour.SetColor(m_record->colour);
        if (m_record->widthSame) SetDlgItemInt(kOdLineWidth, UINT(m_record->width), TRUE);
        // A selection of -1 clears the list's choice, which is how mixed styles and PS_NULL
        // appear.
        const bool shownStyle = m_record->styleSame && m_record->style >= 0 && m_record->style < kStyleCount;
        SendDlgItemMessage(kOdLineStyle, CB_SETCURSEL, shownStyle ? WPARAM(m_record->style) : WPARAM(-1), 0);
    }
    ShowLineOff();
    // Filling the width field sends a change notice that marks the page as modified through
    // OnValueChanged, so the mark is taken off last.
    SetModified(FALSE);
    return TRUE;
}

BOOL CODLineCompPP::OnSetActive() {
    const BOOL active = CODPropertyPage::OnSetActive();
    ShowLineOff();
    return active;
}

// Brings the check box and the other controls in line with m_lineOff: while the line is off, its
// colour, width and style cannot be edited.
void CODLineCompPP::ShowLineOff() {
    CheckDlgButton(kOdLineOff, m_lineOff ? BST_CHECKED : BST_UNCHECKED);
    for (int id : {kOdLineColourLabel, kOdLineColour, kOdLineWidthLabel, kOdLineWidth, kOdLineStyleLabel, kOdLineStyle})
        if (CWnd* control = GetDlgItem(id)) control->EnableWindow(!m_lineOff);
}

LRESULT CODLineCompPP::OnColourChanged(WPARAM, LPARAM) {
    m_colourChanged = TRUE;
    SetModified(TRUE);
    return 0;
}

void CODLineCompPP::OnLineOffClicked() {
    m_lineOff = IsDlgButtonChecked(kOdLineOff) == BST_CHECKED;
    ShowLineOff();
    SetModified(TRUE);
}

void CODLineCompPP::OnValueChanged() { SetModified(TRUE); }

CODCommand* CODLineCompPP::CreatePropertyCommand(CODModel* model, const CODComponentSet& targets) {
    if (!m_hWnd || !m_record || targets.GetSize() == 0) return nullptr;
    CODLineRecord& r = *m_record;
    const bool colour = m_colourChanged && !m_lineOff;
    int width = r.width;
    // An unreadable or negative width is ignored. If all widths are 3, entering 3 changes nothing;
    // if they differ, entering 3 sets it on every target.
    const bool widthChanged = !m_lineOff && odReadNumber(*this, kOdLineWidth, width) && width >= 0 &&
                              (!r.widthSame || width != r.width);
    // A line off is stored as the style PS_NULL, and colour and width are then left out of the
    // change.
    int style = PS_NULL;
    if (!m_lineOff) {
        style = int(SendDlgItemMessage(kOdLineStyle, CB_GETCURSEL, 0, 0));
        // A line switched back on without a style chosen is solid.
        if (style < 0 && r.styleSame && r.style == PS_NULL) style = PS_SOLID;
    }
    // A style still at -1 means that none was chosen, so each component keeps its own.
    const bool styleChanged = style >= 0 && (!r.styleSame || style != r.style);
    if (!colour && !widthChanged && !styleChanged) return nullptr;

    const COLORREF newColour = m_colour.GetColor();
    // Only the fields the user changed are written; the others stay as each component has them.
    auto change = [colour, newColour, widthChanged, width, styleChanged, style](CODProperty& record) {
        auto& line = static_cast<CODLineProperties&>(record);
        if (colour) line.m_color = newColour;
        if (widthChanged) line.m_width = width;
        if (styleChanged) line.m_style = style;
    };
    auto* command = new CODPropertyCommand(model, std::make_unique<CODLineProperties>(), change);
    command->GetComponents() = targets;
    // What is now set is the same on every target.
    if (colour) r.colour = newColour, r.colourSame = TRUE;
    if (widthChanged) r.width = width, r.widthSame = TRUE;
    if (styleChanged) r.style = style, r.styleSame = TRUE;
    m_colourChanged = FALSE;
    return command;
}

// ---- fill ----

BEGIN_MESSAGE_MAP(CODFillCompPP, CODPropertyPage)
    ON_MESSAGE(OD_WM_COLOR_CHANGED, &CODFillCompPP::OnColourChanged)
    ON_BN_CLICKED(kOdFillTransparent, &CODFillCompPP::OnTransparentClicked)
END_MESSAGE_MAP()

CODFillCompPP::CODFillCompPP(CODFillRecord* record)
    : CODPropertyPage(kOdFillPageTemplate, odGetResourceHandle()), m_record(record) {}

BOOL CODFillCompPP::OnInitDialog() {
    CODPropertyPage::OnInitDialog();
    m_colour.SubclassDlgItem(kOdFillColour, this);
    if (m_record) {
        m_colour.SetColor(m_record->colour);
        // The box says transparent, the opposite of the record's filled flag.
        odShowSwitch(*this, kOdFillTransparent, m_record->filledSame, !m_record->filled);
    }
    SetModified(FALSE);
    return TRUE;
}

BOOL CODFillCompPP::IsTransparent() const { return IsDlgButtonChecked(kOdFillTransparent) == BST_CHECKED; }

LRESULT CODFillCompPP::OnColourChanged(WPARAM, LPARAM) {
    m_colourChanged = TRUE;
    SetModified(TRUE);
    return 0;
}

void CODFillCompPP::OnTransparentClicked() { SetModified(TRUE); }

CODCommand* CODFillCompPP::CreatePropertyCommand(CODModel* model, const CODComponentSet& targets) {
    if (!m_hWnd || !m_record || targets.GetSize() == 0) return nullptr;
    CODFillRecord& r = *m_record;
    const UINT state = IsDlgButtonChecked(kOdFillTransparent);
    const BOOL filled = state == BST_UNCHECKED;
    // An undetermined box leaves each fill as it is. With mixed fills either definite state is a
    // change; with a shared value only the opposite one is, such as checking the box when all are
    // filled.
    const bool filledChanged = state != BST_INDETERMINATE && (!r.filledSame || !filled != !r.filled);
    const bool colour = m_colourChanged;
    if (!colour && !filledChanged) return nullptr;
    const COLORREF newColour = m_colour.GetColor();
    auto change = [colour, newColour, filledChanged, filled](CODProperty& record) {
        auto& fill = static_cast<CODFillProperties&>(record);
        if (colour) fill.m_color = newColour;
        if (filledChanged) fill.m_filled = filled;
    };
    auto* command = new CODPropertyCommand(model, std::make_unique<CODFillProperties>(), change);
    command->GetComponents() = targets;
    // The record takes over the new values, now shared by the targets, so a second call without
    // further edits returns null.
    if (colour) r.colour = newColour, r.colourSame = TRUE;
    if (filledChanged) r.filled = filled, r.filledSame = TRUE;
    m_colourChanged = FALSE;
    return command;
}
