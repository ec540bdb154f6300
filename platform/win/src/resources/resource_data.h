#pragma once
// Resources of modules for the other areas of the system interface.
//
// Each module's ".rsrc" section is read from its file once and kept for the
// life of the process, so the bytes handed out never move or vanish.
#include <optional>
#include <span>

#include "win/kernel.h"

namespace orv_win_res {

// The bytes of a resource of `module` (NULL: the program). `type` and
// `name` are MAKEINTRESOURCE numbers, "#n" or names; `language` 0 picks as
// FindResource does. nullopt with the Windows last error set when missing.
std::optional<std::span<const BYTE>> resourceBytes(HMODULE module, LPCSTR type, LPCSTR name, WORD language = 0);

}  // namespace orv_win_res
