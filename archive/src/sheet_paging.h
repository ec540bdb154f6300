#pragma once
// The sheet's paging without its window: the first record shown, the rows
// per page, how the archive's record cache follows the page, and which
// table row the active cell goes to afterwards. Table rows count from 1:
// row r shows the cache's record CacheTop() + r - 1.
#include <vector>

#include "gallery_model.h"

class SheetPager {
public:
    // What a step did: the cache was reloaded or extended (the table needs
    // filling again), the first visible record moved.
    struct Step {
        bool reloaded = false;
        bool moved = false;
    };

    explicit SheetPager(GalleryArchive& archive) : archive_(archive) {}

    int First() const { return first_; }
    int Rows() const { return rows_; }
    void SetFirst(int first) { first_ = first; }

    // Takes a rows-per-page count measured on the window (ignored unless
    // positive); loads the cache when it does not yet hold the page. The
    // stored count is then limited to the record count (when there are
    // records).
    Step SetRows(int rows);

    Step LineDown();
    Step LineUp();
    Step PageDown();
    Step PageUp();
    Step Bottom();
    Step Top();
    Step Thumb(int position);

    // The view was made the shown one: the cache holds the current record
    // and at least a page, the page shows the current record; topRow is the
    // table row the grid shows at its top.
    Step Switched(int topRow);

    // The table row for the active cell after a step (0: leave it where it
    // is): the current record's row, or when the current record is off the
    // page the first selected record on it, else the row next to the page.
    int ActiveRow(bool moved, const std::vector<int>& selected) const;
    // The table row that belongs at the grid's top.
    int TopRow() const { return first_ - archive_.CacheTop() + 1; }
    // The table row of a record position; 0 when it is not in the cache.
    int RowOf(int position) const;
    // The record position of a table row; -1 when it is not in the cache.
    int PositionOf(int row) const;

    // The cache length loaded for the first or the last page.
    static int EndLength(int rows);
    // Records loaded beyond each end of a page reloaded while paging.
    static int Margin(int rows);

private:
    // Puts the first visible record back into the cache window.
    void KeepInCache();
    // Reloads the cache around the page with a margin on each side.
    void ReloadAroundPage();
    int Last() const { return archive_.CacheTop() + archive_.CachedRows(); }

    GalleryArchive& archive_;
    int first_ = 0;
    int rows_ = 26;
};
