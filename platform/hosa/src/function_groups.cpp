/*
 * Keeps a list of function groups, each read from a text resource of C prototypes in a module.
 * Registration loads the resource, lets parsePrototypes split it into return type, name and
 * parameter text, and appends the group only when at least one prototype was read. Groups are not
 * checked for duplicates, and each unregister call removes the first match; readers get a copy of
 * the list.
 */
#include <strings.h>

#include <cctype>
#include <sstream>

#include "hosa/function_groups.h"
#include "hosa/hosa.h"

namespace hosa {
namespace {

// Never destroyed: libraries unregister from their own exit code, which may
// run after this library's static objects are gone.
std::vector<FunctionGroup>& groups() {
    static auto* list = new std::vector<FunctionGroup>;
    return *list;
}

std::string trim(const std::string& s) {
    const size_t a = s.find_first_not_of(" \t\r\n");
    if (a == std::string::npos) return {};
    return s.substr(a, s.find_last_not_of(" \t\r\n") - a + 1);
}

}  // namespace

std::vector<MacroPrototype> parsePrototypes(const std::string& text) {
    std::string code;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        // Comment lines go before the text is split at ';', so a semicolon inside one cannot end a
        // declaration.
        if (trim(line).rfind("//", 0) == 0) continue;
        code += line + "\n";
    }
    std::vector<MacroPrototype> out;
    size_t at = 0;
    for (size_t end; (end = code.find(';', at)) != std::string::npos; at = end + 1) {
        const std::string decl = trim(code.substr(at, end - at));
        const size_t open = decl.find('('), close = decl.rfind(')');
        if (open == std::string::npos || close == std::string::npos || close < open) continue;
        const std::string head = trim(decl.substr(0, open));
        // The name begins after the last blank or '*': "char* Foo(int a)" gives "char*", "Foo" and
        // "int a". A head without either, such as "Foo", has no return type and is skipped.
        const size_t split = head.find_last_of(" \t\r\n*");
        if (split == std::string::npos) continue;
        out.push_back({trim(head.substr(0, split + 1)), head.substr(split + 1), trim(decl.substr(open + 1, close - open - 1))});
    }
    return out;
}

std::vector<FunctionGroup> functionGroups() { return groups(); }

}  // namespace hosa

BOOL HOSARegisterFunctionsGroup(LPCSTR moduleName, UINT resourceId, HINSTANCE instance, DWORD, DWORD) {
    if (!moduleName) return FALSE;
    HRSRC found = FindResource(instance, MAKEINTRESOURCE(resourceId), MAKEINTRESOURCE(HOSA_RT_FUNCTIONS));
    if (!found) return FALSE;
    const auto* bytes = static_cast<const char*>(LockResource(LoadResource(instance, found)));
    if (!bytes) return FALSE;
    // The length comes from the resource's size, as its text need not end in a null character.
    hosa::FunctionGroup group{moduleName, resourceId,
                              hosa::parsePrototypes(std::string(bytes, SizeofResource(instance, found)))};
    if (group.functions.empty()) return FALSE;
    hosa::groups().push_back(std::move(group));
    return TRUE;
}

BOOL HOSAUnregisterFunctionsGroup(LPCSTR name) {
    if (!name) return FALSE;
    auto& list = hosa::groups();
    for (auto it = list.begin(); it != list.end(); ++it) {
        // The name may be the module's, in any letter case, or exactly that of one function;
        // either way the whole group goes.
        bool match = strcasecmp(it->moduleName.c_str(), name) == 0;
        for (const auto& f : it->functions) match |= f.name == name;
        if (match) {
            list.erase(it);
            return TRUE;
        }
    }
    return FALSE;
}
