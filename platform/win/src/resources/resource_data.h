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

// How many bytes a reader of a template may read from `data`: to the end of
// the module resource it points into, or without limit (SIZE_MAX) for
// memory that is no resource (a template the caller built).
size_t resourceBytesFrom(const void* data);

}  // namespace orv_win_res
