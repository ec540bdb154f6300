#pragma once
// Default texts of fields, evaluated for new records. A default text comes
// from the archive database, which other stations and users with structure
// rights can change, so it is evaluated only as a side-effect-free
// expression (dates, times, counters, arithmetic, text functions): a call of
// anything else leaves the field empty.
#include <string>

#include "dao/variant.h"

// Whether a default text is written like a macro call: a '(' after its
// first character, a letter just before the first '(' and a ')' at the end.
bool arcLooksLikeMacroCall(const std::string& text);

// Whether a macro-call default names a macro program that exists: the part
// before "::" (leading blanks ignored) as the base library's program name.
bool arcMacroProgramExists(const std::string& text);

// The outcome of evaluating a default text.
enum class ArcDefaultOutcome {
    Evaluated, // the expression's value
    Plain,     // no expression: the text itself
    Refused,   // a call outside the safe expressions: no value
};

// Evaluates a default text and stores the value in `value` by the field's
// type (a date field takes a text that reads as a date as it is) (4 long, 7 double, 8 date with its first ',' removed,
// 10 text, 12 memo): an integer or real result directly, a text converted. A text that does not convert, and a refused
// call, leave the variant empty; an empty text and other types leave it unchanged.
ArcDefaultOutcome arcApplyDefaultText(const std::string& text, int type, VARIANT* value);

// Evaluates a macro-call default at once: true when it gives a value.
bool arcMacroDefaultEvaluates(const std::string& text);
