// The undo stack of finished results: each entry remembers the result's
// sheet and row and where the overlay stood before the result was drawn.
#include "meas_controller.h"
#include "mouse_tracker.h"
#include "result_table.h"

#include <cstdio>

namespace {

constexpr int32_t kResultLayer = 8;

}  // namespace

void CGeoMeasController::ResetHistory() {
    // With the index at -1, PushHistory moves to slot 0 and makes it the open entry for the first
    // result.
    m_historyIndex = -1;
    PushHistory();
}

// The top entry is always the open one: it holds the overlay position before the next result, with
// no sheet and row -1 until LabelResult fills them in. When the array is full the oldest entry
// drops out, so at most kHistorySize - 1 results can be undone.
void CGeoMeasController::PushHistory() {
    if (m_historyIndex == kHistorySize - 1) {
        for (int i = 1; i < kHistorySize; ++i) m_history[i - 1] = m_history[i];
    } else {
        ++m_historyIndex;
    }
    const int32_t position = m_tracker != nullptr ? m_tracker->GetLayerRecordPos(kResultLayer) : -1;
    m_history[m_historyIndex] = {nullptr, -1, position};
}

// Closes the open entry with the sheet and row of the result just finished, then opens the next
// one. The label is drawn before PushHistory, so the new entry's position lies behind it and an
// undo of this result removes the label too.
void CGeoMeasController::LabelResult(const VEC4* position, int32_t layerMask) {
    if (m_historyIndex >= 0) {
        m_history[m_historyIndex].sheet = m_table != nullptr ? m_table->GetSheet() : nullptr;
        m_history[m_historyIndex].row = int32_t(m_lastRow);
    }
    // The largest 32-bit number has ten digits, so 16 bytes hold it with its terminator.
    char text[16];
    std::snprintf(text, sizeof text, "%u", m_lastRow);
    if (m_tracker != nullptr) m_tracker->DrawLabel(position, text, layerMask);
    ++m_lastRow;
    PushHistory();
}

int32_t CGeoMeasController::CanUndo() const {
    // Index 0 is only the open entry; from 1 on there is a finished result below it.
    return (m_table != nullptr && m_historyIndex >= 1) || m_measurePoints > 0 || m_coordPoints > 0 ? 1 : 0;
}

int32_t CGeoMeasController::Undo() {
    if (m_tracker != nullptr) m_tracker->ClearLayers(7);
    // Input under way is undone first: the overlay goes back to the open entry's position and the
    // finished results stay.
    if (m_measurePoints > 0 || m_coordPoints > 0) {
        if (m_historyIndex >= 0) {
            if (m_tracker != nullptr) m_tracker->SetLayerRecordPos(m_history[m_historyIndex].recordPos, kResultLayer);
            m_history[m_historyIndex].sheet = nullptr;
            m_history[m_historyIndex].row = -1;
        }
        ResetInput();
        return 1;
    }
    if (m_historyIndex <= 0) return 0;
    const HWND currentSheet = m_table != nullptr ? m_table->GetSheet() : nullptr;
    // The last result belongs to another sheet than the current one, so its row must not be
    // deleted here; the history starts afresh instead.
    if (m_table == nullptr || m_history[m_historyIndex - 1].sheet != currentSheet) {
        ResetHistory();
        return 0;
    }
    // The undone result's entry becomes the open one again. After two results the index is 2; undo
    // makes it 1 and returns the overlay to where it stood before the second result.
    --m_historyIndex;
    if (m_tracker != nullptr) m_tracker->SetLayerRecordPos(m_history[m_historyIndex].recordPos, kResultLayer);
    m_table->DeleteRowsAfter(-1);
    m_history[m_historyIndex].sheet = nullptr;
    m_history[m_historyIndex].row = -1;
    return 1;
}
