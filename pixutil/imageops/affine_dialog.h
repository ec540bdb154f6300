#pragma once
// The "Transform Image" dialog: edits an affine record with a live preview
// of the transformed source in a preview buffer, the angle and horizon
// tools, a blinking comparison with and blending with the reference
// ("Source 2"), and the record's files.
#include <pixutil/affine.h>
#include <zylutil/dialogs.h>

namespace pixutil::affine_dialog {

class CBmpxAffinTrafoDlg : public CZylDialog {
public:
    // The record starts as `trafo`; the preview buffer receives the
    // previews and, after OK, the result with the chosen interpolation.
    CBmpxAffinTrafoDlg(WORD source, WORD preview, WORD reference, const tagBMPX_AFFINTRAFO& trafo,
                       bool interpolationLocked);

    const tagBMPX_AFFINTRAFO& Record() const { return m_trafo; }

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void FillLists();
    void FieldsToControls();
    void BindModeFields();
    void ShowAlignmentArea(bool shown);
    void OnBlendBox();
    void Preview(bool interpolate);
    void DrawGuides();
    void OnOk();
    void OnCancel() override;
    void OnFillColour();
    static void CALLBACK OnFillChoice(COLORREF colour, int index, int reason, LPARAM data);
    void StoreFill(COLORREF colour, int index);
    void OnFile();
    void OnInteractiveAngle();
    void OnHorizon();
    void OnToggle();
    void OnAlign();
    bool ReferenceMatchesSource(bool sameSize) const;

    tagBMPX_AFFINTRAFO m_trafo{};
    unsigned char m_applied[BMPX_TRAFO_FILE_BYTES] = {};  // the record of the shown preview, in file form
    WORD m_source, m_preview, m_reference;
    DWORD m_interpolation = BMPX_AFFIN_NONE;
    int m_mode = 1;
    POINT m_horizon{-1, -1};
    DWORD m_lastLoopEnd = 0;  // when the last blinking or alignment ended; 0 none yet
    bool m_interpolationLocked;
    bool m_alignmentShown = false;
    bool m_detailsWanted = false;
    double m_unusedField = 0.0;  // what the hidden second field of the rotation mode edits
};

}  // namespace pixutil::affine_dialog
