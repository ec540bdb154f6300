// Dates formatted by picture or in the user's short and long forms.
#include "win/commctrl_pickers.h"
#include "win/kernel.h"
#include "win/profile.h"

#include <cstring>
#include <string>

// Returns the length with the terminator, also when size 0 only asks for it: "05.03.2024" needs
// 11. A buffer that is too small gets nothing and the result is 0. The day is checked against 31
// in every month, and the flags matter only without a picture.
int GetDateFormat(LCID, DWORD flags, const SYSTEMTIME* date, LPCSTR picture, LPSTR text, int size) {
    if (!date || size < 0 || (size > 0 && !text)) return 0;
    if (date->wMonth < 1 || date->wMonth > 12 || date->wDay < 1 || date->wDay > 31) return 0;
    std::string form;
    if (picture) {
        form = picture;
    } else {
        char user[80] = "";
        const bool longForm = (flags & DATE_LONGDATE) != 0;
        GetProfileString("intl", longForm ? "sLongDate" : "sShortDate", longForm ? "d. MMMM yyyy" : "dd.MM.yyyy", user,
                         sizeof user);
        form = user;
    }
    const std::string out = winFormatPickerDate(*date, form.c_str());
    const int needed = int(out.size()) + 1;
    if (size == 0) return needed;
    if (needed > size) return 0;
    std::memcpy(text, out.c_str(), size_t(needed));
    return needed;
}
