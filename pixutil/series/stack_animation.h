#pragma once
// How the "Projection" page plays the slices of a stack (section
// "ImageStack" of the profile) and the "Options" dialog that edits it.
#include <zylutil/dialogs.h>

namespace pixutil {

struct StackAnimation {
    DWORD loops = 0;     // 1: repeat until stopped; 0: play `times` times
    DWORD times = 1;     // 1 ... 100
    DWORD oneWay = 0;    // nonzero: after the last slice the first; 0: forwards, then backwards
    DWORD period = 100;  // ms between two slices, 0 ... 100000
};

// The four values as the profile holds them (defaults where it holds none,
// or no whole number within the value's range).
StackAnimation readStackAnimation();
void writeStackAnimation(const StackAnimation& animation);
// Only the frame period, as the digit keys set it while the slices play.
void writeStackFramePeriod(DWORD period);

// The language template of a dialog of this library (base id), or null.
const void* languageDialogTemplate(UINT baseId);

}  // namespace pixutil

class CAnimateStackPropDlg : public CZylDialog {
public:
    explicit CAnimateStackPropDlg(CWnd* parent = nullptr);
    ~CAnimateStackPropDlg() override;
    CAnimateStackPropDlg(const CAnimateStackPropDlg&) = delete;
    CAnimateStackPropDlg& operator=(const CAnimateStackPropDlg&) = delete;

    // The edited values and those found when the dialog opened.
    pixutil::StackAnimation m_values;
    pixutil::StackAnimation m_opened;
    // The page the dialog covers (its top-left corner), or null.
    CWnd* m_page = nullptr;

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;
    void OnCancel() override;

private:
    HBITMAP m_oneWayImage = nullptr;
    HBITMAP m_comeBackImage = nullptr;
    // The fields tell of the values they are given while the dialog opens:
    // only the user's typing afterwards switches to playing.
    bool m_opening = true;
};
