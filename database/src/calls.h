#pragma once
// How every exported function runs: inside the utility library's scope
// guard, with engine errors caught, kept as the last error and returned.
#include <functional>
#include <string>

#include "zylutil/crt_saver.h"
#include "handles.h"

namespace zyldb {

// Keeps an engine error as the last error and returns its number.
int captureError(const CdbException& e);

// Runs the engine work; 0, or the captured engine error.
int engineCall(const std::function<void()>& work);

inline std::string text(LPCSTR s) { return s ? s : ""; }

}  // namespace zyldb
