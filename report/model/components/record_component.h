#pragma once
// A record of the image database on a report page: a group whose fields,
// image frames and other members are filled together from one source, a
// list of archive records or an image buffer. A buffer that carries a
// database link fills the fields from the linked record; one without a
// link fills them from the image's own properties.
#include "archive_record_reader.h"
#include "group_component.h"

#include <drawkit/drawkit.h>

#include <cstdint>
#include <functional>
#include <vector>

class CZylReportField;
class CZylReportImage;
struct tagDBLINK;

class CZylReportRecord : public CZylReportGroupComponent {
    DECLARE_SERIAL(CZylReportRecord)
public:
    CZylReportRecord() = default;

    // The default parts inside the rectangle: an outline, an image frame on
    // the left half and three fields stacked on the right half.
    void Create(const CRect& rect);
    // Create at (0, 0), 160 x 80 mm.
    void CreateDefault();
    // The default fields "Record Name", "Width" and "Height" with their
    // numbers, types and formats.
    void SetDefaultFields();

    // 0 when the members were filled from the records, 1001 (returned) when
    // the record takes no database records. With `reopen` the reader is
    // opened on the records first. A field whose field is not in the
    // record keeps what it showed.
    int SetDatabaseRecord(const std::vector<uint32_t>& recordIds, BOOL reopen);
    // Fills the members from the image buffer (or from the record it is
    // linked to); nothing happens when the record does not take it.
    void SetFrameBuffer(int imageBuffer);
    int AcceptsDatabaseImage() override;
    // -1: any buffer.
    int AcceptsFrameBuffer(int imageBuffer) override;

    // The first image frame member whose bounds hold the point (left and
    // top inclusive), or null.
    CZylReportImage* HitTestImage(int x, int y) const;
    // The detail zooms of every image frame member.
    void CollectZoomLinks(CODComponentSet& set);
    // The record, then its image frames with their zoom chains, each once.
    void AddWithParts(CODComponentSet* set);
    // The record, when it is in the set, taken out of it; 1 when it was.
    int RemoveFrom(CODComponentSet* set);

    // Each frame member mirrors its picture on a negative factor.
    void Scale(float sx, float sy, float anchorX, float anchorY) override;

    int GetTemplateType(LONG* type) override;
    // The group's data, then the block (magic, 2, 12). Refused (error 1001)
    // while the page model holds the members entered.
    void Serialize(CArchive& ar) override;

    CZylArchiveRecordReader& GetRecordReader() { return m_reader; }
    // The parts that the default layout made; null after loading.
    CODRectComponent* GetOutlinePart() const { return m_outline; }
    CZylReportImage* GetFramePart() const { return m_frame; }
    CZylReportField* GetFieldPart(int index) const { return index >= 0 && index < 3 ? m_fields[index] : nullptr; }

    // The fixed mark of an image frame: it takes part in filling only when
    // the mark is there and 0.
    static bool IsFillable(const CODComponent* frame);

    // Runs the fill of a member between entering the record's members into
    // the page and taking them out again, when the record lies on a page.
    int FillEntered(const std::function<int()>& fill);

private:
    void fillFieldsFromBuffer(int imageBuffer);
    // Opens the reader on the record the link names; false when the link
    // cannot be followed.
    bool openLinkedRecord(const tagDBLINK& link);

    CZylArchiveRecordReader m_reader;
    // While the fields read a record that an image buffer links to, the
    // frames take that buffer; -1 otherwise.
    int m_linkedBuffer = -1;
    CODRectComponent* m_outline = nullptr;
    CZylReportImage* m_frame = nullptr;
    CZylReportField* m_fields[3] = {nullptr, nullptr, nullptr};
};
