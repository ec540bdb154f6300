// The library's exports of the query/retrieve dialog, its progress window
// and its life in the process.
#include "entry/dicom_language.h"
#include "entry/dicom_progress.h"
#include "entry/dicom_settings.h"
#include "res/resource.h"
#include "ui/filter_dialog.h"
#include "ui/request_dialog.h"
#include "ui/request_entry.h"

#include <afx/module_state.h>
#include <zylutil/progress_man.h>

#include <memory>

namespace dicom_request_entry {

// The progress window: template 6036 with its text and the clip 6035.
class DialogProgress : public DicomProgressWindow {
public:
    // Assigning the new window also destroys one that is still there from an earlier Start.
    void Start(LPCSTR text) override {
        m_window = std::make_unique<CZylProgressMan>(IDD_PROGRESS, nullptr, DicomInstance());
        m_window->BeginProgressDialog();
        m_window->SetText(IDC_PROGRESS_TEXT, text);
        m_window->SetAnimationCtrl(IDC_PROGRESS_ANIMATION, IDR_PROGRESS_CLIP);
    }
    void Close() override { m_window.reset(); }
    void FocusDialog() override {
        // Without an open dialog the focus stays where it is.
        if (g_requestDialog != nullptr && g_requestDialog->GetSafeHwnd() != nullptr) g_requestDialog->SetFocus();
    }

private:
    std::unique_ptr<CZylProgressMan> m_window;
};

// Must be defined before lifetime: statics are destroyed in reverse order, so the pointer
// registered there stays valid throughout ~Lifetime.
DialogProgress progressWindow;

// Attaching and detaching the library.
struct Lifetime {
    Lifetime() {
        DicomSetProgressWindow(&progressWindow);
        DicomInstallHelpHook();
    }
    ~Lifetime() {
        DicomRemoveHelpHook();
        // Destroying the window runs OnDestroy, which detaches the dialog from the session while
        // the progress window is still registered.
        if (g_requestDialog != nullptr && IsWindow(g_requestDialog->GetSafeHwnd())) g_requestDialog->DestroyWindow();
        DicomSetProgressWindow(nullptr);
    }
} lifetime;

// Turns null into an empty string and keeps at most 259 characters; of 300 the first 259 remain.
std::string kept(LPCSTR text) { return std::string(text != nullptr ? text : "").substr(0, 259); }

}  // namespace dicom_request_entry

extern "C" BOOL DicomRequest(LPCSTR address, LPCSTR port, LPCSTR ownAeTitle, LPCSTR serverAeTitle) {
    using dicom_request_entry::kept;
    // An open dialog keeps its server: the arguments of this call are not used.
    if (g_requestDialog != nullptr) {
        g_requestDialog->BringWindowToTop();
        g_requestDialog->ShowWindow(SW_SHOW);
        return TRUE;
    }
    // Comes before the first string is loaded, so that the caption is in the chosen language.
    DicomInitLanguage();
    DicomInstallHelpHook();
    g_dicomCaption = DicomLoadString(1002);
    DicomQuerySession& session = DicomSession();
    session.SetServer({kept(address), kept(port), kept(ownAeTitle), kept(serverAeTitle)});
    // Drops an association made for the previous server, so the next EnsureAssociation starts from
    // the new settings.
    session.ReleaseAssociation();
    session.SetTimeout(DicomReceiveTimeout());

    CAfxResourceScope resources(DicomInstance());
    auto* dialog = new CRequest;
    if (!dialog->Create(DicomResId(IDD_REQUEST), nullptr)) {
        ::MessageBox(nullptr, "Error creating Dialog", nullptr, MB_OK);
        if (dialog->GetSafeHwnd() == nullptr) delete dialog;
        return FALSE;
    }
    // Set only after Create has succeeded, so during OnInitDialog it is still null.
    g_requestDialog = dialog;
    g_requestOpen = TRUE;
    dialog->ShowWindow(SW_SHOW);
    session.ClearRecords(dqStudy);
    return TRUE;
}

extern "C" BOOL IsDialogRequestOpen() { return g_requestOpen; }
