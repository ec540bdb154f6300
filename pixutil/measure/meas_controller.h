#pragma once
// Measurement controllers: the engine behind the measurement windows. A
// controller knows the measured image buffer, the current result table and
// the mouse tracker, and turns the points the operator enters into result
// rows. CMeasControllerBase is shared by the geometric and the profile
// measurement; CGeoMeasController is the geometric one.
//
// Points are the tracker's VEC4 (x, y, z, w) in the current user
// coordinate system.
#include <afx/object.h>
#include <windows.h>

#include <cstdint>
#include <vector>

#include "mouse_tracker.h"

class CMeasTableBase;

// The ways to define a user coordinate system.
enum BMPX_COORDSYS_KIND : uint32_t {
    BMPX_COORDSYS_SHIFT = 1,
    BMPX_COORDSYS_SEGMENT_CENTRE = 2,
    BMPX_COORDSYS_SEGMENT_START = 4,
    BMPX_COORDSYS_PERPENDICULAR = 8,
    BMPX_COORDSYS_PARALLEL = 16,
    BMPX_COORDSYS_INTERSECTION = 32,
    BMPX_COORDSYS_ROTATION = 64,
    BMPX_COORDSYS_IMAGE_CENTRE = 128,
    BMPX_COORDSYS_PREVIOUS = 256,
    BMPX_COORDSYS_IMAGE = 512,
};

// One finished result that undo can take back.
struct MeasHistoryEntry {
    HWND sheet;         // sheet window of the result (none: null)
    int32_t row;        // data row of the result (-1 none)
    int32_t recordPos;  // overlay record position before the result was drawn
};

class CMeasControllerBase : public CObject, public CMouseTrackerListener {
public:
    static constexpr int kHistorySize = 128;

    CMeasControllerBase();
    ~CMeasControllerBase() override;  // deletes the current table
    CMeasControllerBase(const CMeasControllerBase&) = delete;
    CMeasControllerBase& operator=(const CMeasControllerBase&) = delete;

    // Continues an existing result sheet.
    virtual int32_t AppendToSheet(HWND sheet) = 0;
    // Shows an entered point; the tracker calls it for every point of an
    // auxiliary shape as it is clicked. The base does nothing.
    int32_t ShowPositionStatus(const double point[4]) override;

    int32_t SetJudgement(BOOL on);
    int32_t GetJudgement() const;
    int32_t SetStatistics(BOOL on);
    int32_t GetStatistics() const;
    // 1 while the measured image still exists unchanged.
    int32_t CheckImage(BOOL warn);
    // Continues `sheet` with the first of `kinds` whose table takes it.
    int32_t AttachToSheet(HWND sheet, const uint32_t* kinds, int count, uint32_t* kindOut);

    CMeasTableBase* Table() const { return m_table; }
    CMeasTableBase** TableSlot() { return &m_table; }
    CMouseTrackerFB* Tracker() const { return m_tracker; }
    void SetTracker(CMouseTrackerFB* tracker) { m_tracker = tracker; }
    uint16_t Image() const { return m_image; }
    void SetImage(uint16_t image) { m_image = image; }
    int32_t IsReady() const { return m_ready; }
    void SetReady(int32_t ready) { m_ready = ready; }
    uint32_t DisplayFlags() const { return m_displayFlags; }
    uint32_t Kind() const { return m_kind; }
    uint32_t LastRow() const { return m_lastRow; }

protected:
    MeasHistoryEntry m_history[kHistorySize];
    int32_t m_historyIndex = -1;
    CMeasTableBase* m_table = nullptr;
    CMouseTrackerFB* m_tracker = nullptr;
    uint32_t m_lastRow = 1;
    uint32_t m_displayFlags = 0;
    uint32_t m_kind = 0;
    int32_t m_ready = 0;
    uint16_t m_image = 0xFFFF;
};

// The geometric measurement: nine kinds, six point modes, ten coordinate
// systems, an undo stack of finished results and its settings.
class CGeoMeasController : public CMeasControllerBase {
public:
    CGeoMeasController();   // loads the settings
    ~CGeoMeasController() override;  // saves the settings

    int32_t AppendToSheet(HWND sheet) override;
    int32_t ShowPositionStatus(const double point[4]) override;

