#pragma once
// The field names a recordset's callers passed. Callers read the same fields
// row after row, in the same order and with the same name texts: the name
// after the one found last is looked at first, in line, then the others
// found before. A name is known by where its text lies and what it said
// then (names of up to 64 characters, as many as a row of a wide table has
// fields).
#include <array>
#include <cstddef>
#include <cstring>

namespace dao {

class RecentNames {
public:
    static constexpr size_t kUnknown = ~size_t(0);

    // The field index of the name when it is the one expected next, else
    // kUnknown.
    size_t expected(const char* name) {
        const Entry& e = entries_[expected_];
        if (e.text != name || !sameText(e, name)) return kUnknown;
        expected_ = expected_ + 1 == count_ ? 0 : expected_ + 1;
        return e.index;
    }
    // The field index of any name passed before, else kUnknown.
    size_t find(const char* name);
    // Remembers the field index of a name found by its text.
    void remember(const char* name, size_t index);

private:
    struct Entry {
        const char* text = nullptr;
        char copy[65] = {};
        size_t index = 0;
    };
    // Whether the caller's text still says what it said. It is read only as
    // far as it agrees with the copy, so never past its own end.
    static bool sameText(const Entry& e, const char* name) { return std::strcmp(e.copy, name) == 0; }

    std::array<Entry, 64> entries_;
    size_t count_ = 0;
    size_t expected_ = 0;
};

}  // namespace dao
