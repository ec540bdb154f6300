// The phase selection dialog: one phase of a threshold object, or all.
#include "resource.h"
#include "threshold_internal.h"

#include <afx/dialog.h>
#include <afx/module_state.h>
#include <zylutil/property_sheets.h>
#include <zylutil/windows.h>

namespace phase_selection_local {

class CThrPhaseDlg : public CDialog {
public:
    CThrPhaseDlg(HTHRESHOLD h, int phase, CWnd* parent)
        : CDialog(IDD_SELECT_PHASE, parent), m_all(phase < 0), m_threshold(h), m_selected(phase < 0 ? 0 : phase)
    {
    }

    BOOL m_all;
    HTHRESHOLD m_threshold;
    int m_selected;

protected:
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        UINT n = 0;
        cthrGetInfo(m_threshold, &n, nullptr, nullptr, 0, nullptr, nullptr);
        // Names are added in phase order because a line's index is later used as the phase number;
        // the list must therefore not sort.
        for (UINT p = 0; p < n; ++p) {
            char name[202];
            if (!cthrGetPhase(m_threshold, p, nullptr, nullptr, 0, nullptr, name, sizeof name))
                break;
            if (name[0] == 0)
                thrGetDefaultName(name, sizeof name, p);
            SendDlgItemMessage(IDC_PHASE_LIST, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
        }
        CheckDlgButton(IDC_ALL_PHASES, m_all ? BST_CHECKED : BST_UNCHECKED);
        showSelection();
        return TRUE;
    }

    void OnOK() override
    {
        // With all phases checked the list has no selection, LB_GETCURSEL gives -1 and m_selected
        // stays as it was.
        LRESULT line = SendDlgItemMessage(IDC_PHASE_LIST, LB_GETCURSEL, 0, 0);
        if (line >= 0)
            m_selected = int(line);
        EndDialog(IDOK);
    }

    afx_msg void OnAllPhases()
    {
        m_all = IsDlgButtonChecked(IDC_ALL_PHASES) == BST_CHECKED;
        showSelection();
    }

    // Picking a line clears the check box, since one phase and all phases exclude each other.
    afx_msg void OnSelectLine()
    {
        LRESULT line = SendDlgItemMessage(IDC_PHASE_LIST, LB_GETCURSEL, 0, 0);
        m_selected = int(line);
        if (line >= 0) {
            m_all = FALSE;
            CheckDlgButton(IDC_ALL_PHASES, BST_UNCHECKED);
        }
    }

    afx_msg void OnHelpButton() { ShowHelp(1, IDH_SELECT_PHASE); }

    DECLARE_MESSAGE_MAP()

private:
    void showSelection()
    {
        // Index -1 clears the list's selection. LB_SETCURSEL sends no LBN_SELCHANGE, so m_selected
        // is not overwritten here.
        SendDlgItemMessage(IDC_PHASE_LIST, LB_SETCURSEL, m_all ? WPARAM(-1) : WPARAM(m_selected), 0);
    }
};

BEGIN_MESSAGE_MAP(CThrPhaseDlg, CDialog)
    ON_BN_CLICKED(IDC_ALL_PHASES, &CThrPhaseDlg::OnAllPhases)
    ON_LBN_SELCHANGE(IDC_PHASE_LIST, &CThrPhaseDlg::OnSelectLine)
    ON_BN_CLICKED(IDC_PHASE_HELP, &CThrPhaseDlg::OnHelpButton)
END_MESSAGE_MAP()

}  // namespace phase_selection_local

// Passes the choice in and out through phase, where a negative value means all phases; it is
// written only on IDOK. Null arguments and exceptions give 0.
extern "C" int thrSelectPhase(HTHRESHOLD h, int* phase)
{
    if (h == nullptr || phase == nullptr)
        return 0;
    try {
        // Must be in place before the dialog is built and run, so that its template is looked up
        // in this module.
        CAfxResourceScope resources(imgproc::moduleInstance());
        CWnd* parent = CWnd::FromHandle(utlGetActiveFrameChild());
        phase_selection_local::CThrPhaseDlg dialog(h, *phase, parent);
        int result = int(dialog.DoModal());
        if (result == IDOK)
            *phase = dialog.m_all ? -1 : dialog.m_selected;
        return result;
    } catch (...) {
        return 0;
    }
}
