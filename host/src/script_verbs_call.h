#pragma once
// The results of the script's `call` commands, for the verbs that show them.
#include <cstdint>
#include <optional>
#include <string>

namespace host {

// The result of the last call of the function of that name; empty when the
// script has not called it.
std::optional<intptr_t> callResult(const std::string& function);

}  // namespace host
