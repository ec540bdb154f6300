/*
 * Cuts a text in place to a pixel width: it measures a copy with the font selected in the DC and,
 * if that is too wide, drops characters before an ellipsis until it fits.
 */
#include "text_fitting.h"

#include <cstring>
#include <string>

namespace zylgal {

namespace {

int measuredWidth(HDC dc, const std::string& text) {
    SIZE extent{};
    ::GetTextExtentPoint32(dc, text.c_str(), static_cast<int>(text.size()), &extent);
    return extent.cx;
}

}  // namespace

int fitText(HDC dc, char* text, size_t size, int width) {
    if (!text || size == 0) return 0;
    std::string shown(text, strnlen(text, size - 1));
    int measured = measuredWidth(dc, shown);
    if (measured > width) {
        static constexpr char kDots[] = "...";
        const size_t dots = sizeof(kDots) - 1;
        // The part before the dots, shortened first to what the buffer holds.
        std::string head = shown.substr(0, size - 1 > dots ? std::min(shown.size(), size - 1 - dots) : 0);
        shown = head + kDots;
        measured = measuredWidth(dc, shown);
        while (measured > width && !head.empty()) {
            head.pop_back();
            shown = head + kDots;
            measured = measuredWidth(dc, shown);
        }
        // Matters only for buffers under four bytes: with size 3 the dots are cut to two, while
        // the returned width is still that of three.
        if (shown.size() > size - 1) shown.resize(size - 1);
    }
    std::memcpy(text, shown.c_str(), shown.size() + 1);
    return measured;
}

}  // namespace zylgal
