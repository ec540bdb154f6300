#pragma once
// The "Add Particles" dialog: particles drawn with the mouse tools (or
// picked with the magic wand) on an image are added to a detection, each
// one undoable while the dialog is open.
#include <afx/dialog.h>
#include <kpx/particles.h>
#include <pixutil/controls.h>
#include <pixutil/magic_wand.h>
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
    // Lets the user pick a particle with the wand: its key, or false when
    // the user ended the tool.
    bool pickWithWand(PARTICLEKEY* key);
    // Adds a figure drawn (or, without one, the particle `picked`) to the
    // detection.
    void addParticle(HGLOBAL figure, const PARTICLEKEY* picked);
    bool wandCommand(UINT id, UINT code);
    void rememberKey(const PARTICLEKEY& key);
    void undoLast();

    DWORD m_mode;
    LPCSTR m_title;
    DWORD m_helpContext;
    WORD m_image;
    WORD m_detection;
    CBmpxMagicWand m_wand;
    WEM_STORAGE m_undo{};
    CBmpxToolBarCtrl m_tools;
    CBmpxToolBarCtrl m_wandTools;
};

}  // namespace pixutil
