#pragma once
// The product line's open and save dialog that also takes a file dropped
// onto it, which then is the file chosen.
#include "zylutil/file_dialog.h"

class CDragDropFileDialog : public CZylFileDialog {
    DECLARE_DYNAMIC(CDragDropFileDialog)
public:
    using CZylFileDialog::CZylFileDialog;

protected:
    void OnAttached(HWND chooser) override;

private:
    static LRESULT CALLBACK FrameProc(HWND frame, UINT message, WPARAM wParam, LPARAM lParam);
};
