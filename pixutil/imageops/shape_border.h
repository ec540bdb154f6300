#pragma once
// The border's profile text and the "Define Border" dialog.
#include <afx/dialog.h>
#include <pixutil/shapes.h>

namespace pixutil {

// A border as the profile keeps it: "profile word, width, third value"
// (read as "%lu , %u , %lf"). False, and nothing set, unless the text
// gives all three.
bool readBorderSetting(const char* text, tagBMPX_BORDER* border);

// Edits a border record in place; each change is shown through the
// preview call (may be null).
class CBmpxBorderDlg : public CDialog {
public:
    CBmpxBorderDlg(tagBMPX_BORDER* border, const tagBMPX_PREVIEWCALL* preview, HWND reference);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    void enableControls(DWORD width);
    void preview();

    tagBMPX_BORDER* m_border;
    const tagBMPX_PREVIEWCALL* m_preview;
    HWND m_reference;
};

}  // namespace pixutil
