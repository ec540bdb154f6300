#pragma once
// Writing a file beside its place and moving it there once complete, so
// that a failed write leaves what was there before.
#include <functional>

namespace zylbase {

// Runs `write` on a new temporary file in the folder of `path` whose name
// ends in the same extension (writers choose their format by it); when it
// succeeds, the file takes the place of `path` (with the mode of the file it
// replaces, or the mode new files get). False when the folder takes no new
// file, `write` fails or the move fails; the temporary file is gone then
// and the problem is set (imgSetFileProblem) unless `write` set one.
bool replaceFile(const char* path, const std::function<bool(const char* temporary)>& write);

}  // namespace zylbase
