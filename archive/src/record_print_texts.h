#pragma once
// The texts of one printed record: its field names as labels in a column of
// their own, and its values beside them; measured and drawn into the
// rectangle the base library's report loop gives for a record's texts.
#include <windows.h>

#include <string>
#include <vector>

class CArcRecordPrintTexts {
public:
    // One entry per printed field, in the printed order.
    std::vector<std::string> names, values;

    int LineCount() const { return lineCount_; }
    int LabelWidth() const { return labelWidth_; }
    int LineHeight() const { return lineHeight_; }
    // Forgets the last measuring.
    void ResetMeasure() { lineCount_ = labelWidth_ = lineHeight_ = 0; }

    // How many labels fit one below the other into rect, the label width
    // (the widest label plus 1, at most the rectangle's width plus 1) and
    // the average line height, in the font selected into dc.
    void Measure(HDC dc, const RECT& rect);
    // Draws the labels and values of the measured lines (measuring in rect
    // first when nothing was measured yet): a value is cut with "..." at
    // the right edge, except the last line's, which wraps down to the
    // rectangle's bottom. The font selected into dc is used, in black.
    void Draw(HDC dc, const RECT& rect);

private:
    int lineCount_ = 0, labelWidth_ = 0, lineHeight_ = 0;
};
