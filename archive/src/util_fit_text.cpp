// Shortening a text with "..." to a width.
#include <vector>

#include "util.h"

void CArcUtil::FitText(HDC dc, int width, std::string* text, HFONT font) {
    if (!dc || !text) return;
    const HGDIOBJ previous = font ? ::SelectObject(dc, font) : nullptr;
    const auto widthOf = [&](const std::string& s) {
        SIZE size{};
        ::GetTextExtentPoint32(dc, s.c_str(), static_cast<int>(s.size()), &size);
        return size.cx;
    };
    if (text->size() > 3 && widthOf(*text) > width) {
        // The longest start of the text that fits with the dots, cut between
        // UTF-8 characters. Found by halving, so that memos of any length
        // cost a few measurements rather than one per character.
        std::vector<size_t> cuts{0};
        for (size_t i = 1; i < text->size(); ++i)
            if ((static_cast<unsigned char>((*text)[i]) & 0xC0) != 0x80) cuts.push_back(i);
        size_t fits = 0, tooLong = cuts.size();
        while (tooLong - fits > 1) {
            const size_t middle = fits + (tooLong - fits) / 2;
            if (widthOf(text->substr(0, cuts[middle]) + "...") < width)
                fits = middle;
            else
                tooLong = middle;
        }
        *text = text->substr(0, cuts[fits]) + "...";
    }
    if (font) ::SelectObject(dc, previous);
}
