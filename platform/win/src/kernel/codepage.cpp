/*
 * Converts text between UTF-8, two 8-bit code pages and UTF-16, with UTF-16 as the middle form for
 * each conversion. The decoders and encoders append to a string that the caller owns, and only
 * then does copyOut move the result into a caller's buffer, so a failed conversion leaves that
 * buffer untouched. The Windows-style functions check their arguments and can be strict; the
 * win... helpers are lenient and replace what they cannot convert. A code page must pass
 * isSupported before it reaches decode or encode.
 */
#include "kernel/last_error.h"
#include "win/codepage.h"

#include <cstring>

#include "kernel/codepage_tables.h"
#include "win/kernel.h"

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Null stands for UTF-8 as well as for an unknown code page. decode and encode take null as UTF-8,
// which is why their callers check isSupported first.
const std::array<char16_t, 128>* singleByteTable(UINT codePage) {
    if (codePage == CP_ACP || codePage == 1252) return &orv_win_detail::kCp1252High;
    if (codePage == 850) return &orv_win_detail::kCp850High;
    return nullptr;
}

bool isSupported(UINT codePage) { return codePage == CP_UTF8 || singleByteTable(codePage); }

void appendUtf16(char32_t c, std::u16string& out) {
    if (c < 0x10000) {
        out += char16_t(c);
    } else {
        // U+1F600 leaves 0xF600 here: the upper ten bits 0x3D give 0xD83D, the lower ten bits
        // 0x200 give 0xDE00.
        c -= 0x10000;
        out += char16_t(0xD800 + (c >> 10));
        out += char16_t(0xDC00 + (c & 0x3FF));
    }
}

// Does not check for surrogates, so the caller replaces unpaired ones first. U+20AC takes the
// three-byte branch and becomes E2 82 AC.
void appendUtf8(char32_t c, std::string& out) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

// UTF-8 to UTF-16. Each ill-formed part (the longest start of a valid
// sequence, or one byte) becomes one U+FFFD; strict decoding refuses it.
bool decodeUtf8(std::string_view in, bool strict, std::u16string& out) {
    size_t i = 0;
    while (i < in.size()) {
        unsigned char lead = static_cast<unsigned char>(in[i]);
        if (lead < 0x80) {
            out += char16_t(lead);
            ++i;
            continue;
        }
        // Stays 0 for a byte that cannot start a sequence: 80 to BF continue one, C0 and C1 could
        // only start overlong forms, and F5 to FF would lie above U+10FFFF.
        int need = 0;
        char32_t c = 0;
        unsigned char low = 0x80, high = 0xBF;  // range of the second byte
        if (lead >= 0xC2 && lead <= 0xDF) {
            need = 1, c = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            need = 2, c = lead & 0x0F;
            if (lead == 0xE0) low = 0xA0;   // no overlong forms
            if (lead == 0xED) high = 0x9F;  // no surrogates
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            need = 3, c = lead & 0x07;
            if (lead == 0xF0) low = 0x90;
            if (lead == 0xF4) high = 0x8F;  // nothing above U+10FFFF
        }
        size_t j = i + 1;
        int got = 0;
        for (; got < need && j < in.size(); ++got, ++j) {
            unsigned char b = static_cast<unsigned char>(in[j]);
            if (b < (got == 0 ? low : 0x80) || b > (got == 0 ? high : 0xBF)) break;
            c = (c << 6) | (b & 0x3F);
        }
        if (need == 0 || got < need) {
            if (strict) return false;
            c = kReplacement;
        }
        appendUtf16(c, out);
        // The byte that broke a sequence was not consumed and is read again as a start: E2 82 41
        // gives one U+FFFD and then "A".
        i = j;
    }
    return true;
}

// Strictness matters for UTF-8 only; in an 8-bit code page each byte has a table entry or is
// ASCII, so decoding cannot fail.
bool decode(UINT codePage, std::string_view in, bool strict, std::u16string& out) {
    const auto* table = singleByteTable(codePage);
    if (!table) return decodeUtf8(in, strict, out);
    for (char ch : in) {
        unsigned char b = static_cast<unsigned char>(ch);
        out += b < 0x80 ? char16_t(b) : (*table)[b - 0x80];
    }
    return true;
}

// The reverse of the table lookup in decode; -1 means that the code page lacks the character.
int singleByteFor(const std::array<char16_t, 128>& table, char32_t c) {
    if (c < 0x80) return int(c);
    for (size_t i = 0; i < table.size(); ++i)
        if (table[i] == c) return int(0x80 + i);
    return -1;
}

