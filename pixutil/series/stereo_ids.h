#pragma once
// Texts of the stereo images (language-relative).
#include <windows.h>

namespace pixutil {

constexpr UINT kStereoNameSuffix = 402; // "Stereo"

} // namespace pixutil
