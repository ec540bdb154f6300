#pragma once
// Typed access to the values the base library keeps in the engine's buffer
// record (kpx/properties.h). A missing or mistyped value reads as the
// default given.
#include <kpx/types.h>

#include <string>

namespace zylbase {

double storedDouble(WORD buffer, const char* name, double fallback);
bool storeDouble(WORD buffer, const char* name, double value);
long long storedInteger(WORD buffer, const char* name, long long fallback);
bool storeInteger(WORD buffer, const char* name, long long value);
// Empty when missing.
std::string storedText(WORD buffer, const char* name);
bool storeText(WORD buffer, const char* name, const char* text);
// Whether a text property is set (even to an empty text).
bool hasText(WORD buffer, const char* name);
KPXUNIT storedUnit(WORD buffer, const char* name);
bool storeUnit(WORD buffer, const char* name, const KPXUNIT& unit);

// Copies a text into a caller's buffer (cut to size - 1) and returns the
// whole text's length; 0 for a null or empty buffer.
int copyText(const std::string& text, char* out, int size);

// The states of a buffer number that are not image properties.
inline constexpr const char* kProtectedState = "State.Protected";
inline constexpr const char* kSelectedState = "State.Selected";
bool isState(const char* name);

}  // namespace zylbase
