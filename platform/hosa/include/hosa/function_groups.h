#pragma once
// The macro function groups registered with the host, for the macro
// language to call by name.
#include <string>
#include <vector>

namespace hosa {

struct MacroPrototype {
    std::string returnType;
    std::string name;
    std::string parameters;  // the text between the parentheses
};

struct FunctionGroup {
    std::string moduleName;
    unsigned resourceId = 0;
    std::vector<MacroPrototype> functions;
};

// Declarations "type name(parameters);" one or more per text; lines that
// start with // are comments.
std::vector<MacroPrototype> parsePrototypes(const std::string& text);

// The groups registered so far, in registration order.
std::vector<FunctionGroup> functionGroups();

}  // namespace hosa
