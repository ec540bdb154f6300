/*
 * Stands in for the archive behind a GalleryModel, keeping only numbers and no record data. The
 * cached rows run from top_ for rows_ records and stay within the record count. Each cache move is
 * also written to calls, so a test can check which moves were made and in what order.
 */
#pragma once
// An archive for the gallery's tests: a record count, a cache window that
// moves like the archive's (72 records a step, at most 144), a selection
// with the archive's rules, and attached documents on even positions.
#include <algorithm>
#include <set>
#include <string>

#include "gallery_model.h"

class FakeGalleryArchive : public GalleryArchive {
public:
    explicit FakeGalleryArchive(int count) : count_(count) {}

    int RecordCount() const override { return count_; }
    int CurrentPosition() const override { return current_; }
    void SetCurrentPosition(int position) override { current_ = position; }
    int CacheTop() const override { return top_; }
    int CachedRows() const override { return rows_; }
    void CacheScrollForward() override {
        // With 144 rows from 0 of 500, 72 more are wanted and 72 dropped in front, leaving 72 to
        // 215.
        const int want = std::min(72, count_ - top_ - rows_);
        const int drop = std::max(0, want - (144 - rows_));
        top_ += drop;
        rows_ += want - drop;
        calls += "F ";
    }
    void CacheScrollBackward() override {
        const int want = std::min(72, top_);
        rows_ = std::min(rows_ + want, 144);
        top_ -= want;
        calls += "B ";
    }
    void CacheLoadWindow(int first, int last) override {
        const int wanted = last - first + 1;
        const int rows = wanted > 72 ? std::min(wanted, 144) : 72;
        // Spare rows are split around the range: 120 to 144 leaves 47, so the window starts 23
        // earlier, at 97.
        top_ = first <= 0 ? 0 : std::max(0, first - (rows - wanted) / 2);
        rows_ = std::min(rows, count_ - top_);
        calls += "L" + std::to_string(first) + "-" + std::to_string(last) + " ";
    }
    void Select(int p, bool replace, bool toggle) override {
        const int from = current_;
        if (replace) selected.clear();
        // Toggling never empties the selection; a range always starts at the current record.
        if (toggle) {
            if (!selected.count(p)) selected.insert(p);
            else if (selected.size() > 1) selected.erase(p);
        } else {
            for (int q = std::min(from, p); q <= std::max(from, p); ++q) selected.insert(q);
        }
        // Only a plain click moves the current record.
        if (replace && toggle) current_ = p;
    }
    bool IsSelected(int position) const override { return selected.count(position) != 0; }
    bool HasDocuments(int position) const override { return position % 2 == 0; }

    std::set<int> selected;
    std::string calls;

private:
    int count_, current_ = 0, top_ = 0, rows_ = 0;
};
