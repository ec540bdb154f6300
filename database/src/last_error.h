#pragma once
// The layer's one last error: an error number and its text, replaced only
// when a call fails inside the engine.
#include <string>

namespace zyldb {
void setLastError(int number, const std::string& text);
}  // namespace zyldb
