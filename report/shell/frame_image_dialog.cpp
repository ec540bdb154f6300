/*
 * Lets the user choose a named frame and an image source, then fills the frame.
 * repInsertImageIntoFrame collects the page's frame names, runs the dialog on them and passes the
 * chosen name to the database or the framebuffer export. The dialog keeps its choice in members
 * that are read after it ended with OK. Failures found on the way are told to the user before 0 is
 * returned, except for a missing model, which returns 0 silently.
 */
#include "frame_image_dialog.h"

#include "exports_images.h"
#include "image_frame.h"
#include "report_accessors.h"
#include "report_model.h"
#include "report_module.h"
#include "report_shell.h"

#include <afx/module_state.h>
#include <kpx/buffers.h>
#include <kpx/display.h>

#include <cerrno>
#include <cstdlib>

namespace {

constexpr LRESULT kFilled = 1, kNotFilled = 0, kCancelled = 2;
constexpr WORD kNoBuffer = 0xFFFF;
constexpr UINT kStrNoFrame = 2720, kStrNoActiveImage = 2721, kStrNoRecordNumber = 2722, kStrFrameRefused = 2723;

void tell(UINT text) { repMessageBox(WORD(text), nullptr, MB_OK | MB_ICONEXCLAMATION, IDOK); }

// A record number as typed: digits only, within the range of record ids.
bool readRecordNumber(const char* text, LONG& record) {
    // strtoll would turn an empty text into 0, which would pass as a record number.
    if (!*text) return false;
    for (const char* c = text; *c; ++c)
        if (*c < '0' || *c > '9') return false;
    // strtoll sets errno on overflow but does not clear it on success, so an old error would
    // refuse a good number. 2147483647 is accepted, 2147483648 is not.
    errno = 0;
    const long long value = std::strtoll(text, nullptr, 10);
    if (errno != 0 || value > 0x7FFFFFFF) return false;
    record = LONG(value);
    return true;
}

}  // namespace

CRepFrameImageDlg::CRepFrameImageDlg(std::vector<std::string> frames, CWnd* parent)
    : CZylDialog(kFrameImageDialog, parent), m_frames(std::move(frames)) {}

BOOL CRepFrameImageDlg::OnInitDialog() {
    CZylDialog::OnInitDialog();
    // OnOK uses the list index as index into m_frames, so the entries have to stand in the
    // vector's order.
    for (const std::string& frame : m_frames)
        SendDlgItemMessage(kFrameList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(frame.c_str()));
    SendDlgItemMessage(kFrameList, LB_SETCURSEL, 0, 0);
    CheckDlgButton(kActiveImageButton, BST_CHECKED);
    CheckDlgButton(kRecordButton, BST_UNCHECKED);
    return TRUE;
}

void CRepFrameImageDlg::OnOK() {
    const LRESULT chosen = SendDlgItemMessage(kFrameList, LB_GETCURSEL, 0, 0);
    // LB_GETCURSEL gives a negative value when no entry is selected; the dialog then stays open.
    if (chosen < 0 || size_t(chosen) >= m_frames.size()) return;
    m_fromRecord = IsDlgButtonChecked(kRecordButton) == BST_CHECKED;
    if (m_fromRecord) {
        CString text;
        GetDlgItemText(kRecordField, text);
        if (!readRecordNumber(static_cast<LPCSTR>(text), m_record)) {
            tell(kStrNoRecordNumber);
            GotoDlgCtrl(GetDlgItem(kRecordField));
            return;
        }
    }
    // Stored before the base OnOK, which ends the dialog, and after the record number was
    // accepted.
    m_frame = m_frames[size_t(chosen)];
    CZylDialog::OnOK();
}

std::vector<std::string> repFramesOfPage(CZylReportModel& model) {
    std::vector<std::string> frames;
    for (int i = 0; i < model.GetComponentCount(); ++i)
        if (auto* frame = dynamic_cast<CZylReportImage*>(model.GetComponent(i)); frame && !frame->GetName().IsEmpty())
            frames.emplace_back(static_cast<LPCSTR>(frame->GetName()));
    return frames;
}

LRESULT repInsertImageIntoFrame() {
    CZylReportModel* model = repGetCurrentModel(TRUE);
    if (!model) return kNotFilled;
    std::vector<std::string> frames = repFramesOfPage(*model);
    if (frames.empty()) {
        tell(kStrNoFrame);
        return kNotFilled;
    }
    std::string frame;
    bool fromRecord = false;
    LONG record = -1;
    {
        // The module's resources are in force while the dialog runs, and are given back at the end
        // of the block before the frame is filled. The dialog ends there too, so its choice is
        // copied out.
        CAfxResourceScope resources(repGetResourceHandle());
        CRepFrameImageDlg dialog(std::move(frames));
        if (dialog.DoModal() != IDOK) return kCancelled;
        frame = dialog.GetFrame();
        fromRecord = dialog.FromRecord();
        record = dialog.GetRecord();
    }
    BOOL filled = FALSE;
    if (fromRecord) {
        filled = repInsImgFromDatabase(frame.c_str(), record);
    } else {
        const WORD image = dspGet();
        // Both the missing buffer number and a buffer of type 0 count as no active image.
        if (image == kNoBuffer || bmpGetType(image) == 0) {
            tell(kStrNoActiveImage);
            return kNotFilled;
        }
        filled = repInsImgFromFramebuffer(frame.c_str(), image);
    }
    if (filled) return kFilled;
    CString text;
    // The loaded string serves as the format and must have exactly one place for a string, the
    // frame's name.
    text.Format(static_cast<LPCSTR>(repLoadString(kStrFrameRefused)), frame.c_str());
    repMessageBox(0, static_cast<LPCSTR>(text), MB_OK | MB_ICONEXCLAMATION, IDOK);
    return kNotFilled;
}
