// The date-time picker control: a date shown in a format, kept as a
// SYSTEMTIME. Its window text is the date as shown.
#include "user/control_common.h"

#include "win/commctrl_pickers.h"

#include <cstdio>
#include <cstring>

using namespace orv_user;

namespace {

// Serves the date-time picker's window messages from one PickerState per control, attached on
// WM_NCCREATE. Messages that change the date or the format rebuild the cached text at once, while
// painting and the text messages only read that cache. After creation, a change to the date, its
// validity or the format must therefore be followed by refreshText, or the control goes on showing
// the old text. The formatter at the end depends on no window and turns a SYSTEMTIME and a format
// into text.
struct PickerState : FontHolder {
    SYSTEMTIME date{};
    // While false, the date keeps its last value, but the text is empty and DTM_GETSYSTEMTIME
    // answers GDT_NONE without writing to the caller's buffer.
    bool valid = false;
    std::string format = "dd.MM.yyyy";
    std::string shown;
};

// Indexed by wMonth - 1, since SYSTEMTIME counts months from 1.
const char* const kMonthNames[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

void refreshText(HWND hwnd, PickerState* s) {
    s->shown = s->valid ? winFormatPickerDate(s->date, s->format.c_str()) : std::string();
    InvalidateRect(hwnd, nullptr, TRUE);
}

LRESULT CALLBACK pickerProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // There is no return here: the message goes on to the default case, where DefWindowProc
    // answers the TRUE that lets creation continue.
    if (msg == WM_NCCREATE) {
        auto* s = attachState<PickerState>(hwnd);
        GetLocalTime(&s->date);
        s->valid = true;
        s->shown = winFormatPickerDate(s->date, s->format.c_str());
    }
    auto* s = controlState<PickerState>(hwnd);
    // Messages can arrive before WM_NCCREATE has attached the state; they get the default answers,
    // and the code below can rely on s.
    if (!s) return DefWindowProc(hwnd, msg, wParam, lParam);
    LRESULT fontResult = 0;
    if (handleFontMessage(hwnd, s, msg, wParam, lParam, fontResult)) return fontResult;
    switch (msg) {
        case DTM_SETSYSTEMTIME:
            if (wParam == GDT_VALID) {
                // A valid date without a SYSTEMTIME is refused, and the old date and text stay.
                if (!lParam) return FALSE;
                s->date = *reinterpret_cast<const SYSTEMTIME*>(lParam);
                s->valid = true;
            } else {
                s->valid = false;
            }
            refreshText(hwnd, s);
            return TRUE;
        case DTM_GETSYSTEMTIME:
            if (!s->valid) return GDT_NONE;
            if (lParam) *reinterpret_cast<SYSTEMTIME*>(lParam) = s->date;
            return GDT_VALID;
        case DTM_SETFORMATA:
            s->format = lParam ? reinterpret_cast<LPCSTR>(lParam) : "dd.MM.yyyy";
            refreshText(hwnd, s);
            return TRUE;
        case WM_GETTEXTLENGTH: return LRESULT(s->shown.size());
        case WM_GETTEXT: {
            // The size counts the terminator. Zero must be turned away here, because size_t(0) - 1
            // below would wrap to a huge number.
            if (wParam == 0 || !lParam) return 0;
            // With "05.03.2024" (10 characters) and a buffer of 6, n is 5: "05.03" is copied, the
            // terminator goes to index 5 and 5 is returned.
            size_t n = std::min(s->shown.size(), size_t(wParam) - 1);
            std::memcpy(reinterpret_cast<char*>(lParam), s->shown.data(), n);
            reinterpret_cast<char*>(lParam)[n] = '\0';
            return LRESULT(n);
        }
        case WM_SETFOCUS:
        case WM_KILLFOCUS: return notifyFocusChange(hwnd, msg);
        case WM_PAINT: {
            ControlPaint paint(hwnd, s->font, WM_CTLCOLOREDIT);
            if (paint.dc()) {
                RECT r = paint.client();
                FillRect(paint.dc(), &r, GetSysColorBrush(IsWindowEnabled(hwnd) ? COLOR_WINDOW : COLOR_BTNFACE));
                DrawEdge(paint.dc(), &r, EDGE_SUNKEN, BF_RECT);
                RECT text = r;
                InflateRect(&text, -4, -2);
                SetBkMode(paint.dc(), TRANSPARENT);
                SetTextColor(paint.dc(), GetSysColor(IsWindowEnabled(hwnd) ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
                drawTextLine(paint.dc(), s->shown, text, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
            }
            return 0;
        }
        // WM_PAINT fills the whole client area itself, so a separate erase would only add flicker.
        case WM_ERASEBKGND: return 1;
        default: return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

}  // namespace

// Takes the format in runs of one repeated character. For 5 March 2024, "d MMM yy" gives "5", a
// blank, "Mar", a blank and "24". Characters without a meaning are copied as they stand, and a
// null format gives empty text.
std::string winFormatPickerDate(const SYSTEMTIME& date, const char* format) {
    std::string out;
    const std::string f = format ? format : "";
    size_t i = 0;
    while (i < f.size()) {
        const char c = f[i];
        if (c == '\'') {  // literal text up to the closing quote
            // Without a closing quote the rest of the format is literal. In "'at' d" the closing
            // quote is at 3, so two characters are taken and the scan goes on at 4.
            size_t end = f.find('\'', i + 1);
            out += f.substr(i + 1, end == std::string::npos ? std::string::npos : end - i - 1);
            i = end == std::string::npos ? f.size() : end + 1;
            continue;
        }
        size_t run = 1;
        while (i + run < f.size() && f[i + run] == c) ++run;
        // Stays empty for a run that is copied straight to the output, so the shared append after
        // the branches adds nothing then.
        char part[16] = {};
        if (c == 'd')
            std::snprintf(part, sizeof part, run >= 2 ? "%02u" : "%u", unsigned(date.wDay));
        else if (c == 'M' && run >= 3)
            std::snprintf(part, sizeof part, "%s", date.wMonth >= 1 && date.wMonth <= 12 ? kMonthNames[date.wMonth - 1] : "");
        else if (c == 'M')
            std::snprintf(part, sizeof part, run == 2 ? "%02u" : "%u", unsigned(date.wMonth));
        else if (c == 'y' && run <= 2)
            std::snprintf(part, sizeof part, run == 2 ? "%02u" : "%u", unsigned(date.wYear % 100));
        else if (c == 'y')
            std::snprintf(part, sizeof part, "%u", unsigned(date.wYear));  // "yyy" and "yyyy": the full year
        else
            out.append(run, c);
        out += part;
        i += run;
    }
    return out;
}

namespace orv_user {
void registerDateTimePickerClass() {
    registerSystemClass(DATETIMEPICK_CLASS, CS_GLOBALCLASS, pickerProc, 0, LoadCursor(nullptr, IDC_ARROW), nullptr);
}
}  // namespace orv_user
