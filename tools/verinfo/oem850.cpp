// Console output of Western European text: the characters that Windows-1252
// and code page 850 both have but at different codes are written with their
// code page 850 byte. Text in memory is UTF-8, so a character is matched as
// its UTF-8 sequence; but the texts of 16-bit version blocks (drivers) are
// still Windows-1252, so a byte that is not part of a UTF-8 sequence is taken
// as a Windows-1252 code. Every other byte is copied unchanged.
#include "verinfo.h"

namespace {

struct Oem850Code {
    unsigned char latin1;  // the character's code in Windows-1252 (= U+00xx)
    unsigned char oem850;
};

const Oem850Code kOem850Codes[] = {
    {0xA9, 0xB8},  // ©
    {0xAE, 0xA9},  // ®
    {0xB0, 0xF8},  // °
    {0xB2, 0xFD},  // ²
    {0xB5, 0xE6},  // µ
    {0xC4, 0x8E},  // Ä
    {0xC9, 0x90},  // É
    {0xD6, 0x99},  // Ö
    {0xDC, 0x9A},  // Ü
    {0xDF, 0xE1},  // ß
    {0xE0, 0x85},  // à
    {0xE1, 0xA0},  // á
    {0xE2, 0x83},  // â
    {0xE4, 0x84},  // ä
    {0xE7, 0x87},  // ç
    {0xE8, 0x8A},  // è
    {0xE9, 0x82},  // é
    {0xEA, 0x88},  // ê
    {0xEC, 0x8D},  // ì
    {0xED, 0xA1},  // í
    {0xEE, 0x8C},  // î
    {0xF2, 0x95},  // ò
    {0xF3, 0xA2},  // ó
    {0xF4, 0x93},  // ô
    {0xF6, 0x94},  // ö
    {0xF9, 0x97},  // ù
    {0xFA, 0xA3},  // ú
    {0xFB, 0x96},  // û
    {0xFC, 0x81},  // ü
};

// The code page 850 byte for U+00A0..U+00FF, or 0 when it is not converted.
unsigned char oem850For(unsigned char latin1) {
    for (const auto& code : kOem850Codes)
        if (code.latin1 == latin1) return code.oem850;
    return 0;
}

// The length of the UTF-8 sequence at text[at], 0 when none starts there.
size_t utf8SequenceLength(std::string_view text, size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    const size_t length = lead < 0x80 ? 1 : lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3
                        : lead >= 0xF0 && lead <= 0xF4 ? 4 : 0;
    if (length == 0 || text.size() - at < length) return 0;
    for (size_t i = 1; i < length; ++i)
        if ((static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80) return 0;
    return length;
}

}  // namespace

std::string AnsiToOem850(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const size_t length = utf8SequenceLength(text, i);
        // The character's Windows-1252 code: that of a two-byte sequence
        // (U+0080..U+07FF, only U+00xx match), or the byte itself when it
        // starts no sequence.
        unsigned code = static_cast<unsigned char>(text[i]);
        if (length == 2) code = ((code & 0x1F) << 6) | (static_cast<unsigned char>(text[i + 1]) & 0x3F);
        const bool candidate = (length == 2 || length == 0) && code <= 0xFF;
        const unsigned char oem = candidate ? oem850For(static_cast<unsigned char>(code)) : 0;
        const size_t taken = length == 0 ? 1 : length;
        if (oem != 0)
            out.push_back(static_cast<char>(oem));
        else
            out.append(text.substr(i, taken));
        i += taken;
    }
    return out;
}
