/*
 * Moves the gallery's page, current record and selection in answer to scroll bar, keys and mouse.
 * Each page move ends in SetFirst and CoverPage, which also keeps first_ inside the archive's
 * cache window; each selection change ends in Select, which notes the cells to repaint. Positions
 * count records from the start of the archive and cells count from first_, so a cell number holds
 * only until the page moves. ScrollBar takes the hot cell and the anchor along with the page,
 * which ScrollTo alone does not.
 */
#include "gallery_model.h"

#include <algorithm>
#include <cstdlib>

void GalleryModel::Arrange(int clientWidth, int clientHeight, int scrollBarWidth) {
    layout_.Arrange(clientWidth, clientHeight, scrollBarWidth, archive_.RecordCount());
    // The page starts on a row start after the columns changed.
    SetFirst(first_ - first_ % layout_.Columns());
}

// The second test keeps the bar when all records would fit but the page starts further down, as
// with 14 records, a page of 16 and first_ 4; otherwise the records above could not be scrolled
// to.
bool GalleryModel::ScrollBarShown() const { return archive_.RecordCount() > layout_.PageSize() || first_ != 0; }

GalleryHit GalleryModel::HitTest(int x, int y) const {
    return layout_.HitTest(x, y, first_, archive_.RecordCount(),
                           [this](int position) { return archive_.HasDocuments(position); });
}

void GalleryModel::SetFirst(int first) {
    first_ = std::max(first, 0);
    CoverPage();
}

void GalleryModel::CoverPage() {
    const int count = archive_.RecordCount();
    if (count == 0) {
        first_ = 0;
        return;
    }
    const int last = std::min(first_ + layout_.Columns() + layout_.PageSize(), count) - 1;
    // Evaluated anew at each use, since the cache calls below move the window. It is one past the
    // last cached record.
    const auto cacheEnd = [this] { return archive_.CacheTop() + archive_.CachedRows(); };
    if (first_ < archive_.CacheTop()) {
        if (archive_.CacheTop() - first_ <= kCacheStep) archive_.CacheScrollBackward();
        if (first_ < archive_.CacheTop()) archive_.CacheLoadWindow(first_, last);
    } else if (last >= cacheEnd()) {
        // With 144 records cached from 0 and last at 155, 12 records are missing and one step
        // forward is tried; from last 216 on the window is reloaded at once.
        if (last - cacheEnd() < kCacheStep) {
            archive_.CacheScrollForward();
            if (first_ < archive_.CacheTop() || first_ >= cacheEnd()) archive_.CacheLoadWindow(first_, last);
        } else {
            archive_.CacheLoadWindow(first_, last);
        }
    }
    if (first_ < archive_.CacheTop() || first_ >= cacheEnd()) first_ = archive_.CacheTop();
}

void GalleryModel::ScrollTo(Scroll move, int thumbPosition) {
    const int count = archive_.RecordCount(), page = layout_.PageSize(), columns = layout_.Columns();
    const bool moreBelow = first_ + page < count;
    switch (move) {
    case Scroll::LineDown:
        if (moreBelow) SetFirst(first_ + columns);
        break;
    case Scroll::LineUp:
        SetFirst(first_ - columns);
        break;
    case Scroll::PageDown:
        if (moreBelow) SetFirst(first_ + page);
        break;
    case Scroll::PageUp:
        if (first_ > 0) SetFirst(first_ - page);
        break;
    case Scroll::Top:
        SetFirst(0);
        break;
    case Scroll::Bottom:
        // Rounds up to a row start: 50 records, a page of 12 and 4 columns give 40, so the last
        // page may end in empty cells. moreBelow ensures that count - page is above 0.
        if (moreBelow) SetFirst((count - page + columns - 1) / columns * columns);
        break;
    case Scroll::Thumb:
        if (thumbPosition <= 0) ScrollTo(Scroll::Top);
        else if (thumbPosition >= count - page) ScrollTo(Scroll::Bottom);
        else SetFirst(thumbPosition - thumbPosition % columns);
        break;
    }
}

bool GalleryModel::ScrollBar(Scroll move, int thumbPosition) {
    const int oldFirst = first_;
    ScrollTo(move, thumbPosition);
    if (first_ == oldFirst) return false;
    // The hot cell keeps pointing at its record while that stays on the
    // page; the keyboard goes on from there.
    if (hot_ == -1) hot_ = anchor_ - oldFirst;
    // Scrolling from 0 to 4 turns hot cell 5 into cell 1, still record 5. Once the record leaves
    // the page, hot_ runs below 0 or past the page size and anchor_ stays.
    hot_ += oldFirst - first_;
    if (hot_ >= 0 && hot_ < layout_.PageSize() && first_ + hot_ < archive_.RecordCount()) anchor_ = first_ + hot_;
    return true;
}

// Only the sign of delta counts: one row per call, however large the turn.
bool GalleryModel::Wheel(int delta) { return ScrollBar(delta < 0 ? Scroll::LineDown : Scroll::LineUp); }

