// LZW compression of GIF image data.
#include "gif_lzw_encoder.h"

#include <algorithm>
#include <bit>

namespace pixutil {
namespace {

constexpr size_t kLongestSubBlock = 255;

// The number of bits of a code: its highest set bit plus one.
DWORD BitsOf(DWORD code) { return DWORD(std::bit_width(code)); }

}  // namespace

CGifLzwEncoder::CGifLzwEncoder() : m_keys(kHashSize, kEmptySlot), m_codes(kHashSize, 0) {}

void CGifLzwEncoder::ResetTable() {
    std::fill(m_keys.begin(), m_keys.end(), kEmptySlot);
    m_nextCode = kFirstFreeCode;
}

DWORD CGifLzwEncoder::Find(DWORD prefix, BYTE byte, DWORD& slot) const {
    const uint32_t key = prefix << 8 | byte;
    slot = (key * 0x9E3779B1u) >> (32 - kHashBits);
    while (m_keys[slot] != kEmptySlot) {
        if (m_keys[slot] == key) return m_codes[slot];
        slot = (slot + 1) & (kHashSize - 1);
    }
    return kNoCode;
}

void CGifLzwEncoder::Output(DWORD code, DWORD width) {
    m_bits |= uint64_t(code) << m_bitCount;
    m_bitCount += width;
    std::vector<BYTE>& out = *m_out;
    while (m_bitCount >= 8) {
        // A full sub-block is closed only when another byte follows it.
        if (out[m_blockLength] == kLongestSubBlock) {
            m_blockLength = out.size();
            out.push_back(0);
        }
        out.push_back(BYTE(m_bits));
        ++out[m_blockLength];
        m_bits >>= 8;
        m_bitCount -= 8;
    }
}

void CGifLzwEncoder::Flush() {
    // A partly used last byte counts; its unused bits stay zero.
    if (m_bitCount > 0) Output(0, 8 - m_bitCount);
    m_out->push_back(0);
}

void CGifLzwEncoder::Encode(const BYTE* const* rows, DWORD width, DWORD height, std::vector<BYTE>& out,
                            const std::function<void(DWORD row)>& beforeRow) {
    m_out = &out;
    m_blockLength = out.size();
    out.push_back(0);
    m_bits = 0;
    m_bitCount = 0;

    ResetTable();
    m_width = kMinimumCodeSize + 1;
    Output(kClearCode, m_width);

    DWORD prefix = kNoCode;
    for (DWORD y = 0; y < height; ++y) {
        if (beforeRow) beforeRow(y);
        const BYTE* pixel = rows[y];
        for (DWORD x = 0; x < width; ++x) {
            const BYTE byte = pixel[x];
            if (prefix == kNoCode) {
                prefix = byte;
                continue;
            }
            DWORD slot = 0;
            const DWORD code = Find(prefix, byte, slot);
            if (code != kNoCode) {
                prefix = code;
                continue;
            }
            if (m_nextCode == kCodeLimit) {
                Output(prefix, m_width);
                ResetTable();
                Output(kClearCode, m_width);
                m_width = kMinimumCodeSize + 1;
            } else {
                m_keys[slot] = prefix << 8 | byte;
                m_codes[slot] = uint16_t(m_nextCode);
                Output(prefix, m_width);
                m_width = std::clamp(BitsOf(m_nextCode), DWORD(3), kMaximumWidth);
                ++m_nextCode;
            }
            prefix = byte;
        }
    }
    if (prefix != kNoCode) Output(prefix, m_width);
    // A reader enters one more code on the last one it reads and widens its
    // codes when that fills the width: the end code is read that wide.
    Output(kEndCode, std::clamp(BitsOf(m_nextCode), m_width, kMaximumWidth));
    Flush();
    m_out = nullptr;
}

}  // namespace pixutil
