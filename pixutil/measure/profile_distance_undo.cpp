// The profile distances' rows, labels and undo steps, and new result
// sheets.
#include "profile_controller.h"

#include "profile_resource.h"
#include "result_table.h"

#include <kpx/overlays.h>
#include <pixutil/frame.h>
#include <zylbase/image_properties.h>

#include <cstdio>

namespace {

// Writes finished distances to the result table, numbers them on the image and keeps the steps for
// undoing them. A history entry pairs a record position of the mark layer with the sheet that took
// the following row. AppendDistanceRow leads to LabelMeasurement, which completes the current
// entry, draws the label and opens the next entry, so the newest one is always still open. Undo
// goes back one entry, and StartNewTable begins again with an empty layer and a fresh history.
constexpr int kLabelBackground = 8;
constexpr int kOpaque = 2;
constexpr int kTransparent = 1;

}  // namespace

DWORD CProfileMeasController::MarkColour() const {
    return m_tracker != nullptr ? m_tracker->GetMarkColour() : BMPX_MARK_COLOUR_FIRST;
}

void CProfileMeasController::AppendDistanceRow(uint32_t kind, double width, double zDistance, int32_t labelX,
                                               int32_t labelY) {
    LPCSTR name = m_tracker != nullptr ? m_tracker->GetImageName() : imgGetName(m_image);
    // Starts from the running number, so the label still has one if no row gets written; a written
    // row replaces it with its sheet row, which also corrects the count after an undo.
    int row = int(m_lastRow);
    // A sheet that cannot be made leaves the marks; the label and the undo
    // step follow all the same.
    AppendMeasRow(&m_table, m_displayFlags, &row, kind, m_image, MarkColour(), name, width, zDistance);
    m_lastRow = uint32_t(row);
    LabelMeasurement(labelX, labelY);
}

void CProfileMeasController::LabelMeasurement(int32_t x, int32_t y) {
    // Must precede the increment below, so that the entry holds this measurement's own row number.
    RecordUndoState();
    char text[16];
    std::snprintf(text, sizeof text, "%u", m_lastRow);
    ++m_lastRow;
    if (HOVRDC context = ovrGetDC(m_profileImage, kMarkLayer, 0)) {
        SIZE extent{};
        ovrGetTextExtent(context, text, &extent);
        ovrSetColor(context, MarkColour());
        ovrSetBkMode(context, kOpaque);
        ovrSetBkColor(context, kOverlayColour + kLabelBackground);
        // Ten pixels right of the point and centred on its row: with a text height of 16, y = 100
        // starts the text at 92.
        ovrTextOut(context, x + 10, y - extent.cy / 2, text);
        ovrSetBkMode(context, kTransparent);
        ovrDrawView(context, 0, 1);
        ovrReleaseDC(context);
    }
    // Comes after the drawing, so that the new record position lies behind the marks and the
    // label.
    PushUndo();
}

void CProfileMeasController::ResetUndo() {
    m_historyIndex = -1;
    // From -1 this creates entry 0, the base state that Undo cannot go behind.
    PushUndo();
}

void CProfileMeasController::PushUndo() {
    if (m_historyIndex == kHistorySize - 1) {
        // A full history drops its oldest step, and the index stays at the last place.
        for (int i = 1; i < kHistorySize; ++i) m_history[i - 1] = m_history[i];
    } else {
        ++m_historyIndex;
    }
    int32_t position = -1;
    if (HOVRDC context = ovrGetDC(m_profileImage, kMarkLayer, 0)) {
        position = ovrGetRecordPos(context);
        ovrReleaseDC(context);
    }
    m_history[m_historyIndex] = MeasHistoryEntry{nullptr, -1, position};
}

void CProfileMeasController::RecordUndoState() {
    if (m_historyIndex < 0) return;
    m_history[m_historyIndex].sheet = m_table != nullptr ? m_table->GetSheet() : nullptr;
    m_history[m_historyIndex].row = int32_t(m_lastRow);
}

int32_t CProfileMeasController::Undo(BOOL queryOnly) {
    if (queryOnly) return m_table != nullptr && m_historyIndex > 0 ? 1 : 0;
    if (m_historyIndex <= 0 || m_table == nullptr) return 0;
    // The sheet of a step stands in the entry before it, where RecordUndoState put it.
    if (m_history[m_historyIndex - 1].sheet != m_table->GetSheet()) {
        // The sheet was exchanged since the step: its rows are not ours.
        ResetUndo();
        return 0;
    }
    --m_historyIndex;
    MeasHistoryEntry& entry = m_history[m_historyIndex];
    // Position -1 means that no context was available when the entry was made; the marks then stay
    // and only the row goes.
    if (entry.recordPos != -1) {
        if (HOVRDC context = ovrGetDC(m_profileImage, kMarkLayer, 0)) {
            ovrSetRecordPos(context, entry.recordPos);
            ovrDrawView(context, 0, 1);
            ovrReleaseDC(context);
        }
    }
    RefreshViews();
    m_table->DeleteRowsAfter(-1);
    // The entry is the open one again and is completed by the next measurement.
    entry.sheet = nullptr;
    entry.row = -1;
    return 1;
}

void CProfileMeasController::StartNewTable(BOOL showMessage) {
    if (m_table != nullptr) {
        if (showMessage) bmpxErrorMessage(IDS_PROFILE_NEW_SHEET, BMPX_NO_LINE, 0);
        delete m_table;
        m_table = nullptr;
    }
    // The layer is erased before ResetUndo, because the base entry takes its record position from
    // it.
    EraseOverlayLayer(m_profileImage, kMarkLayer);
    ResetUndo();
    CopyUnitText(m_unitX, imgGetUnitXString(m_image));
    EnsureMeasTable(&m_table, m_displayFlags, m_kind, m_image);
}
