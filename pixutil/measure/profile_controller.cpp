// The profile controller's state: construction, settings, switches, the
// continuation of a result sheet and the resets.
#include "profile_controller.h"

#include "result_table.h"

#include <kpx/overlays.h>
#include <kpx/views.h>
#include <pixutil/frame.h>
#include <win/global_ptr.h>
#include <zylbase/image_buffers.h>
#include <zylbase/image_properties.h>
#include <zylutil/profile.h>

#include <algorithm>
#include <cstdio>

namespace {

// Holds the tool's options as one 32-bit word of bit groups plus a few plain numbers, and moves
// them to and from a single profile-string entry. The constructor sets its defaults before
// LoadSettings overwrites whatever numbers the stored text holds, and the destructor writes them
// back in the same field order. A group's getter reduces its bits to one value, and its setter
// clears the whole group before setting one bit. The line, the flank records and the sample block
// are reset separately, so that callers can combine the resets.
constexpr const char* kSection = "ProfileMeasurements";
constexpr const char* kSettingsKey = "Settings";

// Sets or clears `bit`; the previous state (0 or 1).
BOOL switchBit(uint32_t& word, uint32_t bit, BOOL on) {
    // Must be read first, because the word is changed in place. The result is reduced to 0 or 1,
    // so a high bit such as 65536 also answers 1.
    const BOOL previous = (word & bit) != 0 ? TRUE : FALSE;
    word = on ? (word | bit) : (word & ~bit);
    return previous;
}

// Replaces the bits of `mask` by `value`.
void chooseBits(uint32_t& word, uint32_t mask, uint32_t value) { word = (word & ~mask) | (value & mask); }

}  // namespace

CProfileMeasController::CProfileMeasController() {
    // The display flags have no stored default before the first settings:
    // the judgement block is shown, as in the geometric measurement.
    m_displayFlags = BMPX_SHOW_JUDGEMENT;
    m_kind = BMPX_MEASURE_PROFILE_FLANK;
    ResetProfileLine();
    ResetFlanks();
    // Comes last so that stored numbers win over the defaults above; numbers absent from the text
    // keep those defaults.
    LoadSettings();
}

CProfileMeasController::~CProfileMeasController() {
    // BuildProfileImage leaves the buffer protected, so the protection is lifted before the
    // controller goes; 0xFFFF means that no buffer was assigned.
    if (m_profileImage != 0xFFFF) imgSetProtection(m_profileImage, FALSE);
    SaveSettings();
    FreeProfile();
}

int32_t CProfileMeasController::AppendToSheet(HWND sheet) {
    static constexpr uint32_t kKinds[] = {BMPX_MEASURE_PROFILE, BMPX_MEASURE_PROFILE_FLANK};
    // AttachToSheet works on a copy: m_kind takes over the sheet's kind only on success, and a
    // refused sheet leaves the selected tool unchanged.
    uint32_t kind = m_kind;
    const int32_t attached = AttachToSheet(sheet, kKinds, 2, &kind);
    if (attached != 0) m_kind = kind;
    return attached;
}

// ---- switches ----

uint32_t CProfileMeasController::GetSmoothing() const {
    return (m_switches & BMPX_PROFILE_SMOOTHING_ON) != 0 ? BMPX_PROFILE_SMOOTHING_ON : BMPX_PROFILE_SMOOTHING_OFF;
}

uint32_t CProfileMeasController::SetSmoothing(uint32_t value) {
    const uint32_t previous = GetSmoothing();
    // Every value other than 16 counts as off. From the default word 36992, switching on gives
    // 37008 and switching off again gives 37000, because off has a bit of its own.
    chooseBits(m_switches, BMPX_PROFILE_SMOOTHING_MASK,
               value == BMPX_PROFILE_SMOOTHING_ON ? BMPX_PROFILE_SMOOTHING_ON : BMPX_PROFILE_SMOOTHING_OFF);
    return previous;
}

