// The script verb `call MODULE FUNCTION [ARG…]`: calls an export of a loaded
// module by name, as another module that binds it by name would, and prints
// its result. Arguments: whole numbers, decimal numbers (a point or an
// exponent: passed as double), "texts" (passed as a pointer to the text),
// `null`, and the name of a function called earlier in the script, which
// passes the result that call returned (a handle, say). An export that
// raises a module's error prints its code and location; the script goes on.
#include <windows.h>

#include <cctype>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "script_runner.h"
#include "script_verbs.h"
#include "script_verbs_call.h"
#include "zylutil/exceptions.h"

namespace host {
namespace {

// The exports take their arguments as the x86-64 System V and AArch64
// calling conventions pass them: whole numbers and pointers in order in the
// integer registers, decimal numbers in order in the floating-point
// registers, each sequence counted on its own. One call with six of the
// first kind and eight of the second therefore reaches an export of any
// mix of them, the values it does not take going unread.
constexpr size_t kWholeSlots = 6;
constexpr size_t kDecimalSlots = 8;
using AnyExport = intptr_t (*)(intptr_t, intptr_t, intptr_t, intptr_t, intptr_t, intptr_t, double, double, double,
                               double, double, double, double, double);

// The result of the last call of each function, by its name.
std::map<std::string, intptr_t> g_results;

bool isName(const std::string& word) {
    if (word.empty() || !(std::isalpha(static_cast<unsigned char>(word[0])) || word[0] == '_')) return false;
    for (char c : word)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
    return true;
}

std::optional<double> parseDecimal(const std::string& text) {
    if (text.find_first_of(".eE") == std::string::npos || text.find("0x") != std::string::npos) return std::nullopt;
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (end == text.c_str() || *end != '\0') return std::nullopt;
    return value;
}

// What an argument word is.
enum class Kind { Text, Null, Whole, Decimal, Result, Unknown };

Kind kindOf(const ScriptCommand& command, size_t i) {
    const std::string& word = command.args[i];
    if (command.quoted[i]) return Kind::Text;
    if (word == "null") return Kind::Null;
    if (parseScriptNumber(word, INT32_MIN, UINT32_MAX)) return Kind::Whole;
    if (parseDecimal(word)) return Kind::Decimal;
    return isName(word) ? Kind::Result : Kind::Unknown;
}

std::string describe(const ScriptCommand& command, size_t i) {
    return "argument " + std::to_string(i - 1) + " '" + command.args[i] + "'";
}

// The arguments (from the third word on) fit the registers.
std::string checkCall(const ScriptCommand& command) {
    if (!isName(command.args[1])) return "'" + command.args[1] + "' is no function name";
    size_t whole = 0, decimal = 0;
    for (size_t i = 2; i < command.args.size(); ++i) {
        const Kind kind = kindOf(command, i);
        if (kind == Kind::Unknown)
            return describe(command, i) + " is no number, text in double quotes, null or function name";
        ++(kind == Kind::Decimal ? decimal : whole);
    }
    if (whole > kWholeSlots || decimal > kDecimalSlots)
        return "at most " + std::to_string(kWholeSlots) + " whole-number, text, null or result arguments and " +
               std::to_string(kDecimalSlots) + " decimal ones";
    return {};
}

bool runCall(ScriptRunner& runner, const ScriptCommand& command) {
    const std::string& module = command.args[0];
    const std::string& function = command.args[1];
    HMODULE handle = ::GetModuleHandle(module.c_str());
    if (!handle) return runner.Fail("the module " + module + " is not loaded");
    auto target = reinterpret_cast<AnyExport>(::GetProcAddress(handle, function.c_str()));
    if (!target) return runner.Fail("the module " + module + " exports no " + function);
    std::vector<intptr_t> w;
    std::vector<double> d;
    for (size_t i = 2; i < command.args.size(); ++i) {
        const std::string& word = command.args[i];
        switch (kindOf(command, i)) {
            case Kind::Text: w.push_back(reinterpret_cast<intptr_t>(word.c_str())); break;
            case Kind::Whole: w.push_back(static_cast<intptr_t>(*parseScriptNumber(word, INT32_MIN, UINT32_MAX))); break;
            case Kind::Decimal: d.push_back(*parseDecimal(word)); break;
            case Kind::Result: {
                const auto earlier = callResult(word);
                if (!earlier) return runner.Fail(describe(command, i) + " names no function called before");
                w.push_back(*earlier);
                break;
            }
            default: w.push_back(0); break;
        }
    }
    w.resize(kWholeSlots, 0);
    d.resize(kDecimalSlots, 0.0);
    intptr_t result = 0;
    try {
        result = target(w[0], w[1], w[2], w[3], w[4], w[5], d[0], d[1], d[2], d[3], d[4], d[5], d[6], d[7]);
    } catch (CZylException* e) {
        // A module's error is the call's answer, as a failure result is.
        char code[16];
        std::snprintf(code, sizeof code, "0x%08X", static_cast<unsigned>(e->GetErrorCode()));
        runner.Out() << "call " << function << " raised " << code << " at " << e->GetErrorLocation() << "\n";
        e->Delete();
        return runner.Settle() || runner.Fail("the application quit");
    }
    g_results[function] = result;
    if (!runner.Settle()) return runner.Fail("the application quit");
    // The exports answer whole numbers of 32 bits at most (handles are
    // passed on by name, not read).
    runner.Out() << "call " << function << " = " << static_cast<int32_t>(result) << "\n";
    return true;
}

const bool kCallVerbRegistered = addScriptVerbs({
    {"call", 2, -1, false, &checkCall, &runCall},
});

}  // namespace

std::optional<intptr_t> callResult(const std::string& function) {
    const auto found = g_results.find(function);
    if (found == g_results.end()) return std::nullopt;
    return found->second;
}
}  // namespace host
