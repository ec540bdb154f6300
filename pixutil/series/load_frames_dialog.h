#pragma once
// The "Load Frames" dialog: lists the frames of a multi-frame file with
// their size and depth, lets the user choose one, all, a list or a range
// of them, shows their number and memory size and a preview of the focused
// frame, and hands back the chosen frame indices.
#include <afx/dialog.h>
#include <imgkit/imgkit.h>
#include <pixutil/multi_load.h>

#include <vector>

namespace pixutil {

class CBmpxLoadFramesDlg : public CDialog {
public:
    // On OK `list` receives the chosen indices (from 0, ascending) in a
    // block of GlobalAllocPtr and `count` their number; otherwise both 0.
    CBmpxLoadFramesDlg(CBmpxMultiLoadHandler* handler, DWORD modeMask, DWORD** list, DWORD* count);
    ~CBmpxLoadFramesDlg() override;

    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;
    void OnCancel() override;

private:
    void fillModeBox();
    void fillList();
    // The range fields' limits from the values of the others.
    void setRanges(int except);
    // Single selection unless the mode is List.
    void setListStyle();
    void onModeChanged();
    void refresh();
    void chooseFrames();
    void showMarks();
    void showTexts();
    void enableControls();
    int focusedFrame() const;
    void setListSelection(int frame, bool selected);

    // Preview (load_frames_dialog_preview.cpp).
    void updatePreview();
    bool makePicture(int frame, const RECT& area);
    void releasePicture();
    void drawPicture(const DRAWITEMSTRUCT& item);
    void realisePalette(bool background);
    void releaseAll();

    CBmpxMultiLoadHandler* m_handler;
    DWORD m_mask;
    DWORD** m_list;
    DWORD* m_count;
    std::vector<DWORD> m_offered;
    std::vector<BYTE> m_chosen;
    DWORD m_first = 1, m_step = 1, m_last = 1;
    DWORD m_mode = 0;
    int m_focused = -1;
    DWORD m_preview = 1;
    KITBITMAP m_picture {};
    HPALETTE m_palette = nullptr;
    int m_previewed = -1;
    HDC m_dc = nullptr;
    UINT_PTR m_timer = 0;
    bool m_updating = false;
};

}  // namespace pixutil
