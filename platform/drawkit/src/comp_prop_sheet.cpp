/*
 * Shows the properties of a selection, or of one bare property container, on a property sheet and
 * turns the edits into a single macro command. DoModal first reads the values into records, where
 * the first component sets the values and later ones only mark differences; CreatePages then
 * builds a page on each record. On OK or Apply, GatherKitChanges asks the pages for commands on
 * the matching components. The model executes the result or, for a bare container, it runs on a
 * private rectangle whose properties are copied back. Locked components are left out both when
 * reading and when writing.
 */
#include "drawkit/comp_prop_sheet.h"

#include "drawkit/macro_command.h"
#include "drawkit/model.h"
#include "drawkit/property_container.h"
#include "drawkit/shapes.h"
#include "drawkit/text.h"
#include "drawkit/viewport.h"

IMPLEMENT_DYNAMIC(CODCompPropSheet, CPropertySheet)

CODCompPropSheet::CODCompPropSheet(CODComponentSet* selection, CODViewport* viewport, LPCSTR caption,
                                   DWORD pageMask, CWnd* parent, UINT firstPage, CODModel* model)
    : CPropertySheet(caption, parent, firstPage),
      m_selection(selection),
      m_viewport(viewport),
      m_model(model ? model : viewport ? viewport->GetModel() : nullptr),
      m_pageMask(pageMask) {}

// The pages go before the records they show.
CODCompPropSheet::~CODCompPropSheet() {
    // CreatePages gave the pages raw pointers to the records, so these explicit resets keep the
    // order right however the members are declared in the header.
    m_generalPage.reset();
    m_editPage.reset();
    m_textPage.reset();
    m_orientationPage.reset();
    m_linePage.reset();
    m_fillPage.reset();
    m_fontPage.reset();
}

// Commands work on components, not on a bare container, so the properties are copied into a
// rectangle that the commands can target. The caller's container is kept by pointer and written in
// ApplyToPropertySet, so it must live as long as the sheet can apply changes. Null drops the
// rectangle and returns the sheet to the selection.
void CODCompPropSheet::SetPropertySet(CODPropertyContainer* properties) {
    m_propertySet = properties;
    m_setHolder.reset();
    if (!properties) return;
    m_setHolder = std::make_unique<CODRectComponent>();
    m_setHolder->GetProperties() = *properties;
}

// Takes ownership of the command and deletes it on every path, even when there is no container.
// The command runs directly, not through the model, and the caller's container is overwritten only
// if Execute succeeds.
void CODCompPropSheet::ApplyToPropertySet(CODCommand* changes) {
    std::unique_ptr<CODCommand> spent(changes);
    if (m_propertySet && m_setHolder && spent->Execute()) *m_propertySet = m_setHolder->GetProperties();
}

// The rectangle made by SetPropertySet wins over the selection. Its raw pointer in the returned
// set is good only until the next SetPropertySet.
CODComponentSet CODCompPropSheet::GetEditedComponents() const {
    CODComponentSet edited;
    if (m_setHolder) {
        edited.Add(m_setHolder.get());
        return edited;
    }
    if (!m_selection) return edited;
    // m_excluded is filled by InitPagesFromSelection, so before that has run a locked component
    // would still be in the result.
    for (int i = 0; i < m_selection->GetSize(); ++i)
        if (m_excluded.Find(m_selection->GetAt(i)) < 0) edited.Add(m_selection->GetAt(i));
    return edited;
}

// The model's edit flag overrides its edit record. Having no model, or a model without an edit
// record, counts as editable.
BOOL CODCompPropSheet::IsModelEditable() const {
    if (!m_model || m_model->GetEditFlag()) return TRUE;
    const CODEditProperties* edit = m_model->GetEditProperties();
    return !edit || !edit->IsReadOnly();
}

// With the model's edit flag on, nothing is locked, whatever the component's own record says. A
// component without an edit record is not locked either, since the cast of a null property gives
// null.
BOOL CODCompPropSheet::IsLocked(const CODComponent& component) const {
    if (m_model && m_model->GetEditFlag()) return FALSE;
    const auto* edit = dynamic_cast<const CODEditProperties*>(component.GetProperty(OD_PROP_EDIT));
    return edit && edit->IsReadOnly();
}

// Besides answering, it remembers the locked component so that GetEditedComponents leaves it out
// when the changes are written. The Find test keeps a component listed twice in the selection from
// being stored twice.
BOOL CODCompPropSheet::ExcludeIfLocked(CODComponent* component) {
    if (!IsLocked(*component)) return FALSE;
    if (m_excluded.Find(component) < 0) m_excluded.Add(component);
    return TRUE;
}

