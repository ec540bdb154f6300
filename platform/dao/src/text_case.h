#pragma once
// Small text helpers shared by the SQL translator, the schema and the SQL
// functions: ASCII upper case, and the length of UTF-8 text in characters.
#include <cctype>
#include <string>

namespace dao {

inline std::string upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

inline long characterCount(const std::string& s) {
    long count = 0;
    for (char c : s) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return count;
}

}  // namespace dao
