// Filling a record: its fields, image frames, diagrams, graphs and tables
// from a list of archive records, or from one image buffer and the record
// that the buffer is linked to.
#include "record_component.h"

#include "chart_picture.h"
#include "field_component.h"
#include "image_frame.h"
#include "report_accessors.h"
#include "report_errors.h"
#include "report_model.h"
#include "rep_util.h"
#include "table_component.h"
#include "../../../archive/include/archive/links.h"

#include <zylmain/documents.h>

namespace {

constexpr int kRefused = 1001;
constexpr int kFieldNotInRecord = 1047;
constexpr WORD kAnyBuffer = WORD(-1);

// The link the image buffer carries. Any failure to ask (the image
// database module missing, say) counts as none.
bool readLink(int imageBuffer, tagDBLINK& link) {
    link = tagDBLINK{};
    bool linked = false;
    try {
        linked = CRepUtil::DbGetImageDatabaseLink(UINT(imageBuffer), &link, sizeof link) == 0;
    } catch (CException* e) {
        e->Delete();
    }
    link.archiveId[sizeof link.archiveId - 1] = '\0';
    link.databasePath[sizeof link.databasePath - 1] = '\0';
    return linked;
}

// Fills the field; a field that the record does not have keeps its value.
void fillField(CZylReportField& field, CZylArchiveRecordReader& reader) {
    try {
        field.FillFromRecord(reader, 0, TRUE);
    } catch (CException* e) {
        if (repErrorNumber(e) != kFieldNotInRecord) throw;
        e->Delete();
    }
}

}  // namespace

int CZylReportRecord::AcceptsDatabaseImage() {
    for (int i = 0; i < GetChildCount(); ++i)
        if (dynamic_cast<CZylReportField*>(GetChild(i))) return 1;
    for (int i = 0; i < GetChildCount(); ++i) {
        auto* frame = dynamic_cast<CZylReportImage*>(GetChild(i));
        if (frame && frame->AcceptsFrameBuffer(kAnyBuffer)) return 1;
    }
    return 0;
}

int CZylReportRecord::AcceptsFrameBuffer(int imageBuffer) {
    bool hasFrame = false, frameTakes = false;
    for (int i = 0; i < GetChildCount() && !frameTakes; ++i) {
        auto* frame = dynamic_cast<CZylReportImage*>(GetChild(i));
        if (!frame) continue;
        hasFrame = true;
        frameTakes = frame->AcceptsFrameBuffer(kAnyBuffer) != 0;
    }
    if (!hasFrame) return 0;
    tagDBLINK link;
    const bool hasLink = imageBuffer != -1 && readLink(imageBuffer, link);
    return frameTakes || hasLink ? 1 : 0;
}

int CZylReportRecord::FillEntered(const std::function<int()>& fill) {
    auto* model = dynamic_cast<CZylReportModel*>(GetParent());
    const int entered = model ? model->InsertComponent(this) : 0;
    int result = 0;
    try {
        result = fill();
    } catch (CException*) {
        if (entered) model->RemoveComponent(this);
        throw;
    }
    if (entered) model->RemoveComponent(this);
    return result;
}

int CZylReportRecord::SetDatabaseRecord(const std::vector<uint32_t>& recordIds, BOOL reopen) {
    if (!AcceptsDatabaseImage()) return kRefused;
    try {
        if (reopen) {
            m_reader.Reset();
            m_reader.OpenRecords(recordIds);
        }
        for (int i = 0; i < GetChildCount(); ++i) {
            CODComponent* member = GetChild(i);
            if (auto* field = dynamic_cast<CZylReportField*>(member)) {
                fillField(*field, m_reader);
            } else if (auto* frame = dynamic_cast<CZylReportImage*>(member); frame && IsFillable(frame)) {
                FillEntered([&] {
                    return m_linkedBuffer >= 0 ? frame->SetFrameBuffer(WORD(m_linkedBuffer))
                                               : frame->SetDatabaseImage(recordIds);
                });
            } else if (auto* table = dynamic_cast<CZylReportTableComponent*>(member)) {
                FillEntered([&] {
                    table->FillFromRecord(recordIds);
                    return 0;
                });
            } else if (auto* chart = dynamic_cast<CZylReportChartPicture*>(member)) {
                chart->LoadFromDatabaseRecord(m_reader);
            }
        }
    } catch (CException*) {
        m_reader.CloseRecordsets();
        throw;
    }
    m_reader.CloseRecordsets();
    return 0;
}

void CZylReportRecord::SetFrameBuffer(int imageBuffer) {
    if (!AcceptsFrameBuffer(imageBuffer)) return;
    tagDBLINK link;
    const bool linked = readLink(imageBuffer, link);
    m_reader.Reset();
    if (linked && openLinkedRecord(link)) {
        DWORD subDocument = 0;
        HWND active = docGetActive(&subDocument);
        // The fields read the linked record; the frames take the buffer.
        m_linkedBuffer = imageBuffer;
        try {
            SetDatabaseRecord({link.recordId}, FALSE);
        } catch (CException*) {
            m_linkedBuffer = -1;
            if (active) docSetActive(active, subDocument);
            throw;
        }
        m_linkedBuffer = -1;
        if (active) docSetActive(active, subDocument);
        return;
    }
    m_reader.OpenFrameBuffer(UINT(imageBuffer));
    fillFieldsFromBuffer(imageBuffer);
}

bool CZylReportRecord::openLinkedRecord(const tagDBLINK& link) {
    // The link names a database that the image brought along: it is opened
    // only as the report database allows (a known archive, or a local
    // database file the user agrees to). A link that cannot be followed
    // leaves the buffer as the only source, as it does for a frame.
    auto* model = dynamic_cast<CZylReportModel*>(GetModel());
    if (!model) model = repGetCurrentModel(TRUE);
    if (!model) return false;
    try {
        model->GetDatabase().LocateLinkedDatabase(link.archiveId, link.databasePath, 0);
        m_reader.OpenRecords({link.recordId});
    } catch (CException* e) {
        e->Delete();
        m_reader.Reset();
        return false;
    }
    return true;
}

void CZylReportRecord::fillFieldsFromBuffer(int imageBuffer) {
    for (int i = 0; i < GetChildCount(); ++i) {
        CODComponent* member = GetChild(i);
        if (auto* field = dynamic_cast<CZylReportField*>(member))
            fillField(*field, m_reader);
        else if (auto* frame = dynamic_cast<CZylReportImage*>(member); frame && IsFillable(frame))
            FillEntered([&] { return frame->SetFrameBuffer(WORD(imageBuffer)); });
    }
}
