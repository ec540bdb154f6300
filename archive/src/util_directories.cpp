// Directories typed into dialogs.
#include <sys/stat.h>

#include "util.h"

// Only a colon at the very end counts: "D:" has it at index 1 with size 2 and becomes "D:\", while
// "D:\x" and a text without a colon stay as they are and return false.
bool CArcUtil::AddBackslashIfDrive(std::string* text) {
    const size_t colon = text->find(':');
    if (colon == std::string::npos || colon + 1 != text->size()) return false;
    *text += '\\';
    return true;
}

void CArcUtil::SelectAndFocus(HWND dialog, int controlId) {
    ::SendDlgItemMessage(dialog, controlId, EM_SETSEL, 0, -1);
    ::SetFocus(::GetDlgItem(dialog, controlId));
}

bool CArcUtil::ValidateDirectoryField(HWND dialog, int controlId) const {
    char typed[MAX_PATH + 1] = {};
    ::GetDlgItemText(dialog, controlId, typed, sizeof typed);
    const std::string text = typed;
    // The tests run in order and the first refusal decides: form of the path, creation, being a
    // directory, then the write probe. The stat must follow EnsureDirectory, which may have just
    // made the directory.
    bool valid = false;
    struct stat st {};
    // Only a full path names a directory the archive can rely on.
    if (text.empty() || (text[0] != '/' && text[0] != '\\' && text.find(':') != 1))
        arcMessageWithText(4139, text, MB_ICONEXCLAMATION, IDOK);
    else if (!EnsureDirectory(text, true))
        ;
    else if (::stat(text.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        arcMessageWithText(3906, text, MB_ICONEXCLAMATION, IDOK);
    else
        valid = CanWriteDirectory(text, true);
    if (valid) return true;
    SelectAndFocus(dialog, controlId);
    ::SendDlgItemMessage(dialog, controlId, EM_SCROLLCARET, 0, 0);
    return false;
}
