/*
 * Moves a page of visible records over an archive that keeps just a window of them in its cache.
 * The scrolling steps work out a new first_, have the archive load or scroll its cache when the
 * page would leave it, and report in a Step whether the table must be refilled and whether the
 * page moved. Positions count from 0 and load windows include both ends, while Last() is one past
 * the cache.
 */
#include "sheet_paging.h"

#include <algorithm>

#include "document.h"

int SheetPager::EndLength(int rows) {
    if (rows <= kCacheStep) return kCacheStep;
    return std::min(rows, kCacheRows);
}

// Half the room the page leaves in the cache, at most 5, so the page and both margins stay within
// kCacheRows. With 4 rows to spare each side gets 2; a page larger than the cache gets 0 instead
// of a negative margin.
int SheetPager::Margin(int rows) { return rows < kCacheRows + 1 ? std::min(5, (kCacheRows - rows) / 2) : 0; }

void SheetPager::KeepInCache() {
    const int top = archive_.CacheTop(), cached = archive_.CachedRows();
    // With nothing cached the upper bound would lie below the lower one, which std::clamp does not
    // allow.
    if (cached <= 0) return;
    first_ = std::clamp(first_, top, top + cached - 1);
}

void SheetPager::ReloadAroundPage() {
    const int count = archive_.RecordCount(), margin = Margin(rows_);
    // Both ends are cut to the records that exist: page 2 to 21 with a margin of 5 loads from 0 to
    // 26.
    archive_.CacheLoadWindow(std::max(0, first_ - margin), std::min(count - 1, first_ + rows_ - 1 + margin));
}

SheetPager::Step SheetPager::SetRows(int rows) {
    Step step;
    const int count = archive_.RecordCount();
    if (rows > 0) {
        rows_ = rows;
        // The cache must hold the page (as far as there are records).
        if (count > 0 && Last() < std::min(first_ + rows_, count)) {
            archive_.CacheLoadWindow(first_, std::min(count - 1, first_ + std::min(rows_, kCacheRows)));
            step.reloaded = true;
        }
    }
    if (count > 0) rows_ = std::min(rows_, count);
    if (step.reloaded) KeepInCache();
    return step;
}

SheetPager::Step SheetPager::LineDown() {
    Step step;
    if (first_ + rows_ < archive_.RecordCount()) {
        ++first_;
        step.moved = true;
        // With records 0 to 19 cached and 20 rows, first_ = 1 needs record 20, so the cache moves
        // on.
        if (Last() < first_ + rows_) {
            archive_.CacheScrollForward();
            step.reloaded = true;
        }
    }
    KeepInCache();
    return step;
}

SheetPager::Step SheetPager::LineUp() {
    Step step;
    if (first_ > 0) {
        --first_;
        step.moved = true;
        if (first_ < archive_.CacheTop()) {
            archive_.CacheScrollBackward();
            step.reloaded = true;
        }
    }
    KeepInCache();
    return step;
}

SheetPager::Step SheetPager::PageDown() {
    Step step;
    const int count = archive_.RecordCount();
    // A page that already reaches past the last record stays. With 100 records and 30 rows, 60
    // goes on to 90, a short page of 10, and there 90 + 29 >= 100 ends the paging.
    if (first_ + rows_ - 1 >= count) return step;
    if (first_ + rows_ < count) {
        first_ += rows_;
        step.moved = true;
    }
    if (first_ + rows_ > Last()) ReloadAroundPage();
    step.reloaded = true;
    KeepInCache();
    return step;
}

SheetPager::Step SheetPager::PageUp() {
    Step step;
    if (first_ > 0) {
        first_ = std::max(0, first_ - rows_);
        step.moved = true;
        if (first_ < archive_.CacheTop()) {
            ReloadAroundPage();
            step.reloaded = true;
        }
    }
    KeepInCache();
    return step;
}

SheetPager::Step SheetPager::Bottom() {
    Step step;
    const int count = archive_.RecordCount();
    if (first_ + rows_ < count) {
        first_ = std::max(0, count - rows_);
        step.moved = true;
        if (first_ + rows_ > Last()) {
            archive_.CacheLoadWindow(std::max(0, count - EndLength(rows_)), count - 1);
            step.reloaded = true;
        }
    }
    KeepInCache();
    return step;
}

