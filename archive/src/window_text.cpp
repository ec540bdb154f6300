/*
 * Sizes the buffer by the window's own text length, so no fixed limit cuts the text.
 */
#include "window_text.h"

#include <algorithm>

std::string arcWindowText(HWND window) {
    const int length = std::max(::GetWindowTextLength(window), 0);
    std::string text(static_cast<size_t>(length) + 1, '\0');
    const int read = ::GetWindowText(window, text.data(), length + 1);
    // Drops the closing zero; a failed read gives an empty string.
    text.resize(static_cast<size_t>(std::max(read, 0)));
    return text;
}

std::string arcItemText(HWND dialog, int id) { return arcWindowText(::GetDlgItem(dialog, id)); }
