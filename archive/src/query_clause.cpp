/*
 * Turns a text typed for one field into a condition for the filter. The text is trimmed, a leading
 * operator is cut off, and the rest is tested against the field's type and written as a literal. A
 * fault is passed up through the fault pointer together with an empty result, so callers need both
 * to tell a fault from a text that was left empty.
 */
#include "query_clause.h"

#include <strings.h>

#include "fields.h"
#include "util.h"

namespace arc_query_clause {

constexpr const char* kBlanks = " \t\r\n";
constexpr int kLongType = 4, kDoubleType = 7, kDateType = 8, kTextType = 10, kMemoType = 12;

std::string leftTrimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(kBlanks);
    return first == std::string::npos ? std::string() : text.substr(first);
}

// Cuts the leading operator off text; "=" when it has none.
std::string takeOperator(std::string* text) {
    // The blank is part of the match, so "LIKE a" gives the operator "like" and the value "a",
    // while "likely" stays a value compared with "=".
    if (text->size() >= 5 && strncasecmp(text->c_str(), "like ", 5) == 0) {
        *text = leftTrimmed(text->substr(5));
        return "like";
    }
    // The two-character operators must come first: with ">" ahead of ">=", the text ">=5" would
    // leave "=5" as its value.
    for (const char* op : {"<>", ">=", "<=", ">", "<"}) {
        const std::string word(op);
        if (text->compare(0, word.size(), word) == 0) {
            *text = leftTrimmed(text->substr(word.size()));
            return word;
        }
    }
    return "=";
}

std::string stringLiteral(const std::string& value) {
    std::string literal = "'";
    for (char c : value) {
        literal += c;
        if (c == '\'') literal += '\'';
    }
    return literal + "'";
}

}  // namespace arc_query_clause

std::string arcTrimQueryText(const std::string& typed) {
    const std::string text = arc_query_clause::leftTrimmed(typed);
    // For a text of blanks only, find_last_not_of gives npos, and npos + 1 wraps to 0, which
    // yields an empty string.
    return text.substr(0, text.find_last_not_of(arc_query_clause::kBlanks) + 1);
}

std::string arcQueryValueLiteral(const ARC_FIELD& field, const std::string& value, bool warn,
                                 ArcQueryTextFault* fault) {
    using namespace arc_query_clause;
    *fault = ArcQueryTextFault::kNone;
    VARIANT converted;
    VariantInit(&converted);
    // The conversion serves only as a test; its result is thrown away and the literal is built
    // from the typed text.
    const bool converts = arcUtil().TextToVariant(value, field.type, field.name, &converted, warn, false);
    VariantClear(&converted);
    if (!converts) {
        *fault = ArcQueryTextFault::kValue;
        return "";
    }
    if (field.type == kTextType || field.type == kMemoType) return stringLiteral(value);
    if (field.type == kDateType) {
        std::string literal = CArcUtil::MakeSqlDateLiteral(value);
        if (literal.empty()) *fault = ArcQueryTextFault::kDate;
        return literal;
    }
    // Values of the other types are not checked by the conversion: only a
    // plain number goes into the clause as typed.
    double number = 0;
    if (field.type != kLongType && field.type != kDoubleType && !CArcUtil::ParseDouble(value, &number))
        return stringLiteral(value);
    return value;
}

// In a Long field named Qty, " >= 5 " is trimmed to ">= 5", split into ">=" and "5", and becomes
// "[Qty] >= 5".
std::string arcQueryCondition(const ARC_FIELD& field, const std::string& typed, ArcQueryTextFault* fault) {
    *fault = ArcQueryTextFault::kNone;
    std::string value = arcTrimQueryText(typed);
    if (value.empty()) return "";
    const std::string op = arc_query_clause::takeOperator(&value);
    const std::string literal = arcQueryValueLiteral(field, value, true, fault);
    if (literal.empty()) return "";
    return "[" + std::string(field.name) + "] " + op + " " + literal;
}
