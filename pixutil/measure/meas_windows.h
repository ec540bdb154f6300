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

class CPgMeas : public CPgMeasBase {
public:
    CPgMeas();

    CGeoMeasController* m_controller = nullptr;

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    BOOL OnKillActive() override;
    void UpdateControls();

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    void ShowChecks();

    CBmpxToolBarCtrl m_pointModes;
    CBmpxToolBarCtrl m_kinds;
};

class CPgCoords : public CPgMeasBase {
public:
    CPgCoords();

    CGeoMeasController* m_controller = nullptr;

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    BOOL OnKillActive() override;
    void UpdateControls();

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    void ShowState();

    CBmpxToolBarCtrl m_pointModes;
    CBmpxToolBarCtrl m_systems;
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
