#pragma once
// Keeps what the clipboard holds while the module borrows it: copies of
// every format on construction, put back in their order on destruction.
#include <windows.h>

#include <utility>
#include <vector>

class CRepClipboardKeeper {
public:
    // `owner` opens the clipboard; nothing is kept when it cannot be opened.
    explicit CRepClipboardKeeper(HWND owner);
    // The clipboard holds again what it held before (and nothing more).
    ~CRepClipboardKeeper();
    CRepClipboardKeeper(const CRepClipboardKeeper&) = delete;
    CRepClipboardKeeper& operator=(const CRepClipboardKeeper&) = delete;

private:
    HWND m_owner;
    bool m_kept = false;
    std::vector<std::pair<UINT, HANDLE>> m_formats;
};
