#pragma once
// The profile measurement's own pages: Profile (the line, its position and
// the processing of the profile) and Measure (the distance tools, the flank
// thresholds, undo, a new sheet and the display of statistics and
// judgement). The sheet and the Judgement page are the measurement
// sheet's (meas_windows.h).
#include <pixutil/controls.h>

#include "meas_windows.h"
#include "profile_controller.h"

class CPgPfwProfile : public CPgMeasBase {
    DECLARE_DYNCREATE(CPgPfwProfile)

public:
    CPgPfwProfile();

    CProfileMeasController* m_controller = nullptr;

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    // Binds the numeric fields to the controller's values; their ranges
    // follow the measured image.
    void BindFields();
    void ShowChecks();
    void ReadChecks();
    // Recomputes the profile; when that fails the offset goes back to 0.
    void Recompute(BOOL rebuildImage);
    // The Measure page comes as soon as a profile exists.
    void ShowReady();

    CBmpxToolBarCtrl m_directions;
    int m_offset = 0;
    int m_rowAverage = 1;
    int m_columnAverage = 1;
};

class CPgPfwMeasure : public CPgMeasBase {
    DECLARE_DYNCREATE(CPgPfwMeasure)

public:
    CPgPfwMeasure();

    CProfileMeasController* m_controller = nullptr;

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    void UpdateControls();

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    void BindFields();
    void ShowChecks();

    CBmpxToolBarCtrl m_tools;
    int m_threshold1 = 50;
    int m_threshold2 = 50;
};
