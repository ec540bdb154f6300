#pragma once
// Calls from macro programs into the functions that libraries registered
// as macro function groups.
#include <cstdint>
#include <string>
#include <vector>

namespace qrn {

struct Argument {
    bool isText;
    int64_t number;
    std::string text;
};

// True when a registered group declares `name`.
bool isRegistered(const std::string& name);
// Calls the registered function `name` (its library loaded from the
// program's folder) with numbers and read-only texts as its prototype
// declares them. Throws LanguageError for prototypes it cannot call
// (floating-point values, writable buffers, more than 8 parameters) or
// arguments that do not fit them.
int64_t callRegistered(const std::string& name, const std::vector<Argument>& arguments);

}  // namespace qrn
