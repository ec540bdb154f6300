#pragma once
// The edit window in which a report text is edited in place: a standard
// multi-line edit control whose Escape ends the editing through the
// current controller and which ignores Tab.
#include <windows.h>

class CZylReportTextComponent;

class CZylTextEdit {
public:
    // The control id of every in-place edit window.
    static constexpr int kControlId = 1125;

    // Makes the window (hidden, with an empty rectangle) as a child of
    // `parent`; null when it could not be made. The window owns the object
    // and frees it when it is destroyed.
    static HWND Create(CZylReportTextComponent* text, DWORD style, HWND parent);
    CZylReportTextComponent* GetText() const { return m_text; }

private:
    CZylTextEdit(CZylReportTextComponent* text, WNDPROC base) : m_text(text), m_base(base) {}
    static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    CZylReportTextComponent* m_text;
    WNDPROC m_base;
};
