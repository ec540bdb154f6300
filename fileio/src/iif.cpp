// Macro-language image files (IIF): programs that offer cvtGetProps,
// cvtLoadImage and cvtSaveImage, called through the macro language
// interface.
#include "library.h"

#include <qrn.h>

#include <cstdio>

namespace zylfile {

namespace {

// Each exported call treats the path in its record as a program and reaches it through QRN
// requests. cvtCheckIIF requires a cvtGetProps of the right prototype, calls it with the record's
// text fields, then notes in the record's flags which image functions exist. cvtLoadIIF and
// cvtSaveIIF differ only in the name they pass to runImageFunction. In a request's DWORD result a
// nonzero high word means that the call itself failed; the low word is the function's own value.
const QRN_PROTOTYPE kGetProps = {QRN_TYPE_RESULT, 4, {QRN_TYPE_TEXT, QRN_TYPE_INT, QRN_TYPE_TEXT, QRN_TYPE_INT}};
const QRN_PROTOTYPE kLoadSave = {QRN_TYPE_RESULT, 2, {QRN_TYPE_INT, QRN_TYPE_TEXT}};

struct PrototypeCheck {
    const QRN_PROTOTYPE* expected;
    bool matches = false;
};

void comparePrototype(const QRN_PROTOTYPE* reported, void* context)
{
    auto* check = static_cast<PrototypeCheck*>(context);
    check->matches = QRN_SamePrototype(check->expected, reported) != FALSE;
}

// 0 when the program offers `name` with the expected prototype, else 17.
WORD checkPrototype(LPCSTR path, LPCSTR name, const QRN_PROTOTYPE& expected)
{
    // The callback writes into this local, which is read as soon as the request returns. If no
    // prototype is reported, matches stays false and the function counts as not offered.
    PrototypeCheck check{&expected};
    QRN_REQUEST query{QRN_QUERY_PROTOTYPE, path, name, nullptr, &comparePrototype, &check, 0, nullptr};
    DWORD result = QRN_CallMacroLanguage(&query);
    return (result >> 16) == 0 && check.matches ? CVT_OK : CVT_MACRO_FUNCTION;
}

DWORD callProc(HQRNPROC proc, QRN_VALUE* arguments, int count)
{
    QRN_REQUEST call{QRN_CALL, nullptr, nullptr, proc, nullptr, nullptr, count, arguments};
    return QRN_CallMacroLanguage(&call);
}

// cvtLoadIIF and cvtSaveIIF: the function called with the buffer and the
// program's path; its result 0 is success (0), 1 failure (16), others 15.
WORD runImageFunction(WORD buffer, tagCVT_IIF* record, LPCSTR name)
{
    setLastError(CVT_OK);
    if (record == nullptr)
        return setLastError(CVT_MACRO_FORMAT);
    record->path[MAX_PATH - 1] = '\0';
    // Opening the file tells a program that cannot be read (CVT_MACRO_FORMAT) from one that lacks
    // the function (CVT_MACRO_FUNCTION).
    FILE* file = std::fopen(record->path, "rb");
    if (file == nullptr)
        return setLastError(CVT_MACRO_FORMAT);
    std::fclose(file);
    HQRNPROC proc = QRN_GetProcAddress(record->path, name);
    if (proc == nullptr)
        return setLastError(CVT_MACRO_FUNCTION);
    // The order and types must agree with kLoadSave; the prototype is compared in cvtCheckIIF, not
    // again here.
    QRN_VALUE arguments[2] = {{QRN_TYPE_INT, buffer, nullptr, 0}, {QRN_TYPE_TEXT, 0, record->path, 0}};
    DWORD result = callProc(proc, arguments, 2);
    QRN_FreeProcAddress(proc);
    if (result >> 16)
        return setLastError(CVT_MACRO_FUNCTION);
    WORD value = WORD(result & 0xFFFF);
    return setLastError(value == 0 ? CVT_OK : value == 1 ? CVT_NOT_LOADED : CVT_MACRO_FORMAT);
}

}  // namespace

}  // namespace zylfile

using namespace zylfile;

extern "C" WORD cvtCheckIIF(tagCVT_IIF* record)
{
    setLastError(CVT_OK);
    if (record == nullptr)
        return setLastError(CVT_MACRO_FUNCTION);
    // Cleared before the program is examined, so a refused one does not keep the marks of an
    // earlier check.
    record->flags &= ~DWORD(3);
    record->path[MAX_PATH - 1] = '\0';
    if (checkPrototype(record->path, "cvtGetProps", kGetProps) != CVT_OK)
        return setLastError(CVT_MACRO_FUNCTION);
    HQRNPROC proc = QRN_GetProcAddress(record->path, "cvtGetProps");
    if (proc == nullptr)
        return setLastError(CVT_MACRO_FUNCTION);
    QRN_VALUE arguments[4] = {{QRN_TYPE_TEXT, 0, record->text1, sizeof record->text1},
                              {QRN_TYPE_INT, 256, nullptr, 0},
                              {QRN_TYPE_TEXT, 0, record->text2, sizeof record->text2},
                              {QRN_TYPE_INT, 100, nullptr, 0}};
    DWORD result = callProc(proc, arguments, 4);
    QRN_FreeProcAddress(proc);
    // Here a low word of 0 is failure, the reverse of the image functions, where 0 is success.
    if ((result >> 16) != 0 || (result & 0xFFFF) == 0)
        return setLastError(CVT_MACRO_FUNCTION);
    // A missing image function is no error: its flag stays clear and the last error stays CVT_OK.
    // A program that can only load ends with 1 in the two low bits.
    if (checkPrototype(record->path, "cvtLoadImage", kLoadSave) == CVT_OK)
        record->flags |= 1;
    if (checkPrototype(record->path, "cvtSaveImage", kLoadSave) == CVT_OK)
        record->flags |= 2;
    return CVT_OK;
}

extern "C" WORD cvtLoadIIF(WORD buffer, DWORD, tagCVT_IIF* record)
{
    return runImageFunction(buffer, record, "cvtLoadImage");
}

extern "C" WORD cvtSaveIIF(WORD buffer, DWORD, tagCVT_IIF* record)
{
    return runImageFunction(buffer, record, "cvtSaveImage");
}