// The archive's Select returns nothing, so the selection of the visible cells is compared before
// and after it. The noted cell numbers are relative to the present first_.
void GalleryModel::Select(int position, bool replace, bool toggle) {
    const int cells = std::min(layout_.PageSize() + layout_.Columns(), archive_.RecordCount() - first_);
    std::vector<bool> before(std::max(cells, 0));
    for (int cell = 0; cell < cells; ++cell) before[cell] = archive_.IsSelected(first_ + cell);
    archive_.Select(position, replace, toggle);
    changedCells_.clear();
    for (int cell = 0; cell < cells; ++cell)
        if (before[cell] != archive_.IsSelected(first_ + cell)) changedCells_.push_back(cell);
}

void GalleryModel::GoTo(int position, bool shift) {
    anchor_ = position;
    if (shift) Select(position, true, false);
    else Select(position, true, true);
}

void GalleryModel::Key(GalleryKey key, bool shift, bool control) {
    const int count = archive_.RecordCount(), page = layout_.PageSize(), columns = layout_.Columns();
    if (count == 0) return;
    // Shift selects from the archive's current record to the target, so the next step has to start
    // at anchor_, the end reached last.
    int base = shift || control ? anchor_ : archive_.CurrentPosition();
    // Positions are compared relative to the first visible record.
    const auto offPage = [&](int position) { return position < first_ || position - first_ >= page; };
    switch (key) {
    case GalleryKey::Previous: {
        if (base <= 0) base = 1;
        GoTo(base - 1, shift);
        if (offPage(base - 1)) ScrollTo(Scroll::Thumb, base);
        // Stepping from 12 to 11 with first_ 12 and 4 columns, Thumb first leaves the page at 12,
        // then this brings in the row of 11.
        if (base <= first_) ScrollTo(Scroll::LineUp);
        break;
    }
    case GalleryKey::Next: {
        if (base + 1 >= count) base = count - 2;
        GoTo(base + 1, shift);
        if (offPage(base + 1)) ScrollTo(Scroll::Thumb, base);
        // Needed for a page of one row: with 4 cells, base 3 and first_ 0, Thumb stays at 0 and
        // this moves on to 4.
        if (base - first_ >= page - 1) ScrollTo(Scroll::LineDown);
        break;
    }
    case GalleryKey::RowUp: {
        const int target = base - columns;
        if (target < 0) break;
        GoTo(target, shift);
        if (offPage(base)) ScrollTo(Scroll::Thumb, target);
        else if (base - first_ < columns) ScrollTo(Scroll::LineUp);
        break;
    }
    case GalleryKey::RowDown: {
        const int target = base + columns;
        if (target >= count) break;
        GoTo(target, shift);
        if (offPage(base)) ScrollTo(Scroll::Thumb, target);
        else if (base - first_ >= page - columns) ScrollTo(Scroll::LineDown);
        break;
    }
    // Paging moves the view alone; selection, current record and anchor_ stay.
    case GalleryKey::PageUp:
        ScrollTo(Scroll::PageUp);
        break;
    case GalleryKey::PageDown:
        ScrollTo(Scroll::PageDown);
        break;
    // Shift has no effect here. The scroll comes before GoTo, so the changed cells are noted for
    // the new page.
    case GalleryKey::First:
        archive_.SetCurrentPosition(0);
        anchor_ = 0;
        ScrollTo(Scroll::Top);
        GoTo(0, false);
        break;
    case GalleryKey::Last:
        archive_.SetCurrentPosition(count - 1);
        anchor_ = count - 1;
        ScrollTo(Scroll::Bottom);
        GoTo(count - 1, false);
        break;
    }
}

void GalleryModel::SelectAll() {
    const int count = archive_.RecordCount();
    if (count == 0) return;
    // The range runs from record 0; current record and anchor stay put.
    const int formerCurrent = archive_.CurrentPosition(), formerAnchor = anchor_;
    archive_.SetCurrentPosition(0);
    Select(count - 1, true, false);
    archive_.SetCurrentPosition(formerCurrent);
    anchor_ = formerAnchor;
}

void GalleryModel::ButtonDown(int x, int y, bool shift, bool control) {
    const GalleryHit hit = HitTest(x, y);
    if (hit.cell < 0) return;
    const int position = first_ + hit.cell;
    if (shift) {
        Select(position, !control, false);
    } else if (control) {
        Select(position, false, true);
    } else if (archive_.IsSelected(position)) {
        // Released on the same cell without dragging, it becomes the only
        // selected record; a drag keeps the whole selection.
        pending_ = true;
        pressX_ = x;
        pressY_ = y;
        pressCell_ = hit.cell;
    } else {
        Select(position, true, true);
    }
    anchor_ = position;
}

void GalleryModel::MouseMove(int x, int y, bool leftHeld) {
    // Measured from the press point, so a slow drag adds up: pressed at x 100, 103 is still a
    // click and 104 is not.
    if (pending_ && leftHeld && (std::abs(x - pressX_) > kClickSlop || std::abs(y - pressY_) > kClickSlop))
        pending_ = false;
}

void GalleryModel::ButtonUp(int x, int y) {
    if (pending_ && HitTest(x, y).cell == pressCell_) Select(first_ + pressCell_, true, true);
    pending_ = false;
    pressCell_ = -1;
}
