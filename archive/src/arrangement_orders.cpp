// The working field table and view orders of the arrangement sheet: storing
// them into the archive, the structure dialog's changes to the entry view,
// copying one view's order to the others, and the archive's stored standard
// arrangement.
#include <algorithm>

#include "arrangement_sheet.h"
#include "document.h"
#include "util.h"

namespace arc_arrangement_orders {

// Changes and stores the field orders of the views. An order is a list of positions in the working
// field table; field ids come into play only when the standard arrangement is written to its
// table. Adding, removing and changing the mandatory state touch the entry view's order alone,
// while copying an order writes the views numbered before it. Deleted fields stay in the working
// table, marked in their state, and are passed over when orders are stored or mandatory fields
// counted.
bool isDeleted(const ARC_FIELD& field) { return (field.state & kFieldStateDeleted) != 0; }

std::string text(UINT id) { return arcUtil().GetString(id); }

// Writes the rows of the standard arrangement into the emptied table; 0 or
// the engine's error.
int writeRows(HDBDATABASE database, const ArcArrangement& working) {
    const std::string table = text(3507);
    if (const int result = dbExecSQL(database, arcUtil().Format(3772, table.c_str()).c_str())) return result;
    HDBRECORDSET rs = 0;
    if (const int result = dbOpenRecordset(&rs, database, table.c_str(), 2, 640)) return result;
    const std::string viewColumn = text(3630), fieldColumn = text(3631);
    // The result also steers the outer loop: an error leaves the inner loop by the break and the
    // outer one by its condition, so the recordset is still closed.
    int result = 0;
    for (int v = 0; v < kViewCount && !result; ++v)
        for (int position : working.orders[v]) {
            // A row holds just the view and the field's id. It has no column for the sequence,
            // which lies only in the order in which the rows are added.
            const int id = working.fields[static_cast<size_t>(position)].id;
            if ((result = dbSetFields(rs, 1, viewColumn.c_str(), v, fieldColumn.c_str(), id, nullptr)) != 0) break;
        }
    dbCloseRecordset(rs);
    return result;
}

}  // namespace arc_arrangement_orders

bool arcArrangementIsMandatory(const ARC_FIELD& field, bool editing) {
    // While the structure is being edited the mark is in the field's state; otherwise the
    // attributes decide. Callers must pass the same editing value when they sort and when they
    // count, or the block and its length disagree.
    return editing ? (field.state & kFieldStateMandatory) != 0 : (field.attributes & kFieldMandatory) != 0;
}

int arcStoreFieldOrders(CArcDoc* archive, const ArcArrangement& working) {
    using arc_arrangement_orders::isDeleted;
    if (!archive) return -1;
    std::vector<ARC_FIELD>& fields = archive->FieldTable();
    const auto kept = std::count_if(working.fields.begin(), working.fields.end(),
                                    [](const ARC_FIELD& f) { return !isDeleted(f); });
    // The fields not deleted must match the archive's table in number, because the view bits are
    // copied below by a running index. A working table of 12 with 2 deleted needs 10 in the
    // archive. A mismatch returns before anything is changed.
    if (static_cast<size_t>(kept) != fields.size()) return -1;
    for (int v = 0; v < kViewCount; ++v) {
        std::vector<int> order;
        for (int position : working.orders[v])
            if (position >= 0 && static_cast<size_t>(position) < working.fields.size() &&
                !isDeleted(working.fields[static_cast<size_t>(position)]))
                order.push_back(position);
        archive->SetViewMap(v, order);
    }
    // Advances only for kept fields: with the second of three deleted, the third field's bits go
    // to index 1.
    size_t target = 0;
    for (const ARC_FIELD& field : working.fields)
        if (!isDeleted(field)) fields[target++].viewBits = field.viewBits;
    return 0;
}

