/*
 * Edits the angle, the rotation centre and the text direction of a selection. The record takes the
 * first component's values and notes, value by value, whether the others agree. The page shows
 * what is common and leaves a differing number blank. What the user then changed is found by
 * comparing the fields with the record, and is returned as one macro command, so that it runs and
 * is taken back as a single step.
 */
#include "drawkit/orientation_comp_page.h"

#include "drawkit/component.h"
#include "drawkit/macro_command.h"
#include "drawkit/property_command.h"
#include "drawkit/property_container.h"
#include "drawkit/text.h"

#include <memory>

IMPLEMENT_DYNAMIC(CODOrientationCompPP, CODPropertyPage)

namespace {

// The position here is also the index in the value list and the bit in the mask of changes.
constexpr int kCentreFields[3] = {kOdCentreBox, kOdCentreX, kOdCentreY};

// A component without the record counts as angle 0, so it agrees with one that is explicitly set
// to 0.
int angleOf(const CODPropertyContainer& records) {
    const auto* angle = dynamic_cast<const CODOrientationProperties*>(records.GetProperty(OD_PROP_ORIENTATION));
    return angle ? angle->m_angle : 0;
}

const CODValueListProperty* listOf(const CODPropertyContainer& records, DWORD id) {
    return dynamic_cast<const CODValueListProperty*>(records.GetProperty(id));
}

int listValue(const CODPropertyContainer& records, DWORD id, int index) {
    const CODValueListProperty* list = listOf(records, id);
    return list ? list->GetAt(index) : 0;
}

// The whole number of a field into `value`; TRUE when the field holds a
// number that differs from the record's (or the record's is not common).
bool changedNumber(CWnd& page, int id, int recorded, BOOL same, int& value) {
    // If the record holds a common 90, a field of 90 is no change; if the components differ, 90 is
    // one, since some of them have another angle.
    return odReadNumber(page, id, value) && (!same || value != recorded);
}

void showNumber(CWnd& page, int id, int value, BOOL same) {
    // TRUE makes the number signed, so the cast to UINT still shows a negative value with its
    // minus.
    if (same) page.SetDlgItemInt(id, UINT(value), TRUE);
    else page.SetDlgItemText(id, "");
}

// A change of some values of a value list (`changed` bit i: value i).
CODCommand* listCommand(CODModel* model, DWORD id, int count, unsigned changed, const int* values,
                        const CODComponentSet& targets) {
    // The caller's array is a local one, so the command needs a copy that outlives it.
    std::vector<int> wanted(values, values + count);
    // Only marked values are set: with `changed` 0b101 and wanted {1, 20, 30}, values 0 and 2 are
    // written and each component keeps its own value 1.
    auto change = [changed, wanted](CODProperty& record) {
        auto& list = static_cast<CODValueListProperty&>(record);
        for (int i = 0; i < int(wanted.size()); ++i)
            if (changed & (1u << i)) list.SetAt(i, wanted[size_t(i)]);
    };
    auto* command = new CODPropertyCommand(model, std::make_unique<CODValueListProperty>(id, count), change);
    command->GetComponents() = targets;
    return command;
}

}  // namespace

BOOL odHasOrientation(const CODComponent& component) {
    // Text components qualify even while they have no orientation record.
    return component.GetProperty(OD_PROP_ORIENTATION) || dynamic_cast<const CODTextComponent*>(&component);
}

CODOrientationRecord::CODOrientationRecord(const CODPropertyContainer& first, BOOL editableModel)
    : editable(editableModel), angle(angleOf(first)), hasDirection(listOf(first, OD_PROP_TEXT_DIRECTION) != nullptr) {
    for (int i = 0; i < 3; ++i) centre[i] = listValue(first, OD_PROP_ROTATION_CENTRE, i);
    for (int i = 0; i < 2; ++i) direction[i] = listValue(first, OD_PROP_TEXT_DIRECTION, i);
}

// Each component is compared with the recorded values, and a flag once cleared stays so: angles 0,
// 90, 0 end as not common.
void CODOrientationRecord::Compare(const CODPropertyContainer& other) {
    if (angleOf(other) != angle) angleSame = FALSE;
    for (int i = 0; i < 3; ++i)
        if (listValue(other, OD_PROP_ROTATION_CENTRE, i) != centre[i]) centreSame[i] = FALSE;
    // Components without a direction are passed over, so a plain shape selected with text does not
    // make the text's direction look mixed.
    if (!listOf(other, OD_PROP_TEXT_DIRECTION)) return;
    if (!hasDirection) {  // the first that has a direction gives its values
        hasDirection = TRUE;
        for (int i = 0; i < 2; ++i) direction[i] = listValue(other, OD_PROP_TEXT_DIRECTION, i);
        return;
    }
    for (int i = 0; i < 2; ++i)
        if (listValue(other, OD_PROP_TEXT_DIRECTION, i) != direction[i]) directionSame[i] = FALSE;
}

CODOrientationCompPP::CODOrientationCompPP(CODOrientationRecord* record)
    : CODPropertyPage(kOdOrientationPageTemplate, odGetResourceHandle()), m_record(record) {}

