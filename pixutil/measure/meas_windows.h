#pragma once
// The measurement windows: a modeless property sheet that lives beside the
// measured image and its result sheet, checks once a second that the image
// is still there, and shows its Measure and Judgement pages as the
// controller allows. The sheet and the Judgement page also serve the
// profile measurement; CPgMeas and CPgCoords are the geometric
// measurement's own pages.
#include <afx/propsheet.h>
#include <pixutil/controls.h>
#include <zylutil/property_sheets.h>

#include <span>
#include <string>

#include "controller_resource.h"
#include "meas_controller.h"

struct tagBMPX_SHEETCOLUMN;

// A page made from the library's language-relative dialog template.
class CPgMeasBase : public CZylPropertyPage {
public:
    CPgMeasBase(UINT templateBaseId, UINT helpContext);

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
};

class CPgJudgeBase : public CPgMeasBase {
public:
    // Each measurement has a Judgement template of its own.
    explicit CPgJudgeBase(UINT helpContext, UINT templateBaseId = IDD_MEAS_JUDGE_PAGE);

    CMeasControllerBase* m_controller = nullptr;

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    BOOL OnKillActive() override;
    // Fills the lists from the controller's current table.
    void RefreshLists();

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    CMeasTableBase* Table() const;
    void SelectColumn(int index);
    void LoadEdits();
    void ChangeMode(DWORD mode);
    void RewriteSelected();

    int m_firstColumn = -1;
    int m_selected = -1;
    tagBMPX_SHEETCOLUMN* m_column = nullptr;
};

// The geometric measurement's two pages: the point-mode bar, a second bar
// (kinds or coordinate systems) and the controller they drive.
class CPgGeoBase : public CPgMeasBase {
public:
    CGeoMeasController* m_controller = nullptr;

    // Leaving the page drops the pending input.
    BOOL OnKillActive() override;
    virtual void UpdateControls() = 0;

protected:
    CPgGeoBase(UINT templateBaseId, UINT helpContext, std::span<const tagMODE_TOOLBAR> secondBar, UINT secondBarId);

    // Builds both bars over their placeholders.
    void BuildBars(UINT secondPlaceholderId, UINT secondBitmapId);
    // A point-mode button sets the point mode; other commands go to
    // Command and, when it does not take them, to the default; every
    // command ends with Refresh.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // The bars' tool tips; `suffix` extends the second bar's tip of `item`.
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    virtual bool Command(UINT id) = 0;
    virtual std::string TipSuffix(UINT item) const;
    // Shows the controller's state after a command.
    virtual void Refresh() = 0;
    // Shows the point mode and `secondValue` pressed on the bars.
    void CheckBars(UINT secondValue);

    CBmpxToolBarCtrl m_pointModes;
    CBmpxToolBarCtrl m_second;
    std::span<const tagMODE_TOOLBAR> m_secondEntries;
    UINT m_secondBarId;
};

class CPgMeas : public CPgGeoBase {
public:
    CPgMeas();

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    void UpdateControls() override;

protected:
    bool Command(UINT id) override;
    std::string TipSuffix(UINT item) const override;
    void Refresh() override;
};

class CPgCoords : public CPgGeoBase {
public:
    CPgCoords();

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    void UpdateControls() override;

protected:
    bool Command(UINT id) override;
    void Refresh() override;

private:
    void ShowState();
};

class CShtMeasureBase : public CZylPropertySheet {
public:
    explicit CShtMeasureBase(LPCSTR caption);
    ~CShtMeasureBase() override;

    // Runs when the window is destroyed (the measurement's classes close).
    void (*m_closeCallback)() = nullptr;
    CMeasControllerBase* m_controller = nullptr;
    CPgJudgeBase* m_judgePage = nullptr;
    BOOL m_judgeAdded = FALSE;
    CPropertyPage* m_measurePage = nullptr;
    BOOL m_measureAdded = FALSE;

    // Builds the window and runs the first check and the timer.
    BOOL Create(CWnd* parent = nullptr, DWORD style = DWORD(-1), DWORD exStyle = 0) override;
    // Adds or removes the page when its added flag differs.
    void ShowJudgementPage(BOOL on);
    void ShowMeasurePage(BOOL on);
    // Stops a running timer and, with `on`, starts the one-second one; 1
    // when it started.
    BOOL RunTimer(BOOL on);
    // Shows the pages the controller allows; stops the measurement when
    // its image is gone or changed.
    void CheckState();

protected:
    afx_msg void OnDestroy();
    afx_msg void OnTimer(UINT_PTR id);
    DECLARE_MESSAGE_MAP()

private:
    UINT_PTR m_timer = 0;
};
