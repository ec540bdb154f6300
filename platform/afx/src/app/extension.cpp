/*
 * Keeps a linked list of extension libraries and searches it for the module that holds a resource.
 * A CDynLinkLibrary joins the list when built and leaves it when destroyed. The two find functions
 * differ only in the test they hand to findInChain.
 */
#include "afx/extension.h"

#include "afx/module_state.h"
#include "afx/winapp.h"

IMPLEMENT_DYNAMIC(CDynLinkLibrary, CObject)

namespace {
CDynLinkLibrary* g_firstLibrary = nullptr;

template <class Holds>
HINSTANCE findInChain(Holds holds) {
    // The current resource module wins, then the program, then the libraries in list order. If
    // none holds the resource the current module is returned, so a result does not prove a hit.
    HINSTANCE current = AfxGetResourceHandle();
    if (holds(current)) return current;
    HINSTANCE program = AfxGetInstanceHandle();
    if (program != current && holds(program)) return program;
    for (CDynLinkLibrary* dll = g_firstLibrary; dll; dll = dll->m_pNextDLL)
        if (holds(dll->m_hResource)) return dll->m_hResource;
    return current;
}
}  // namespace

BOOL AfxInitExtensionModule(AFX_EXTENSION_MODULE& state, HMODULE module) {
    if (!state.bInitialized) {
        state.hModule = module;
        state.hResource = module;
        state.bInitialized = TRUE;
    }
    return TRUE;
}

void AfxTermExtensionModule(AFX_EXTENSION_MODULE& state, BOOL) {
    for (CDynLinkLibrary* dll = g_firstLibrary; dll;) {
        // Read before the delete, which unlinks and frees the node. Libraries of this module must
        // therefore come from new.
        CDynLinkLibrary* next = dll->m_pNextDLL;
        if (dll->m_hModule == state.hModule) delete dll;
        dll = next;
    }
}

CDynLinkLibrary::CDynLinkLibrary(AFX_EXTENSION_MODULE& state, BOOL system)
    : m_hModule(state.hModule), m_hResource(state.hResource), m_bSystem(system) {
    // Appends at the tail, so libraries are searched in the order they were built.
    CDynLinkLibrary** link = &g_firstLibrary;
    while (*link) link = &(*link)->m_pNextDLL;
    *link = this;
}

CDynLinkLibrary::~CDynLinkLibrary() {
    for (CDynLinkLibrary** link = &g_firstLibrary; *link; link = &(*link)->m_pNextDLL) {
        if (*link == this) {
            *link = m_pNextDLL;
            break;
        }
    }
}

CDynLinkLibrary* AfxGetFirstDynLinkLibrary() { return g_firstLibrary; }

HINSTANCE AfxFindResourceHandle(LPCSTR name, LPCSTR type) {
    return findInChain([&](HINSTANCE module) { return ::FindResource(module, name, type) != nullptr; });
}

HINSTANCE AfxFindStringResourceHandle(UINT id) {
    return findInChain([&](HINSTANCE module) {
        // Strings are stored in blocks of sixteen, numbered from 1: id 100 gives 6 + 1, block 7.
        // The test finds the block, not the string itself.
        return ::FindResource(module, MAKEINTRESOURCE((id >> 4) + 1), RT_STRING) != nullptr;
    });
}