uint32_t CProfileMeasController::GetLineDirection() const {
    // A word without a direction bit is arbitrary: only the two fixed
    // directions are tested.
    if ((m_switches & BMPX_PROFILE_LINE) != 0) return BMPX_PROFILE_LINE;
    // A loaded word can carry both direction bits, since parsing does not mask the switches; the
    // row then wins because it is tested first.
    if ((m_switches & BMPX_PROFILE_COLUMN) != 0) return BMPX_PROFILE_COLUMN;
    return BMPX_PROFILE_FREE;
}

uint32_t CProfileMeasController::SetLineDirection(uint32_t direction) {
    const uint32_t previous = GetLineDirection();
    const bool known = direction == BMPX_PROFILE_LINE || direction == BMPX_PROFILE_COLUMN;
    // An unknown direction becomes the free one. Choosing the column in the default word 36992
    // clears 4096 and sets 8192, which gives 41088.
    chooseBits(m_switches, BMPX_PROFILE_DIRECTION_MASK, known ? direction : BMPX_PROFILE_FREE);
    return previous;
}

BOOL CProfileMeasController::GetMaximize() const { return (m_switches & BMPX_PROFILE_MAXIMIZE) != 0; }
BOOL CProfileMeasController::SetMaximize(BOOL on) { return switchBit(m_switches, BMPX_PROFILE_MAXIMIZE, on); }
BOOL CProfileMeasController::GetOrthogonal() const { return (m_switches & BMPX_PROFILE_ORTHOGONAL) != 0; }
BOOL CProfileMeasController::SetOrthogonal(BOOL on) { return switchBit(m_switches, BMPX_PROFILE_ORTHOGONAL, on); }
BOOL CProfileMeasController::GetShowXAxis() const { return (m_switches & BMPX_PROFILE_SHOW_X_AXIS) != 0; }
BOOL CProfileMeasController::SetShowXAxis(BOOL on) { return switchBit(m_switches, BMPX_PROFILE_SHOW_X_AXIS, on); }
BOOL CProfileMeasController::GetShowYAxis() const { return (m_switches & BMPX_PROFILE_SHOW_Y_AXIS) != 0; }
BOOL CProfileMeasController::SetShowYAxis(BOOL on) { return switchBit(m_switches, BMPX_PROFILE_SHOW_Y_AXIS, on); }

uint32_t CProfileMeasController::GetThresholdMode() const {
    if ((m_switches & BMPX_PROFILE_REGRESSION) != 0) return BMPX_PROFILE_REGRESSION;
    if ((m_switches & BMPX_PROFILE_CRACKS) != 0) return BMPX_PROFILE_CRACKS;
    // Also the answer when no mode bit is set, as in the default word.
    return BMPX_PROFILE_EDGE;
}

uint32_t CProfileMeasController::SetThresholdMode(uint32_t mode) {
    const uint32_t previous = GetThresholdMode();
    const bool known = mode == BMPX_PROFILE_REGRESSION || mode == BMPX_PROFILE_CRACKS;
    chooseBits(m_switches, BMPX_PROFILE_MODE_MASK, known ? mode : BMPX_PROFILE_EDGE);
    return previous;
}

// ---- settings ----

int ParseProfileSettings(const char* text, BMPX_PROFILE_SETTINGS* settings) {
    if (text == nullptr || settings == nullptr) return 0;
    unsigned long flags = 0, kind = 0, switches = 0;
    unsigned rowAverage = 0, columnAverage = 0;
    int threshold1 = 0, threshold2 = 0;
    // sscanf stops at the first field that does not match, so the count tells which leading fields
    // are valid: "1,2048,36992,5" gives 4, and the column average and both thresholds keep their
    // values.
    const int taken = std::sscanf(text, "%lu , %lu , %lu , %u , %u , %d , %d", &flags, &kind, &switches, &rowAverage,
                                  &columnAverage, &threshold1, &threshold2);
    // The profile is the operator's file: values the pages could not have
    // set are brought back into their ranges (the row average's upper
    // bound depends on the image and is kept by the pages).
    if (taken > 0) settings->displayFlags = uint32_t(flags) & (BMPX_SHOW_JUDGEMENT | BMPX_SHOW_STATISTICS);
    if (taken > 1) settings->kind = kind == BMPX_MEASURE_PROFILE ? BMPX_MEASURE_PROFILE : BMPX_MEASURE_PROFILE_FLANK;
    if (taken > 2) settings->switches = uint32_t(switches);
    // The lower bound of 1 keeps a stored 0 from asking for an average over no lines.
    if (taken > 3) settings->rowAverage = std::clamp(rowAverage, 1u, 65535u);
    if (taken > 4) settings->columnAverage = std::clamp(columnAverage, 1u, 32u);
    if (taken > 5) settings->threshold1 = std::clamp(threshold1, 0, 100);
    if (taken > 6) settings->threshold2 = std::clamp(threshold2, 0, 100);
    // sscanf answers a negative EOF when the text ends before the first number; callers get 0
    // instead.
    return taken > 0 ? taken : 0;
}