// Adds a parent before its children. A locked component cuts off its whole subtree: for a group
// holding A and a locked B with a child C, the result is the group and A, even if C itself is not
// locked.
void CODCompPropSheet::CollectTree(CODComponent* component, CODComponentSet& out) const {
    if (!component || IsLocked(*component)) return;
    out.Add(component);
    for (int i = 0; i < component->GetChildCount(); ++i) CollectTree(component->GetChild(i), out);
}

// The first call creates the record and sets both texts; later calls only compare with it. The
// name shown stays that of the first component even after nameSame turns FALSE.
void CODCompPropSheet::AddGeneralValues(const CString& name, const CString& type) {
    if (!m_generalRecord) {
        m_generalRecord = std::make_unique<CODGeneralRecord>();
        m_generalRecord->editable = IsModelEditable();
        m_generalRecord->name = name;
        m_generalRecord->type = type;
        return;
    }
    CODGeneralRecord& r = *m_generalRecord;
    if (name != r.name) r.nameSame = FALSE;
    // After the first mismatch r.type holds the mixed-types text instead of a component's type, so
    // typeSame has to be tested first to stop further comparing with it.
    if (r.typeSame && type != r.type) {
        r.type = odLoadString(kOdStrMixedTypes);
        r.typeSame = FALSE;
    }
}

// Rectangles and lines count even without a line record, because GetLineProperties then supplies
// default values for them.
BOOL CODCompPropSheet::HasLine(const CODComponent& component) {
    return component.GetProperty(OD_PROP_LINE) || dynamic_cast<const CODRectComponent*>(&component) ||
           dynamic_cast<const CODLineComponent*>(&component);
}

// A line component counts here only if it carries a fill record, unlike a rectangle, which always
// does.
BOOL CODCompPropSheet::HasFill(const CODComponent& component) {
    return component.GetProperty(OD_PROP_FILL) || dynamic_cast<const CODRectComponent*>(&component);
}

// A component without a line record is read as having the default line, so it can differ from its
// neighbours like any other.
void CODCompPropSheet::AddLineValues(const CODComponent& component) {
    const CODLineProperties line = component.GetLineProperties();
    if (!m_lineRecord) m_lineRecord = std::make_unique<CODLineRecord>(line, IsModelEditable());
    else m_lineRecord->Compare(line);
}

void CODCompPropSheet::AddFillValues(const CODComponent& component) {
    const CODFillProperties fill = component.GetFillProperties();
    if (!m_fillRecord)
        m_fillRecord = std::make_unique<CODFillRecord>(fill, component.GetProperties(), IsModelEditable());
    else m_fillRecord->Compare(fill, component.GetProperties());
}

BOOL CODCompPropSheet::HasEdit(const CODComponent& component) {
    return component.GetProperty(OD_PROP_EDIT) != nullptr;
}

// Passed by address to TreeComponents, so it must keep this plain function signature, as HasLine
// and HasFill must.
BOOL CODCompPropSheet::IsText(const CODComponent& component) {
    return dynamic_cast<const CODTextComponent*>(&component) != nullptr;
}

// No defaults are made up here: a component without an edit record is skipped, which matches the
// HasEdit filter GatherKitChanges uses when writing.
void CODCompPropSheet::AddEditValues(const CODComponent& component) {
    const auto* edit = dynamic_cast<const CODEditProperties*>(component.GetProperty(OD_PROP_EDIT));
    if (!edit) return;
    if (!m_editRecord) m_editRecord = std::make_unique<CODEditRecord>(*edit, IsModelEditable());
    else m_editRecord->Compare(*edit);
}

// Works only once AddGeneralValues has made the general record, so without the general page in the
// mask the image colours are not collected.
void CODCompPropSheet::AddImageColours(const CODComponent& component) {
    if (!m_generalRecord || !odHasImageColours(component)) return;
    CODGeneralRecord& r = *m_generalRecord;
    for (int i = 0; i < 2; ++i) {
        const COLORREF colour = odImageColour(component, i);
        // hasImageColours stays FALSE for both turns of the first image, so both colours are
        // stored. With a second image that shares colour 0 but not colour 1, colourSame ends as
        // TRUE, FALSE.
        if (!r.hasImageColours) r.imageColours[i] = colour, r.colourSame[i] = TRUE;
        else if (colour != r.imageColours[i]) r.colourSame[i] = FALSE;
    }
    // Must follow the loop: set inside it, colour 1 of the first image would be compared with a
    // slot not yet filled.
    r.hasImageColours = TRUE;
}

