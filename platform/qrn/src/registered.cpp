// Binding registered macro functions: the group's prototype text says how
// each parameter is passed; integers and read-only texts go in the integer
// registers of the platform's calling convention.
#include "registered.h"

#include "language.h"

#include <hosa/function_groups.h>

#include <windows.h>

#include <sstream>

namespace qrn {

namespace {

// Carries a macro program's call to a function exported by a library. callRegistered() looks the
// name up in the registered groups, splits the declared parameter text, checks the arguments
// against it, and only then loads the library and calls the function through a generic pointer.
// passingOf() decides for parameters and return type alike what can be passed, and resultOf() cuts
// the returned register to the declared width. Nothing is kept between calls: lookup and loading
// are repeated each time.
enum class Passing { Integer, Text, Unsupported };

std::string trimmed(const std::string& s)
{
    // A string of blanks alone gives an empty one; the test is needed because substr() would throw
    // on npos.
    size_t a = s.find_first_not_of(" \t\r\n");
    return a == std::string::npos ? "" : s.substr(a, s.find_last_not_of(" \t\r\n") - a + 1);
}

// How a declared C type is passed: read-only text pointers as texts,
// integer types as integers, anything else not at all.
Passing passingOf(const std::string& declaration)
{
    // The added spaces let " LPCSTR " match as a whole word at either end. The text types must be
    // tested first, since they also contain "LP" or '*', which mean Unsupported below.
    std::string d = " " + declaration + " ";
    for (const char* t : {" LPCSTR ", " LPCTSTR ", "const char*", "const char *"})
        if (d.find(t) != std::string::npos)
            return Passing::Text;
    if (d.find('*') != std::string::npos || d.find("LP") != std::string::npos || d.find("double") != std::string::npos ||
        d.find("float") != std::string::npos || d.find("[") != std::string::npos)
        return Passing::Unsupported;
    return Passing::Integer;
}

struct Binding {
    std::string module;
    hosa::MacroPrototype prototype;
};

bool findBinding(const std::string& name, Binding& out)
{
    // The first group that declares the name wins; without a match, out is left as it was.
    for (const hosa::FunctionGroup& group : hosa::functionGroups())
        for (const hosa::MacroPrototype& f : group.functions)
            if (f.name == name) {
                out = {group.moduleName, f};
                return true;
            }
    return false;
}

// The integer result as the declared return type gives it.
int64_t resultOf(intptr_t raw, const std::string& type)
{
    // The spaces keep " WORD " from matching inside DWORD. Narrow results are cut because the
    // upper bits of the register need not be meaningful: a WORD of 0xFFFF gives 65535, while an
    // int with all bits set gives -1.
    std::string t = " " + type + " ";
    if (t.find(" WORD ") != std::string::npos || t.find(" USHORT ") != std::string::npos)
        return uint16_t(raw);
    if (t.find(" BYTE ") != std::string::npos)
        return uint8_t(raw);
    if (t.find(" void ") != std::string::npos)
        return 0;
    if (t.find(" DWORD ") != std::string::npos || t.find(" UINT ") != std::string::npos)
        return uint32_t(raw);
    return int32_t(raw);
}

}  // namespace

bool isRegistered(const std::string& name)
{
    Binding b;
    return findBinding(name, b);
}

int64_t callRegistered(const std::string& name, const std::vector<Argument>& arguments)
{
    Binding binding;
    if (!findBinding(name, binding))
        throw LanguageError(QRN_ERR_RUNTIME, "no function " + name);
    std::vector<std::string> declared;
    std::string parameters = trimmed(binding.prototype.parameters);
    // Both an empty list and "void" mean no parameters; otherwise "void" would count as one.
    if (!parameters.empty() && parameters != "void") {
        std::stringstream list(parameters);
        for (std::string p; std::getline(list, p, ',');)
            declared.push_back(trimmed(p));
    }
    if (declared.size() != arguments.size())
        throw LanguageError(QRN_ERR_ARGUMENTS, name + " takes " + std::to_string(declared.size()) + " arguments");
    if (declared.size() > 8 || passingOf(binding.prototype.returnType) != Passing::Integer)
        throw LanguageError(QRN_ERR_RUNTIME, name + " cannot be called from a macro program");
    // The text pointers stored here point into the caller's arguments, which outlive the call.
    // Slots without a parameter stay zero.
    intptr_t values[8] = {};
    for (size_t i = 0; i < declared.size(); ++i) {
        Passing passing = passingOf(declared[i]);
        if (passing == Passing::Unsupported)
            throw LanguageError(QRN_ERR_RUNTIME, name + " cannot be called from a macro program");
        if ((passing == Passing::Text) != arguments[i].isText)
            throw LanguageError(QRN_ERR_ARGUMENTS, name + ": argument " + std::to_string(i + 1) + " has the wrong type");
        values[i] = passing == Passing::Text ? reinterpret_cast<intptr_t>(arguments[i].text.c_str())
                                             : intptr_t(arguments[i].number);
    }
    HMODULE module = LoadLibrary(binding.module.c_str());
    FARPROC entry = module != nullptr ? GetProcAddress(module, name.c_str()) : nullptr;
    if (entry == nullptr) {
        if (module != nullptr)
            FreeLibrary(module);
        throw LanguageError(QRN_ERR_RUNTIME, name + " is not offered by " + binding.module);
    }
    using Call = intptr_t (*)(intptr_t, intptr_t, intptr_t, intptr_t, intptr_t, intptr_t, intptr_t, intptr_t);
    // All eight values are passed whatever the prototype says; a function with fewer parameters
    // does not look at the rest.
    intptr_t raw = reinterpret_cast<Call>(entry)(values[0], values[1], values[2], values[3], values[4], values[5],
                                                 values[6], values[7]);
    // Balances the LoadLibrary above. The result is a plain number by now, so it does not depend
    // on the library staying loaded.
    FreeLibrary(module);
    return resultOf(raw, binding.prototype.returnType);
}

}  // namespace qrn
