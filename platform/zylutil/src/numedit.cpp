// Numeric edit fields over edit controls.
#include "zylutil/numedit.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "zylutil/texts.h"

namespace zylutil_numedit {

// The variable belongs to the caller and must outlive the edit control, since losing the focus
// still writes to it. The previous procedure receives the messages after editProc has seen them.
struct Binding {
    double* variable;
    double minimum;
    double maximum;
    WNDPROC previous;
};

std::map<HWND, Binding>& bindings() {
    static auto* b = new std::map<HWND, Binding>;  // windows may go at the process' end
    return *b;
}

// The pointer stays valid while other fields are added or removed, but not once this window's own
// entry is erased.
Binding* bindingOf(HWND edit) {
    auto it = bindings().find(edit);
    return it == bindings().end() ? nullptr : &it->second;
}

void show(HWND edit, const Binding& b) {
    char text[64];
    std::snprintf(text, sizeof text, "%.10g", *b.variable);
    const char separator = utlGetDecimalSeparator();
    for (char* c = text; *c; ++c)
        if (*c == '.') *c = separator;
    ::SetWindowText(edit, text);
}

// Accepts one number with spaces around it: with a comma as separator "12,5" gives 12.5, while
// "12x" and an empty field fail.
bool parse(HWND edit, double& value) {
    char text[128] = "";
    ::GetWindowText(edit, text, sizeof text);
    std::string s(text);
    const char separator = utlGetDecimalSeparator();
    for (char& c : s)
        if (c == separator) c = '.';
    const char* begin = s.c_str();
    while (*begin == ' ') ++begin;
    char* end = nullptr;
    value = std::strtod(begin, &end);
    // strtod also accepts texts such as "inf" and "nan", which are refused here.
    if (end == begin || !std::isfinite(value)) return false;
    while (*end == ' ') ++end;
    return *end == 0;
}

LRESULT CALLBACK editProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam) {
    Binding* b = bindingOf(edit);
    if (!b) return ::DefWindowProc(edit, message, wParam, lParam);
    // Copied now because erasing the entry below leaves b dangling, while the final call still
    // needs the procedure.
    const WNDPROC previous = b->previous;
    // On losing the focus, a readable entry is stored and an unreadable one is replaced by the
    // variable's current value.
    if (message == WM_KILLFOCUS && !nedRead(edit)) show(edit, *b);
    if (message == WM_NCDESTROY) {
        ::SetWindowLongPtr(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
        bindings().erase(edit);
    }
    return ::CallWindowProc(previous, edit, message, wParam, lParam);
}

}  // namespace zylutil_numedit

// Binds the field to the variable and shows its present value, without limiting it to the range.
BOOL nedInit(HWND edit, double* variable, double minimum, double maximum) {
    if (!::IsWindow(edit) || !variable || minimum > maximum) return FALSE;
    zylutil_numedit::Binding* existing = zylutil_numedit::bindingOf(edit);
    // A field bound again keeps its first previous procedure. Saving the current one would store
    // editProc itself, which would then call itself without end.
    if (existing) {
        *existing = {variable, minimum, maximum, existing->previous};
    } else {
        const auto previous = reinterpret_cast<WNDPROC>(::GetWindowLongPtr(edit, GWLP_WNDPROC));
        // The entry must exist before the procedure is switched, because editProc looks it up for
        // every message.
        zylutil_numedit::bindings()[edit] = {variable, minimum, maximum, previous};
        ::SetWindowLongPtr(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&zylutil_numedit::editProc));
    }
    zylutil_numedit::show(edit, *zylutil_numedit::bindingOf(edit));
    return TRUE;
}

BOOL nedUpdate(HWND edit) {
    zylutil_numedit::Binding* b = zylutil_numedit::bindingOf(edit);
    if (!b) return FALSE;
    zylutil_numedit::show(edit, *b);
    return TRUE;
}

// Stores the entry limited to the range and rewrites the field: with a range of 0 to 10, "12"
// stores and shows 10. If the text cannot be read, both variable and field stay as they are.
BOOL nedRead(HWND edit) {
    zylutil_numedit::Binding* b = zylutil_numedit::bindingOf(edit);
    double value = 0;
    if (!b || !zylutil_numedit::parse(edit, value)) return FALSE;
    if (value < b->minimum) value = b->minimum;
    if (value > b->maximum) value = b->maximum;
    *b->variable = value;
    zylutil_numedit::show(edit, *b);
    return TRUE;
}
