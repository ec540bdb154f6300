#pragma once
// Spreadsheet documents that components read: the files they name and the
// windows the core's loader opens for them.
#include <windows.h>

#include <string>

// A spreadsheet file loaded quietly for reading: through the core's loader
// with the silent bit of its context set for the load, so that the window
// comes up hidden. Only the window this load made is kept, and it is
// destroyed again unless it became visible meanwhile.
class CRepLoadedSheet {
public:
    explicit CRepLoadedSheet(const std::string& path);
    ~CRepLoadedSheet();
    CRepLoadedSheet(const CRepLoadedSheet&) = delete;
    CRepLoadedSheet& operator=(const CRepLoadedSheet&) = delete;

    // The window the load made (of any document type); null when the file
    // is missing or did not load.
    HWND GetWindow() const { return m_window; }
    // That window when it is a spreadsheet, else null.
    HWND GetSheet() const;

private:
    HWND m_window = nullptr;
};

// TRUE for a file whose type is a spreadsheet document (by its name).
bool repIsSheetFile(const std::string& path);
