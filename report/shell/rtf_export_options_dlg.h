#pragma once
// The RTF export options dialog: the RTF file (typed or chosen with the
// browse button) and the picture options of the export. OK makes the path
// end in ".rtf", asks before an existing file is replaced, makes its folder
// when asked and checks that the file can be made; the path is kept for the
// next time.
#include <afx/string.h>
#include <zylutil/dialogs.h>

inline constexpr UINT kRtfOptionsTemplate = 71;
inline constexpr int kRtfPath = 402, kRtfBrowse = 394;
// The picture options, the same ids in the dialog and the send format page.
inline constexpr int kRtfReduced = 403, kRtfResample = 404, kRtfResolution = 405, kRtfUseJpeg = 406,
                     kRtfQuality = 407, kRtfResolutionLabel = 234, kRtfQualityLabel = 235;

// Enables the picture options by the check boxes: the others are off while
// reduced pictures are sent, the resolution goes with resampling and the
// quality with JPEG.
void repEnableRtfPictureOptions(CWnd& window);

class CRtfExportOptionsDlg : public CZylDialog {
public:
    explicit CRtfExportOptionsDlg(CWnd* parent = nullptr);

    CString m_path;
    // The path last chosen with the browse button; empty otherwise.
    CString m_browsedPath;
    int m_reducedPictures = 0;
    int m_resample = 0;
    int m_resolution = 100;
    int m_useJpeg = 0;
    int m_jpegQuality = 60;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnBrowse();
    afx_msg void OnPictureOption() { repEnableRtfPictureOptions(*this); }
    DECLARE_MESSAGE_MAP()

private:
    // True when the path may be written; false after a message, with the
    // focus back in the path's edit.
    bool acceptPath(const CString& path);
    void focusPath();
};
