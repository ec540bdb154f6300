#pragma once
// The "Add Particles" dialog: particles drawn with the mouse tools (or
// picked with the magic wand) on an image are added to a detection, each
// one undoable while the dialog is open.
#include <afx/dialog.h>
#include <kpx/particles.h>
#include <pixutil/controls.h>
#include <wem_storage.h>

namespace pixutil {

class CBmpxAddParticlesDlg : public CDialog {
public:
    // Mode kAppend adds to the image's own detection and offers eight tools;
    // kShape collects a shape in another buffer's detection with all ten.
    static constexpr DWORD kAppend = 2;
    static constexpr DWORD kShape = 4;

    CBmpxAddParticlesDlg(DWORD mode, LPCSTR title, DWORD helpContext, WORD image, WORD detection);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    // The particles added and not undone, oldest first.
    const PARTICLEKEY* UndoKeys() const;
    DWORD UndoCount() const;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void refreshDisplay();
    void runTool(UINT command);
    // Adds one figure; false when it was not added at all.
    void addFigure(HGLOBAL figure);
    void rememberKey(const PARTICLEKEY& key);
    void undoLast();

    DWORD m_mode;
    LPCSTR m_title;
    DWORD m_helpContext;
    WORD m_image;
    WORD m_detection;
    WEM_STORAGE m_undo{};
    CBmpxToolBarCtrl m_tools;
};

}  // namespace pixutil
