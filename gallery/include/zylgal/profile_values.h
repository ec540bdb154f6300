#pragma once
// The manager's settings as the profile holds them in text.
#include <windows.h>

namespace zylgal {

// Three positive numbers ("104 152 200" or "104,152,200"), nothing after
// them: true with the numbers written to `out`, else false and `out`
// unchanged.
bool parseThreeNumbers(const char* text, int out[3]);
// A colour as hexadecimal text (0x00BBGGRR); 0 for an empty or unreadable
// text.
COLORREF parseColour(const char* text);

}  // namespace zylgal
