#pragma once
// Builds binary dialog and menu templates for the window-system tests, in
// the layout resources store them (little-endian, UTF-16 strings).
#include <cstdint>
#include <string>
#include <vector>

class TemplateWriter {
public:
    void word(uint16_t v) {
        bytes.push_back(static_cast<uint8_t>(v & 0xFF));
        bytes.push_back(static_cast<uint8_t>(v >> 8));
    }
    void dword(uint32_t v) {
        word(static_cast<uint16_t>(v & 0xFFFF));
        word(static_cast<uint16_t>(v >> 16));
    }
    void text(const std::string& ascii) {
        for (char c : ascii) word(static_cast<uint16_t>(static_cast<unsigned char>(c)));
        word(0);
    }
    void align() {
        while (bytes.size() % 4) bytes.push_back(0);
    }

    // A DIALOGEX header with a font; items follow with dialogItem().
    void dialogEx(uint32_t style, uint16_t count, int16_t x, int16_t y, int16_t cx, int16_t cy,
                  const std::string& title) {
        word(1);
        word(0xFFFF);
        dword(0);
        dword(0);
        dword(style);
        word(count);
        word(static_cast<uint16_t>(x));
        word(static_cast<uint16_t>(y));
        word(static_cast<uint16_t>(cx));
        word(static_cast<uint16_t>(cy));
        word(0);  // no menu
        word(0);  // the standard dialog class
        text(title);
        word(8);    // point size
        word(400);  // weight
        word(0);    // italic, character set
        text("Sans Serif");
    }
    void dialogItem(uint32_t style, uint16_t classAtom, uint32_t id, int16_t x, int16_t y, int16_t cx, int16_t cy,
                    const std::string& title) {
        align();
        dword(0);
        dword(0);
        dword(style);
        word(static_cast<uint16_t>(x));
        word(static_cast<uint16_t>(y));
        word(static_cast<uint16_t>(cx));
        word(static_cast<uint16_t>(cy));
        dword(id);
        word(0xFFFF);
        word(classAtom);
        text(title);
        word(0);
    }

    std::vector<uint8_t> bytes;
};
