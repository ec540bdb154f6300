// The import-options dialog: which of the spectra of one file to read.
#include "import_options.h"

#include <afx/module_state.h>
#include <afx/dialog.h>
#include <afx/winapp.h>

#include <cstdio>

#include "helpers.h"
#include "module.h"
#include "zylutil/messages.h"

namespace spectra_import_options {

class CImportOptions : public CDialog {
public:
    explicit CImportOptions(WORD count) : CDialog(10027), count_(count) {}
    WORD chosen = 1;

    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        for (WORD i = 1; i <= count_; ++i) {
            char entry[80];
            std::snprintf(entry, sizeof entry, vurLoadString(1511), static_cast<unsigned>(i));
            ::SendDlgItemMessage(m_hWnd, 1000, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry));
        }
        ::SendDlgItemMessage(m_hWnd, 1000, LB_SETCURSEL, 0, 0);
        return TRUE;
    }

    void OnOK() override {
        const LRESULT at = ::SendDlgItemMessage(m_hWnd, 1000, LB_GETCURSEL, 0, 0);
        if (at >= 0) chosen = static_cast<WORD>(at + 1);
        CDialog::OnOK();
    }

private:
    WORD count_;
};

}  // namespace spectra_import_options

WORD vurAskImportOptions(WORD count) {
    // Without messages (a silent batch run) nobody is asked: the first.
    if (!utlWarningsEnabled()) return 1;
    spectra::ResourceScope resources;
    spectra_import_options::CImportOptions dialog(count);
    const INT_PTR result = dialog.DoModal();
    return result == IDOK ? dialog.chosen : 1;
}
