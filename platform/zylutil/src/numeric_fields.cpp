// Numeric fields over plain edit controls.
#include "zylutil/numeric_fields.h"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

namespace {

// Links a field to one caller-owned variable. The one non-null pointer among the first four also
// tells the type, and the helpers below choose by it. The variable must outlive the binding,
// because it is read and written whenever the field is stepped, edited or refreshed.
struct Binding {
    double* number = nullptr;
    WORD* word = nullptr;
    DWORD* dword = nullptr;
    int* integer = nullptr;
    double minimum = 0, maximum = 0;
    // Variables of the field's own type that the limits follow
    // (NED_PROP_MINIMUM_FROM, NED_PROP_MAXIMUM_FROM).
    const void* minimumFrom = nullptr;
    const void* maximumFrom = nullptr;
    // Significant digits, not decimals: at 10, one third shows as 0.3333333333 and 0.5 as 0.5.
    int digits = 10;
    double increment = 1, page = 10;
    double grain = 0;  // stepped values are rounded to multiples of it (0: not)
    // An index into kRadixOfBase, not a radix; 1 is decimal and sends parseValue down its general
    // path.
    int base = 1;  // word fields: NED_PROP_BASE
    bool showing = false;  // the field is being given the variable's text
};

// Indexed by a base of 0 to 3; nedSetPropWord and utlPrintIntegerBase check that range before a
// base gets here.
constexpr int kRadixOfBase[] = {16, 10, 8, 2};

// A variable of the field's type as a number.
double valueAt(const Binding& b, const void* variable) {
    // The pointer has lost its type, so a variable the limits follow must have the same type as
    // the bound one.
    if (b.number) return *static_cast<const double*>(variable);
    if (b.word) return *static_cast<const WORD*>(variable);
    if (b.integer) return *static_cast<const int*>(variable);
    return *static_cast<const DWORD*>(variable);
}

// The values a whole-number variable can hold.
double typeLowest(const Binding& b) { return b.integer ? double(INT32_MIN) : 0.0; }
double typeHighest(const Binding& b) {
    return b.word ? 65535.0 : b.integer ? double(INT32_MAX) : double(UINT32_MAX);
}

// Evaluated at every parse and step, so a change in the followed variable takes effect without
// binding again.
double lowest(const Binding& b) { return b.minimumFrom ? valueAt(b, b.minimumFrom) : b.minimum; }
double highest(const Binding& b) { return b.maximumFrom ? valueAt(b, b.maximumFrom) : b.maximum; }

// Remainders come out lowest digit first, so each goes in at the front: 10 in radix 2 yields 0, 1,
// 0, 1 and reads "1010". Zero would never enter the loop and would give an empty string, hence its
// own return.
std::string wordInRadix(unsigned value, int radix) {
    if (value == 0) return "0";
    std::string digits;
    for (; value; value /= unsigned(radix)) digits.insert(digits.begin(), "0123456789ABCDEF"[value % unsigned(radix)]);
    return digits;
}

// Allocated once and not deleted, so the map is still there if a window is destroyed while statics
// are being torn down.
std::map<HWND, Binding>& bindings() {
    static auto* map = new std::map<HWND, Binding>;
    return *map;
}

// The edit controls' own procedures, kept while a field is subclassed.
std::map<HWND, WNDPROC>& originalProcs() {
    static auto* map = new std::map<HWND, WNDPROC>;
    return *map;
}

// The pointer stays good only until WM_NCDESTROY erases the entry. Code that sends messages must
// look the binding up again afterwards rather than keep it.
Binding* bindingOf(HWND field) {
    auto it = bindings().find(field);
    return it == bindings().end() || !IsWindow(field) ? nullptr : &it->second;
}

// The text is cut at 127 characters. The request passes through numericFieldProc itself, which
// does no watching for it since editsText does not list it.
std::string textOf(HWND field) {
    char text[128] = "";
    GetWindowText(field, text, sizeof text);
    return text;
}

// The field's text as a value the variable may take; false when it is none.
bool parseValue(const Binding& b, const std::string& text, double* value) {
    // Hexadecimal, octal and binary word fields: in radix 16 "1F" gives 31.
    if (b.word && b.base != 1) {
        char* end = nullptr;
        errno = 0;
        const unsigned long v = std::strtoul(text.c_str(), &end, kRadixOfBase[b.base]);
        while (end && *end == ' ') ++end;
        // strtoul would accept "-1" and wrap it to a huge value, so a leading minus is refused
        // first. Anything but spaces after the digits makes the text invalid.
        if (text.empty() || text[0] == '-' || !end || *end || errno || v < lowest(b) || v > highest(b)) return false;
        *value = double(v);
        return true;
    }
    // A comma counts as the decimal point, so "2,5" is 2.5 and "1,234" is 1.234, not a thousand.
    std::string s = text;
    for (char& c : s)
        if (c == ',') c = '.';
    char* end = nullptr;
    errno = 0;
    const double v = std::strtod(s.c_str(), &end);
    while (end && *end == ' ') ++end;
    // strtod also accepts "inf" and "nan"; the finite test turns them away, and errno catches
    // values out of double's range.
    if (s.empty() || !end || *end || errno || !std::isfinite(v) || v < lowest(b) || v > highest(b)) return false;
    // Whole-number fields refuse 12.5, and a word field refuses 70000 even where its limits would
    // allow it. This keeps the conversion in store within the type.
    if (!b.number && (v != std::floor(v) || v < typeLowest(b) || v > typeHighest(b))) return false;
    *value = v;
    return true;
}

// Expects a value that fits the bound type: converting a double outside an integer type's range is
// undefined, and a fraction would be cut off.
void store(const Binding& b, double value) {
    if (b.number)
        *b.number = value;
    else if (b.word)
        *b.word = WORD(value);
    else if (b.integer)
        *b.integer = int(value);
    else
        *b.dword = DWORD(value);
}

double variableOf(const Binding& b) {
    return b.number ? *b.number : b.word ? double(*b.word) : b.integer ? double(*b.integer) : double(*b.dword);
}

// Sent, not posted: the parent's handler runs before this returns and may even destroy the field,
// so callers do this last.
void notifyChanged(HWND field) {
    SendMessage(GetParent(field), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(field), NEDN_CHANGED),
                reinterpret_cast<LPARAM>(field));
}