void arcArrangementAddField(ArcArrangement* working, int position, const ARC_FIELD& field) {
    if (!working || position < 0) return;
    // Position 12 in a table of 10 grows it to 13, with zeroed fields at 10 and 11.
    if (static_cast<size_t>(position) >= working->fields.size())
        working->fields.resize(static_cast<size_t>(position) + 1, ARC_FIELD{});
    working->fields[static_cast<size_t>(position)] = field;
    working->fields[static_cast<size_t>(position)].viewBits |= 1u << kEntryView;
    // Added at the end even when the field is mandatory; arcArrangementKeepMandatoryOnTop later
    // moves it into the block.
    working->orders[kEntryView].push_back(position);
}

void arcArrangementRemoveField(ArcArrangement* working, int position) {
    if (!working) return;
    // The field itself stays in the table, since erasing it there would shift the positions held
    // in all orders.
    std::erase(working->orders[kEntryView], position);
}

int arcArrangementMandatoryCount(const ArcArrangement& working, bool editing) {
    int count = 0;
    for (int position : working.orders[kEntryView]) {
        const ARC_FIELD& field = working.fields[static_cast<size_t>(position)];
        if (!arc_arrangement_orders::isDeleted(field) && arcArrangementIsMandatory(field, editing)) ++count;
    }
    return count;
}

void arcArrangementSetMandatory(ArcArrangement* working, int position, bool mandatory) {
    if (!working) return;
    std::vector<int>& order = working->orders[kEntryView];
    const auto at = std::find(order.begin(), order.end(), position);
    if (at == order.end()) return;
    order.erase(at);
    // The block of the other mandatory fields on top: a field made
    // mandatory ends it, one no longer mandatory becomes the first optional.
    int others = 0;
    for (int p : order) {
        const ARC_FIELD& field = working->fields[static_cast<size_t>(p)];
        if (!arc_arrangement_orders::isDeleted(field) && arcArrangementIsMandatory(field, true)) ++others;
    }
    // With three other mandatory fields the index is 3 either way: the field becomes the last of
    // the block or the first after it, so the flag is not needed. This relies on the block already
    // being on top.
    const size_t target = std::min(order.size(), static_cast<size_t>(others));
    order.insert(order.begin() + static_cast<long>(target), position);
    (void)mandatory;
}

void arcArrangementKeepMandatoryOnTop(ArcArrangement* working, bool editing) {
    std::vector<int>& order = working->orders[kEntryView];
    // Stable, so that the fields keep the user's order within both groups.
    std::stable_partition(order.begin(), order.end(), [&](int position) {
        return arcArrangementIsMandatory(working->fields[static_cast<size_t>(position)], editing);
    });
}

void arcArrangementCopyOrder(ArcArrangement* working, int fromView) {
    const std::vector<int> source = working->orders[fromView];
    // Stops before the entry view, whose order may be the source but is never overwritten.
    for (int v = 0; v < kEntryView; ++v) {
        if (v == fromView) continue;
        std::vector<int>& order = working->orders[v];
        order.clear();
        // Cleared for every field first, so that in the end exactly the copied fields carry the
        // view's bit.
        for (ARC_FIELD& field : working->fields) field.viewBits &= ~(1u << v);
        for (int position : source) {
            // The record bar takes only the first fields of a longer source, up to its maximum.
            if (v == kRecordBarView && order.size() >= static_cast<size_t>(kRecordBarMaxFields)) break;
            order.push_back(position);
            working->fields[static_cast<size_t>(position)].viewBits |= 1u << v;
        }
    }
}

bool arcLoadStandardArrangement(CArcDoc* archive, ArcArrangement* working) {
    if (!archive || !working) return false;
    if (!arcReadViewArrangement(archive->Database(), working->fields, working->orders)) return false;
    arcCompleteViewOrders(working->fields, working->orders);
    return true;
}

int arcStoreStandardArrangement(CArcDoc* archive, const ArcArrangement& working) {
    if (!archive) return -1;
    // One transaction: a failure on the way leaves the stored arrangement
    // as it was.
    int result = dbBeginTrans(archive->Workspace());
    if (!result) {
        result = arc_arrangement_orders::writeRows(archive->Database(), working);
        // A failed commit takes the same way out as a failed write: report, then rollback.
        if (!result) result = dbCommitTrans(archive->Workspace());
    }
    if (result) {
        arcUtil().ReportDbError();
        dbRollback(archive->Workspace());
    }
    return result;
}
