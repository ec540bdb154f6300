#pragma once
// Entry names between UTF-8 (the interface) and UTF-16 (the file).
#include <optional>
#include <string>

namespace compound {

// The UTF-16 units of valid UTF-8, or nothing.
std::optional<std::u16string> ToUtf16(const std::string& utf8);
// The UTF-8 of valid UTF-16 (surrogates paired), or nothing.
std::optional<std::string> ToUtf8(const std::u16string& utf16);
// The format's order of UTF-16 names: length first, then ASCII upper case.
int CompareUtf16Names(const std::u16string& a, const std::u16string& b);

}  // namespace compound