// The step of a key: +-increment for Up and Down, +-page for the page keys.
bool stepOfKey(const Binding& b, WPARAM key, double* step) {
    switch (key) {
        case VK_UP: *step = b.increment; return true;
        case VK_DOWN: *step = -b.increment; return true;
        case VK_PRIOR: *step = b.page; return true;
        case VK_NEXT: *step = -b.page; return true;
        default: return false;
    }
}

// Steps the value shown (the variable when the text is no valid value),
// rounded to the grain and kept within the range.
void stepField(HWND field, double step) {
    Binding* b = bindingOf(field);
    if (!b) return;
    double value = 0;
    // Empty, malformed or out-of-range text does not block stepping; the last stored value is the
    // starting point.
    if (!parseValue(*b, textOf(field), &value)) value = variableOf(*b);
    value += step;
    // Rounding comes before the limits because it can overshoot them. With 9.8 shown, a step of 1,
    // grain 0.5 and maximum 10, 10.8 rounds to 11 and is then held at 10.
    if (b->grain > 0) value = std::round(value / b->grain) * b->grain;
    if (!b->number) value = std::round(value);
    // If the limits cross, the maximum wins, being applied last.
    value = std::fmin(std::fmax(value, lowest(*b)), highest(*b));
    // A limit may itself be fractional. With a maximum of 10.5, stepping up from 10 gives 11, then
    // 10.5, and the floor brings it back to 10; a downward step rounds up from the minimum
    // instead.
    if (!b->number && value != std::floor(value)) value = step > 0 ? std::floor(value) : std::ceil(value);
    const double before = variableOf(*b);
    store(*b, value);
    // Showing the text sends messages to other code, so the binding is not touched after this
    // point.
    nedUpdate(field, FALSE);
    if (value != before) notifyChanged(field);
}

// Messages through which the user changes the text.
bool editsText(UINT message) {
    // These only might change the text; the procedure compares it before and after to find out.
    // WM_KEYDOWN is among them because an edit control handles the Delete key there.
    return message == WM_SETTEXT || message == WM_CHAR || message == WM_KEYDOWN || message == WM_PASTE ||
           message == WM_CUT || message == WM_CLEAR || message == WM_UNDO || message == EM_REPLACESEL;
}