SheetPager::Step SheetPager::Top() {
    Step step;
    if (first_ > 0) {
        first_ = 0;
        step.moved = true;
        if (archive_.CacheTop() > 0) {
            archive_.CacheLoadWindow(0, std::min(EndLength(rows_), archive_.RecordCount()) - 1);
            step.reloaded = true;
        }
    }
    KeepInCache();
    return step;
}

SheetPager::Step SheetPager::Thumb(int position) {
    const int count = archive_.RecordCount();
    // Both ends go through Top and Bottom, so below this point a full page fits from position on.
    if (position <= 0) return Top();
    if (position >= count - rows_) return Bottom();
    Step step;
    step.moved = position != first_;
    first_ = position;
    if (first_ + rows_ > Last() || first_ < archive_.CacheTop()) {
        archive_.CacheLoadWindow(first_, std::min(count - 1, first_ + rows_ - 1));
        step.reloaded = true;
    }
    KeepInCache();
    return step;
}

SheetPager::Step SheetPager::Switched(int topRow) {
    Step step;
    const int count = archive_.RecordCount();
    if (count == 0) return step;
    const int current = std::clamp(archive_.CurrentPosition(), 0, count - 1);
    if (current < archive_.CacheTop() || current >= Last()) {
        archive_.CacheLoadWindow(current, current);
        step.reloaded = true;
    }
    // The cache may hold the current record but less than a page. With 100 records, 20 rows and
    // just record 95 cached, from is min(max(95, 85), 80) = 80, which loads 80 to 99.
    if (archive_.CachedRows() < std::min(rows_, count)) {
        const int from = std::min(std::max(archive_.CacheTop(), current - rows_ / 2), std::max(0, count - rows_));
        archive_.CacheLoadWindow(from, std::min(count - 1, from + rows_ - 1));
        step.reloaded = true;
    }
    const int before = first_;
    first_ = archive_.CacheTop() + std::max(1, topRow) - 1;
    if (first_ < archive_.CacheTop() || first_ >= Last() || current < first_ || current > first_ + rows_ - 1) {
        // Back from the current record: half a page at least, and further
        // while the page would reach beyond the cache, never before it.
        first_ = current;
        // With 20 rows, records 40 to 99 cached and 95 current, ten steps give 85 and five more
        // give 80, where the page ends at 99.
        for (int back = 0; first_ > archive_.CacheTop() && (back < rows_ / 2 || first_ + rows_ - 1 >= Last());
             ++back)
            --first_;
    }
    step.moved = step.moved || first_ != before;
    return step;
}

int SheetPager::RowOf(int position) const {
    const int row = position - archive_.CacheTop() + 1;
    return row >= 1 && row <= archive_.CachedRows() ? row : 0;
}

int SheetPager::PositionOf(int row) const {
    return row >= 1 && row <= archive_.CachedRows() ? archive_.CacheTop() + row - 1 : -1;
}

int SheetPager::ActiveRow(bool moved, const std::vector<int>& selected) const {
    const int current = archive_.CurrentPosition(), top = archive_.CacheTop();
    const int pageEnd = first_ + rows_;  // one past the page
    int position = -1;
    if (current < first_ || current >= pageEnd) {
        int firstSelected = -1;
        for (int p : selected)
            if (p >= first_ && p < pageEnd && (firstSelected < 0 || p < firstSelected)) firstSelected = p;
        // With nothing selected on the page, a cached row just above it is preferred, then one
        // just below, and the page's first row when the cache holds neither.
        if (firstSelected >= 0) position = firstSelected;
        else if (top < first_) position = first_ - 1;
        else if (Last() > pageEnd) position = pageEnd;
        else position = first_;
    } else if (moved) {
        position = current;
    }
    // Still -1 when the current record is on a page that did not move; the 0 then leaves the
    // active cell alone.
    return position < 0 ? 0 : RowOf(position);
}
