#pragma once
// What an image frame computes for its magnification text and its scale
// bars: its calibration seen along the page axes, the magnification of the
// picture as laid out, the snapping of magnifications and bar lengths to
// the 1-2-5 series, their texts with unit prefixes and decimals, and where
// bars and texts go around the picture. The frame owns the parts and the
// kit's bounds; these operations only compute, from the values the frame
// hands them, and raise report error 1001 where a value is missing.
//
// A frame's text refresh uses them so, with its bars' and parts' bounds:
//   const CZylFrameScale scale(calibration, GetRotation(), picture rectangle,
//                              *repGetUnitConverter(FALSE));
//   RECT bar = X bar's bounds; double length = 0;
//   if (bar wider than 5 units) { scale.FitXScaleBar(&bar, stored rotation, &length);
//       set the bar's bounds; scale.FormatXScaleText(text, bar, length); }
//   likewise the Y bar; scale.FormatMagnification(text, magnification, TRUE, TRUE).
#include <afx/string.h>
#include <drawkit/measure.h>
#include <kpx/types.h>
#include <windows.h>

// The calibration a frame keeps of its image, in the order it stores it
// (the frame's own record has the same fields, so it can be this one).
struct RepFrameCalibration {
    WORD width = 0, height = 0;  // pixels
    double pixelSizeX = 0;       // one pixel along the image's x axis, in unitX
    double pixelSizeY = 0;
    KPXUNIT unitX{};
    KPXUNIT unitY{};
    double recordedMagnification = 0;  // stored with the image
    double fixedMagnification = 0;     // chosen by the user for the frame
    int valid = 0;                     // 1 once the fields hold the image's calibration

    // Copies the calibration; every pointer is required (error 1001).
    void GetCalibration(WORD* pixelWidth, WORD* pixelHeight, double* sizeX, double* sizeY, KPXUNIT* unitXOut,
                        KPXUNIT* unitYOut, double* recorded) const;
    // Stores the calibration and marks it valid.
    void SetCalibration(WORD pixelWidth, WORD pixelHeight, double sizeX, double sizeY, const KPXUNIT& unitXIn,
                        const KPXUNIT& unitYIn, double recorded);
};

// The texts of a frame without calibration (or without magnification).
constexpr const char* kRepNoMagnificationText = "#:#";
constexpr const char* kRepNoScaleText = "# mm";

// The automatic target of NormaliseUnitPrefix.
constexpr LONG kRepAutomaticUnitPrefix = 0x8000;

// The computations for one frame as it lies now: its calibration, its
// normalised rotation (0, 900, 1800 or 2700), the rectangle the whole
// picture takes on the page and the page's unit converter. Lengths of bars
// are real lengths in the unit of the pixel size they were measured with.
class CZylFrameScale {
public:
    CZylFrameScale(const RepFrameCalibration& calibration, int rotation, const RECT& pictureRect,
                   const CODUnitConverter& converter);

    // 1 upright (0 or 1800), 0 turned by a quarter (900 or 2700): then the
    // page's horizontal axis shows the image's y axis.
    int IsNotQuarterTurned() const;
    WORD GetShownWidth() const;
    WORD GetShownHeight() const;
    double GetShownPixelSizeX() const;
    double GetShownPixelSizeY() const;
    const KPXUNIT& GetShownUnitX() const;
    const KPXUNIT& GetShownUnitY() const;

