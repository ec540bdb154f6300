#pragma once
// The "Remove Spikes" dialog: the spike and overflow thresholds, the
// interpolation angle and a preview of a rectangle of the image, processed
// into a temporary buffer that the image window shows meanwhile.
#include <afx/dialog.h>

#include "spike_settings.h"

namespace pixutil {

class CRemoveSpikesDlg : public CDialog {
public:
    // For the source reference (with its region), processing into the
    // temporary buffer: the construction values, then the profile's (the
    // preview off whatever they hold).
    CRemoveSpikesDlg(WORD source, WORD temporary, CWnd* parent = nullptr);

    SpikeParameters& values() { return m_values; }
    // Takes the source's value range as the band and as the fields' limits.
    void SetValueRange(DWORD minimum, DWORD maximum);

    // Processes the source's region into the destination, reusing the
    // preview when it shows that region: the processing's result, 0 when it
    // could not run.
    int ExecuteInto(WORD destination);

    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnDestroy();

private:
    enum class RectMode { Initialise = 1, ReadCheck = 2, SetCheck = 3 };
    enum class ComboMode { Fill = 1, Read = 2, Select = 3 };

    void SetupFields();
    void AngleCombo(ComboMode mode);
    void PreviewRect(RectMode mode);
    int DrawPreviewFrame(bool draw);
    // Processes the preview rectangle into the temporary buffer and shows
    // it; 0 when previewing is off and only then wanted, or no region
    // register was free.
    int ProcessPreview(bool onlyWhenPreviewing);
    void RefreshControls();
    // The two detection check boxes from the flags, and a flag from its box.
    void ShowFlags();
    void SetFlag(DWORD flag, int checkBox);
    bool ClosingTooSoon() const;

    WORD m_source;
    WORD m_temporary;
    SpikeParameters m_values;
    DWORD m_rangeMinimum = 0;
    DWORD m_rangeMaximum = 0;
    DWORD m_lastPreviewTime = 0;  // tick count; 0 before the first preview
    int m_lastResult = 0;         // of the last processing
    RECT m_previewRect{};
    RECT m_lastProcessed{-1, -1, -1, -1};

    DECLARE_MESSAGE_MAP()
};

// Whether a dialog command at tick count `now` comes within a second of
// the preview processed at `lastPreview` (0: none yet), so that a click or
// key meant for a long preview does not close the dialog.
bool WithinPreviewSettling(DWORD lastPreview, DWORD now);

}  // namespace pixutil
