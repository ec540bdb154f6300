// The base of the measurement controllers: display flags, the measured
// image and the continuation of an existing result sheet.
#include "meas_controller.h"

#include "controller_resource.h"
#include "mouse_tracker.h"
#include "result_table.h"

#include <pixutil/frame.h>
#include <pixutil/result_sheets.h>

// Keeps the state that the geometric and the profile measurement share: the display flag bits, the
// image check through the tracker, and one result table. A flag change reaches the table at once
// when there is one. AttachToSheet replaces the table with one that has taken over an existing
// sheet, so pointers obtained earlier from Table() end there.
CMeasControllerBase::CMeasControllerBase() {
    for (MeasHistoryEntry& entry : m_history) entry = {nullptr, -1, -1};
}

// The tracker is not deleted here: MeasWindowSet owns it and deletes it after the controller.
CMeasControllerBase::~CMeasControllerBase() { delete m_table; }

int32_t CMeasControllerBase::ShowPositionStatus(const double* /*point*/) { return 1; }

namespace {

// Sets or clears `bit` of the flags; the previous state (0 or 1).
int32_t switchFlag(uint32_t& flags, uint32_t bit, BOOL on) {
    // With flags 6 and bit 4 switched off, the result is 1 and flags becomes 2.
    const int32_t previous = (flags & bit) != 0 ? 1 : 0;
    flags = on ? (flags | bit) : (flags & ~bit);
    return previous;
}

}  // namespace

int32_t CMeasControllerBase::SetJudgement(BOOL on) {
    const int32_t previous = switchFlag(m_displayFlags, BMPX_SHOW_JUDGEMENT, on);
    if (m_table != nullptr) m_table->Refresh(m_displayFlags);
    return previous;
}

int32_t CMeasControllerBase::GetJudgement() const { return (m_displayFlags & BMPX_SHOW_JUDGEMENT) != 0 ? 1 : 0; }

int32_t CMeasControllerBase::SetStatistics(BOOL on) {
    const int32_t previous = switchFlag(m_displayFlags, BMPX_SHOW_STATISTICS, on);
    if (m_table != nullptr) m_table->Refresh(m_displayFlags);
    return previous;
}

int32_t CMeasControllerBase::GetStatistics() const { return (m_displayFlags & BMPX_SHOW_STATISTICS) != 0 ? 1 : 0; }

int32_t CMeasControllerBase::CheckImage(BOOL warn) {
    return m_tracker != nullptr ? m_tracker->CheckImage(warn) : 0;
}

int32_t CMeasControllerBase::AttachToSheet(HWND sheet, const uint32_t* kinds, int count, uint32_t* kindOut) {
    if (bshtIsSheet(sheet) == 0) return 0;
    if (m_tracker != nullptr) m_tracker->SetCalibrated(TRUE);
    CMeasTableBase* taken = nullptr;
    uint32_t takenKind = 0;
    // Kinds are tried in the given order; a table that refuses the sheet is deleted at once, so
    // nothing is left over if making the next one fails.
    for (int i = 0; i < count && taken == nullptr; ++i) {
        CMeasTableBase* table = CreateMeasTable(kinds[i], m_image);
        if (table == nullptr) return 0;
        BMPX_MEASURE_KIND kind = 0;
        if (table->AttachSheet(sheet, &kind) != 0) {
            taken = table;
            takenKind = kind;
        } else {
            delete table;
        }
    }
    if (taken == nullptr) {
        bmpxErrorMessage(IDS_MEAS_SHEET_NOT_CONTINUED, BMPX_NO_LINE, 0);
        return 0;
    }
    // The old table goes only now that another holds the sheet; each failure above leaves it and
    // *kindOut as they were.
    delete m_table;
    m_table = taken;
    if (kindOut != nullptr) *kindOut = takenKind;
    if (m_tracker != nullptr) m_tracker->SetCalibrated(TRUE);
    return 1;
}
