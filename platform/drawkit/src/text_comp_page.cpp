/*
 * Shows the text, two switches and two alignments of the selected texts and turns the user's edits
 * into one command. A CODTextRecord is filled from the first text, and Compare marks what differs
 * in the others. The page shows shared values and leaves differing ones blank or indeterminate.
 * CreatePropertyCommand compares the controls with the record, builds commands for the differences
 * alone and then updates the record, so the next call starts from what was just applied.
 */
#include "drawkit/text_comp_page.h"

#include "drawkit/macro_command.h"
#include "drawkit/property_command.h"
#include "drawkit/text.h"
#include "drawkit/text_format_command.h"

#include <memory>

IMPLEMENT_DYNAMIC(CODTextCompPP, CODPropertyPage)

namespace {

// The page's control of each value, in record order: two boxes, two lists.
constexpr int kControls[kOdTextValueCount] = {kOdTextMultiLine, kOdTextWordBreak, kOdTextHorzAlignment,
                                              kOdTextVertAlignment};
// The position in the list is the stored alignment number, so reordering the names would change
// what existing records mean.
const char* const kHorzNames[] = {"Left", "Centre", "Right"};
const char* const kVertNames[] = {"Top", "Middle", "Bottom"};
constexpr int kAlignmentCount = 3;

bool isBox(int value) { return value == kOdTextValueMultiLine || value == kOdTextValueWordBreak; }

// What the page shows for a value now; FALSE when it shows none.
BOOL shownValue(CWnd& page, int value, int& shown) {
    if (isBox(value)) {
        const UINT state = page.IsDlgButtonChecked(kControls[value]);
        // An indeterminate box sets `shown` to 0, but the result is FALSE, so callers must not use
        // the number then.
        shown = state == BST_CHECKED;
        return state != BST_INDETERMINATE;
    }
    shown = int(page.SendDlgItemMessage(kControls[value], CB_GETCURSEL, 0, 0));
    return shown >= 0;
}

}  // namespace

// Reads a value as the page shows it. Multi-line is the reverse of the SingleLine flag. The
// alignments come from property records and stay 0, Left or Top, when a text has none.
int odGetTextValue(const CODTextComponent& text, int value) {
    switch (value) {
        case kOdTextValueMultiLine: return (text.GetFormat() & CODTextComponent::SingleLine) ? 0 : 1;
        case kOdTextValueWordBreak: return (text.GetFormat() & CODTextComponent::WordBreak) ? 1 : 0;
        case kOdTextValueHorz:
        case kOdTextValueVert: {
            int alignment = 0;
            text.GetProperties().GetValue(kOdTextValueIds[value], alignment);
            return alignment;
        }
        default: return 0;
    }
}

CODTextRecord::CODTextRecord(const CODTextComponent& first, BOOL editableModel)
    : editable(editableModel), text(first.GetText()) {
    for (int v = 0; v < kOdTextValueCount; ++v) values[v] = odGetTextValue(first, v);
}

// Compares with the first text's values and only ever clears flags, so one differing text is
// enough and later equal ones do not undo it.
void CODTextRecord::Compare(const CODTextComponent& other) {
    if (other.GetText() != text) textSame = FALSE;
    for (int v = 0; v < kOdTextValueCount; ++v)
        if (odGetTextValue(other, v) != values[v]) valueSame[v] = FALSE;
}

CODTextCompPP::CODTextCompPP(CODTextRecord* record)
    : CODPropertyPage(kOdTextPageTemplate, odGetResourceHandle()), m_record(record) {}

BOOL CODTextCompPP::OnInitDialog() {
    CODPropertyPage::OnInitDialog();
    for (const char* name : kHorzNames) SendDlgItemMessage(kOdTextHorzAlignment, CB_ADDSTRING, 0, LPARAM(name));
    for (const char* name : kVertNames) SendDlgItemMessage(kOdTextVertAlignment, CB_ADDSTRING, 0, LPARAM(name));
    if (m_record) {
        const CODTextRecord& r = *m_record;
        SetDlgItemText(kOdTextField, r.textSame ? r.text : CString());
        for (int v = 0; v < kOdTextValueCount; ++v) {
            if (isBox(v)) {
                odShowSwitch(*this, kControls[v], r.valueSame[v], r.values[v]);
            } else {
                // An alignment outside the three names, 5 for instance, selects nothing.
                // shownValue then reports no value, so the record is not overwritten unless the
                // user picks one.
                const bool shown = r.valueSame[v] && r.values[v] >= 0 && r.values[v] < kAlignmentCount;
                SendDlgItemMessage(kControls[v], CB_SETCURSEL, shown ? WPARAM(r.values[v]) : WPARAM(-1), 0);
            }
        }
    }
    // Filling the field above sends EN_CHANGE, which OnCommand takes for an edit. Both flags are
    // therefore cleared after the controls are set.
    m_textChanged = FALSE;
    SetModified(FALSE);
    return TRUE;
}

