#pragma once
// The LZW compression of one 8-bit image as a GIF stores it: minimum code
// size 8, codes of 9 to 12 bits packed low bits first, a clear code at the
// start and whenever the table of 4096 codes is full, the end code last, and
// the bytes cut into data sub-blocks of at most 255 bytes with a zero-length
// block at the end.
#include <windows.h>

#include <cstdint>
#include <functional>
#include <vector>

namespace pixutil {

class CGifLzwEncoder {
public:
    static constexpr DWORD kMinimumCodeSize = 8;

    CGifLzwEncoder();

    // Appends the image data of `width` × `height` pixels, the first `width`
    // bytes of each of the first `height` rows, to `out`. `beforeRow`, when
    // set, is called with the index of each row before it is encoded.
    void Encode(const BYTE* const* rows, DWORD width, DWORD height, std::vector<BYTE>& out,
                const std::function<void(DWORD row)>& beforeRow = {});

private:
    static constexpr DWORD kClearCode = 1u << kMinimumCodeSize;
    static constexpr DWORD kEndCode = kClearCode + 1;
    static constexpr DWORD kFirstFreeCode = kClearCode + 2;
    static constexpr DWORD kCodeLimit = 4096;
    static constexpr DWORD kMaximumWidth = 12;
    static constexpr DWORD kNoCode = kCodeLimit;
    // Open addressing over (prefix, byte) pairs; twice the codes a table
    // can hold keeps the probes short.
    static constexpr DWORD kHashBits = 13;
    static constexpr DWORD kHashSize = 1u << kHashBits;
    static constexpr uint32_t kEmptySlot = 0xFFFFFFFF;

    void ResetTable();
    // The code of the string `prefix` + `byte`, or kNoCode (a hash slot to
    // enter it in is left in `slot`).
    DWORD Find(DWORD prefix, BYTE byte, DWORD& slot) const;
    void Output(DWORD code, DWORD width);
    void Flush();

    std::vector<uint32_t> m_keys;  // prefix << 8 | byte, kEmptySlot when free
    std::vector<uint16_t> m_codes;
    DWORD m_nextCode = kFirstFreeCode;
    DWORD m_width = kMinimumCodeSize + 1;

    std::vector<BYTE>* m_out = nullptr;
    size_t m_blockLength = 0;  // index in *m_out of the open sub-block's length byte
    uint64_t m_bits = 0;       // bits not yet moved into whole bytes, lowest first
    DWORD m_bitCount = 0;
};

}  // namespace pixutil
