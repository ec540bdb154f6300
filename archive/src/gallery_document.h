/*
 * Adapts an archive document to the interface the gallery works with, so gallery code need not
 * know the document class.
 */
#pragma once
// The gallery's view of an open archive document.
#include "gallery_model.h"

class CArcDoc;

class GalleryDocument : public GalleryArchive {
public:
    explicit GalleryDocument(CArcDoc& document) : document_(document) {}

    int RecordCount() const override;
    int CurrentPosition() const override;
    void SetCurrentPosition(int position) override;
    int CacheTop() const override;
    int CachedRows() const override;
    void CacheScrollForward() override;
    void CacheScrollBackward() override;
    void CacheLoadWindow(int first, int last) override;
    void Select(int position, bool replace, bool toggle) override;
    bool IsSelected(int position) const override;
    bool HasDocuments(int position) const override;

private:
    // Not owned: the document must outlive this object, and one adapter serves one document
    // throughout.
    CArcDoc& document_;
};