BOOL CODTextCompPP::OnCommand(WPARAM wParam, LPARAM lParam) {
    const int id = LOWORD(wParam), code = HIWORD(wParam);
    if (id == kOdTextField && code == EN_CHANGE) m_textChanged = TRUE;
    // Menu and accelerator commands come with lParam 0, and their codes can equal BN_CLICKED or
    // CBN_SELCHANGE; only messages from controls mark the page as modified.
    if (lParam && (code == EN_CHANGE || code == BN_CLICKED || code == CBN_SELCHANGE)) SetModified(TRUE);
    return CODPropertyPage::OnCommand(wParam, lParam);
}

CODCommand* CODTextCompPP::CreatePropertyCommand(CODModel* model, const CODComponentSet& texts) {
    // Without a window the page has not been opened, so there is nothing to apply. Null also comes
    // back when no value has changed.
    if (!m_hWnd || !m_record || texts.GetSize() == 0) return nullptr;
    CODTextRecord& r = *m_record;
    CString text;
    GetDlgItemText(kOdTextField, text);
    // A blank field over differing texts leaves each text its own.
    const bool textChanged = m_textChanged && (r.textSame ? text != r.text : !text.IsEmpty());
    int shown[kOdTextValueCount] = {};
    bool changed[kOdTextValueCount] = {};
    bool any = textChanged;
    for (int v = 0; v < kOdTextValueCount; ++v) {
        // A value shown over differing texts counts as changed even when it matches the first
        // text, because the others still need it.
        changed[v] = shownValue(*this, v, shown[v]) && (!r.valueSame[v] || shown[v] != r.values[v]);
        any = any || changed[v];
    }
    if (!any) return nullptr;

    auto* changes = new CODMacroCommand(model);
    if (textChanged) {
        auto* change = new CODTextCommand(model, text);
        change->GetComponents() = texts;
        changes->AddCommand(change);
        r.text = text, r.textSame = TRUE;
    }
    // `mask` gathers the flags to change and `format` their new state, so untouched flags stay out
    // of the command. Ticking multi-line gives a mask of SingleLine with format 0; unticking it
    // puts SingleLine in both.
    DWORD mask = 0, format = 0;
    if (changed[kOdTextValueMultiLine]) {
        mask |= CODTextComponent::SingleLine;
        if (!shown[kOdTextValueMultiLine]) format |= CODTextComponent::SingleLine;
    }
    if (changed[kOdTextValueWordBreak]) {
        mask |= CODTextComponent::WordBreak;
        if (shown[kOdTextValueWordBreak]) format |= CODTextComponent::WordBreak;
    }
    if (mask) {
        auto* change = new CODTextFormatCommand(model, mask, format);
        change->GetComponents() = texts;
        changes->AddCommand(change);
    }
    for (int v : {kOdTextValueHorz, kOdTextValueVert}) {
        if (!changed[v]) continue;
        const int alignment = shown[v];
        auto set = [alignment](CODProperty& record) {
            // A record under this id that is no value record is left as it is.
            if (auto* value = dynamic_cast<CODValueProperty*>(&record)) value->SetInt(alignment);
        };
        // The int record is the blank for texts that have no alignment yet; the setter then puts
        // the chosen number into it.
        auto* change = new CODPropertyCommand(model, std::make_unique<CODIntProperty>(kOdTextValueIds[v]), set);
        change->GetComponents() = texts;
        changes->AddCommand(change);
    }
    // The record now holds what the page shows, so calling this again without further edits
    // returns null.
    for (int v = 0; v < kOdTextValueCount; ++v)
        if (changed[v]) r.values[v] = shown[v], r.valueSame[v] = TRUE;
    m_textChanged = FALSE;
    return changes;
}
