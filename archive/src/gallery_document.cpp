/*
 * Passes the gallery's requests to the archive document, which holds the records, cache and
 * selection; nothing is stored here, so changes made elsewhere are seen at once.
 */
#include "gallery_document.h"

#include <algorithm>

#include "document.h"

int GalleryDocument::RecordCount() const { return document_.RecordCount(); }
int GalleryDocument::CurrentPosition() const { return document_.CurrentPosition(); }
void GalleryDocument::SetCurrentPosition(int position) { document_.SetCurrentPosition(position); }
int GalleryDocument::CacheTop() const { return document_.CacheTop(); }
int GalleryDocument::CachedRows() const { return document_.CachedRows(); }
void GalleryDocument::CacheScrollForward() { document_.CacheScrollForward(); }
void GalleryDocument::CacheScrollBackward() { document_.CacheScrollBackward(); }
// The gallery's interface has no third argument, so false is fixed here.
void GalleryDocument::CacheLoadWindow(int first, int last) { document_.CacheLoadWindow(first, last, false); }
void GalleryDocument::Select(int position, bool replace, bool toggle) {
    document_.SelectRecords(position, replace, toggle);
}

bool GalleryDocument::IsSelected(int position) const {
    const std::vector<int>& selected = document_.Selection().Selected();  // kept sorted
    // The search relies on the ascending order: in 2, 5, 9 it finds 5 but not 6.
    return std::binary_search(selected.begin(), selected.end(), position);
}

bool GalleryDocument::HasDocuments(int position) const { return document_.HasAttachedDocuments(position); }
