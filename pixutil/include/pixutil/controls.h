#pragma once
// Two small controls that dialogs place over placeholder controls of their
// templates: a tool bar of image buttons and a strip of a palette's 256
// colours.
#include <afx/controls.h>
#include <afx/dialog.h>
#include <imgkit/imgkit.h>

#include <span>

// One tool of a dialog tool bar (16 bytes).
struct tagMODE_TOOLBAR {
    UINT nTextID;   // base id of the tool tip, for the owner
    UINT nMode;     // the owner's code of the tool
    UINT nImage;    // index of the button's image in the button bitmap
    UINT nCommand;  // command of the button; 0 makes the entry a separator
};

// The tool of a command; null for a command no tool has (separators have none).
const tagMODE_TOOLBAR* bmpxToolOfCommand(std::span<const tagMODE_TOOLBAR> tools, UINT command);

class CBmpxToolBarCtrl : public CToolBarCtrl {
public:
    static constexpr UINT kMaxEntries = 64;

    CBmpxToolBarCtrl();

    // Creates the tool bar over the placeholder control of the dialog with
    // `count` (at most 64) entries of `table`, images from the bitmap
    // resource of `module` (0: this library), centred across the
    // placeholder's width at its top. 1.
    BOOL InitToolBar(const tagMODE_TOOLBAR* table, UINT count, CDialog* dialog, UINT controlId, UINT placeholderId,
                     UINT bitmapId, UINT imageCount, CSize imageSize, CSize buttonSize, UINT rows,
                     HINSTANCE module);
    // 1 when the tool bar exists and one of its entries has the command.
    BOOL IsToolButton(UINT command);
    // Sizes the tool bar to its buttons and centres it in the placeholder:
    // 1, or 0 (nothing moved) when the buttons do not fit into it.
    BOOL CenterToolBar();
    // Enables or disables every entry's command. Always 0.
    BOOL EnableToolButtons(BOOL enable);

protected:
    tagMODE_TOOLBAR m_entries[kMaxEntries];
    UINT m_count = 0;
    CDialog* m_dialog = nullptr;
    UINT m_controlId = 0;
    UINT m_placeholderId = 0;
};

class CBmpxLutCtrl : public CObject {
public:
    // Builds the 256 x 256 bitmap whose every row holds 0 ... 255.
    CBmpxLutCtrl();
    ~CBmpxLutCtrl() override;
    CBmpxLutCtrl(const CBmpxLutCtrl&) = delete;
    CBmpxLutCtrl& operator=(const CBmpxLutCtrl&) = delete;

    // Keeps the placeholder control and its parent. 1.
    BOOL Init(HWND control);
    // The strip's 256 colours. 1.
    BOOL SetPalette(const RGBQUAD* palette);
    // Makes, selects and realises the strip's paint palette on `dc`. 1.
    BOOL UpdatePalette(HDC dc);
    // Paints the strip over the placeholder's area on the parent's `dc`:
    // whether the kit painted.
    BOOL DrawLUT(HDC dc);

protected:
    HWND m_control = nullptr;
    HWND m_parent = nullptr;
    KITBITMAP m_bitmap;
    HPALETTE m_palette = nullptr;
};
