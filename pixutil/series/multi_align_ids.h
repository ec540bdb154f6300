#pragma once
// Texts of the multi-point alignment (language-relative).
#include <windows.h>

namespace pixutil {

// The pairs assigned give very different rotations or zooms.
constexpr UINT kMultiAlignPairsDisagree = 646;

}  // namespace pixutil
