#pragma once
// The component property sheet: the pages of the selected components'
// properties, built from the components that are not locked. OK and Apply
// turn the pages' changes into one undoable command of the model.
#include "drawkit/comp_pages.h"
#include "drawkit/component_set.h"
#include "drawkit/edit_comp_page.h"
#include "drawkit/orientation_comp_page.h"
#include "drawkit/text_comp_page.h"

#include <afx/propsheet.h>

#include <memory>

class CODMacroCommand;
class CODPropertyContainer;
class CODViewport;

// Page mask bits: which pages the sheet may build.
enum : DWORD {
    OD_PAGE_GENERAL = 0x001,
    OD_PAGE_TEXT = 0x002,
    OD_PAGE_IMAGE_COLOURS = 0x004,
    OD_PAGE_EDIT = 0x008,
    OD_PAGE_ORIENTATION = 0x010,
    OD_PAGE_LINE = 0x020,
    OD_PAGE_FILL = 0x040,
    OD_PAGE_FONT = 0x080,
    OD_PAGE_POSITION = 0x100,
    OD_PAGE_ALL = 0x1ff,
};

class CODCompPropSheet : public CPropertySheet {
    DECLARE_DYNAMIC(CODCompPropSheet)
public:
    // `selection` (not owned) is edited on the viewport's model, or on
    // `model` when one is given.
    CODCompPropSheet(CODComponentSet* selection, CODViewport* viewport, LPCSTR caption, DWORD pageMask,
                     CWnd* parent = nullptr, UINT firstPage = 0, CODModel* model = nullptr);
    ~CODCompPropSheet() override;

    CODComponentSet* GetSelection() const { return m_selection; }
    CODViewport* GetViewport() const { return m_viewport; }
    CODModel* GetModel() const { return m_model; }
    DWORD GetPageMask() const { return m_pageMask; }
    // Locked components: they contribute to no page and are not changed.
    const CODComponentSet& GetExcluded() const { return m_excluded; }
    // The selection less the excluded components.
    CODComponentSet GetEditedComponents() const;
    // The page may be changed (the model's edit switches, or none).
    BOOL IsModelEditable() const;

    CODGeneralCompPP* GetGeneralPage() const { return m_generalPage.get(); }
    CODEditCompPP* GetEditPage() const { return m_editPage.get(); }
    CODTextCompPP* GetTextPage() const { return m_textPage.get(); }
    CODOrientationCompPP* GetOrientationPage() const { return m_orientationPage.get(); }
    CODLineCompPP* GetLinePage() const { return m_linePage.get(); }
    CODFillCompPP* GetFillPage() const { return m_fillPage.get(); }
    CODPropertyPage* GetFontPage() const { return m_fontPage.get(); }
    CODGeneralRecord* GetGeneralRecord() const { return m_generalRecord.get(); }
    CODLineRecord* GetLineRecord() const { return m_lineRecord.get(); }
    CODFillRecord* GetFillRecord() const { return m_fillRecord.get(); }
    CODEditRecord* GetEditRecord() const { return m_editRecord.get(); }
    CODTextRecord* GetTextRecord() const { return m_textRecord.get(); }
    CODOrientationRecord* GetOrientationRecord() const { return m_orientationRecord.get(); }
    // The place of a kit page among the eight kinds in the order general,
    // edit, text, orientation, line, fill, font, position; -1 for pages
    // that are not the kit's.
    int GetKitPageSlot(const CPropertyPage* page) const;

    // The sheet shows a set of property records instead of the selection's
    // components (not owned; null: the selection). OK and Apply change the
    // set itself; nothing goes to the model's history.
    void SetPropertySet(CODPropertyContainer* properties);

    // Builds the records and pages by the selection (or the property set),
    // then adds the pages after those added before, in the order general,
    // edit, text, orientation, line, fill, font.
    INT_PTR DoModal() override;
    // The records and pages from the selection's unlocked components.
    virtual void InitPagesFromSelection(DWORD pageMask);
    // The line, fill, edit and orientation records and pages from a set of
    // property records.
    virtual void InitPagesFromProperties(const CODPropertyContainer& properties, DWORD pageMask);
    // Adds the built pages to the sheet, in the order of the page kinds.
    void AddBuiltPages();

