// The geometric controller's state: settings, point counts, resets, the
// position status and new or continued result sheets.
#include "controller_resource.h"
#include "meas_controller.h"
#include "mouse_tracker.h"
#include "result_table.h"

#include <pixutil/frame.h>
#include <wem_format.h>
#include <zylbase/status.h>
#include <zylutil/profile.h>

#include <cstdio>

namespace {

// Under this section and key the controller keeps its five settings as one line of text, read at
// construction and written back at destruction. In between it counts the points collected for a
// measurement or a coordinate system, and the resets bring these counts and the tracker's pending
// input back to the start together.
constexpr const char* kSection = "GeometricMeasurements";
constexpr const char* kSettingsKey = "Settings";

}  // namespace

CGeoMeasController::CGeoMeasController() {
    m_displayFlags = BMPX_SHOW_JUDGEMENT;
    m_kind = 1;
    // Comes after the defaults, which stay in force when the stored text cannot be parsed.
    LoadSettings();
}

CGeoMeasController::~CGeoMeasController() { SaveSettings(); }

// Scans into locals and assigns only when all five numbers were read, so "5,1,2,0" returns false
// and changes no member.
bool CGeoMeasController::ParseSettings(const char* text) {
    unsigned flags = 0, kind = 0, pointMode = 0;
    int singlePass = 0, pointSinglePass = 0;
    if (text == nullptr ||
        std::sscanf(text, "%u , %u , %u , %d , %d", &flags, &kind, &pointMode, &singlePass, &pointSinglePass) != 5)
        return false;
    m_displayFlags = flags;
    m_kind = kind;
    m_pointMode = pointMode;
    m_singlePass = singlePass;
    m_pointSinglePass = pointSinglePass;
    return true;
}

// The order of the fields must match ParseSettings. Three numbers of up to 10 digits, two of up to
// 11 characters, four commas and the terminator make 57 characters at most, within the 80 of
// SaveSettings.
void CGeoMeasController::FormatSettings(char* text, size_t size) const {
    std::snprintf(text, size, "%u,%u,%u,%d,%d", m_displayFlags, m_kind, m_pointMode, m_singlePass,
                  m_pointSinglePass);
}

void CGeoMeasController::LoadSettings() {
    char text[260] = {};
    appGetProfileString(kSection, kSettingsKey, "", text, sizeof text, 3);
    ParseSettings(text);
}

void CGeoMeasController::SaveSettings() const {
    char text[80];
    FormatSettings(text, sizeof text);
    appWriteProfileString(kSection, kSettingsKey, text, 1);
}

int32_t CGeoMeasController::PointsNeeded() const { return MeasKindPoints(m_kind); }

int32_t CGeoMeasController::CoordPointsNeeded() const { return CoordSysKindPoints(m_coordKind); }

int32_t CGeoMeasController::GetInputState() const {
    return m_tracker != nullptr ? m_tracker->GetInputState() : 0;
}

// The index of the point mode serves as the number of clicks one point takes, shown beside the
// pending clicks in the status text.
int32_t CGeoMeasController::PointModePoints() const { return CMouseTrackerFB::PointModeIndex(m_pointMode); }

int32_t CGeoMeasController::ShowPositionStatus(const double* point) {
    if (m_tracker == nullptr || point == nullptr) return 1;
    // The mode selects both numbers together, so that the collected count is shown against the
    // total of the same task.
    const bool coordinates = m_coordinateMode != 0;
    const int32_t collected = coordinates ? m_coordPoints : m_measurePoints;
    const int32_t needed = coordinates ? CoordPointsNeeded() : PointsNeeded();
    const char* unit = m_tracker->GetUnitText(0);
    char text[512];
    const int32_t pending = GetInputState();
    // Without pending clicks the text shows only the points collected and needed; otherwise the
    // clicks of the unfinished point come before them.
    if (pending == 0) {
        WEM_sprintf(text, sizeof text, bmpxLoadString(IDS_MEAS_INPUT_POINT), 3, point[0], 3, point[1], unit,
                    collected, needed);
    } else {
        WEM_sprintf(text, sizeof text, bmpxLoadString(IDS_MEAS_CLICKED_POSITION), 3, point[0], 3, point[1], unit,
                    pending, PointModePoints(), collected, needed);
    }
    statusSetText(text);
    return 1;
}

int32_t CGeoMeasController::AppendToSheet(HWND sheet) {
    static constexpr uint32_t kKinds[] = {1, 2, 4, 16, 32, 64, 128};
    // A copy goes to AttachToSheet, so that m_kind changes only when attaching succeeded. The 7
    // passed there is the length of kKinds and must follow it.
    uint32_t kind = m_kind;
    const int32_t attached = AttachToSheet(sheet, kKinds, 7, &kind);
    if (attached != 0) m_kind = kind;
    return attached;
}

void CGeoMeasController::ResetInput() {
    m_measurePoints = 0;
    m_coordPoints = 0;
    if (m_tracker != nullptr) {
        m_tracker->ClearLayers(7);
        m_tracker->ResetInputState();
    }
    FreePolygon();
}

// Leaves the measurement's points, the polygon and the drawn layers alone, unlike ResetInput.
void CGeoMeasController::ResetCoordinateInput() {
    m_coordPoints = 0;
    if (m_tracker != nullptr) m_tracker->ResetInputState();
}

// Drops the input collected so far even when the value stays the same.
int32_t CGeoMeasController::SetSinglePass(int32_t value) {
    const int32_t previous = m_singlePass;
    m_singlePass = value;
    ResetInput();
    return previous;
}

int32_t CGeoMeasController::SetPointSinglePass(int32_t value) {
    const int32_t previous = m_pointSinglePass;
    m_pointSinglePass = value;
    ResetCoordinateInput();
    return previous;
}

// Swapping with an empty vector also releases the memory, which clear() would keep.
void CGeoMeasController::FreePolygon() { std::vector<VEC4>().swap(m_polygon); }

void CGeoMeasController::NewSheet() {
    if (m_tracker != nullptr) {
        m_tracker->Reset();
        m_tracker->ClearLayers(12);
    }
    m_coordPoints = 0;
    ResetInput();
    delete m_table;
    // Nulled right after the delete, so that no later step sees the freed table; EnsureMeasTable
    // then receives the pointer's address along with the current display flags, kind and image.
    m_table = nullptr;
    ResetHistory();
    FreePolygon();
    EnsureMeasTable(&m_table, m_displayFlags, m_kind, m_image);
}