    // The magnification of the picture rectangle; 1.
    int GetMagnification(double* magnification, int* exponent, double* logarithm) const;
    // The magnification of a picture rectangle (paper extent over real
    // extent along the image's x axis), its decimal logarithm and that
    // truncated toward zero. 1; 0 with the outputs untouched when the real
    // extent is 0 (or the unit is no length).
    int ComputeMagnification(const RECT& rect, double* magnification, int* exponent, double* logarithm) const;
    // Snaps a magnification to the series (utlGetNextLog in `seriesMode`)
    // and gives its text and the picture rectangle it needs, placed at the
    // frame rectangle's top-left corner. The frame computes `magnification`
    // itself when it has none (its picture fitted into its area). 1.
    int UpdateScaleTexts(int seriesMode, double magnification, POINT frameTopLeft, double* snapped, CString* text,
                         RECT* rect) const;
    // "500 : 1", "1 : 4", "2,50E6 : 1" with the user's decimal separator.
    // A magnification of 0 is the picture rectangle's; `check` computes
    // that as well for a given one (its failures apply), `round` shows 3
    // significant digits unless it is the fixed magnification. 1.
    int FormatMagnification(CString& text, double magnification, BOOL check, BOOL round) const;
    // The picture rectangle that shows the image at the magnification, its
    // top-left corner at `frameTopLeft`. 1.
    int GetImageRectForMagnification(double magnification, POINT frameTopLeft, RECT* rect) const;

    // The real length a bar shows, measured along the page's x axis or,
    // with `vertical`, its y axis. 1.
    int MeasureScaleBar(const RECT& bar, BOOL vertical, double* length, int* exponent, double* logarithm) const;
    // Gives the X (Y) scale bar a length of the series: `bar` is resized
    // along the axis it measures (keeping its right or bottom edge where
    // the stored rotation turns that edge to the picture's start). The
    // length goes to `length` when given. 1.
    int FitXScaleBar(RECT* bar, int storedRotation, double* length) const;
    int FitYScaleBar(RECT* bar, int storedRotation, double* length) const;
    // The bar texts, "4 µm": the bar's length (measured when `length` is
    // 0) with two significant digits, the unit prefix chosen to suit and
    // the report's scale decimals. 1.
    int FormatXScaleText(CString& text, const RECT& xBar, double length) const;
    int FormatYScaleText(CString& text, const RECT& yBar, double length) const;

    // Moves a value to the unit prefix that suits it (target
    // kRepAutomaticUnitPrefix) or to the given decimal exponent; lengths
    // (kinds 1 and 16 of form 1) only. 1 changed, 0 unchanged.
    static int NormaliseUnitPrefix(KPXUNIT* unit, double* value, LONG target);
    // The rectangle of a part resized horizontally (keeping its left edge
    // with `keepLeft`, else its right edge) or vertically (keeping its
    // bottom edge with `keepBottom`, else its top edge); normalised, at
    // least 1 by 1.
    static RECT SetPartWidth(const RECT& part, LONG width, BOOL keepLeft);
    static RECT SetPartHeight(const RECT& part, LONG height, BOOL keepBottom);
    // A scale bar around the picture `picture` (thickness, inset from the
    // picture's edge, gap to it) for the normalised rotation: laid out
    // afresh with `initial` (a picture too small for the bar moves right
    // by the thickness), else only moved.
    static void PlaceXScaleBar(RECT* bar, RECT* picture, BOOL initial, LONG thickness, LONG inset, LONG gap,
                               int rotation);
    static void PlaceYScaleBar(RECT* bar, RECT* picture, BOOL initial, LONG thickness, LONG inset, LONG gap,
                               int rotation);
    // Moves a text rectangle beside its bar, then by the offsets turned
    // with the frame.
    static void PlaceTextAtBar(RECT* text, const RECT& bar, LONG dx, LONG dy, int rotation);

private:
    int fitBar(RECT* bar, BOOL vertical, int storedRotation, double* length) const;
    int formatScaleText(CString& text, const RECT& bar, BOOL vertical, const KPXUNIT& unit, double length,
                        LONG location) const;
    // The number as the user reads it (cvtDouble in fixed form with at
    // least one significant digit, the user's decimal separator).
    static CString numberText(double value, int decimals, int maxLength);

    const RepFrameCalibration& m_calibration;
    int m_rotation;
    RECT m_picture;
    const CODUnitConverter& m_converter;
};
