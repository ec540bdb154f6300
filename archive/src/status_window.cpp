// The module's modeless status window (dialog 114).
#include <afx/dialog.h>

#include "texts.h"
#include "util.h"

class CArcDlgStatus : public CDialog {
public:
    CArcDlgStatus() = default;
    // A modeless dialog has no modal loop to end, so Cancel destroys the window directly; the
    // object itself stays until CloseStatusWindow deletes it.
    void OnCancel() override { DestroyWindow(); }
};

CArcUtil::~CArcUtil() { CloseStatusWindow(); }

void CArcUtil::ShowStatusWindow(const std::string& text) {
    statusText_ = text;
    if (!status_) {
        arc::ResourceScope resources;
        auto* window = new CArcDlgStatus;
        if (!window->Create(114u, nullptr)) {
            delete window;
            return;
        }
        // Stored after Create has succeeded, so a failed creation leaves status_ null and the next
        // call tries again.
        status_ = window;
        // SW_SHOWNA shows the window without activating it, so the focus stays where the user had
        // it.
        status_->ShowWindow(SW_SHOWNA);
    }
    status_->SetDlgItemText(1000, statusText_.c_str());
    ::UpdateWindow(status_->m_hWnd);
}

void CArcUtil::CloseStatusWindow() {
    statusText_.clear();
    if (!status_) return;
    status_->DestroyWindow();
    delete status_;
    status_ = nullptr;
    // What the window covered is painted at once.
    MSG message;
    while (::PeekMessage(&message, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE)) ::DispatchMessage(&message);
}
