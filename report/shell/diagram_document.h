#pragma once
// The diagram that a caller names by its whole title or by the path of its
// file: an open diagram window, or the file opened for the moment, hidden.
// Only a window opened here is destroyed again; no window of another
// document type is ever taken.
#include <windows.h>

class CRepDiagramDocument {
public:
    // How the caller names the diagram: by whole title or file path, or
    // only by the path of its file.
    enum class Naming { kTitleOrPath, kFileOnly };
    explicit CRepDiagramDocument(LPCSTR titleOrPath, Naming naming = Naming::kTitleOrPath);
    ~CRepDiagramDocument();
    CRepDiagramDocument(const CRepDiagramDocument&) = delete;
    CRepDiagramDocument& operator=(const CRepDiagramDocument&) = delete;

    // The diagram window, or null when there is no such diagram.
    HWND GetWindow() const { return m_window; }

private:
    HWND m_window = nullptr;
    bool m_opened = false;
};