LRESULT CALLBACK numericFieldProc(HWND field, UINT message, WPARAM wParam, LPARAM lParam) {
    // Fetched first because WM_NCDESTROY erases the entry and still has to be passed on.
    const WNDPROC original = originalProcs()[field];
    Binding* b = bindingOf(field);
    double step = 0;
    // Stepping keys are consumed here, so the edit control does not move its caret for them.
    if (message == WM_KEYDOWN && b && stepOfKey(*b, wParam, &step)) {
        stepField(field, step);
        return 0;
    }
    // The last message a window gets. Dropping both entries keeps a later window with a reused
    // handle from inheriting this binding.
    if (message == WM_NCDESTROY) {
        bindings().erase(field);
        originalProcs().erase(field);
        return CallWindowProc(original, field, message, wParam, lParam);
    }
    // Text that nedUpdate is showing is not read back. Otherwise a variable holding one third
    // would be replaced by its rounded display 0.3333333333.
    const bool watch = b && !b->showing && editsText(message);
    const std::string before = watch ? textOf(field) : std::string();
    const LRESULT result = CallWindowProc(original, field, message, wParam, lParam);
    // The original procedure may notify the parent, which may destroy the field, so the binding is
    // looked up anew. Text that does not parse, such as a half-typed "1e", leaves the variable
    // alone and sends nothing. Unlike stepping, an edit from "1" to "1.0" does notify, since the
    // text changed and is valid.
    if (watch && bindingOf(field) && textOf(field) != before && nedUpdate(field, TRUE)) notifyChanged(field);
    return result;
}

// The variable a field is bound to: one of the four kinds.
struct Variable {
    double* number = nullptr;
    WORD* word = nullptr;
    DWORD* dword = nullptr;
    int* integer = nullptr;
};

// Binding again replaces the whole record, so digits, steps, base and followed limits return to
// their defaults.
BOOL bind(HWND field, const Variable& v, double minimum, double maximum) {
    if (!IsWindow(field) || (!v.number && !v.word && !v.dword && !v.integer)) return FALSE;
    Binding& b = bindings()[field] = Binding{};
    b.number = v.number;
    b.word = v.word;
    b.dword = v.dword;
    b.integer = v.integer;
    b.minimum = minimum;
    b.maximum = maximum;
    const auto current = reinterpret_cast<WNDPROC>(GetWindowLongPtr(field, GWLP_WNDPROC));
    // A field already subclassed keeps its saved procedure. Saving numericFieldProc as its own
    // original would make it call itself without end.
    if (current != &numericFieldProc) {
        // Saved before the switch, since numericFieldProc needs it for the first message it
        // receives.
        originalProcs()[field] = current;
        SetWindowLongPtr(field, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&numericFieldProc));
    }
    // The variable is shown as it is, without a check against the limits; those act on later edits
    // and steps.
    return nedUpdate(field, FALSE);
}

BOOL bindDlgItem(HWND dialog, int id, double* number, DWORD* dword, double minimum, double maximum,
                 double increment, double page, double grain) {
    // A missing item gives a null handle, which bind refuses.
    HWND field = GetDlgItem(dialog, id);
    if (!bind(field, Variable{number, nullptr, dword, nullptr}, minimum, maximum)) return FALSE;
    // Set after bind, which has just reset the record to its defaults.
    Binding& b = bindings()[field];
    b.increment = increment;
    b.page = page;
    b.grain = grain;
    return TRUE;
}

}  // namespace

BOOL nedInit(HWND field, double* value, double minimum, double maximum) {
    return bind(field, Variable{value, nullptr, nullptr, nullptr}, minimum, maximum);
}

BOOL nedInit(HWND field, WORD* value, WORD minimum, WORD maximum) {
    return bind(field, Variable{nullptr, value, nullptr, nullptr}, minimum, maximum);
}

BOOL nedInit(HWND field, int* value, int minimum, int maximum) {
    return bind(field, Variable{nullptr, nullptr, nullptr, value}, minimum, maximum);
}

