#pragma once
// The Z scale of an image frame: the legend of a grey-value image in its
// display colours with a row of labels that turn display positions into
// calibrated values. The frame keeps a ZScaleData and calls these
// functions; which parts it shows or hides stays the frame's business.
#include <windows.h>

#include <string>
#include <vector>

// The Z data a frame takes from its image.
struct ZScaleData {
    std::vector<BYTE> colourTable;   // 256 R, G, B triples of the display table; empty when none
    std::vector<double> greyTable;   // calibrated value of each grey value; empty when none
    WORD displayLow = 0, displayHigh = 255;
    double zOffset = 0;  // added to a grey value before scaling
    double zFactor = 1;  // multiplies the offset grey value
    std::string title;   // the grey-value calibration's name
    std::string unit;    // the grey value's unit
};

constexpr int kZColourTableBytes = 768;
constexpr int kZTitleBytes = 20;  // with the terminator

enum class ZScaleSource {
    Taken,  // the image has a Z scale and its data were taken
    None,   // no image, a colour image or an unreadable file: no Z scale applies
};

// Takes all Z data of an image buffer. None (data untouched) for no
// buffer, an empty one and colour, HSI, binary and FFT images.
ZScaleSource TakeZScaleFromBuffer(WORD buffer, ZScaleData* data);
// Loads page `page` of a multi-page file (single-page files: the file) into
// a work buffer and takes its Z data. None when the file does not exist,
// no work buffer is free or the file cannot be loaded: a frame whose file
// cannot be read shows no Z scale, as one without an image, and is never
// taken for one with a scale but no colours.
ZScaleSource ReadZScaleFromFile(LPCSTR path, int page, ZScaleData* data);

// The calibrated values of `count` labels (below 2 counts as 2) spread
// evenly over the display range, lowest first.
std::vector<double> MakeZLabelValues(const ZScaleData& data, int count);

// The text of a label: the value with `decimals` digits after the user's
// decimal separator (the report option ZScaleDecimals; below 0 chooses
// them automatically), followed by the unit.
std::string ZLabelText(double value, int decimals, const std::string& unit);
// The texts of `count` labels (below 2 counts as 2), lowest first.
std::vector<std::string> MakeZLabelTexts(const ZScaleData& data, int count, int decimals);

// The number of digits a scale text shows after the decimal separator, not
// counting the unit text that ends it; 0 without a separator.
int ZShownDecimals(const std::string& text, char separator, const std::string& unit);
// True when any label shows another number of decimals than `decimals`
// asks for (always with automatic decimals, below 0).
bool ZLabelsNeedRefresh(const std::vector<std::string>& labels, int decimals, char separator,
                        const std::string& unit);

// The legend: an enhanced metafile described "Report Z-Scalebar" holding
// one rectangle band for each of the 256 colours (R, G, B triples) of
// `colourTable`, an 8 mm wide strip 2560 mm long, entry 255 at the top at
// rotation 0, at the bottom at 1800, at the right at 900 and at the left
// at 2700 (tenths of a degree; 900 and 2700 lay the strip across). The
// caller owns the metafile. Raises error 1001 at location 5060501 without
// a colour table and at 5060502 when the metafile cannot be made.
HENHMETAFILE CreateZScaleMetafile(const BYTE* colourTable, int rotation);
