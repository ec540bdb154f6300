#pragma once
// The "Visualize 3D Image" sheet and its "Projection" page: axis-aligned
// projections and single slices of one stack (or of two stacks of the same
// geometry, side by side) in the viewport grid, and the slices played as a
// movie.
#include <pixutil/controls.h>
#include <pixutil/guards.h>
#include <pixutil/visualize3d.h>
#include <zylmain/dlgbuttonbar.h>
#include <zylutil/property_sheets.h>

#include "stack_animation.h"

class CShtVis3D : public CZylPropertySheet {
public:
    explicit CShtVis3D(LPCSTR caption, CWnd* parent = nullptr, UINT selectPage = 0);
    explicit CShtVis3D(UINT captionId, CWnd* parent = nullptr, UINT selectPage = 0);
};

class CBmpxPgVis3D : public CZylPropertyPage {
public:
    static constexpr WORD kNoBuffer = 0xFFFF;

    CBmpxPgVis3D();
    ~CBmpxPgVis3D() override;
    CBmpxPgVis3D(const CBmpxPgVis3D&) = delete;
    CBmpxPgVis3D& operator=(const CBmpxPgVis3D&) = delete;

    // The stacks the page shows (source 2 only when it matches the source).
    void InitData(WORD source, WORD source2);
    // Kinds and options of section "System", key "Visualize3D".
    void LoadSettings();
    void SaveSettings();
    // 1 create, 2 choose the kind of command `id`, 3 show the kind, 4 the
    // tool tip of command `id` into `text` (of 80 characters at least).
    BOOL DoToolBarVisualize(int action, UINT id, LPSTR text);
    // 1 default direction, 2 from the combo box, 3 show it and re-range.
    BOOL DoAxis(int action);
    // -1 all fields; 1017 or 1018 re-range after the first or last slice.
    BOOL InitNumEdits(int id);
    // 1 range and ticks, 2 current from the slider, 3 slider from current.
    BOOL DoSlider(int action);
    BOOL PrecheckProjections();
    BOOL ComputeProjections();
    void EnableButtons();
    void EnableToolBarButtons(BOOL enable);
    BOOL CreateSliderButtonBar();
    // Plays the slices (slice view only) until the play count is reached or
    // Escape is released.
    BOOL RunAnimation();
    BOOL CheckStopAnimation();
    BOOL CheckUseSrc2FB(WORD source, WORD candidate);

    DWORD m_kinds = BMPX_VIS3D_MAXIMUM;
    DWORD m_options = BMPX_VIS3D_AXIS_Z | BMPX_VIS3D_RATIO;
    CBmpxSaveMonLayout* m_savedLayout = nullptr;
    CBmpxToolBarCtrl m_kindBar;
    CZylDlgButtonBar m_sliceBar;
    WORD m_result1 = kNoBuffer;
    WORD m_result2 = kNoBuffer;
    WORD m_source = kNoBuffer;
    WORD m_source2 = kNoBuffer;
    DWORD m_first = 1;
    DWORD m_current = 1;
    DWORD m_last = 1;
    DWORD m_useSource2 = 0;
    DWORD m_timer = 0;
    int m_step = 1;
    pixutil::StackAnimation m_animation;
    DWORD m_framesShown = 0;
    DWORD m_zoom = 100;
    DWORD m_zoomZ = 100;
    DWORD m_animating = 0;
    DWORD m_autoContrast = DWORD(-1);
    CSliderCtrl m_slider;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void DoDataExchange(CDataExchange* exchange) override;
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnHScroll(UINT code, UINT position, CScrollBar* bar);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    DWORD sliceCount() const;
    char axisLetter() const;
    void restoreAutoContrast();
    void refreshCurrentField();
    // One tick of playing: the next slice, shown.
    void advanceSlice();
};
