#pragma once
// The profile measurement: a line drawn over the measured image turns the
// intensities along it into a profile (one averaged value per pixel step).
// The controller holds the line, the profile and its settings, draws the
// line and a small curve into the measured image's overlay, and builds the
// profile image: on top a straightened strip of the measured image around
// the line, below it the profile as an x/y diagram in the overlay. On the
// profile image the operator measures simple distances (two points of the
// curve) and flank distances (two flank searches of the line-width
// library); both append rows to the profile table and can be undone.
//
// Sources: profile_controller*.cpp (line, profile, profile image, settings)
// and profile_distance*.cpp (the two distance tools, labels, undo).
#include <kpx/overlays.h>
#include <pfw/pfw.h>
#include <pixutil/overlay_diagram.h>
#include <windows.h>

#include <cstddef>
#include <cstdint>

#include "meas_controller.h"

// Bits of the switches word. The word is stored as a number in the
// settings: the values belong to the stored format.
enum : uint32_t {
    BMPX_PROFILE_SMOOTHING_OFF = 8,
    BMPX_PROFILE_SMOOTHING_ON = 16,  // Savitzky-Golay
    BMPX_PROFILE_ORTHOGONAL = 64,    // lines drawn horizontal or vertical
    BMPX_PROFILE_MAXIMIZE = 128,     // the line extended over the whole image
    BMPX_PROFILE_EDGE = 512,         // threshold modes of the flank search
    BMPX_PROFILE_REGRESSION = 1024,
    BMPX_PROFILE_CRACKS = 2048,
    BMPX_PROFILE_LINE = 4096,    // line direction horizontal (a row)
    BMPX_PROFILE_COLUMN = 8192,  // vertical (a column)
    BMPX_PROFILE_FREE = 16384,   // arbitrary
    BMPX_PROFILE_SHOW_X_AXIS = 32768,
    BMPX_PROFILE_SHOW_Y_AXIS = 65536,
    BMPX_PROFILE_SMOOTHING_MASK = 8 | 16,
    BMPX_PROFILE_MODE_MASK = 512 | 1024 | 2048,
    BMPX_PROFILE_DIRECTION_MASK = 4096 | 8192 | 16384,
    BMPX_PROFILE_DEFAULT_SWITCHES = 4096 | 128 | 32768,  // 36992
};

// One click of a flank distance and the flank found there.
struct BMPX_PROFILE_FLANK {
    int32_t clickIndex = -1;  // sample index of the click (-1: empty)
    int32_t clickRow = -1;    // row of the click in the profile image
    int32_t peakKind = 0;     // 1: the peak is a maximum, 0: a minimum
    int32_t direction = 0;    // 1: towards higher sample indices
    PFW_POINTS result{};      // top, edge, foot and base of the flank
};

// A line of the measured image by its two end pixels; -1 when there is none.
struct BMPX_PROFILE_ENDS {
    int32_t x1 = -1;
    int32_t y1 = -1;
    int32_t x2 = -1;
    int32_t y2 = -1;
};

// The stored settings, in their stored order.
struct BMPX_PROFILE_SETTINGS {
    uint32_t displayFlags;
    uint32_t kind;
    uint32_t switches;
    uint32_t rowAverage;
    uint32_t columnAverage;
    int32_t threshold1;
    int32_t threshold2;
};

// Takes the numbers present in `text` in order (the missing ones at the end
// keep their values), each brought into the range the pages allow; the
// count taken.
int ParseProfileSettings(const char* text, BMPX_PROFILE_SETTINGS* settings);

class CProfileMeasController : public CMeasControllerBase {
public:
    // Geometry of the profile image: the strip on top, the diagram below.
    static constexpr int32_t kStripHeight = 128;
    static constexpr int32_t kDiagramAreaHeight = 384;
    static constexpr int32_t kDiagramHeight = 256;
    static constexpr int32_t kDiagramBottomMargin = 49;  // bottom = image height - 49
    static constexpr int kUnitTextSize = 40;
    // Overlay layers: in the measured image the line and its curve; in the
    // profile image the diagram, the finished marks with their labels and
    // the marks of a measurement in progress.
    static constexpr int kLineLayer = 7;
    static constexpr int kDiagramLayer = 6;
    static constexpr int kMarkLayer = 7;
    static constexpr int kTemporaryLayer = 15;
    // Overlay colours are this plus a palette index.
    static constexpr DWORD kOverlayColour = 0x80000000;
    // The engine's marker of a clicked point.
    static constexpr int kMarkerKind = 0x105;

