#pragma once
// The module whose resources the framework loads from: dialogs, menus and
// strings are looked up there. Libraries switch it around their own dialogs.
#include <windows.h>

HINSTANCE AfxGetResourceHandle();
void AfxSetResourceHandle(HINSTANCE instance);

// Makes a module's resources the framework's while the object lives, and
// gives back the ones before.
class CAfxResourceScope {
public:
    explicit CAfxResourceScope(HINSTANCE resources) : m_previous(AfxGetResourceHandle()) { AfxSetResourceHandle(resources); }
    ~CAfxResourceScope() { AfxSetResourceHandle(m_previous); }
    CAfxResourceScope(const CAfxResourceScope&) = delete;
    CAfxResourceScope& operator=(const CAfxResourceScope&) = delete;

private:
    HINSTANCE m_previous;
};
