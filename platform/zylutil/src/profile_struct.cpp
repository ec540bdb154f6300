/*
 * Keeps a small binary record in a profile setting as hexadecimal text, two digits a byte,
 * followed by one checksum byte. Writer and reader share the size limit and the checksum rule, the
 * byte sum modulo 256. The reader must be given the size that was written, since the text length
 * has to match it exactly.
 */
#include "zylutil/profile_struct.h"

#include <cstring>
#include <string>
#include <vector>

namespace profile_struct_local {
constexpr UINT kMaxRecord = 4096;

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}
}  // namespace profile_struct_local

extern "C" BOOL appGetProfileStruct(LPCSTR section, LPCSTR key, void* data, UINT size, LPCSTR profile,
                                    HINSTANCE reserved)
{
    namespace local = profile_struct_local;
    if (data == nullptr || size == 0 || size > local::kMaxRecord || key == nullptr)
        return FALSE;
    // The spare room lets a longer value show itself: for size 4 the text must be 10 characters,
    // and the 16-byte buffer can return up to 15.
    std::vector<char> text(size_t(size) * 2 + 8, 0);
    DWORD n = appGetProfileString(section, key, "", text.data(), DWORD(text.size()), profile, reserved);
    if (n != size * 2 + 2)
        return FALSE;
    std::vector<unsigned char> bytes(size + 1);
    for (UINT i = 0; i <= size; ++i) {
        int hi = local::hexDigit(text[2 * i]);
        int lo = local::hexDigit(text[2 * i + 1]);
        if (hi < 0 || lo < 0)
            return FALSE;
        bytes[i] = (unsigned char)(hi << 4 | lo);
    }
    unsigned char sum = 0;
    for (UINT i = 0; i < size; ++i)
        sum = (unsigned char)(sum + bytes[i]);
    // The bytes FF 02 add up to 0x101, which wraps to 01, so their stored text is "FF0201".
    if (sum != bytes[size])
        return FALSE;
    // Copying comes last so that a failed read leaves the caller's data untouched.
    std::memcpy(data, bytes.data(), size);
    return TRUE;
}

extern "C" BOOL appWriteProfileStruct(LPCSTR section, LPCSTR key, const void* data, UINT size, LPCSTR profile,
                                      HINSTANCE reserved)
{
    if (data == nullptr || size == 0 || size > profile_struct_local::kMaxRecord || key == nullptr)
        return FALSE;
    static const char kDigits[] = "0123456789ABCDEF";
    const auto* bytes = static_cast<const unsigned char*>(data);
    std::string text;
    unsigned char sum = 0;
    for (UINT i = 0; i < size; ++i) {
        text += kDigits[bytes[i] >> 4];
        text += kDigits[bytes[i] & 15];
        sum = (unsigned char)(sum + bytes[i]);
    }
    text += kDigits[sum >> 4];
    text += kDigits[sum & 15];
    return appWriteProfileString(section, key, text.c_str(), profile, reserved);
}