    CProfileMeasController();            // loads the settings
    ~CProfileMeasController() override;  // saves them; unprotects the profile image

    // Continues an existing result sheet of the profile table.
    int32_t AppendToSheet(HWND sheet) override;

    // ---- switches; each setter answers the previous state ----
    uint32_t GetSmoothing() const;  // 8 or 16
    uint32_t SetSmoothing(uint32_t value);
    uint32_t GetLineDirection() const;  // 4096, 8192 or 16384
    uint32_t SetLineDirection(uint32_t direction);
    BOOL GetMaximize() const;
    BOOL SetMaximize(BOOL on);
    BOOL GetOrthogonal() const;
    BOOL SetOrthogonal(BOOL on);
    BOOL GetShowXAxis() const;
    BOOL SetShowXAxis(BOOL on);
    BOOL GetShowYAxis() const;
    BOOL SetShowYAxis(BOOL on);
    uint32_t GetThresholdMode() const;  // 512, 1024 or 2048
    uint32_t SetThresholdMode(uint32_t mode);
    uint32_t GetSwitches() const { return m_switches; }

    // ---- parameters the pages set ----
    WORD GetProfileImage() const { return m_profileImage; }
    // The buffer that receives the profile image (65535: none).
    void SetProfileImage(WORD buffer) { m_profileImage = buffer; }
    uint32_t GetRowAverage() const { return m_rowAverage; }
    void SetRowAverage(uint32_t lines) { m_rowAverage = lines; }
    uint32_t GetColumnAverage() const { return m_columnAverage; }
    void SetColumnAverage(uint32_t width) { m_columnAverage = width; }
    int32_t GetOffset() const { return m_offset; }
    void SetOffset(int32_t offset) { m_offset = offset; }
    int32_t GetThreshold1() const { return m_threshold1; }
    void SetThreshold1(int32_t percent) { m_threshold1 = percent; }
    int32_t GetThreshold2() const { return m_threshold2; }
    void SetThreshold2(int32_t percent) { m_threshold2 = percent; }
    // 1024 simple distance, 2048 flank distance.
    void SetKind(uint32_t kind) { m_kind = kind; }

    // ---- the line and the profile ----
    // The interactive line input: 1 when the operator ended with the right
    // button, else 0.
    int32_t DefineProfileLine();
    // Samples the profile along the current user line: 1/0.
    int32_t ComputeProfile();
    // 0 without a user line or when the profile cannot be computed; the
    // profile image rebuilt with `rebuildImage`, the diagram redrawn.
    int32_t RecomputeProfile(BOOL rebuildImage);
    int32_t BuildProfileImage();
    int32_t DrawProfileDiagram();
    int32_t DrawProfileLine();
    // Length, spacing, range and units of the profile; with `initDiagram`
    // the overlay diagram is set up for the profile image too.
    int32_t SetupProfileDiagram(BOOL initDiagram);
    void ResetProfileLine();
    void ResetFlanks();
    void FreeProfile();
    int32_t EraseOverlayLayer(WORD buffer, int layer);

    // The user line (start: the end with the smaller x, for equal x the
    // smaller y) and the profile line (after offset, extension, clipping).
    const BMPX_PROFILE_ENDS& GetUserLine() const { return m_userLine; }
    void SetUserLine(const BMPX_PROFILE_ENDS& line) { m_userLine = line; }
    const BMPX_PROFILE_ENDS& GetProfileLine() const { return m_profileLine; }
    uint32_t GetSampleCount() const { return m_count; }
    const POINT* GetSamplePoints() const { return m_points; }
    const double* GetValues() const { return m_values; }
    const double* GetPositions() const { return m_positions; }
    double GetMinimum() const { return m_minimum; }
    double GetMaximum() const { return m_maximum; }
    // Calibrated length of the profile line and the distance of two
    // neighbouring samples (length / (n - 1)).
    double GetLength() const { return m_length; }
    double GetSpacing() const { return m_spacing; }
    int32_t GetDiagramBottom() const { return m_diagramBottom; }
    LPCSTR GetUnitX() const { return m_unitX; }
    LPCSTR GetUnitZ() const { return m_unitZ; }
    CBmpxOverlayDiagram& GetDiagram() { return m_diagram; }
    const BMPX_PROFILE_FLANK& GetFlank(int which) const { return m_flanks[which != 0 ? 1 : 0]; }