int CProfileMeasController::ParseSettings(const char* text) {
    // Filled with the current values in the declared order of the struct, so copying all seven
    // back below changes only the fields that were parsed.
    BMPX_PROFILE_SETTINGS settings{m_displayFlags,  m_kind,       m_switches,  m_rowAverage,
                                   m_columnAverage, m_threshold1, m_threshold2};
    const int taken = ParseProfileSettings(text, &settings);
    m_displayFlags = settings.displayFlags;
    m_kind = settings.kind;
    m_switches = settings.switches;
    m_rowAverage = settings.rowAverage;
    m_columnAverage = settings.columnAverage;
    m_threshold1 = settings.threshold1;
    m_threshold2 = settings.threshold2;
    return taken;
}

void CProfileMeasController::FormatSettings(char* text, size_t size) const {
    // The order must match the sscanf format in ParseProfileSettings. Five numbers of up to 10
    // digits, two of up to 11 characters and six commas make at most 78 characters, which fits the
    // 120 bytes of SaveSettings.
    std::snprintf(text, size, "%lu,%lu,%lu,%u,%u,%d,%d", static_cast<unsigned long>(m_displayFlags),
                  static_cast<unsigned long>(m_kind), static_cast<unsigned long>(m_switches), m_rowAverage,
                  m_columnAverage, m_threshold1, m_threshold2);
}

void CProfileMeasController::LoadSettings() {
    char text[260] = {};
    appGetProfileString(kSection, kSettingsKey, "", text, sizeof text, 3);
    ParseSettings(text);
}

void CProfileMeasController::SaveSettings() const {
    char text[120];
    FormatSettings(text, sizeof text);
    appWriteProfileString(kSection, kSettingsKey, text, 1);
}

// ---- resets ----

void CProfileMeasController::ResetProfileLine() {
    // Both lines become -1 at all ends. ComputeProfile and RecomputeProfile see equal ends and
    // return 0, so DefineProfileLine saves the line and the offset before it calls this.
    m_userLine = BMPX_PROFILE_ENDS{};
    m_profileLine = BMPX_PROFILE_ENDS{};
    m_offset = 0;
}

void CProfileMeasController::ResetFlanks() {
    for (BMPX_PROFILE_FLANK& flank : m_flanks) flank = BMPX_PROFILE_FLANK{};
}

void CProfileMeasController::FreeProfile() {
    // Only m_block owns memory; the four array pointers point into it and must be cleared with it.
    // The zero count makes the drawing methods return early, and a second call does no harm.
    if (m_block != nullptr) GlobalFreePtr(m_block);
    m_block = nullptr;
    m_points = nullptr;
    m_values = nullptr;
    m_scratch = nullptr;
    m_positions = nullptr;
    m_count = 0;
}

int32_t CProfileMeasController::EraseOverlayLayer(WORD buffer, int layer) {
    HOVRDC context = ovrGetDC(buffer, layer, KPX_OVERLAY_ERASE);
    if (context == nullptr) return 0;
    ovrDrawView(context, 0, 1);
    ovrReleaseDC(context);
    return 1;
}

void CProfileMeasController::ShowImage(WORD buffer) {
    // The focused view shows the buffer when no view does (the operand
    // alone would leave the view on the other image).
    imgSetDisplay(buffer);
    bmpxRestoreImageForDemo();
}

void CProfileMeasController::RefreshViews() {
    viewInvalidate(0, 0x2f, 0);
    viewUpdate(0);
}
