#pragma once
// What diagram and graph components share: a snapshot of a picture made
// elsewhere, kept as an enhanced metafile that stretches into the bounds,
// a file name pattern for finding the source among a record's documents,
// and the placeholder with the kind's icon while there is no picture.
#include <drawkit/picture.h>

#include <string>

class CZylArchiveRecordReader;

class CZylReportChartPicture : public CODMetafileComponent {
    DECLARE_DYNAMIC(CZylReportChartPicture)
public:
    // Flagged as not fixed in place, lying in `rect` (page units).
    void Create(const CRect& rect);
    // Whether a picture is held: 1 or 0.
    int HasPicture() const { return GetMetafile() ? 1 : 0; }
    // Drops the held picture and lets the page redraw the component.
    void ClearPicture();
    const CString& GetDocumentPattern() const { return m_documentPattern; }
    void SetDocumentPattern(const CString& pattern) { m_documentPattern = pattern; }
    // Takes the picture of the first document (by name) of the kind's type
    // that the pattern names in the documents folder of the record's first
    // record; sub-folders are skipped, and a pattern that leads out of the
    // folder names nothing. Without such a document the picture is dropped.
    // A missing image database module is error 1042.
    void LoadFromDatabaseRecord(CZylArchiveRecordReader& record);
    // The same in a given documents folder.
    void LoadFromDocumentFolder(const std::string& folder);
    // The kit's data (the metafile's bytes with it), then a block of schema
    // 3 with the pattern. A stream without the block keeps "*.*"; a damaged
    // block is refused with error 1001.
    void Serialize(CArchive& ar) override;

protected:
    // What tells the kinds apart: the document type of their sources, the
    // icon of the placeholder, and where the errors of a damaged block and
    // of a refused picture are raised.
    struct Kind {
        WORD documentType;
        UINT placeholderIcon;
        LONG damagedBlockLocation;
        LONG refusedLocation;
    };
    explicit CZylReportChartPicture(const Kind& kind) : m_kind(kind) {}
    // Puts `picture` (given to the component, which frees it) in place of
    // the held one and redraws; 0, or 1001 with nothing changed for no
    // picture. A picture that the kit refuses is error 1001.
    int KeepPicture(HENHMETAFILE picture);
    // Takes the picture of a document file of the kind's type; a file that
    // is missing or does not load leaves no picture.
    virtual void LoadDocumentFile(const std::string& path) = 0;
    // Asks the views of the page that holds the component to draw it anew.
    void Redraw();
    // The picture, or the placeholder: the bounds shrunk by 6 units, white,
    // hatched, with the kind's icon in the centre.
    void OnDraw(HDC dc) const override;

private:
    Kind m_kind;
    CString m_documentPattern = "*.*";
};
