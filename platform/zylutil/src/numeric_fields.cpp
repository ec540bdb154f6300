// Numeric fields over plain edit controls.
#include "zylutil/numeric_fields.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

namespace {

struct Binding {
    double* number = nullptr;
    WORD* word = nullptr;
    double minimum = 0, maximum = 0;
    int digits = 10;
    double increment = 1, page = 10;
    int base = 1;  // word fields: NED_PROP_BASE
};

constexpr int kRadixOfBase[] = {16, 10, 8, 2};

std::string wordInRadix(unsigned value, int radix) {
    if (value == 0) return "0";
    std::string digits;
    for (; value; value /= unsigned(radix)) digits.insert(digits.begin(), "0123456789ABCDEF"[value % unsigned(radix)]);
    return digits;
}

std::map<HWND, Binding>& bindings() {
    static auto* map = new std::map<HWND, Binding>;
    return *map;
}

Binding* bindingOf(HWND field) {
    auto it = bindings().find(field);
    return it == bindings().end() || !IsWindow(field) ? nullptr : &it->second;
}

}  // namespace

namespace {

BOOL bind(HWND field, double* number, WORD* word, double minimum, double maximum) {
    if (!IsWindow(field) || (!number && !word)) return FALSE;
    Binding& b = bindings()[field] = Binding{};
    b.number = number;
    b.word = word;
    b.minimum = minimum;
    b.maximum = maximum;
    return nedUpdate(field, FALSE);
}

}  // namespace

BOOL nedInit(HWND field, double* value, double minimum, double maximum) {
    return bind(field, value, nullptr, minimum, maximum);
}

BOOL nedInit(HWND field, WORD* value, WORD minimum, WORD maximum) {
    return bind(field, nullptr, value, minimum, maximum);
}

BOOL nedSetPropWord(HWND field, int property, WORD value) {
    Binding* b = bindingOf(field);
    if (!b) return FALSE;
    if (property == NED_PROP_BASE && b->word && value <= 3)
        b->base = value;
    else if (property == NED_PROP_DIGITS && value >= 1 && value <= 17)
        b->digits = value;
    else
        return FALSE;
    return nedUpdate(field, FALSE);
}

BOOL nedSetPropDouble(HWND field, int property, double value) {
    Binding* b = bindingOf(field);
    if (!b) return FALSE;
    if (property == NED_PROP_INCREMENT)
        b->increment = value;
    else if (property == NED_PROP_PAGE)
        b->page = value;
    else
        return FALSE;
    return TRUE;
}

BOOL nedUpdate(HWND field, BOOL save) {
    Binding* b = bindingOf(field);
    if (!b) return FALSE;
    if (!save) {
        char text[64];
        if (b->number)
            std::snprintf(text, sizeof text, "%.*g", b->digits, *b->number);
        else
            std::snprintf(text, sizeof text, "%s", wordInRadix(*b->word, kRadixOfBase[b->base]).c_str());
        SetWindowText(field, text);
        return TRUE;
    }
    char text[128] = "";
    GetWindowText(field, text, sizeof text);
    if (b->word && b->base != 1) {
        char* end = nullptr;
        errno = 0;
        const unsigned long value = std::strtoul(text, &end, kRadixOfBase[b->base]);
        while (end && *end == ' ') ++end;
        if (!text[0] || text[0] == '-' || !end || *end || errno || value < b->minimum || value > b->maximum) return FALSE;
        *b->word = WORD(value);
        return TRUE;
    }
    std::string s = text;
    for (char& c : s)
        if (c == ',') c = '.';
    char* end = nullptr;
    errno = 0;
    const double value = std::strtod(s.c_str(), &end);
    while (end && *end == ' ') ++end;
    if (s.empty() || !end || *end || errno || !std::isfinite(value) || value < b->minimum || value > b->maximum)
        return FALSE;
    if (b->number) {
        *b->number = value;
    } else {
        if (value != std::floor(value)) return FALSE;
        *b->word = WORD(value);
    }
    return TRUE;
}
