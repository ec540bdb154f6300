#pragma once
// Extension libraries: a shared library that adds classes and resources to
// the application's. Its entry point records itself with
// AfxInitExtensionModule and then makes a CDynLinkLibrary, which joins the
// chain the framework searches for resources: the current resource module
// (AfxGetResourceHandle) first, then the program's, then every extension
// library in the order it joined.
#include <windows.h>

#include "afx/module_state.h"
#include "afx/object.h"

struct AFX_EXTENSION_MODULE {
    BOOL bInitialized = FALSE;
    HMODULE hModule = nullptr;
    HMODULE hResource = nullptr;
};

// Records the library's module; TRUE on success (also when called again).
BOOL AfxInitExtensionModule(AFX_EXTENSION_MODULE& state, HMODULE module);
// Removes the library's CDynLinkLibrary objects from the chain.
void AfxTermExtensionModule(AFX_EXTENSION_MODULE& state, BOOL all = FALSE);

class CDynLinkLibrary : public CObject {
    DECLARE_DYNAMIC(CDynLinkLibrary)
public:
    explicit CDynLinkLibrary(AFX_EXTENSION_MODULE& state, BOOL system = FALSE);
    ~CDynLinkLibrary() override;

    HMODULE m_hModule;
    HMODULE m_hResource;
    BOOL m_bSystem;
    CDynLinkLibrary* m_pNextDLL = nullptr;
};

// The first CDynLinkLibrary of the chain (in joining order).
CDynLinkLibrary* AfxGetFirstDynLinkLibrary();
// The module of the search chain that holds the resource; the current
// resource module when none does.
HINSTANCE AfxFindResourceHandle(LPCSTR name, LPCSTR type);
// The same for the string table entry `id`.
HINSTANCE AfxFindStringResourceHandle(UINT id);