BOOL CODOrientationCompPP::OnInitDialog() {
    CODPropertyPage::OnInitDialog();
    if (m_record) {
        const CODOrientationRecord& r = *m_record;
        showNumber(*this, kOdAngleField, r.angle, r.angleSame);
        odShowSwitch(*this, kOdCentreBox, r.centreSame[0], r.centre[0] != 0);
        showNumber(*this, kOdCentreX, r.centre[1], r.centreSame[1]);
        showNumber(*this, kOdCentreY, r.centre[2], r.centreSame[2]);
        odShowSwitch(*this, kOdVerticalBox, r.directionSame[0], r.direction[0] != 0);
        showNumber(*this, kOdCharAngleField, r.direction[1], r.directionSame[1]);
        // The direction controls appear only if at least one component of the selection has a
        // direction.
        for (int id : {kOdDirectionGroup, kOdVerticalBox, kOdCharAngleLabel, kOdCharAngleField})
            if (CWnd* control = GetDlgItem(id)) control->ShowWindow(r.hasDirection ? SW_SHOW : SW_HIDE);
    }
    // Setting the text of the number fields sends EN_CHANGE, which OnCommand takes for an edit, so
    // the mark is cleared after they are filled.
    SetModified(FALSE);
    return TRUE;
}

BOOL CODOrientationCompPP::OnCommand(WPARAM wParam, LPARAM lParam) {
    const int code = HIWORD(wParam);
    // A menu command has the code 0, the same as BN_CLICKED, but a null lParam; without that test
    // it would count as a click.
    if (lParam && (code == EN_CHANGE || code == BN_CLICKED)) SetModified(TRUE);
    return CODPropertyPage::OnCommand(wParam, lParam);
}

CODCommand* CODOrientationCompPP::CreatePropertyCommand(CODModel* model, const CODComponentSet& targets) {
    if (!m_hWnd || !m_record || targets.GetSize() == 0) return nullptr;
    CODOrientationRecord& r = *m_record;

    // The locals start from the record, so that a field left alone keeps its recorded value.
    int angle = r.angle;
    const bool angleChanged = changedNumber(*this, kOdAngleField, r.angle, r.angleSame, angle);
    int centre[3] = {r.centre[0], r.centre[1], r.centre[2]};
    unsigned centreChanged = 0;
    if (const UINT box = IsDlgButtonChecked(kOdCentreBox); box != BST_INDETERMINATE) {
        centre[0] = box == BST_CHECKED;
        if (!r.centreSame[0] || centre[0] != r.centre[0]) centreChanged |= 1;
    }
    // Starts at 1 because value 0 is the check box handled above.
    for (int i = 1; i < 3; ++i)
        if (changedNumber(*this, kCentreFields[i], r.centre[i], r.centreSame[i], centre[i])) centreChanged |= 1u << i;
    int direction[2] = {r.direction[0], r.direction[1]};
    unsigned directionChanged = 0;
    if (r.hasDirection) {
        if (const UINT box = IsDlgButtonChecked(kOdVerticalBox); box != BST_INDETERMINATE) {
            direction[0] = box == BST_CHECKED;
            if (!r.directionSame[0] || direction[0] != r.direction[0]) directionChanged |= 1;
        }
        if (changedNumber(*this, kOdCharAngleField, r.direction[1], r.directionSame[1], direction[1]))
            directionChanged |= 2;
    }
    // A direction change goes only to targets that have such a record, and is dropped if there are
    // none.
    CODComponentSet directed;
    for (int i = 0; i < targets.GetSize(); ++i)
        if (targets.GetAt(i)->GetProperty(OD_PROP_TEXT_DIRECTION)) directed.Add(targets.GetAt(i));
    if (directed.GetSize() == 0) directionChanged = 0;
    if (!angleChanged && !centreChanged && !directionChanged) return nullptr;

    // At least one change is certain here, so the macro is not empty; an empty one would fail to
    // execute.
    auto* changes = new CODMacroCommand(model);
    if (angleChanged) {
        auto change = [angle](CODProperty& record) { static_cast<CODOrientationProperties&>(record).m_angle = angle; };
        auto* command = new CODPropertyCommand(model, std::make_unique<CODOrientationProperties>(), change);
        command->GetComponents() = targets;
        changes->AddCommand(command);
        // The record follows at once, so a second call without new edits finds nothing to change.
        r.angle = angle, r.angleSame = TRUE;
    }
    if (centreChanged) {
        changes->AddCommand(listCommand(model, OD_PROP_ROTATION_CENTRE, 3, centreChanged, centre, targets));
        // Values that were not changed keep their flags, since the components may still differ in
        // them.
        for (int i = 0; i < 3; ++i)
            if (centreChanged & (1u << i)) r.centre[i] = centre[i], r.centreSame[i] = TRUE;
    }
    if (directionChanged) {
        changes->AddCommand(listCommand(model, OD_PROP_TEXT_DIRECTION, 2, directionChanged, direction, directed));
        for (int i = 0; i < 2; ++i)
            if (directionChanged & (1u << i)) r.direction[i] = direction[i], r.directionSame[i] = TRUE;
    }
    return changes;
}