// Called for each part of a component's tree, so text inside a group reaches the text page too.
// The static_cast to the text class relies on the IsText test just before it.
void CODCompPropSheet::AddTextAndOrientation(const CODComponent& component, DWORD pageMask) {
    if ((pageMask & OD_PAGE_TEXT) && IsText(component)) {
        const auto& text = static_cast<const CODTextComponent&>(component);
        if (!m_textRecord) m_textRecord = std::make_unique<CODTextRecord>(text, IsModelEditable());
        else m_textRecord->Compare(text);
    }
    if ((pageMask & OD_PAGE_ORIENTATION) && odHasOrientation(component)) {
        if (!m_orientationRecord)
            m_orientationRecord = std::make_unique<CODOrientationRecord>(component.GetProperties(), IsModelEditable());
        else m_orientationRecord->Compare(component.GetProperties());
    }
}

// Flattens the edited components and keeps the parts the predicate accepts. CollectTree tests the
// locks again here, so a locked part inside an unlocked group receives no command.
CODComponentSet CODCompPropSheet::TreeComponents(BOOL (*carries)(const CODComponent&)) const {
    CODComponentSet tree, targets;
    const CODComponentSet edited = GetEditedComponents();
    for (int i = 0; i < edited.GetSize(); ++i) CollectTree(edited.GetAt(i), tree);
    for (int i = 0; i < tree.GetSize(); ++i)
        if (carries(*tree.GetAt(i))) targets.Add(tree.GetAt(i));
    return targets;
}

// The general and edit values come from the selected components themselves, the others from their
// whole trees. A locked component adds to no record, so if all are locked, no page is built from
// the selection.
void CODCompPropSheet::InitPagesFromSelection(DWORD pageMask) {
    if (!m_selection) return;
    for (int i = 0; i < m_selection->GetSize(); ++i) {
        CODComponent* component = m_selection->GetAt(i);
        if (ExcludeIfLocked(component)) continue;
        if (pageMask & OD_PAGE_GENERAL) AddGeneralValues(component->GetName(), component->GetType());
        if (pageMask & OD_PAGE_EDIT) AddEditValues(*component);
        CODComponentSet tree;
        CollectTree(component, tree);
        for (int k = 0; k < tree.GetSize(); ++k) {
            const CODComponent& part = *tree.GetAt(k);
            AddTextAndOrientation(part, pageMask);
            // The component's AddGeneralValues call above has to come first, since the colours are
            // kept in the general record.
            if (pageMask & OD_PAGE_IMAGE_COLOURS) AddImageColours(part);
            if ((pageMask & OD_PAGE_LINE) && HasLine(part)) AddLineValues(part);
            if ((pageMask & OD_PAGE_FILL) && HasFill(part)) AddFillValues(part);
        }
    }
    CreatePages();
}

// Unlike the selection path, it uses no defaults: a page appears only if the mask asks for it and
// the container holds the property. General and text records are not made here.
void CODCompPropSheet::InitPagesFromProperties(const CODPropertyContainer& properties, DWORD pageMask) {
    const BOOL editable = IsModelEditable();
    if (pageMask & OD_PAGE_LINE)
        if (const auto* line = dynamic_cast<const CODLineProperties*>(properties.GetProperty(OD_PROP_LINE))) {
            m_lineRecord = std::make_unique<CODLineRecord>(*line, editable);
            m_lineRecord->arrowsApply = FALSE;  // records draw no arrow heads
        }
    if (pageMask & OD_PAGE_FILL)
        if (const auto* fill = dynamic_cast<const CODFillProperties*>(properties.GetProperty(OD_PROP_FILL)))
            m_fillRecord = std::make_unique<CODFillRecord>(*fill, properties, editable);
    if (pageMask & OD_PAGE_EDIT)
        if (const auto* edit = dynamic_cast<const CODEditProperties*>(properties.GetProperty(OD_PROP_EDIT)))
            m_editRecord = std::make_unique<CODEditRecord>(*edit, editable);
    if ((pageMask & OD_PAGE_ORIENTATION) && properties.GetProperty(OD_PROP_ORIENTATION))
        m_orientationRecord = std::make_unique<CODOrientationRecord>(properties, editable);
    CreatePages();
}

// A record has to outlive its page, which keeps only the raw pointer. A kind without a record gets
// no page, and a page that exists already is kept.
void CODCompPropSheet::CreatePages() {
    if (m_generalRecord && !m_generalPage) m_generalPage = std::make_unique<CODGeneralCompPP>(m_generalRecord.get());
    if (m_editRecord && !m_editPage) m_editPage = std::make_unique<CODEditCompPP>(m_editRecord.get());
    if (m_textRecord && !m_textPage) m_textPage = std::make_unique<CODTextCompPP>(m_textRecord.get());
    if (m_orientationRecord && !m_orientationPage)
        m_orientationPage = std::make_unique<CODOrientationCompPP>(m_orientationRecord.get());
    if (m_lineRecord && !m_linePage) m_linePage = std::make_unique<CODLineCompPP>(m_lineRecord.get());
    if (m_fillRecord && !m_fillPage) m_fillPage = std::make_unique<CODFillCompPP>(m_fillRecord.get());
}