BOOL nedInitExDlgItem(HWND dialog, int id, double* value, double minimum, double maximum, double increment,
                      double page, double grain, DWORD /*flags*/) {
    return bindDlgItem(dialog, id, value, nullptr, minimum, maximum, increment, page, grain);
}

BOOL nedInitExDlgItem(HWND dialog, int id, DWORD* value, double minimum, double maximum, double increment,
                      double page, double grain, DWORD /*flags*/) {
    return bindDlgItem(dialog, id, nullptr, value, minimum, maximum, increment, page, grain);
}

BOOL nedUpdateDlgItem(HWND dialog, int id, BOOL save) {
    return nedUpdate(GetDlgItem(dialog, id), save);
}

BOOL nedSetPropWordDlgItem(HWND dialog, int id, int property, WORD value) {
    return nedSetPropWord(GetDlgItem(dialog, id), property, value);
}

BOOL nedSetPropWord(HWND field, int property, WORD value) {
    Binding* b = bindingOf(field);
    if (!b) return FALSE;
    // A base applies to word fields only: base 0 turns a shown 255 into "FF". Seventeen digits are
    // enough to tell any two doubles apart.
    if (property == NED_PROP_BASE && b->word && value <= 3)
        b->base = value;
    else if (property == NED_PROP_DIGITS && value >= 1 && value <= 17)
        b->digits = value;
    else
        return FALSE;
    // Redraws from the variable, so typed text that was not valid is replaced.
    return nedUpdate(field, FALSE);
}

BOOL nedSetPropDouble(HWND field, int property, double value) {
    Binding* b = bindingOf(field);
    if (!b) return FALSE;
    // Giving a fixed limit ends the following of a variable. Neither the current value nor the
    // text is checked against the new limit until the next edit or step.
    if (property == NED_PROP_INCREMENT)
        b->increment = value;
    else if (property == NED_PROP_PAGE)
        b->page = value;
    else if (property == NED_PROP_MINIMUM)
        b->minimum = value, b->minimumFrom = nullptr;
    else if (property == NED_PROP_MAXIMUM)
        b->maximum = value, b->maximumFrom = nullptr;
    else
        return FALSE;
    return TRUE;
}

// The variable is read later through the pointer, so it must stay alive as long as the field is
// bound. Null returns to the fixed limit.
BOOL nedSetPropPtr(HWND field, int property, const void* variable) {
    Binding* b = bindingOf(field);
    if (!b) return FALSE;
    if (property == NED_PROP_MINIMUM_FROM)
        b->minimumFrom = variable;
    else if (property == NED_PROP_MAXIMUM_FROM)
        b->maximumFrom = variable;
    else
        return FALSE;
    return TRUE;
}

// Moves the value one way: variable to text when `save` is FALSE, text to variable when TRUE.
// FALSE comes back for an unbound field or for text that is no valid value, and then the variable
// is unchanged.
BOOL nedUpdate(HWND field, BOOL save) {
    Binding* b = bindingOf(field);
    if (!b) return FALSE;
    if (!save) {
        char text[64];
        if (b->number)
            std::snprintf(text, sizeof text, "%.*g", b->digits, *b->number);
        else if (b->dword)
            std::snprintf(text, sizeof text, "%u", unsigned(*b->dword));
        else if (b->integer)
            std::snprintf(text, sizeof text, "%d", *b->integer);
        else
            std::snprintf(text, sizeof text, "%s", wordInRadix(*b->word, kRadixOfBase[b->base]).c_str());
        b->showing = true;
        SetWindowText(field, text);
        // Setting the text notifies the parent, which may have destroyed the field and with it the
        // record `b` points to.
        if (Binding* still = bindingOf(field)) still->showing = false;
        return TRUE;
    }
    double value = 0;
    if (!parseValue(*b, textOf(field), &value)) return FALSE;
    store(*b, value);
    return TRUE;
}

// `text` needs room for 33 characters: 32 binary digits and the terminator. Returns the length
// written; a base outside 0 to 3 prints in decimal.
int utlPrintIntegerBase(int base, char* text, DWORD value) {
    if (!text) return 0;
    const int radix = base >= 0 && base <= 3 ? kRadixOfBase[base] : 10;
    return std::snprintf(text, 33, "%s", wordInRadix(value, radix).c_str());
}
