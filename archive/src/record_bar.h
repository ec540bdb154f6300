#pragma once
// The record bar: a small floating bar showing the field values of the
// current record of the active archive (its field view 0), one line per
// field on a yellow panel, under a tool bar with the keep-open button.
#include <afx/bars.h>

#include <cstdint>

#include "zylmain/toolbar.h"

class CArcDoc;

// The bar's tool bar (id 1002): deletes itself when its window goes.
class CArcRecordToolBar : public CZylToolBar {
public:
    void PostNcDestroy() override;
};

class CArcRecordBar : public CDialogBar {
public:
    static constexpr UINT kTemplateId = 103;
    static constexpr UINT kBarId = 4789;
    static constexpr UINT kToolBarId = 1002;
    static constexpr UINT kFocusControlId = 1000;
    static constexpr COLORREF kPanelColor = 0xBFFFFF;

    CArcRecordBar();
    ~CArcRecordBar() override;

    // Shows or hides the bar for an archive: 0 without an archive, else 1.
    // point (client co-ordinates of the main frame, or null) places a new
    // bar; in the activation form a hidden or missing bar stays hidden.
    int ShowRequest(CArcDoc* archive, const POINT* point, bool show, bool activation);
    // Writes the names and values of the current record; rebuild makes the
    // label and value windows anew.
    void Fill(CArcDoc* archive, bool rebuild);
    // Hides the bar (the active archive, show flag clear).
    virtual void ShowForActiveArchive();
    // Shows or hides it through its docking frame; nothing when it already is.
    void ShowThroughFrame(bool show);
    bool IsShown() const;
    CArcRecordToolBar* ToolBar() const { return toolBar_; }
    HBRUSH PanelBrush() const { return panelBrush_; }

private:
    HBRUSH panelBrush_ = nullptr;
    CArcRecordToolBar* toolBar_ = nullptr;
};

// The module's one record bar, made on first use (its window is made by
// the first show request).
CArcRecordBar* arcRecordBar();
// Destroys the bar when the module goes.
void arcRecordBarDestroy();
// The frame and views tell the bar to stay (shown when it is, refreshed) or
// to hide; activationForm never opens a hidden bar.
void arcRecordBarStay(bool stay, bool activationForm);
// Writes the values of the archive's current record into a shown bar.
void arcRecordBarRefresh(CArcDoc* archive);
// Command 3484: opens the bar for the active archive, or hides it.
void arcRecordBarToggle();
// The keep-open switch (command 3473), off when the module loads.
bool arcRecordBarKeepOpen();
// Command 3473: inverts the switch; answers its state when only asked.
DWORD arcRecordBarKeepOpenCommand(DWORD flags);
// Puts image 10 or 11 on the keep-open button after the bars are merged.
void arcRecordBarUpdateButton();
