// The four calls of the macro language interface.
#include "language.h"

#include <fstream>
#include <iterator>
#include <sstream>

// Each entry point turns paths, names and requests into calls on a parsed program and reports
// errors as codes. A program is read and parsed again for each lookup or prototype query. A handle
// from a lookup keeps its parsed program until it is freed, so calls through it do not touch the
// file again.
struct QRN_PROC__ {
    std::shared_ptr<qrn::Program> program;
    // Points into the program, so it is valid only as long as the pointer above holds that
    // program.
    const qrn::Function* function;
};

namespace {

// Macro programs are small text files; larger ones are refused.
constexpr std::streamoff kProgramLimit = 1 << 20;

// The error starts as QRN_ERR_OPEN, so the early returns need not set it; a parse failure replaces
// it with the parser's own code.
std::shared_ptr<qrn::Program> loadProgram(LPCSTR path, int& error)
{
    error = QRN_ERR_OPEN;
    if (path == nullptr)
        return nullptr;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return nullptr;
    in.seekg(0, std::ios::end);
    // A negative position means the size could not be found. Exactly 1 << 20 bytes is still
    // accepted.
    if (in.tellg() < 0 || in.tellg() > kProgramLimit)
        return nullptr;
    in.seekg(0);
    std::string source((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    try {
        auto program = qrn::parseProgram(source);
        error = QRN_ERR_NONE;
        return program;
    } catch (const qrn::LanguageError& e) {
        error = e.code;
        return nullptr;
    }
}

}  // namespace

extern "C" HQRNPROC QRN_GetProcAddress(LPCSTR module, LPCSTR name)
{
    int error = 0;
    auto program = loadProgram(module, error);
    const qrn::Function* function = program && name != nullptr ? program->find(name) : nullptr;
    if (function == nullptr)
        return nullptr;
    return new QRN_PROC__{program, function};
}

extern "C" void QRN_FreeProcAddress(HQRNPROC proc)
{
    delete proc;
}

extern "C" DWORD QRN_CallMacroLanguage(const QRN_REQUEST* request)
{
    if (request == nullptr)
        return QRN_MAKE_RESULT(QRN_ERR_REQUEST, 0);
    if (request->request == QRN_QUERY_PROTOTYPE) {
        int error = 0;
        auto program = loadProgram(request->module, error);
        if (!program)
            return QRN_MAKE_RESULT(error, 0);
        const qrn::Function* function = request->name != nullptr ? program->find(request->name) : nullptr;
        if (function == nullptr)
            return QRN_MAKE_RESULT(QRN_ERR_MISSING, 0);
        // The prototype is a local copy: the callback must copy what it wants to keep.
        QRN_PROTOTYPE prototype = function->prototype();
        if (request->callback != nullptr)
            request->callback(&prototype, request->context);
        return QRN_MAKE_RESULT(QRN_ERR_NONE, 0);
    }
    if (request->request == QRN_CALL) {
        if (request->proc == nullptr)
            return QRN_MAKE_RESULT(QRN_ERR_MISSING, 0);
        try {
            int64_t result = qrn::callFunction(*request->proc->program, *request->proc->function, request->arguments,
                                               request->argumentCount);
            // Only the low 16 bits survive: -1 arrives as 0xFFFF and 70000 as 4464.
            return QRN_MAKE_RESULT(QRN_ERR_NONE, result);
        } catch (const qrn::LanguageError& e) {
            OutputDebugString(("macro program: " + std::string(e.what()) + "\n").c_str());
            return QRN_MAKE_RESULT(e.code, 0);
        }
    }
    return QRN_MAKE_RESULT(QRN_ERR_REQUEST, 0);
}

extern "C" BOOL QRN_SamePrototype(const QRN_PROTOTYPE* a, const QRN_PROTOTYPE* b)
{
    // The count is checked against the array's size before the loop indexes by it.
    if (a == nullptr || b == nullptr || a->returnType != b->returnType || a->count != b->count ||
        a->count > QRN_MAX_PARAMETERS)
        return FALSE;
    for (int i = 0; i < a->count; ++i)
        if (a->types[i] != b->types[i])
            return FALSE;
    return TRUE;
}
