// Default texts of fields, as side-effect-free expressions.
#include "field_defaults.h"

#include <cctype>

#include "util.h"
#include "zylbase/expressions.h"
#include "zylbase/modules.h"

namespace arc_field_defaults {

// result points into this object's own text buffer once evaluate has run, so pass it by reference;
// a copy would still point at the original's buffer.
struct Evaluation {
    int error = MAC_ERR_SYNTAX;
    MAC_RESULT result{};
    char text[1024] = "";
};

// No callback: every call outside the built-in expressions is refused.
void evaluate(const std::string& text, Evaluation& e) {
    e.result = MAC_RESULT{MAC_TYPE_ANY, 0, 0, e.text, sizeof e.text};
    e.error = macExpression(text.c_str(), &e.result, nullptr, nullptr);
}

// Numbers are formatted here and any other result type is taken from the text buffer; 15
// significant digits turn 0.1 + 0.2 into "0.3".
std::string resultText(const Evaluation& e) {
    char number[64] = "";
    switch (e.result.type) {
    case MAC_TYPE_INTEGER:
        std::snprintf(number, sizeof number, "%ld", static_cast<long>(e.result.integer));
        break;
    case MAC_TYPE_DOUBLE:
        std::snprintf(number, sizeof number, "%.15g", e.result.real);
        break;
    default:
        return e.text;
    }
    return number;
}

} // namespace arc_field_defaults

bool arcLooksLikeMacroCall(const std::string& text) {
    const size_t open = text.find('(');
    // The npos test comes first, so back() is not reached for an empty text. "Date()" passes with
    // open = 4, "(1+2)" fails with open = 0, and "f1(2)" fails on the digit.
    return open != std::string::npos && open >= 1 && text.back() == ')' &&
           std::isalpha(static_cast<unsigned char>(text[open - 1]));
}

bool arcMacroProgramExists(const std::string& text) {
    const size_t separator = text.find("::");
    const std::string program = separator == std::string::npos ? text : text.substr(0, separator);
    char path[MAX_PATH];
    return modGetFullPath(program.c_str(), path, sizeof path) == 0;
}

bool arcMacroDefaultEvaluates(const std::string& text) {
    arc_field_defaults::Evaluation e;
    arc_field_defaults::evaluate(text, e);
    return e.error == MAC_OK;
}

ArcDefaultOutcome arcApplyDefaultText(const std::string& text, int type, VARIANT* value) {
    using namespace arc_field_defaults;
    if (text.empty() || (type != 4 && type != 7 && type != 8 && type != 10 && type != 12))
        return ArcDefaultOutcome::Plain;
    // Clearing comes after the type check, so unsupported types keep their value, and before every
    // later return, so a refusal leaves the variant empty. VariantClear needs an initialised
    // variant.
    VariantClear(value);
    // A date written as a date ("2024-03-05", "5.3.2024, 10:00") is that
    // date, not a subtraction or a division.
    if (type == 8 && arcUtil().TextToVariant(text, type, nullptr, value, false, false))
        return ArcDefaultOutcome::Plain;
    Evaluation e;
    evaluate(text, e);
    // Refusal must return before the fallback below, which would otherwise store the text of the
    // call as the value.
    if (e.error == MAC_ERR_REFUSED)
        return ArcDefaultOutcome::Refused;
    const bool evaluated = e.error == MAC_OK;
    // Only an integer result is stored directly in a long field; a real one such as 2.5 goes
    // through its text "2.5" to TextToVariant.
    if (evaluated && type == 4 && e.result.type == MAC_TYPE_INTEGER) {
        value->vt = VT_I4;
        value->lVal = e.result.integer;
    } else if (evaluated && type == 7 && e.result.type != MAC_TYPE_TEXT) {
        value->vt = VT_R8;
        value->dblVal = e.result.type == MAC_TYPE_INTEGER ? double(e.result.integer) : e.result.real;
    } else {
        arcUtil().TextToVariant(evaluated ? resultText(e) : text, type, nullptr, value, false, false);
    }
    return evaluated ? ArcDefaultOutcome::Evaluated : ArcDefaultOutcome::Plain;
}
