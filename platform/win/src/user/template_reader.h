#pragma once
// Reads the binary menu and dialog templates of resources: little-endian
// words and double words, zero-terminated UTF-16 strings and the
// "0xFFFF + ordinal" form, with DWORD alignment counted from the template's
// first byte.
#include <windows.h>

#include <string>

namespace orv_user {

class TemplateReader {
public:
    explicit TemplateReader(const void* data) : base_(static_cast<const BYTE*>(data)) {}

    WORD word() {
        WORD v = static_cast<WORD>(base_[pos_] | (base_[pos_ + 1] << 8));
        pos_ += 2;
        return v;
    }
    DWORD dword() {
        DWORD lo = word();
        DWORD hi = word();
        return lo | (hi << 16);
    }
    short shortValue() { return static_cast<short>(word()); }

    std::string text() {
        std::u16string s;
        for (WORD c = word(); c != 0; c = word()) s.push_back(static_cast<char16_t>(c));
        return winUtf8FromUtf16(s);
    }

    // A name that is either a string or 0xFFFF followed by a number; 0x0000
    // alone means none.
    struct NameOrId {
        bool isId = false;
        WORD id = 0;
        std::string name;
        bool empty() const { return !isId && name.empty(); }
    };
    NameOrId nameOrId() {
        NameOrId r;
        WORD first = peekWord();
        if (first == 0xFFFF) {
            word();
            r.isId = true;
            r.id = word();
        } else {
            r.name = text();
        }
        return r;
    }

    void alignDword() { pos_ = (pos_ + 3) & ~static_cast<size_t>(3); }
    void skip(size_t bytes) { pos_ += bytes; }
    const BYTE* here() const { return base_ + pos_; }
    size_t offset() const { return pos_; }

private:
    WORD peekWord() const { return static_cast<WORD>(base_[pos_] | (base_[pos_ + 1] << 8)); }

    const BYTE* base_;
    size_t pos_ = 0;
};

}  // namespace orv_user
