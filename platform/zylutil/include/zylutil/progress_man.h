#pragma once
// A progress window of the caller's dialog template: shown while a long
// operation runs, with its texts, progress bar and animation set by
// control id, and a Cancel button that the operation polls.
#include <windows.h>

class CZylProgressMan {
public:
    // `templateId` in the framework's current resource module, at the time
    // BeginProgressDialog is called.
    explicit CZylProgressMan(UINT templateId, HWND parent = nullptr);
    virtual ~CZylProgressMan();  // closes the window
    CZylProgressMan(const CZylProgressMan&) = delete;
    CZylProgressMan& operator=(const CZylProgressMan&) = delete;

    // Creates and shows the window; FALSE when the template cannot be made.
    BOOL BeginProgressDialog();
    void EndProgressDialog();
    HWND GetSafeHwnd() const { return m_hWnd; }

    void SetCaption(LPCSTR text);
    void SetText(UINT controlId, LPCSTR text);
    void SetRange(UINT controlId, int low, int high);
    void SetPos(UINT controlId, int position);
    // Opens and plays an AVI resource of the current resource module in an
    // animation control.
    BOOL SetAnimationCtrl(UINT controlId, UINT aviResource);
    // Runs the messages that wait (so the window stays alive); TRUE once
    // Cancel was pressed or the window was closed.
    BOOL CheckCancel();

private:
    static INT_PTR CALLBACK dialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

    UINT m_templateId;
    HWND m_parent;
    HWND m_hWnd = nullptr;
    bool m_cancelled = false;
};
