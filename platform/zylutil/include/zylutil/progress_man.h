#pragma once
// A small modeless progress window from a dialog template of the caller's
// resources: a text and an animation, shown from BeginProgressDialog until
// the object goes.
#include <windows.h>

class CZylProgressMan {
public:
    // The template and the module that holds it (and the clip).
    CZylProgressMan(UINT templateId, HWND parent, HINSTANCE resources);
    virtual ~CZylProgressMan();
    CZylProgressMan(const CZylProgressMan&) = delete;
    CZylProgressMan& operator=(const CZylProgressMan&) = delete;

    // Texts and the animation's clip (an "AVI" resource) for controls of the
    // template; they take effect when the window is shown.
    void SetText(UINT controlId, LPCSTR text);
    void SetAnimationCtrl(UINT controlId, UINT clipId);
    // Creates and shows the window; FALSE when the template is missing.
    BOOL BeginProgressDialog();
    HWND Window() const { return m_window; }

private:
    UINT m_template;
    HWND m_parent;
    HINSTANCE m_resources;
    HWND m_window = nullptr;
    UINT m_textId = 0, m_animationId = 0, m_clipId = 0;
    char m_text[512] = {};
};
