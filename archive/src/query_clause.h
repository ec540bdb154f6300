#pragma once
// The condition that one text typed into the query form makes for a field:
// an optional leading operator ("like ", "<>", ">=", "<=", ">", "<"; "="
// without one) and a value of the field's type.
#include <string>

struct ARC_FIELD;

enum class ArcQueryTextFault {
    kNone,
    kValue,  // the value does not convert into the field's type (warned)
    kDate,   // a date field's value makes no date condition (not warned)
};

// The condition "[column] operator value" for typed, or "" for a text that
// is empty after trimming. Texts and memos become string literals with
// their quotes doubled, dates the engine's date literal; other values stay
// as typed. On a fault the result is "" and fault says why.
std::string arcQueryCondition(const ARC_FIELD& field, const std::string& typed, ArcQueryTextFault* fault);

// The literal of a value for a field's column in a condition: texts and
// memos as string literals with their quotes doubled, dates as the engine's
// date literal, numbers as typed once they were checked (any other text as a
// string literal). "" with fault set when the value does not fit the field's
// type (warned about when warn is set).
std::string arcQueryValueLiteral(const ARC_FIELD& field, const std::string& value, bool warn,
                                 ArcQueryTextFault* fault);

// typed without leading and trailing spaces, tabs and line breaks.
std::string arcTrimQueryText(const std::string& typed);