// The array order is the order of the tabs. Pages that were not built are skipped, so the tabs
// close up.
void CODCompPropSheet::AddBuiltPages() {
    CPropertyPage* pages[] = {m_generalPage.get(),     m_editPage.get(), m_textPage.get(), m_orientationPage.get(),
                              m_linePage.get(),        m_fillPage.get(), m_fontPage.get()};
    for (CPropertyPage* page : pages)
        if (page) AddPage(page);
}

// Gives a fixed slot, not a tab index: if only the line and fill pages exist, the line page is the
// first tab but its slot is 4. A page that is not the kit's gives -1.
int CODCompPropSheet::GetKitPageSlot(const CPropertyPage* page) const {
    // The kit has no position page of its own: that slot stays empty.
    const CPropertyPage* slots[] = {m_generalPage.get(), m_editPage.get(), m_textPage.get(),
                                    m_orientationPage.get(), m_linePage.get(), m_fillPage.get(),
                                    m_fontPage.get(), nullptr};
    // The test of page keeps a null argument from matching the slot of an unbuilt page.
    for (int slot = 0; page && slot < int(sizeof slots / sizeof slots[0]); ++slot)
        if (slots[slot] == page) return slot;
    return -1;
}

INT_PTR CODCompPropSheet::DoModal() {
    // On a model that cannot be edited the sheet has no Apply button. The flag must be set before
    // the base class creates the window.
    if (!IsModelEditable()) m_dwFlags |= PSH_NOAPPLYNOW;
    if (m_propertySet) InitPagesFromProperties(*m_propertySet, m_pageMask);
    else InitPagesFromSelection(m_pageMask);
    AddBuiltPages();
    // Asked after the pages have been added; a negative answer keeps the first page given to the
    // constructor.
    if (const int start = ChooseStartPage(); start >= 0) m_nStartPage = UINT(start);
    return CPropertySheet::DoModal();
}

// The targets mirror the reading: the edit page writes to the edited components that have an edit
// record, the pages for text, orientation, line and fill to matching parts of the trees.
void CODCompPropSheet::GatherKitChanges() {
    const CODComponentSet edited = GetEditedComponents();
    CODComponentSet withEdit;
    for (int i = 0; i < edited.GetSize(); ++i)
        if (HasEdit(*edited.GetAt(i))) withEdit.Add(edited.GetAt(i));
    CODCommand* changes[] = {
        m_generalPage ? m_generalPage->CreatePropertyCommand(m_model, TreeComponents(&odHasImageColours)) : nullptr,
        m_editPage ? m_editPage->CreatePropertyCommand(m_model, withEdit) : nullptr,
        m_textPage ? m_textPage->CreatePropertyCommand(m_model, TreeComponents(&IsText)) : nullptr,
        m_orientationPage ? m_orientationPage->CreatePropertyCommand(m_model, TreeComponents(&odHasOrientation))
                          : nullptr,
        m_linePage ? m_linePage->CreatePropertyCommand(m_model, TreeComponents(&HasLine)) : nullptr,
        m_fillPage ? m_fillPage->CreatePropertyCommand(m_model, TreeComponents(&HasFill)) : nullptr,
    };
    for (CODCommand* change : changes) {
        if (!change) continue;
        // The macro is made only for a real command, so when no page has one m_pending stays null
        // and OnSheetOK executes nothing.
        if (!m_pending) m_pending = std::make_unique<CODMacroCommand>(m_model);
        m_pending->AddCommand(change);
    }
}

void CODCompPropSheet::OnSheetOK() {
    GatherKitChanges();
    // ApplyToPropertySet takes over the released command. m_pending is null afterwards, so the
    // model does not execute the same changes again.
    if (m_pending && m_propertySet) ApplyToPropertySet(m_pending.release());
    // On success the model keeps the command, so ownership is released. After a refusal m_pending
    // still owns it and the reset below deletes it.
    if (m_pending && m_model && m_model->ExecuteCommand(m_pending.get())) m_pending.release();
    m_pending.reset();
}

void CODCompPropSheet::OnSheetApply() {
    m_applied = TRUE;
    OnSheetOK();
}

// The changes are carried out before the base class sees the message, and it gets the message
// whichever button was pressed. A zero lParam lets menu and accelerator commands through as well
// as button clicks.
BOOL CODCompPropSheet::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (HIWORD(wParam) == BN_CLICKED || lParam == 0) {
        switch (LOWORD(wParam)) {
            case IDOK: OnSheetOK(); break;
            case IDCANCEL: OnSheetCancel(); break;
            case ID_APPLY_NOW: OnSheetApply(); break;
            default: break;
        }
    }
    return CPropertySheet::OnCommand(wParam, lParam);
}