// UTF-16 to the code page. An unpaired surrogate is ill-formed: U+FFFD in
// UTF-8, the default character in an 8-bit code page.
bool encode(UINT codePage, std::u16string_view in, bool strict, char defaultChar, bool& usedDefault,
            std::string& out) {
    const auto* table = singleByteTable(codePage);
    for (size_t i = 0; i < in.size(); ++i) {
        char32_t c = in[i];
        bool illFormed = false;
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < in.size() && in[i + 1] >= 0xDC00 && in[i + 1] <= 0xDFFF) {
            // Also steps over the low surrogate. D83D DE00 gives 0x10000 + 0xF400 + 0x200 =
            // 0x1F600.
            c = 0x10000 + ((c - 0xD800) << 10) + (in[++i] - 0xDC00);
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            // Strict encoding refuses unpaired surrogates only. A valid character that the code
            // page lacks still becomes the default character.
            if (strict) return false;
            illFormed = true;
        }
        if (!table) {
            appendUtf8(illFormed ? kReplacement : c, out);
            continue;
        }
        int byte = illFormed ? -1 : singleByteFor(*table, c);
        if (byte < 0) {
            out += defaultChar;
            usedDefault = true;
        } else {
            out += char(byte);
        }
    }
    return true;
}

template <typename Char>
int copyOut(const std::basic_string<Char>& result, Char* buffer, int size) {
    // Size 0 asks for the length needed. Sizes count characters, not bytes, and no terminator is
    // added: the result has one only if the input included it.
    if (size == 0) return int(result.size());
    if (result.size() > size_t(size)) return orv_win_detail::failWith(ERROR_INSUFFICIENT_BUFFER);
    memcpy(buffer, result.data(), result.size() * sizeof(Char));
    return int(result.size());
}

}  // namespace

UINT GetACP() { return 1252; }

int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR text, int length, LPWSTR wide, int wideSize) {
    if (!isSupported(codePage) || !text || length == 0 || length < -1 || wideSize < 0 || (wideSize > 0 && !wide))
        return orv_win_detail::failWith(ERROR_INVALID_PARAMETER);
    // A length of -1 takes in the terminator, so "abc" gives 4 with -1 but 3 with length 3.
    std::string_view in = length == -1 ? std::string_view(text, strlen(text) + 1) : std::string_view(text, size_t(length));
    std::u16string result;
    if (!decode(codePage, in, flags & MB_ERR_INVALID_CHARS, result)) return orv_win_detail::failWith(ERROR_NO_UNICODE_TRANSLATION);
    return copyOut(result, wide, wideSize);
}

int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR wide, int length, LPSTR text, int size,
                        LPCSTR defaultChar, LPBOOL usedDefault) {
    if (!isSupported(codePage) || !wide || length == 0 || length < -1 || size < 0 || (size > 0 && !text))
        return orv_win_detail::failWith(ERROR_INVALID_PARAMETER);
    // UTF-8 can hold every character, so a default character is refused as a wrong parameter.
    if (codePage == CP_UTF8 && (defaultChar || usedDefault)) return orv_win_detail::failWith(ERROR_INVALID_PARAMETER);
    size_t count = size_t(length);
    if (length == -1) {
        count = 0;
        while (wide[count]) ++count;
        ++count;
    }
    std::string result;
    bool used = false;
    if (!encode(codePage, std::u16string_view(wide, count), flags & WC_ERR_INVALID_CHARS,
                defaultChar ? defaultChar[0] : '?', used, result))
        return orv_win_detail::failWith(ERROR_NO_UNICODE_TRANSLATION);
    int written = copyOut(result, text, size);
    // Set after a length query and after a buffer that was too small as well, since the whole text
    // has been encoded by then.
    if (usedDefault) *usedDefault = used ? TRUE : FALSE;
    return written;
}

// An unsupported code page gives an empty string; ill-formed UTF-8 input becomes U+FFFD.
std::string winUtf8FromCodePage(UINT codePage, std::string_view text) {
    std::u16string wide;
    std::string result;
    bool used = false;
    if (!isSupported(codePage)) return result;
    decode(codePage, text, false, wide);
    encode(CP_UTF8, wide, false, '?', used, result);
    return result;
}

std::string winCodePageFromUtf8(UINT codePage, std::string_view utf8, bool* usedDefault) {
    std::u16string wide;
    std::string result;
    bool used = false;
    if (isSupported(codePage)) {
        decodeUtf8(utf8, false, wide);
        encode(codePage, wide, false, '?', used, result);
    }
    if (usedDefault) *usedDefault = used;
    return result;
}

std::u16string winUtf16FromUtf8(std::string_view utf8) {
    std::u16string result;
    decodeUtf8(utf8, false, result);
    return result;
}

std::string winUtf8FromUtf16(std::u16string_view utf16) {
    std::string result;
    bool used = false;
    encode(CP_UTF8, utf16, false, '?', used, result);
    return result;
}
