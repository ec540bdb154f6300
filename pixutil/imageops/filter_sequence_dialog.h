#pragma once
// The "Apply Filters" dialog: the user picks a filter, sets its value and
// tries it on the preview, then goes on with the next filter, steps back,
// starts again, or saves or loads the sequence.
#include <afx/dialog.h>

namespace pixutil {

class CBmpxFilterSequence;
struct FilterEntry;

class CBmpxApplyFiltersDlg : public CDialog {
public:
    CBmpxApplyFiltersDlg(CBmpxFilterSequence* sequence, HWND previewWindow, CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;
    void OnCancel() override;

private:
    enum Control {
        kFilterList = 1094,
        kValue1Label = 1601,
        kValue1 = 1602,
        kValue2Label = 1603,
        kValue2 = 1604,
        kChannels = 1088,  // the noise channels
        kRange = 1608,
        kExecute = 1605,
        kBack = 1606,
        kReinitialize = 1607,
        kFile = 1091,
        kHelp = 9,
    };

    void fillList();
    // The filter of the list's selection becomes current; false (the dialog
    // ended with 0) when its text names none.
    bool selectFromList();
    // The fields of the current filter, at its initial values.
    void showFilter();
    // The fields of the current step after a step back.
    void showCurrentStep();
    void executeCurrent();
    // Opens the next, empty step; false (the dialog ended with 0) when
    // memory ran out.
    bool appendStep();
    void loadOrSave();
    // Hue and emboss direction kept in [0, 360) as they are typed.
    void valueChanged(int field, int code);
    void drawPreview();
    void updateButtons();
    // Selects the filter's row of the list.
    void selectRowOf(const FilterEntry& entry);
    void show(int control, bool visible);
    void bindValue(int field, double* value, double minimum, double maximum, double step);
    void endWith(INT_PTR result);

    double m_value1 = 0;
    double m_value2 = 0;
    int m_entry = 0;  // index into the filter table
    bool m_showing = false;  // the dialog itself is filling the fields
    HWND m_previewWindow;
    CBmpxFilterSequence* m_sequence;
};

}  // namespace pixutil
