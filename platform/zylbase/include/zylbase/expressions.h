#pragma once
// Expressions of the macro language, evaluated from a text (field defaults,
// small computed values). The expression language: numbers (integer or
// real), "quoted texts", + - * / % (+ also joins texts), parentheses,
// comparisons (== != < <= > >=, answering 1 or 0) and calls.
//
// Built-in functions without side effects (always allowed):
//   date()  today's date as a text "YYYY-MM-DD"; time() the time "hh:mm:ss";
//   now()  both, "YYYY-MM-DD hh:mm:ss"; year(), month(), day(), hour(),
//   minute(), second() of now; counter() 1, 2, 3, ... per process;
//   length(t), left(t, n), right(t, n), mid(t, start, n), find(t, part)
//   (-1 when absent), upper(t), lower(t), trim(t), number(t), textOf(n),
//   round(x), abs(x), min(a, b), max(a, b).
// Any other call is first put to the caller's callback, which may refuse it
// (MAC_ERR_REFUSED). Of those, "program::function(arguments)" runs a
// function of a macro program (modGetFullPath finds the program); other
// names are unknown (MAC_ERR_RUNTIME).
#include <windows.h>

extern "C" {

// Result types.
#define MAC_TYPE_INTEGER 5
#define MAC_TYPE_DOUBLE 8
#define MAC_TYPE_TEXT 10
#define MAC_TYPE_ANY 255

// Results of macExpression.
#define MAC_OK 0
#define MAC_ERR_SYNTAX 1   // the text is no expression
#define MAC_ERR_RUNTIME 2  // a wrong type, a division by zero, an unknown name, a failed call
#define MAC_ERR_REFUSED 3  // a call the callback refused
#define MAC_ERR_ARGUMENT 4 // a null expression or result

// Asked before a call outside the built-in functions, with the function's
// name ("program::function" or "name"); TRUE lets it go on. Without a
// callback such calls are refused.
typedef BOOL (*MACCALLPROC)(LPCSTR function, void* context);

struct MAC_RESULT {
    WORD type;    // on entry the wanted type (MAC_TYPE_ANY: the natural one); on
                  // exit the result's type
    LONG integer; // MAC_TYPE_INTEGER
    double real;  // MAC_TYPE_DOUBLE
    LPSTR text;   // MAC_TYPE_TEXT: the caller's buffer, cut to textSize - 1 and
                  // ended by a zero
    DWORD textSize;
};

// Evaluates `expression`. With a wanted type other than MAC_TYPE_ANY the
// result is converted to it (a text that is no number fails). MAC_OK or a
// MAC_ERR_ code; the result is left as it was on failure.
int macExpression(LPCSTR expression, MAC_RESULT* result, MACCALLPROC callback, void* context);

} // extern "C"