    // One measurement run: 1, or 0 when the tracker refuses to begin input.
    int32_t Measure();
    // An input result; *changed is 1 when a new system became current.
    int32_t DefineCoordinateSystem(int32_t* changed);
    int32_t CanUndo() const;
    int32_t Undo();
    void NewSheet();
    void ResetInput();
    void ResetCoordinateInput();
    int32_t SetSinglePass(int32_t value);
    int32_t SetPointSinglePass(int32_t value);
    int32_t SinglePass() const { return m_singlePass; }
    int32_t PointSinglePass() const { return m_pointSinglePass; }

    uint32_t PointMode() const { return m_pointMode; }
    void SetPointMode(uint32_t mode) { m_pointMode = mode; }
    void SetKind(uint32_t kind) { m_kind = kind; }
    uint32_t CoordSysKind() const { return m_coordKind; }
    void SetCoordSysKind(uint32_t kind) { m_coordKind = kind; }
    int32_t TopLeft() const { return m_topLeft; }
    void SetTopLeft(int32_t on) { m_topLeft = on; }
    int32_t MeasurePoints() const { return m_measurePoints; }
    int32_t CoordPoints() const { return m_coordPoints; }
    // The kind's count of points, -1 for the polygon, 0 for no kind.
    int32_t PointsNeeded() const;
    // Defining points of the current coordinate-system kind.
    int32_t CoordPointsNeeded() const;
    // The tracker's pending auxiliary points.
    int32_t GetInputState() const;
    // Points of the auxiliary shape of the current point mode.
    int32_t PointModePoints() const;

    void LoadSettings();
    void SaveSettings() const;
    void ResetHistory();
    void PushHistory();
    void LabelResult(const VEC4* position, int32_t layerMask);

    // Parses the settings text; true (and the values taken) only when all
    // five numbers are read.
    bool ParseSettings(const char* text);
    // The settings text as written to the profile.
    void FormatSettings(char* text, size_t size) const;

private:
    int32_t CollectPoint(VEC4* point);
    int32_t MeasureStep(bool closedPolygon, bool easyPolygon);
    int32_t ClickStep();
    int32_t PolygonClickStep(bool closedPolygon);
    int32_t SinglePassStep(bool closedPolygon, bool easyPolygon);
    void FinishObject(bool closedPolygon);
    void MarkPoint(const VEC4* points, int32_t index, bool linePairs, BOOL wholeLines);
    int32_t BuildCoordinateSystem();
    void FreePolygon();

    std::vector<VEC4> m_polygon;
    int32_t m_coordinateMode = 0;
    uint32_t m_pointMode = 1;
    uint32_t m_coordKind = BMPX_COORDSYS_IMAGE;
    int32_t m_singlePass = 0;
    int32_t m_pointSinglePass = 0;
    int32_t m_measurePoints = 0;
    int32_t m_coordPoints = 0;
    int32_t m_topLeft = 0;
    // Handed to the tracker with every new coordinate system; never set by
    // the controller: results stay in the image's calibrated units.
    int32_t m_calibration = 1;
    // The points of the object and of the coordinate system under way, and
    // the auxiliary shapes of the point modes, kept between calls so that
    // an interrupted input continues where it stopped.
    VEC4 m_points[6] = {};
    VEC4 m_coordinatePoints[4] = {};
    VEC4 m_auxPoints[6] = {};
    VEC4 m_auxCorners[4] = {};
};

// Points of a measurement kind: -1 for the polygon (any number), 0 for a
// value that is no kind of the geometric measurement.
int32_t MeasKindPoints(uint32_t kind);
// Defining points of a coordinate-system kind; -1 for a value that is no
// kind.
int32_t CoordSysKindPoints(uint32_t kind);

// The result of one measured object: the row values after the name, where
// the label goes, and what the drawing of the finished object needs.
struct GeoMeasResult {
    int32_t valueCount = 0;
    double values[7] = {};
    VEC4 label = {};
    VEC4 centre = {};     // centre, intersection or vertex
    VEC4 reference = {};  // polar coordinates: the point on the x axis
    VEC4 corners[4] = {};
    double radius = 0.0;
    double t[2] = {};
};

// Computes the kind's values from its points (the polygon: `count` points,
// closed ones with the first point repeated at the end). 1 on success, 0
// for degenerate geometry or a value that is no kind.
int32_t GeoMeasCompute(uint32_t kind, const VEC4* points, uint32_t count, bool closedPolygon, bool counterClockwise,
                       GeoMeasResult* result);
