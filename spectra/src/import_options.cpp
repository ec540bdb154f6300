// The import-options dialog: which of the spectra of one file to read.
#include "import_options.h"

#include <afx/dialog.h>
#include <afx/module_state.h>
#include <afx/winapp.h>

#include <cstdio>

#include "helpers.h"
#include "module.h"
#include "zylutil/dialog_store.h"
#include "zylutil/messages.h"

namespace spectra_import_options {

// Asks which one of a file's numbered spectra to read and returns its number, counted from 1. The
// dialog lists one entry per spectrum and turns the selected row into the number. Cancelling, a
// failed dialog and silent running all yield 1, so the caller cannot tell them from a choice of
// the first.
constexpr int kList = 1900;
constexpr UINT kPlacementKey = 7016;

class CImportOptions : public CDialog {
public:
    explicit CImportOptions(WORD count) : CDialog(10027), count_(count) {}
    // Stays 1 when OK finds no selected row.
    WORD chosen = 1;

    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        for (WORD i = 1; i <= count_; ++i) {
            char format[21];
            vurCopyText(format, vurLoadString(1511));
            char entry[80];
            // Cuts an overlong entry to 79 characters plus the terminator.
            std::snprintf(entry, sizeof entry, format, static_cast<unsigned>(i));
            ::SendDlgItemMessage(m_hWnd, kList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry));
        }
        ::SendDlgItemMessage(m_hWnd, kList, LB_SETCURSEL, 0, 0);
        dlgRestoreData(m_hWnd, vurLoadString(kPlacementKey));
        return TRUE;
    }

    void OnOK() override {
        dlgStoreData(m_hWnd, vurLoadString(kPlacementKey));
        const LRESULT at = ::SendDlgItemMessage(m_hWnd, kList, LB_GETCURSEL, 0, 0);
        // Rows count from 0, so row 2 becomes spectrum 3. This holds only while the list keeps
        // insertion order; a sorted list box would break it. LB_ERR is negative and is skipped.
        if (at >= 0) chosen = static_cast<WORD>(at + 1);
        CDialog::OnOK();
    }

    void OnCancel() override {
        dlgStoreData(m_hWnd, vurLoadString(kPlacementKey));
        CDialog::OnCancel();
    }

    // Goes through OnOK, so a double click also stores the dialog data and takes the selected row.
    afx_msg void OnListDoubleClick() { OnOK(); }
    DECLARE_MESSAGE_MAP()

private:
    WORD count_;
};

BEGIN_MESSAGE_MAP(CImportOptions, CDialog)
ON_LBN_DBLCLK(kList, &CImportOptions::OnListDoubleClick)
END_MESSAGE_MAP()

}  // namespace spectra_import_options

WORD vurAskImportOptions(WORD count) {
    // Without messages (a silent batch run) nobody is asked: the first.
    if (!utlWarningsEnabled()) return 1;
    spectra::ResourceScope resources;
    spectra_import_options::CImportOptions dialog(count);
    const INT_PTR result = dialog.DoModal();
    return result == IDOK ? dialog.chosen : 1;
}
