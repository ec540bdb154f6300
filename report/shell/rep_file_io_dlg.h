#pragma once
// The open and save dialog of the report module: the product line's file
// dialog that takes dropped files, which on closing tells the caller's
// position record where it was and whose Help button shows the module's
// topic.
#include <zylutil/dialog_store.h>
#include <zylutil/dragdrop_file_dialog.h>

class CRepFileIODlg : public CDragDropFileDialog {
    DECLARE_DYNAMIC(CRepFileIODlg)
public:
    // `position` is the caller's and outlives the dialog; the rest goes to
    // the file dialog unchanged.
    CRepFileIODlg(tagDLGPOS* position, BOOL openFileDialog, LPCSTR defExt = nullptr, LPCSTR fileName = nullptr,
                  DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCSTR filter = nullptr,
                  CWnd* parent = nullptr);

    BOOL OnInitDialog() override;

protected:
    afx_msg void OnDestroy();
    afx_msg void OnHelp();
    DECLARE_MESSAGE_MAP()

private:
    tagDLGPOS* m_position;
};
