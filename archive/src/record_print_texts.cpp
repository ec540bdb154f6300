// Measuring and drawing a printed record's labels and values.
#include "record_print_texts.h"

#include <algorithm>

namespace arc_record_print_texts {

// Names and values are archive contents: an ampersand is printed as it is.
constexpr UINT kPlainText = DT_NOPREFIX;

// The height of text in the selected font, as DrawText lays it out with
// these flags in a rectangle as wide as width.
int textHeight(HDC dc, const std::string& text, UINT flags, int width = 0) {
    RECT box{0, 0, width, 0};
    ::DrawText(dc, text.c_str(), static_cast<int>(text.size()), &box, flags | DT_CALCRECT | kPlainText);
    return box.bottom - box.top;
}

int textWidth(HDC dc, const std::string& text, UINT flags) {
    RECT box{0, 0, 0, 0};
    ::DrawText(dc, text.c_str(), static_cast<int>(text.size()), &box, flags | DT_CALCRECT | kPlainText);
    return box.right - box.left;
}

// The height of one line of the font, the measure of the lines' spacing.
int testHeight(HDC dc) { return textHeight(dc, "Test", DT_WORDBREAK | DT_EXTERNALLEADING, 1000); }

}  // namespace arc_record_print_texts

void CArcRecordPrintTexts::Measure(HDC dc, const RECT& rect) {
    using namespace arc_record_print_texts;
    lineCount_ = labelWidth_ = 0;
    if (!dc || names.empty()) return;
    const int top = rect.top + testHeight(dc) / 2;
    std::string labels;
    for (const std::string& name : names) {
        const std::string label = name + ":";
        labelWidth_ = std::max(labelWidth_, textWidth(dc, label, DT_EXTERNALLEADING) + 1);
        labels += (labels.empty() ? "" : "\r\n") + label;
        const int total = textHeight(dc, labels, DT_EXTERNALLEADING);
        if (top + total > rect.bottom) break;
        ++lineCount_;
        lineHeight_ = total / lineCount_;
    }
    labelWidth_ = std::min<int>(labelWidth_, rect.right - rect.left + 1);
}

void CArcRecordPrintTexts::Draw(HDC dc, const RECT& rect) {
    using namespace arc_record_print_texts;
    if (!dc) return;
    const COLORREF previousColour = ::SetTextColor(dc, RGB(0, 0, 0));
    const int previousMode = ::SetBkMode(dc, TRANSPARENT);
    if (lineCount_ == 0) Measure(dc, rect);
    int lineHeight = testHeight(dc);
    int top = rect.top + lineHeight / 2;
    int previousValueHeight = 0;
    const int valueLine = std::max(1, textHeight(dc, "Test", DT_SINGLELINE));
    const int lines = std::min<int>(lineCount_, static_cast<int>(std::min(names.size(), values.size())));
    for (int i = 0; i < lines; ++i) {
        lineHeight = std::max(lineHeight, previousValueHeight);
        if (i > 0) top += lineHeight;
        if (top + lineHeight > rect.bottom) break;
        const std::string label = names[i] + ":";
        RECT labelBox{rect.left, top, rect.left + labelWidth_, top + lineHeight};
        ::DrawText(dc, label.c_str(), static_cast<int>(label.size()), &labelBox, DT_SINGLELINE | DT_LEFT | kPlainText);
        const bool last = i == lines - 1;
        RECT valueBox{rect.left + labelWidth_ + 5, top, rect.right, top + lineHeight};
        // The last value wraps down to the bottom, in whole lines only.
        if (last) valueBox.bottom = top + std::max(1, (rect.bottom - top) / valueLine) * valueLine;
        const UINT valueFlags = last ? DT_WORDBREAK : DT_SINGLELINE | DT_END_ELLIPSIS;
        previousValueHeight = ::DrawText(dc, values[i].c_str(), static_cast<int>(values[i].size()), &valueBox,
                                         valueFlags | DT_LEFT | kPlainText);
    }
    ::SetBkMode(dc, previousMode);
    ::SetTextColor(dc, previousColour);
}
