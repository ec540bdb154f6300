#pragma once
// Insert Image into Frame: the user picks a named image frame that lies on
// the current page itself (not inside a group) and the image it takes, the
// active image or a record of the image database by its number; the frame
// is filled through the module's image exports, as other modules fill it.
#include <zylutil/dialogs.h>

#include <string>
#include <vector>

class CZylReportModel;

inline constexpr UINT kFrameImageDialog = 900;
inline constexpr int kFrameList = 230, kActiveImageButton = 231, kRecordButton = 232, kRecordField = 233;

class CRepFrameImageDlg : public CZylDialog {
public:
    explicit CRepFrameImageDlg(std::vector<std::string> frames, CWnd* parent = nullptr);

    // The choice once the dialog ended with OK.
    const std::string& GetFrame() const { return m_frame; }
    bool FromRecord() const { return m_fromRecord; }
    LONG GetRecord() const { return m_record; }

protected:
    // Lists the frames with the first one chosen; the active image is the
    // source.
    BOOL OnInitDialog() override;
    // Keeps the choice; a record source without a record number keeps the
    // dialog open with a message.
    void OnOK() override;

private:
    std::vector<std::string> m_frames;
    std::string m_frame;
    bool m_fromRecord = false;
    LONG m_record = -1;
};

// The names of the named image frames on the current page itself, in page
// order.
std::vector<std::string> repFramesOfPage(CZylReportModel& model);
// The command: the dialog, then the chosen frame filled. 1 when the frame
// took the image, 2 when the user cancelled, 0 after a message that says
// why nothing was filled.
LRESULT repInsertImageIntoFrame();
