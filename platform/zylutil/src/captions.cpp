// Captions that name a file.
#include "zylutil/captions.h"

#include <cstring>
#include <string>

BOOL utlAddFileName(LPSTR caption, UINT size, LPCSTR path)
{
    if (caption == nullptr || size == 0)
        return FALSE;
    if (path == nullptr || path[0] == '\0')
        return TRUE;
    // Ends up just past the last separator of either kind, so "C:\data\a.txt" gives "a.txt".
    const char* name = path;
    for (const char* c = path; *c != '\0'; ++c)
        if (*c == '/' || *c == '\\')
            name = c + 1;
    std::string text = caption;
    text += " - ";
    text += name;
    // One byte is kept for the terminator: with size 8, "Edit - a.txt" is cut to the 7 characters
    // "Edit - ".
    if (text.size() >= size)
        text.resize(size - 1);
    std::memcpy(caption, text.c_str(), text.size() + 1);
    return TRUE;
}

BOOL utlAddNameToCaption(HWND window, LPCSTR name)
{
    if (!IsWindow(window))
        return FALSE;
    if (name == nullptr || name[0] == '\0')
        return TRUE;
    char caption[512] = "";
    // A title longer than 511 characters is cut here, before the name is added.
    GetWindowText(window, caption, sizeof caption);
    utlAddFileName(caption, sizeof caption, name);
    return SetWindowText(window, caption);
}
