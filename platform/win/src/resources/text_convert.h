#pragma once
// UTF-16 <-> UTF-8 for resource text (strings are UTF-16 in resources and
// UTF-8 in the programming interface).
#include <string>
#include <string_view>

namespace orv_win_res {

// Unpaired surrogates become U+FFFD.
std::string utf8FromUtf16(std::u16string_view text);
// Invalid bytes become U+FFFD.
std::u16string utf16FromUtf8(std::string_view text);
// The longest prefix of `text` of at most `limit` bytes that ends on a
// character boundary.
size_t utf8PrefixLength(std::string_view text, size_t limit);

}  // namespace orv_win_res
