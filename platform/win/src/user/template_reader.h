#pragma once
// Reads the binary menu and dialog templates of resources: little-endian
// words and double words, zero-terminated UTF-16 strings and the
// "0xFFFF + ordinal" form, with DWORD alignment counted from the template's
// first byte.
//
// A template from a module's resources is read only up to the resource's
// end: reading past it gives zeros and marks the template as overrun, so
// that a damaged resource is refused instead of read beyond its bytes.
#include <windows.h>

#include <cstdint>
#include <string>

namespace orv_user {

class TemplateReader {
public:
    // `size`: the bytes that may be read (SIZE_MAX: the caller's own
    // template, trusted as Windows trusts it).
    TemplateReader(const void* data, size_t size) : base_(static_cast<const BYTE*>(data)), size_(size) {}

    WORD word() {
        if (pos_ > size_ || size_ - pos_ < 2) {
            overrun();
            return 0;
        }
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
        size_t start = pos_;
        if (word() == 0xFFFF) {
            r.isId = true;
            r.id = word();
        } else {
            pos_ = start;
            r.name = text();
        }
        return r;
    }

    void alignDword() { pos_ = (pos_ + 3) & ~static_cast<size_t>(3); }
    // The next `count` bytes, or null (the template overrun) when they are
    // not all there.
    const BYTE* take(size_t count) {
        if (pos_ > size_ || size_ - pos_ < count) {
            overrun();
            return nullptr;
        }
        const BYTE* at = base_ + pos_;
        pos_ += count;
        return at;
    }
    void skip(size_t count) { take(count); }
    size_t offset() const { return pos_; }
    bool overran() const { return overran_; }

private:
    void overrun() {
        overran_ = true;
        pos_ = size_;
    }

    const BYTE* base_;
    size_t size_;
    size_t pos_ = 0;
    bool overran_ = false;
};

}  // namespace orv_user
