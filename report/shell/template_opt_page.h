#pragma once
// The template page of the component property sheet: whether the selected
// components belong to the page template and whether they are fixed in
// place, each a three-state box over a mixed selection. The page changes
// nothing itself: when the sheet applies, it hands the sheet one undoable
// command, and only when a box was changed.
#include "component_sheet.h"

#include <afx/propsheet.h>

inline constexpr UINT kTemplatePageTemplate = 68;
inline constexpr int kTemplateComponentBox = 211, kFixedInPlaceBox = 212;

class CTemplateOptPage : public CPropertyPage, public CZylCommandPage {
    DECLARE_DYNCREATE(CTemplateOptPage)
public:
    CTemplateOptPage();

    // The command of the changed boxes over the selection (image frames
    // with their chains); null when nothing changed or the page was never
    // shown.
    CODCommand* CreateCommand() override;

protected:
    BOOL OnInitDialog() override;
    afx_msg void OnTemplateClicked();
    afx_msg void OnFixedClicked();
    afx_msg void OnPageHelp();
    DECLARE_MESSAGE_MAP()

private:
    // Shows a box's state over the selection (0 none, 1 all, 2 mixed).
    void showState(int id, int state);
    int shown(int id) const { return int(IsDlgButtonChecked(id)); }

    int m_templateOpened = -1;
    int m_fixedOpened = -1;
};
