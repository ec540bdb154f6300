#pragma once
// Scope guards: each puts a piece of the user interface's state aside for
// its lifetime and gives back exactly what it found when it ends, whatever
// happened in between. Nested guards of one kind restore in the reverse
// order of construction, each to the state it found.
#include <afx/object.h>
#include <windows.h>

// The host's file menu is off, image input and output treat invalid file
// names in mode 1, and loads and saves do not move the file dialogs'
// folders.
class CBmpxSilentImageIO {
public:
    CBmpxSilentImageIO();
    virtual ~CBmpxSilentImageIO();
    CBmpxSilentImageIO(const CBmpxSilentImageIO&) = delete;
    CBmpxSilentImageIO& operator=(const CBmpxSilentImageIO&) = delete;

private:
    DWORD m_fileMenu;
    DWORD m_invalidFileNameMode;
    DWORD m_dialogFolderFrozen;
};

// The status bar's texts and progress display are off.
class CBmpxSilentStatusBar {
public:
    CBmpxSilentStatusBar();
    virtual ~CBmpxSilentStatusBar();
    CBmpxSilentStatusBar(const CBmpxSilentStatusBar&) = delete;
    CBmpxSilentStatusBar& operator=(const CBmpxSilentStatusBar&) = delete;

private:
    DWORD m_statusText;
    DWORD m_progress;
};

// The utility library's warning messages are off.
class CBmpxSilentMessageBox {
public:
    CBmpxSilentMessageBox();
    virtual ~CBmpxSilentMessageBox();
    CBmpxSilentMessageBox(const CBmpxSilentMessageBox&) = delete;
    CBmpxSilentMessageBox& operator=(const CBmpxSilentMessageBox&) = delete;

private:
    DWORD m_warnings;
};

// The views show no overlay plane; they are redrawn on the way in and out.
class CBmpxHideOverlay {
public:
    CBmpxHideOverlay();
    virtual ~CBmpxHideOverlay();
    CBmpxHideOverlay(const CBmpxHideOverlay&) = delete;
    CBmpxHideOverlay& operator=(const CBmpxHideOverlay&) = delete;

private:
    DWORD m_planes;
};

// The imaging engine's monitor layout (grid, views, zooms, properties) and
// focus; nothing is restored when the engine had no layout to give.
class CBmpxSaveMonLayout : public CObject {
public:
    CBmpxSaveMonLayout();
    ~CBmpxSaveMonLayout() override;
    CBmpxSaveMonLayout(const CBmpxSaveMonLayout&) = delete;
    CBmpxSaveMonLayout& operator=(const CBmpxSaveMonLayout&) = delete;

private:
    HGLOBAL m_config;  // owned
    DWORD m_focus;
};

// A minimum lifetime: the end of the scope waits until `minimum`
// milliseconds have passed since construction (a wrap of the tick count
// included).
class CBmpxDelay : public CObject {
public:
    explicit CBmpxDelay(DWORD minimum);
    ~CBmpxDelay() override;
    CBmpxDelay(const CBmpxDelay&) = delete;
    CBmpxDelay& operator=(const CBmpxDelay&) = delete;

private:
    DWORD m_start;
    DWORD m_minimum;
};

// The show state of the active image document window. Mode 0 maximises it,
// 1 minimises it, 2 restores it for the guard's lifetime; any other mode
// leaves it alone, and so does the guard's end. Without an image window
// nothing is saved or changed.
class CBmpxSaveWindowState : public CObject {
public:
    explicit CBmpxSaveWindowState(DWORD mode);
    ~CBmpxSaveWindowState() override;
    CBmpxSaveWindowState(const CBmpxSaveWindowState&) = delete;
    CBmpxSaveWindowState& operator=(const CBmpxSaveWindowState&) = delete;

private:
    HWND m_window;
    DWORD m_state;  // 0 maximised, 1 minimised, 2 normal, 3 nothing to restore
};
