// The save log: one line in the debug output per document save.
#include <cstdio>

#include "zylbase/documents.h"

namespace {

const char* resultText(DWORD result) {
    switch (result) {
        case 0: return "nothing done";
        case 1: return "saved";
        case 2: return "not saved";
        default: return "unknown result";
    }
}

}  // namespace

CLogSave::CLogSave(HWND window, DWORD subDoc) : m_hWnd(window), m_dwSubDoc(subDoc) {}

// The line is written when the object leaves scope, so every way out of the save is logged. The
// window may be gone by then, and the title stays empty.
CLogSave::~CLogSave() {
    char title[260] = "";
    if (::IsWindow(m_hWnd)) ::GetWindowText(m_hWnd, title, sizeof title);
    char line[400];
    std::snprintf(line, sizeof line, "Document save \"%s\" (sub-document %u): %s\n", title, m_dwSubDoc,
                  m_bReturned ? resultText(m_dwResult) : "no result");
    OutputDebugString(line);
}

// A save that ends without this call is logged as "no result".
void CLogSave::ReturnedValue(DWORD result) {
    m_dwResult = result;
    m_bReturned = TRUE;
}
