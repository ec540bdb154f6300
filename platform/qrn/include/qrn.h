#pragma once
// QRN, the macro language interface: looking up the functions of macro
// programs (files of the product line's small macro language), asking for
// their prototypes and calling them.
//
// A macro program can call the language's own built-in functions and the
// functions that libraries registered as macro function groups with the
// plug-in host interface; nothing else. Every call runs within a step limit,
// so a program that loops ends with QRN_ERR_LIMIT.
//
// The language, in short:
//   // a comment to the end of the line
//   result cvtLoadImage(int buffer, text path)
//   {
//       var name = replaceExtension(path, ".tif");
//       if (imgLoad(buffer, name) == 0) { return 1; }
//       return 0;
//   }
// Types: int (a 64-bit integer), text, and result (an int returned as a
// status). Statements: var, assignment, if / else, while, return, calls.
// Operators: + - * / % (+ also joins texts), == != < <= > >=, && || !.
// Built-ins: length(t), left(t, n), right(t, n), find(t, part) (-1 when
// absent), replaceExtension(t, ext), number(t), textOf(n), and
// store(parameter, size, t), which copies t (cut to size - 1 bytes and
// ended by a zero) into the caller's buffer behind a text parameter.
#include <windows.h>

extern "C" {

// Type codes of prototypes.
#define QRN_TYPE_VOID 0
#define QRN_TYPE_INT 4
#define QRN_TYPE_RESULT 5
#define QRN_TYPE_TEXT 10

#define QRN_MAX_PARAMETERS 16

struct QRN_PROTOTYPE {
    WORD returnType;
    WORD count;
    WORD types[QRN_MAX_PARAMETERS];
};

// An argument of a call: a number, or a text (with the size of the buffer
// behind it when the function may store into it; 0 for a read-only text).
struct QRN_VALUE {
    WORD type;
    LONG_PTR number;
    LPSTR text;
    DWORD textSize;
};

typedef struct QRN_PROC__* HQRNPROC;
typedef void (*QRN_PROTOTYPEPROC)(const QRN_PROTOTYPE* prototype, void* context);

// Requests of QRN_CallMacroLanguage.
#define QRN_QUERY_PROTOTYPE 1  // module and name: the prototype goes to the callback
#define QRN_CALL 2             // proc: call it with the arguments

struct QRN_REQUEST {
    DWORD request;
    LPCSTR module;  // the program's path (QRN_QUERY_PROTOTYPE)
    LPCSTR name;    // the function's name (QRN_QUERY_PROTOTYPE)
    HQRNPROC proc;  // QRN_CALL
    QRN_PROTOTYPEPROC callback;
    void* context;
    int argumentCount;
    QRN_VALUE* arguments;
};

// Results of QRN_CallMacroLanguage: the function's result in the low 16
// bits (0 for a query), an error in the high 16 bits.
#define QRN_ERR_NONE 0
#define QRN_ERR_OPEN 1       // the program cannot be read
#define QRN_ERR_SYNTAX 2     // the program is not valid
#define QRN_ERR_MISSING 3    // no such function
#define QRN_ERR_ARGUMENTS 4  // the arguments do not match the prototype
#define QRN_ERR_RUNTIME 5    // an unknown name, a wrong type, division by zero
#define QRN_ERR_LIMIT 6      // the step, depth or text limit was reached
#define QRN_ERR_REQUEST 7    // a request the interface does not know
#define QRN_MAKE_RESULT(error, value) ((DWORD(error) << 16) | (DWORD(value) & 0xFFFF))

// The function `name` of the program at `module`; 0 when the program cannot
// be read or has no such function. Release with QRN_FreeProcAddress.
HQRNPROC QRN_GetProcAddress(LPCSTR module, LPCSTR name);
void QRN_FreeProcAddress(HQRNPROC proc);
DWORD QRN_CallMacroLanguage(const QRN_REQUEST* request);
// TRUE when both prototypes have the same return and parameter types.
BOOL QRN_SamePrototype(const QRN_PROTOTYPE* a, const QRN_PROTOTYPE* b);

}  // extern "C"