    // The kit's steps of the sheet's buttons. OK and Apply gather the kit
    // pages' changes into the pending command (ReleasePendingCommand).
    virtual void OnSheetOK();
    virtual void OnSheetApply();
    virtual void OnSheetCancel() {}
    // The changes gathered by the last OK or Apply; the caller owns it.
    // Null when the kit's pages changed nothing.
    CODMacroCommand* ReleasePendingCommand() { return m_pending.release(); }
    // Apply was used since the sheet opened.
    BOOL WasApplied() const { return m_applied; }

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

protected:
    // A component contributes to no page while its edit switches lock it,
    // unless the model's edit flag lifts the locks.
    BOOL IsLocked(const CODComponent& component) const;
    // Excludes a locked component; TRUE when it was.
    BOOL ExcludeIfLocked(CODComponent* component);
    // Every unlocked component of the tree: the component, then the ones
    // inside it.
    void CollectTree(CODComponent* component, CODComponentSet& out) const;
    // One component's name and type into the general record.
    void AddGeneralValues(const CString& name, const CString& type);
    // The kit components that draw a pen (fill): their records, or the
    // kit's defaults for shapes that have none.
    static BOOL HasLine(const CODComponent& component);
    static BOOL HasFill(const CODComponent& component);
    void AddLineValues(const CODComponent& component);
    void AddFillValues(const CODComponent& component);
    // A component's edit switches, when it has edit properties.
    void AddEditValues(const CODComponent& component);
    // A component of a tree: its text values when it is a text, its
    // orientation values when it has them, as the mask asks.
    void AddTextAndOrientation(const CODComponent& component, DWORD pageMask);
    // A component of a tree with image colours, into the general record.
    void AddImageColours(const CODComponent& component);
    static BOOL HasEdit(const CODComponent& component);
    static BOOL IsText(const CODComponent& component);
    // The components of the edited components' trees that carry a record
    // (HasLine, HasFill, ...).
    CODComponentSet TreeComponents(BOOL (*carries)(const CODComponent&)) const;
    // Makes the page of each record that exists and has no page yet.
    virtual void CreatePages();
    // The index of the page the sheet opens on; -1: the first page asked for.
    virtual int ChooseStartPage() { return -1; }
    // The kit pages' changes gathered in the pending command.
    void GatherKitChanges();
    // Runs the changes on the property set (the sheet shows one); the
    // command is spent.
    void ApplyToPropertySet(CODCommand* changes);

    CODComponentSet* m_selection;
    CODViewport* m_viewport;
    CODModel* m_model;
    DWORD m_pageMask;
    CODComponentSet m_excluded;
    BOOL m_applied = FALSE;
    std::unique_ptr<CODMacroCommand> m_pending;

    std::unique_ptr<CODGeneralRecord> m_generalRecord;
    std::unique_ptr<CODLineRecord> m_lineRecord;
    std::unique_ptr<CODFillRecord> m_fillRecord;
    std::unique_ptr<CODEditRecord> m_editRecord;
    std::unique_ptr<CODTextRecord> m_textRecord;
    std::unique_ptr<CODOrientationRecord> m_orientationRecord;
    CODPropertyContainer* m_propertySet = nullptr;
    // A component holding a copy of the property set: the pages change it
    // as they change the components of a selection.
    std::unique_ptr<CODComponent> m_setHolder;
    std::unique_ptr<CODGeneralCompPP> m_generalPage;
    std::unique_ptr<CODLineCompPP> m_linePage;
    std::unique_ptr<CODFillCompPP> m_fillPage;
    std::unique_ptr<CODEditCompPP> m_editPage;
    std::unique_ptr<CODTextCompPP> m_textPage;
    std::unique_ptr<CODOrientationCompPP> m_orientationPage;
    std::unique_ptr<CODPropertyPage> m_fontPage;
};
