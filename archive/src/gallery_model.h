#pragma once
// The gallery's behaviour without its window: which records the page shows,
// how the archive's record cache follows the page, and how keys and mouse
// clicks move the current record and the selection.
#include <vector>

#include "gallery_layout.h"

// What the gallery needs of an open archive: its record count, current
// record, the cache window of at most 144 consecutive records, and the
// selection operations.
class GalleryArchive {
public:
    virtual ~GalleryArchive() = default;
    virtual int RecordCount() const = 0;
    virtual int CurrentPosition() const = 0;
    virtual void SetCurrentPosition(int position) = 0;
    virtual int CacheTop() const = 0;
    virtual int CachedRows() const = 0;
    // Moves the cache window by up to 72 records.
    virtual void CacheScrollForward() = 0;
    virtual void CacheScrollBackward() = 0;
    // Reloads the cache window around the records first to last.
    virtual void CacheLoadWindow(int first, int last) = 0;
    // (replace, toggle): (1, 1) selects position alone and makes it
    // current; (0, 1) toggles it; (1, 0) selects the range from the
    // current record to position; (0, 0) adds that range.
    virtual void Select(int position, bool replace, bool toggle) = 0;
    virtual bool IsSelected(int position) const = 0;
    virtual bool HasDocuments(int position) const = 0;
};

enum class GalleryKey { Previous, Next, RowUp, RowDown, PageUp, PageDown, First, Last };

class GalleryModel {
public:
    // Moves of the scroll bar's arrows, pages and thumb.
    enum class Scroll { LineUp, LineDown, PageUp, PageDown, Top, Bottom, Thumb };
    // A pointer further than this from the press point in x or in y
    // cancels a pending click.
    static constexpr int kClickSlop = 3;
    // The cache is extended by this many records at a time; a page further
    // away than that is reloaded instead.
    static constexpr int kCacheStep = 72;

    explicit GalleryModel(GalleryArchive& archive) : archive_(archive) {}

    GalleryLayout& Layout() { return layout_; }
    const GalleryLayout& Layout() const { return layout_; }
    void Arrange(int clientWidth, int clientHeight, int scrollBarWidth);

    int FirstVisible() const { return first_; }
    int Anchor() const { return anchor_; }
    void SetAnchor(int position) { anchor_ = position; }
    int HotCell() const { return hot_; }
    bool PendingClick() const { return pending_; }
    bool ScrollBarShown() const;
    GalleryHit HitTest(int x, int y) const;

    // A scroll bar move or a wheel turn: the hot cell and the keyboard
    // anchor follow the page. False when the first visible record stayed.
    bool ScrollBar(Scroll move, int thumbPosition = 0);
    bool Wheel(int delta);

    void Key(GalleryKey key, bool shift, bool control);
    void GoTo(int position, bool shift);
    void SelectAll();

    void ButtonDown(int x, int y, bool shift, bool control);
    void MouseMove(int x, int y, bool leftHeld);
    void ButtonUp(int x, int y);
    // The cells of the page and the row after it whose selection the last
    // selection operation changed; their frames need repainting.
    const std::vector<int>& ChangedCells() const { return changedCells_; }

private:
    // Moves the page without the hot cell following.
    void ScrollTo(Scroll move, int thumbPosition = 0);
    void SetFirst(int first);
    // Extends or reloads the cache so that it holds the page and the row
    // after it, then puts the page back into the cache window.
    void CoverPage();
    // Selects through the archive and notes the cells whose frames change.
    void Select(int position, bool replace, bool toggle);

    GalleryArchive& archive_;
    GalleryLayout layout_;
    int first_ = 0, anchor_ = 0, hot_ = -1;
    bool pending_ = false;
    int pressX_ = 0, pressY_ = 0, pressCell_ = -1;
    std::vector<int> changedCells_;
};
