// The registered progress window.
#include "entry/dicom_progress.h"

#include "entry/dicom_language.h"

// Lets one operation own the progress window while nested ones stay out of it. An object created
// while g_busy is clear registers itself; ShowText, on whichever object it is called, acts for the
// registered one, and the object marked as started closes the window when destroyed.
bool g_busy = false;

namespace dicom_progress {

CDicomProgress* registered = nullptr;
DicomProgressWindow* window = nullptr;
UINT lastShown = 0;

}  // namespace dicom_progress

void DicomSetProgressWindow(DicomProgressWindow* window) { dicom_progress::window = window; }

CDicomProgress::CDicomProgress() {
    if (!g_busy) dicom_progress::registered = this;
}

CDicomProgress::~CDicomProgress() {
    if (!g_busy) {
        if (dicom_progress::registered == this) dicom_progress::registered = nullptr;
        if (dicom_progress::window != nullptr) dicom_progress::window->FocusDialog();
    }
    if (m_started && dicom_progress::window != nullptr) dicom_progress::window->Close();
}

void CDicomProgress::ShowText(UINT id) {
    CDicomProgress* shown = dicom_progress::registered;
    // Further texts are dropped once that object has started.
    if (shown == nullptr || shown->m_started) return;
    shown->m_started = true;
    dicom_progress::lastShown = id;
    if (dicom_progress::window != nullptr) dicom_progress::window->Start(DicomLoadString(id));
}

UINT CDicomProgress::LastShownText() { return dicom_progress::lastShown; }