    // ---- distances on the profile image ----
    // The tool of the kind: simple distance (1024) or flank distance (2048).
    int32_t Measure();
    int32_t MeasureSimpleDistance();
    // 1 when at least one distance was measured.
    int32_t MeasureFlankDistance();
    // The flank found from the click (sample index, profile image row)
    // with the peak kind, the direction and the threshold percent: 1/0.
    int32_t FindFlankAt(int32_t clickIndex, int32_t clickRow, int32_t peakKind, int32_t direction, int32_t threshold,
                        PFW_POINTS* out);
    // Searches both flanks of the last flank distance again with the
    // current thresholds and mode; with `replace` the last row goes first.
    int32_t ReevaluateFlankDistance(BOOL replace);
    void DrawFlankMarks(HOVRDC context, const PFW_POINTS* result);
    void DrawFlankConnection(HOVRDC context, const PFW_POINTS* first, const PFW_POINTS* second);
    // The profile image row of a profile value.
    int32_t ValueToDiagramY(double value);
    // The row number next to (x, y) in the profile image, and the undo step.
    void LabelMeasurement(int32_t x, int32_t y);
    // The calibrated position and the interpolated value at a fractional
    // sample index, shown in the status bar: 1.
    int32_t ShowProfilePosition(double sample, double* position, double* value);
    // A new result table and sheet (with `showMessage` the operator is told
    // why when one existed).
    void StartNewTable(BOOL showMessage);

    // ---- undo of the distances ----
    void ResetUndo();
    void PushUndo();
    void RecordUndoState();
    // With `queryOnly`: 1 when there is a step to undo. Else takes back
    // the last measurement's row and marks: 1/0.
    int32_t Undo(BOOL queryOnly);

    // ---- settings ("ProfileMeasurements"/"Settings") ----
    void LoadSettings();
    void SaveSettings() const;
    // ParseProfileSettings into the controller's values.
    int ParseSettings(const char* text);
    void FormatSettings(char* text, size_t size) const;

private:
    // Makes `buffer` the displayed image and restores a minimised image
    // window.
    static void ShowImage(WORD buffer);
    // Views of every image redrawn.
    static void RefreshViews();
    // A fractional sample index's value, linearly interpolated.
    double InterpolatedValue(double sample) const;
    // The marks of the flank distance in the flank records, its row and
    // its label.
    void FinishFlankDistance();
    // Copies a unit text into a unit field, cut short at a whole character.
    static void CopyUnitText(char* field, LPCSTR unit);
    // The tracker's mark colour (the first of the cycle without a tracker).
    DWORD MarkColour() const;
    // The row of a distance (width, z-distance); the label at the first
    // point.
    void AppendDistanceRow(uint32_t kind, double width, double zDistance, int32_t labelX, int32_t labelY);
    // A marker, a vertical line and a horizontal line at a click in layer
    // 15 (a negative row: no horizontal line).
    void DrawClickMarks(int32_t x, int32_t y, int32_t markerY);
    // One click of the flank tool: 1 with the flank in `flank`, else the
    // tool result that ended it.
    int32_t ClickFlank(DWORD entryFlags, int32_t threshold, BMPX_PROFILE_FLANK* flank);

    uint32_t m_switches = BMPX_PROFILE_DEFAULT_SWITCHES;
    WORD m_profileImage = 0xFFFF;
    uint32_t m_rowAverage = 1;
    uint32_t m_columnAverage = 1;
    BMPX_PROFILE_ENDS m_userLine;
    BMPX_PROFILE_ENDS m_profileLine;
    int32_t m_offset = 0;
    // The profile: one block holding the sample points, values, a scratch
    // array and the positions 0 .. n - 1.
    uint32_t m_count = 0;
    void* m_block = nullptr;
    POINT* m_points = nullptr;
    double* m_values = nullptr;
    double* m_scratch = nullptr;
    double* m_positions = nullptr;
    int32_t m_stripHeight = kStripHeight;
    int32_t m_diagramAreaHeight = kDiagramAreaHeight;
    int32_t m_threshold1 = 50;
    int32_t m_threshold2 = 50;
    BMPX_PROFILE_FLANK m_flanks[2];
    int32_t m_diagramBottom = 0;
    int32_t m_diagramHeight = kDiagramHeight;
    double m_minimum = 0.0;
    double m_maximum = 0.0;
    double m_length = 0.0;
    double m_spacing = 0.0;
    char m_unitX[kUnitTextSize] = "";
    char m_unitZ[kUnitTextSize] = "";
    CBmpxOverlayDiagram m_diagram;
};
