#pragma once
// A dialog base for image operations that an outside routine computes from
// a source buffer into a destination buffer: while the dialog is open the
// operation is previewed on a copy of the source (the preview buffer),
// within a preview rectangle the user may draw; "E&xecute" ends the dialog
// for the caller to compute into the real destination.
#include <kpx/types.h>
#include <zylutil/dialogs.h>

class CBmpxSaveMonLayout;

namespace pixutil {

class CBmpxPreviewRoiDlg : public CZylDialog {
public:
    CBmpxPreviewRoiDlg(UINT templateId, CWnd* parent = nullptr);
    ~CBmpxPreviewRoiDlg() override;
    CBmpxPreviewRoiDlg(const CBmpxPreviewRoiDlg&) = delete;
    CBmpxPreviewRoiDlg& operator=(const CBmpxPreviewRoiDlg&) = delete;

    bool HasPreviewBuffer() const { return m_previewBuffer != KPX_NO_BUFFER; }
    void SetBuffers(WORD source, WORD destination);

    virtual DWORD GetHelpContext();
    virtual void LoadParameters();
    virtual void SaveParameters();
    virtual void ResetParameters();
    // The operation from the source reference's area into the destination
    // reference's area; its result (non-zero: done).
    virtual int Compute(WORD srcRef, int srcFrame, WORD dstRef, int dstFrame);
    // With `preview`: the source's preview rectangle computed into the
    // preview buffer, which is displayed with the frame (nothing while
    // preview is off). Without: the source's region computed into the
    // destination's (an empty destination takes the source's region). 0
    // when nothing was computed: preview off, no region handles to be had,
    // a destination of another size, or the computation failed.
    virtual BOOL ComputeOrPreview(BOOL preview);
    virtual void ParametersToControls();

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

    // Draws (or, with `draw` false, takes away) the preview rectangle's
    // frame on the overlay of a buffer.
    void DrawFrame(WORD display, bool draw);
    // The displayed image's buffer.
    static WORD CurrentDisplay();

    RECT m_preview{};
    BOOL m_previewOn = FALSE;
    WORD m_source = KPX_NO_BUFFER;
    WORD m_previewBuffer = KPX_NO_BUFFER;
    WORD m_destination = KPX_NO_BUFFER;

private:
    // False when the destination holds an image whose region differs in
    // size from the source's.
    bool DestinationFits();
    void OnPreviewBox();
    void OnWindowButton();
    void OnResetButton();
    void End(int id);

    CBmpxSaveMonLayout* m_layout = nullptr;
};

}  // namespace pixutil
