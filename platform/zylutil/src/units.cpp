// Units: comparing them by their decimal exponents, their texts.
#include "zylutil/units.h"

#include <kpx/types.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace zylutil_units {

// The decimal prefixes of lengths with their exponents.
struct Prefix {
    LONG exponent;
    const char* text;
};
// Both directions use this table: textOf looks up the prefix of an exponent, and untCvtFromString
// tries the rows in turn. A new row is therefore written and read alike.
constexpr Prefix kPrefixes[] = {{3, "k"}, {0, ""}, {-1, "d"}, {-2, "c"}, {-3, "m"}, {-6, "\xC2\xB5"}, {-9, "n"}, {-12, "p"}};
constexpr LONG kDegree = 8;

// Exponents without a prefix are spelled out, so -4 gives "10^-4 m". An unknown kind gives an
// empty text. A form of 1 or less adds no power sign.
std::string textOf(const KPXUNIT& unit) {
    std::string text;
    if (unit.kind == KPX_UNIT_METRE) {
        for (const Prefix& p : kPrefixes)
            if (p.exponent == unit.exponent) text = std::string(p.text) + "m";
        if (text.empty()) text = "10^" + std::to_string(unit.exponent) + " m";
    } else if (unit.kind == KPX_UNIT_PIXEL) {
        text = "pixel";
    } else if (unit.kind == kDegree) {
        text = "\xC2\xB0";
    } else {
        return {};
    }
    if (unit.form == 2) text += "\xC2\xB2";
    else if (unit.form == 3) text += "\xC2\xB3";
    else if (unit.form > 3) text += "^" + std::to_string(unit.form);
    return text;
}

}  // namespace zylutil_units

// Units compare only when their kind and form agree; exponents may differ. On FALSE the factor is
// left untouched.
extern "C" BOOL untCompare(const KPXUNIT* from, const KPXUNIT* to, double* factor) {
    if (from == nullptr || to == nullptr || from->kind == KPX_UNIT_NONE || from->kind != to->kind ||
        from->form != to->form)
        return FALSE;
    // A value in the first unit times the factor is the value in the second. Millimetres to
    // micrometres give 10^(-3 + 6) = 1000; at form 2 the exponent doubles and the factor is
    // 1000000.
    if (factor != nullptr)
        *factor = std::pow(10.0, double(from->exponent - to->exponent) * double(from->form));
    return TRUE;
}

// Returns the length of the full text even when the buffer cuts it, so a result of size or more
// tells the caller of the cut. A null buffer just asks for the length.
extern "C" int untCvtToString(const KPXUNIT* unit, LPSTR text, int size) {
    const std::string made = unit ? zylutil_units::textOf(*unit) : std::string();
    if (text && size > 0) std::snprintf(text, size_t(size), "%s", made.c_str());
    return int(made.size());
}

// Reads by writing: each candidate unit is turned into text and compared with the input, so case
// and spelling must match textOf. For "mm" with the sign for squared, the match comes at form 2
// with exponent -3. On failure the unit stays unchanged.
extern "C" BOOL untCvtFromString(KPXUNIT* unit, LPCSTR text) {
    if (!unit || !text) return FALSE;
    std::string t = text;
    const size_t first = t.find_first_not_of(" \t");
    if (first == std::string::npos) return FALSE;
    t = t.substr(first, t.find_last_not_of(" \t") - first + 1);
    // The ASCII forms of micro.
    if (t == "um" || t == "u") t = "\xC2\xB5m";
    for (LONG kind : {LONG(KPX_UNIT_METRE), LONG(KPX_UNIT_PIXEL), zylutil_units::kDegree})
        for (LONG form = 1; form <= 3; ++form) {
            for (const zylutil_units::Prefix& prefix : zylutil_units::kPrefixes) {
                const KPXUNIT candidate{kind, kind == KPX_UNIT_METRE ? prefix.exponent : 0, form};
                if (zylutil_units::textOf(candidate) == t) {
                    *unit = candidate;
                    return TRUE;
                }
                // Pixels and degrees have no prefix, so one pass for each form is enough.
                if (kind != KPX_UNIT_METRE) break;
            }
        }
    return FALSE;
}

extern "C" BOOL untSet(KPXUNIT* unit, LONG kind, LONG exponent, LONG form) {
    if (unit == nullptr) return FALSE;
    *unit = KPXUNIT{kind, exponent, form};
    return TRUE;
}

// A result of 0 means no usable unit, and then neither output is written.
extern "C" LONG untGet(const KPXUNIT* unit, LONG* exponent, LONG* form) {
    if (unit == nullptr || unit->kind == KPX_UNIT_NONE || unit->form < 1) return 0;
    if (exponent != nullptr) *exponent = unit->exponent;
    if (form != nullptr) *form = unit->form;
    return unit->kind;
}

extern "C" BOOL utlAreSameUnits(const KPXUNIT* units, int count) {
    if (units == nullptr || count < 1) return FALSE;
    // Starts at 0, not 1, so that the first unit is itself checked to be usable.
    for (int i = 0; i < count; ++i)
        if (untGet(&units[i], nullptr, nullptr) == 0 || units[i].kind != units[0].kind ||
            units[i].exponent != units[0].exponent || units[i].form != units[0].form)
            return FALSE;
    return TRUE;
}

// Accepts falling positions too, with a negative spacing. The outputs are written only on success,
// and offset and spacing are then in the first position's unit.
extern "C" BOOL utlGetCheckEvenZSpacing(const double* positions, const KPXUNIT* units, int count, double* offset,
                                        double* spacing, KPXUNIT* unit) {
    if (positions == nullptr || units == nullptr || count < 2) return FALSE;
    // Every position in the first one's unit.
    std::vector<double> z(size_t(count), 0.0);
    for (int i = 0; i < count; ++i) {
        double factor = 1.0;
        if (!untCompare(&units[i], &units[0], &factor)) return FALSE;
        // With the first unit in millimetres, a position of 500 micrometres has the factor 0.001
        // and becomes 0.5.
        z[size_t(i)] = positions[i] * factor;
    }
    const double step = (z.back() - z.front()) / double(count - 1);
    // Refuses positions whose first and last values coincide, and steps that are infinite or not a
    // number.
    if (!(step != 0.0) || !std::isfinite(step)) return FALSE;
    // Each gap may differ from the mean step by a millionth of it: 0.0000005 for a step of 0.5.
    for (size_t i = 1; i < z.size(); ++i)
        if (std::fabs(z[i] - z[i - 1] - step) > std::fabs(step) * 1e-6) return FALSE;
    if (offset != nullptr) *offset = z.front();
    if (spacing != nullptr) *spacing = step;
    if (unit != nullptr) *unit = units[0];
    return TRUE;
}
