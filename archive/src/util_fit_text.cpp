// Shortening a text with "..." to a width.
#include "util.h"

void CArcUtil::FitText(HDC dc, int width, std::string* text, HFONT font) {
    if (!dc || !text) return;
    const HGDIOBJ previous = font ? ::SelectObject(dc, font) : nullptr;
    const auto widthOf = [&] {
        SIZE size{};
        ::GetTextExtentPoint32(dc, text->c_str(), static_cast<int>(text->size()), &size);
        return size.cx;
    };
    if (widthOf() > width) {
        while (text->size() > 3) {
            *text = text->substr(0, text->size() - 4) + "...";
            if (widthOf() < width) break;
        }
    }
    if (font) ::SelectObject(dc, previous);
}
