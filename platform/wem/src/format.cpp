// printf-style formatting with numbers in the German form on request.
#include "wem_format.h"

#include <algorithm>
#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

namespace wem_format {

// A number's text in the German form: '.' between groups of three digits
// of the whole part, a comma for the decimal point.
std::string german(const std::string& number) {
    // Whatever stands before the first digit, such as a sign or padding, is copied unchanged. Text
    // without digits, such as "inf", passes through whole.
    size_t first = 0;
    while (first < number.size() && !std::isdigit(static_cast<unsigned char>(number[first]))) ++first;
    size_t last = first;
    while (last < number.size() && std::isdigit(static_cast<unsigned char>(number[last]))) ++last;
    std::string out = number.substr(0, first);
    for (size_t i = first; i < last; ++i) {
        out += number[i];
        // Digits of the whole part still to come. For 1234567 it is 6 after the 1 and 3 after the
        // 4, which gives 1.234.567; the test for 0 keeps a dot from following the last digit.
        const size_t left = last - i - 1;
        if (left > 0 && left % 3 == 0) out += '.';
    }
    // Only the point changes in the rest, so 1234.50 ends as 1.234,50 and decimals are not
    // grouped.
    for (size_t i = last; i < number.size(); ++i) out += number[i] == '.' ? ',' : number[i];
    return out;
}

// One conversion (its text from '%' to the conversion letter, the ','
// flag removed) with its argument taken from `args`; false for a
// conversion it does not know.
bool convert(const std::string& spec, va_list& args, std::string& out) {
    const char kind = spec.back();
    std::string length;
    // Collects the length modifier backwards from the conversion letter, so "%5lld" gives "ll". It
    // stops at the first other character and never reaches the '%'.
    for (size_t i = spec.size() - 1; i-- > 1 && std::strchr("hlLqjzt", spec[i]);) length.insert(length.begin(), spec[i]);
    // Widths and precisions given as '*' come first.
    int stars[2] = {0, 0};
    const size_t starCount = static_cast<size_t>(std::count(spec.begin(), spec.end(), '*'));
    if (starCount > 2) return false;
    // These must be taken before the value, in the order in which the caller passed them.
    for (size_t i = 0; i < starCount; ++i) stars[i] = va_arg(args, int);
    char text[512];
    int n = -1;
    // Generic, so that each value reaches snprintf in the type it was read with.
    auto print = [&](auto value) {
        if (starCount == 0) n = std::snprintf(text, sizeof text, spec.c_str(), value);
        else if (starCount == 1) n = std::snprintf(text, sizeof text, spec.c_str(), stars[0], value);
        else n = std::snprintf(text, sizeof text, spec.c_str(), stars[0], stars[1], value);
    };
    if (std::strchr("diouxXc", kind)) {
        // va_arg has to name the type that was passed. Variadic char and short arguments arrive as
        // int, so "h" and "hh" end in the last branch.
        if (length == "ll" || length == "q" || length == "j") print(va_arg(args, long long));
        else if (length == "l" || length == "z" || length == "t") print(va_arg(args, long));
        else print(va_arg(args, int));
    } else if (std::strchr("fFeEgGaA", kind)) {
        if (length == "L") print(va_arg(args, long double));
        else print(va_arg(args, double));
    } else if (kind == 's') {
        const char* value = va_arg(args, const char*);
        print(value ? value : "(null)");
    } else if (kind == 'p') {
        print(va_arg(args, void*));
    } else {
        return false;
    }
    if (n < 0) return false;
    out.assign(text, std::min(static_cast<size_t>(n), sizeof text - 1));
    return true;
}

}  // namespace wem_format

// The whole text is built first and cut only when copied, so the returned length does not depend
// on `size`; a null buffer or a size of 0 just measures.
extern "C" int WEM_sprintf(LPSTR buffer, size_t size, LPCSTR format, ...) {
    if (!format) return -1;
    std::string out;
    va_list args;
    va_start(args, format);
    bool ok = true;
    for (const char* at = format; *at && ok;) {
        if (*at != '%') {
            out += *at++;
            continue;
        }
        if (at[1] == '%') {
            out += '%';
            at += 2;
            continue;
        }
        std::string spec = "%";
        bool grouped = false;
        const char* c = at + 1;
        // Flags, width and precision run up to the first letter. The ',' is dropped here because
        // it must not reach snprintf as part of the specification.
        for (; *c && !std::isalpha(static_cast<unsigned char>(*c)); ++c) {
            if (*c == ',') grouped = true;
            else spec += *c;
        }
        while (*c && std::strchr("hlLqjzt", *c)) spec += *c++;
        // The format ended inside a conversion, as in "abc %5".
        if (!*c) {
            ok = false;
            break;
        }
        spec += *c;
        std::string piece;
        // `args` goes by reference, so the next conversion continues with the argument after this
        // one.
        ok = wem_format::convert(spec, args, piece);
        out += grouped ? wem_format::german(piece) : piece;
        at = c + 1;
    }
    va_end(args);
    if (!ok) {
        // A failed call leaves an empty text, not the part formatted so far.
        if (buffer && size) buffer[0] = 0;
        return -1;
    }
    if (buffer && size) {
        const size_t n = std::min(out.size(), size - 1);
        std::memcpy(buffer, out.data(), n);
        buffer[n] = 0;
    }
    return static_cast<int>(out.size());
}
