#pragma once
// The record bar: a small floating bar showing the field values of the
// current record of the active archive (its field view 0), one line per
// field on a yellow panel with a shadow, under a tool bar holding the
// keep-open button. The module has one record bar.
#include <afx/bars.h>

#include <string>
#include <vector>

#include "hosa/records.h"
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
    CArcRecordBar(const CArcRecordBar&) = delete;
    CArcRecordBar& operator=(const CArcRecordBar&) = delete;

    // Shows (show) or hides the bar for an archive: 0 without an archive or
    // when the bar cannot be made, else 1. point (client co-ordinates, or
    // null) places a bar made now; in the activation form a hidden or
    // missing bar stays hidden.
    int ShowRequest(CArcDoc* archive, const POINT* point, bool show, bool activation);
    // Writes the names and values of the archive's current record; rebuild
    // makes the label and value windows anew, else only values change.
    void Fill(CArcDoc* archive, bool rebuild);
    // Fills the bar, making its lines anew when the archive's fields differ
    // from those shown.
    void Refresh(CArcDoc* archive);
    // Hides the bar (the show request for the active archive with the show
    // flag clear); Escape calls it.
    virtual void ShowForActiveArchive();
    // Shows or hides the bar through its docking frame; nothing when it
    // already is.
    void ShowThroughFrame(bool show);
    bool IsShown() const;
    // Gives the focus to control 1000, which hides the bar when it loses it.
    void FocusBar();
    CArcRecordToolBar* ToolBar() const { return toolBar_; }
    HBRUSH PanelBrush() const { return panelBrush_; }
    // Destroys the bar's window with its floating frame.
    void Discard();

    // Controls 1000 and 1002 are always enabled; the field lines are no
    // command controls.
    void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) override;
    // Escape in the bar closes it, as the Cancel of a dialog.
    BOOL PreTranslateMessage(MSG* message) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    bool Make(const POINT* point);
    bool MakeToolBar(CFrameWnd* mainFrame);
    // The top-level window the bar floats in; null while it sits in the
    // main frame.
    HWND FloatingFrame() const;
    void Paint();
    // Control 1000 lost the focus: hides the bar unless the focus went to
    // its tool bar.
    void OnFocusLeft();

    HBRUSH panelBrush_ = nullptr;
    CArcRecordToolBar* toolBar_ = nullptr;
    // The field names the last rebuild was made for (also those of lines
    // that did not fit).
    std::vector<std::string> builtNames_;
};

// The module's one record bar, made on first use (its window is made by
// the first show request).
CArcRecordBar* arcRecordBar();
// Destroys the bar when the module goes.
void arcRecordBarDestroy();
// The frame and views tell the bar to stay (shown when it is, refreshed) or
// to hide; activationForm never opens a hidden bar.
void arcRecordBarStay(bool stay, bool activationForm);
// Writes the values of the active archive's current record into the bar.
void arcRecordBarRefresh(CArcDoc* archive);
// The current record of the archive changed by a move (keys, Go To
// commands): a shown bar stays with the new values while the keep-open
// switch is on, and is hidden otherwise.
void arcRecordBarRecordMoved(CArcDoc* archive);
// Command 3484's work: opens the bar for the active archive, or hides it.
void arcRecordBarToggle();
// The keep-open switch (command 3473), off when the module loads.
bool arcRecordBarKeepOpen();
// Puts image 10 (off) or 11 (on) of bitmap 21310 on the keep-open button;
// called after the module's bars are merged.
void arcRecordBarUpdateButton();

// Command 3473: inverts the keep-open switch. State 5 (checked) or 9, plus 1
// while no archive window is active.
LRESULT CALLBACK arcCmdKeepRecordBarOpen(tagHOSACMD* command);
