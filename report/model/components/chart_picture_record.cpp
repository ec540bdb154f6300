// A diagram or graph component of a record takes its picture from a
// document attached to the record.
#include "chart_picture.h"

#include "archive_record_reader.h"
#include "record_document_file.h"

void CZylReportChartPicture::LoadFromDatabaseRecord(CZylArchiveRecordReader& record) {
    LoadFromDocumentFolder(repRecordDocumentFolder(record.GetRecordIds()));
}

void CZylReportChartPicture::LoadFromDocumentFolder(const std::string& folder) {
    const std::string file =
        repFindRecordDocument(folder, static_cast<LPCSTR>(m_documentPattern), m_kind.documentType);
    if (file.empty())
        ClearPicture();
    else
        LoadDocumentFile(file);
}
