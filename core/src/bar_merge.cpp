// A bar that a bar file does not hold goes into the loaded layout beside
// the neighbours it has now: in their row, or in a row of its own next to
// theirs, at the place its remembered dock rectangle fits.
#include <climits>

#include "bar_states_internal.h"

namespace zylmain {
namespace {

// A dock bar's list holds bar ids in rows, with a 0 closing each row and normally one at the
// start. insertNearNeighbours finds the nearest bars before and after the moving one that both
// lists hold, and turns them into a range P to Q of the new list. If the old list had a row end
// between, the range is bounded by row ends instead of by the neighbour. Within the range the
// remembered rectangles choose the place; several cases return earlier with a row of their own or
// a plain insertion.
INT_PTR placeInList(const CPtrArray& list, UINT id) {
    for (INT_PTR i = 0; i < list.GetSize(); ++i)
        if (listEntry(list, i) == id) return i;
    return -1;
}

// The nearest bar in `oldList` from `from` in `step` direction that
// `newList` also holds: its place in `newList` (-1 when none), and whether
// a row end lay between.
INT_PTR neighbour(const CPtrArray& oldList, const CPtrArray& newList, INT_PTR from, int step, bool& acrossRowEnd) {
    acrossRowEnd = false;
    for (INT_PTR i = from + step; i >= 0 && i < oldList.GetSize(); i += step) {
        const UINT id = listEntry(oldList, i);
        if (id == 0) {
            acrossRowEnd = true;
            continue;
        }
        // The ids are compared whole, so an entry with the placeholder bit does not match the
        // plain id of the same bar.
        if (const INT_PTR place = placeInList(newList, id); place >= 0) return place;
    }
    return -1;
}

// Inserting before the closing 0 keeps the list ending in a row end: {0, 5, 0} and id 7 give {0,
// 5, 0, 7, 0}. An empty list first gets its leading 0.
void newLastRow(CPtrArray& list, UINT id) {
    if (list.IsEmpty()) insertListEntry(list, 0, 0);
    insertListEntry(list, list.GetUpperBound(), 0);
    insertListEntry(list, list.GetUpperBound(), id);
}

// A remembered dock rectangle, less 2 in each direction.
CRect rememberedRect(const CControlBarInfo* info) {
    CRect r = info ? info->m_rectMRUDockPos : CRect(0, 0, 0, 0);
    // The size stops at 0: a width of 100 becomes 98, a width of 1 becomes 0.
    r.right = r.left + std::max<LONG>(0, r.Width() - 2);
    r.bottom = r.top + std::max<LONG>(0, r.Height() - 2);
    return r;
}

}  // namespace

void insertNearNeighbours(UINT id, const CPtrArray& oldList, CPtrArray& newList, bool horizontal,
                          CControlBarInfo* barInfo, const CDockState& placed, const CDockState& present) {
    const INT_PTR at = placeInList(oldList, id);
    // A bar already in the new list is not entered twice, and one absent from the old list has no
    // neighbours to go by.
    if (placeInList(newList, id) >= 0 || at < 0) return;
    bool prevAcross = false, nextAcross = false;
    INT_PTR p = neighbour(oldList, newList, at, -1, prevAcross);
    INT_PTR q = neighbour(oldList, newList, at, +1, nextAcross);
    const INT_PTR last = newList.GetUpperBound();

    // P moves on to the 0 that closes the neighbour's row. If no row follows, the bar gets a new
    // last one.
    if (p >= 0 && prevAcross) {
        INT_PTR end = -1;
        for (INT_PTR i = p + 1; i <= last && end < 0; ++i)
            if (listEntry(newList, i) == 0) end = i;
        if (end < 0 || end == last) {
            newLastRow(newList, id);
            return;
        }
        p = end;
    }
    // Q moves back to the 0 before the neighbour's row. If that is the start of the list, the bar
    // gets a new first row: {0, 5, 0} and id 7 give {0, 7, 0, 5, 0}.
    if (q >= 0 && nextAcross) {
        INT_PTR end = -1;
        for (INT_PTR i = q - 1; i >= 0 && end < 0; --i)
            if (listEntry(newList, i) == 0) end = i;
        if (end <= 0) {
            insertListEntry(newList, 0, 0);
            insertListEntry(newList, 1, id);
            return;
        }
        q = end;
    }
    if (p < 0 && q < 0) {
        newLastRow(newList, id);
        return;
    }
    // With one neighbour only, the missing bound is the nearest row end on the other side, so the
    // range stays within one row.
    if (q < 0) {
        q = last;
        for (INT_PTR i = p + 1; i <= last; ++i)
            if (listEntry(newList, i) == 0) {
                q = i;
                break;
            }
    } else if (p < 0) {
        p = 0;
        for (INT_PTR i = q - 1; i >= 0; --i)
            if (listEntry(newList, i) == 0) {
                p = i;
                break;
            }
    }
    // The neighbours' rows touch, so a second 0 opens an empty row between them: {0, 5, 0, 6, 0}
    // becomes {0, 5, 0, 0, 6, 0}, and the loop below puts the bar at index 3.
    if (p == q && prevAcross && nextAcross) {
        insertListEntry(newList, q, 0);
        ++q;
    }
    // The neighbours stand in the opposite order in the new list, so there is no range to search.
    if (q <= p) {
        insertListEntry(newList, q, id);
        return;
    }

    // Between P and Q the remembered rectangles decide the place.
    auto positionOf = [&](UINT other) {
        const CControlBarInfo* info = infoOfBar(placed, other);
        return info ? info : infoOfBar(present, other);
    };
    CRect moving = rememberedRect(barInfo);
    auto start = [horizontal](const CRect& r) { return horizontal ? r.left : r.top; };
    auto length = [horizontal](const CRect& r) { return horizontal ? r.Width() : r.Height(); };
    auto moveTo = [&](LONG along) {
        if (horizontal)
            moving.OffsetRect(along - moving.left, 0);
        else
            moving.OffsetRect(0, along - moving.top);
    };
    auto takeRowOf = [&](const CRect& other) {
        if (horizontal)
            moving.OffsetRect(0, other.top - moving.top);
        else
            moving.OffsetRect(other.left - moving.left, 0);
    };
    INT_PTR insertAt = -1;
    LONG previousEnd = 0;
    for (INT_PTR place = p + 1; place <= q && place <= newList.GetUpperBound(); ++place) {
        const UINT other = listEntry(newList, place);
        if (other == 0) {
            insertAt = place;
            break;
        }
        // A placeholder only marks a place, so it takes up no room in the row.
        if (other & kPlaceholder) continue;
        const CRect otherRect = rememberedRect(positionOf(other));
        const LONG otherStart = start(otherRect);
        const LONG movingStart = start(moving);
        // The bar keeps its remembered start if it ends before the next bar: start 20 and length
        // 98 end at 118, ahead of a bar at 150.
        if (movingStart >= previousEnd && movingStart + length(moving) < otherStart) {
            takeRowOf(otherRect);
            insertAt = place;
            break;
        }
        // Otherwise it slides back to the end of the bar before if the gap is wide enough: start
        // 150 and length 78 would overlap a bar at 200, but fit from 0.
        if (movingStart < otherStart && length(moving) <= otherStart - previousEnd) {
            moveTo(previousEnd);
            takeRowOf(otherRect);
            insertAt = place;
            break;
        }
        // With no room here, the bar moves behind this one and gives up its remembered start for
        // the rest of the search.
        previousEnd = otherStart + length(otherRect);
        moveTo(previousEnd);
    }
    if (insertAt < 0) insertAt = std::min<INT_PTR>(q + 1, newList.GetSize());
    insertListEntry(newList, insertAt, id);
    // Only this path stores a position; the early returns above leave it as it was.
    if (barInfo) barInfo->m_pointPos = moving.TopLeft();
}

}  // namespace zylmain
