#pragma once
// A dialog whose controls follow its size: one sizing item grows with the
// dialog, and groups of items move with the edges they stand nearest to in
// the template (right of the sizing item: with the right edge; below it:
// with the bottom edge).
#include "afx/dialog.h"

#include <vector>

class CZylSizableDlg : public CDialog {
    DECLARE_DYNAMIC(CZylSizableDlg)
public:
    CZylSizableDlg() = default;
    explicit CZylSizableDlg(UINT templateId, CWnd* parent = nullptr) : CDialog(templateId, parent) {}

    // The control that takes up the dialog's growth.
    void SetSizeItem(UINT id);
    // A group of controls that move together (a list ending with 0).
    void SetMoveItems(const UINT* ids);

    BOOL OnInitDialog() override;

protected:
    afx_msg void OnSize(UINT type, int width, int height);
    DECLARE_MESSAGE_MAP()

    // Places in the client area when the dialog was set up.
    struct Place {
        UINT id;
        RECT rect;
        bool right, down;  // follows the right edge, the bottom edge
    };
    const Place* InitialPlace(UINT id) const;
    SIZE m_initialClient{};

private:
    RECT ItemRect(UINT id) const;

    UINT m_sizeItem = 0;
    std::vector<std::vector<UINT>> m_groups;
    std::vector<Place> m_places;
};
