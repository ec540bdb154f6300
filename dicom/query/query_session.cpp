// C-FIND queries, their records and rows, and C-MOVE retrieval.
#include "query/query_session.h"

#include "data/DicomFile.h"
#include "dimse/DicomServices.h"
#include "entry/dicom_progress.h"
#include "net/DicomAssociation.h"

#include <win/files.h>
#include <zylbase/image_files.h>
#include <zylbase/image_properties.h>

#include <cstdio>
#include <filesystem>

namespace dicom_query_session {

// Runs queries and retrievals over a single association that is opened when first needed. Find
// sends an identifier and hands each pending response to OnFindMatch, which appends a record and
// then a row whose item data is the record's index; the row lookups follow that index back. Find
// empties neither records nor rows, so a caller starting afresh clears both, and clears them
// together, or rows would point at the wrong records. MoveImage gets no pixels over this
// association: the image reaches the local receiver, which leaves it in a file with an agreed
// name.
constexpr const char* kVerification = "1.2.840.10008.1.1";
constexpr const char* kFindModel = "1.2.840.10008.5.1.4.1.2.2.1";
constexpr const char* kMoveModel = "1.2.840.10008.5.1.4.1.2.2.2";

constexpr DicomTag kLevel = 0x00080052, kSopInstanceUid = 0x00080018, kStudyDate = 0x00080020,
                   kModality = 0x00080060, kPatientName = 0x00100010, kPatientId = 0x00100020,
                   kBirthDate = 0x00100030, kStudyUid = 0x0020000D, kSeriesUid = 0x0020000E, kStudyId = 0x00200010,
                   kSeriesNumber = 0x00200011, kInstanceNumber = 0x00200013;

// A key with a value, or a return key (empty) when there is none.
void insertKey(CDicomDataSet& set, DicomTag tag, DicomVrCode vr, const char* key) {
    // Null and empty differ here: a null key asks for the element's value without narrowing the
    // match, while an empty string is still inserted as a string.
    if (key != nullptr)
        set.InsertString(tag, vr, key);
    else
        set.InsertEmpty(tag, vr);
}

// Date ranges are kept as "start - end" for the description; DICOM range
// matching wants them without the blanks.
std::string dateKey(const char* key) {
    // "20240101 - 20240131" becomes "20240101-20240131". The key must not be null; Find checks
    // that before calling.
    std::string out;
    for (const char* c = key; *c != '\0'; ++c)
        if (*c != ' ') out += *c;
    return out;
}

// Gives an owned, terminated string, so that c_str() can be passed on even when a 64-character UID
// fills its field.
template <size_t N>
std::string text(const char (&field)[N]) {
    return std::string(DicomFieldText(field));
}

}  // namespace dicom_query_session

DicomQuerySession::DicomQuerySession() : m_association(std::make_unique<CDicomAssociation>()) {}

DicomQuerySession::~DicomQuerySession() { ReleaseAssociation(); }

void DicomQuerySession::SetTimeout(uint32_t seconds) {
    // Kept here too, because OpenAssociation sets the time-out again at each opening.
    m_timeout = seconds;
    m_association->SetTimeout(seconds);
}

int DicomQuerySession::OpenAssociation() {
    using namespace dicom_query_session;
    CDicomProgress progress;
    progress.ShowText(1020);
    // An association still open is released first, since the same object is set up again below for
    // the new connection.
    if (m_association->IsConnected()) m_association->Release();
    m_association->FlushAll();
    // Without this, each reopening would add the three syntaxes below to those of the last time.
    m_association->ClearAbstractSyntaxes();
    m_association->SetCallingAeTitle(m_server.ownAeTitle.c_str());
    m_association->SetCalledAeTitle(m_server.serverAeTitle.c_str());
    m_association->SetApplicationContext("1.2.840.10008.3.1.1.1");
    m_association->AddAbstractSyntax(kVerification);
    m_association->AddAbstractSyntax(kFindModel);
    m_association->AddAbstractSyntax(kMoveModel);
    m_association->SetTimeout(m_timeout);
    return m_association->Connect(m_server.address.c_str(), m_server.port.c_str()) > 0 ? 0 : -2;
}

int DicomQuerySession::EnsureAssociation() {
    if (m_association->IsConnected()) return 0;
    int opened = OpenAssociation();
    if (opened != 0) {
        // m_feedback is never null: SetFeedback puts the silent default in place of a null
        // pointer. Only the rows are emptied after the report; the records stay until
        // ClearRecords.
        m_feedback->ReportNoServer();
        ClearLists();
    }
    return opened;
}

void DicomQuerySession::ReleaseAssociation() {
    if (m_association->IsConnected()) m_association->Release();
}

void DicomQuerySession::ClearLists() {
    for (DicomRowList* list : {m_lists.patients, m_lists.studies, m_lists.series, m_lists.images})
        if (list != nullptr) list->Clear();
}

// Clears the given level and those below it: dqStudy empties all three lists, dqSeries the series
// and images, dqImage the images alone. Rows are not touched, and record pointers handed out
// earlier for the cleared levels are no longer valid.
void DicomQuerySession::ClearRecords(int fromLevel) {
    if (fromLevel <= dqStudy) m_studies.Clear();
    if (fromLevel <= dqSeries) m_series.Clear();
    m_images.Clear();
}

int DicomQuerySession::Find(int level, const char* key1, const char* key2, DicomFilterType filterType) {
    using namespace dicom_query_session;
    // Checked before anything else, so an unknown level never opens a connection.
    if (level < dqStudy || level > dqImage) return -7;
    if (int opened = EnsureAssociation(); opened != 0) return opened;
    CDicomDataSet identifier;
    if (level == dqStudy) {
        identifier.InsertString(kLevel, dicomvr::CS, "STUDY");
        identifier.InsertEmpty(kStudyUid, dicomvr::UI);
        // At most one of name, birth date and study date carries the filter value; the others go
        // out empty and so come back filled in. With dfNone all three are empty and key1 has no
        // effect.
        insertKey(identifier, kPatientName, dicomvr::PN, filterType == dfName ? key1 : nullptr);
        std::string date = key1 != nullptr ? dateKey(key1) : std::string();
        insertKey(identifier, kBirthDate, dicomvr::DA, filterType == dfBirthday && key1 ? date.c_str() : nullptr);
        insertKey(identifier, kStudyDate, dicomvr::DA,
                  filterType == dfCreationDate && key1 ? date.c_str() : nullptr);
        identifier.InsertEmpty(kPatientId, dicomvr::LO);
        identifier.InsertEmpty(kStudyId, dicomvr::SH);
    } else if (level == dqSeries) {
        identifier.InsertString(kLevel, dicomvr::CS, "SERIES");
        identifier.InsertEmpty(kModality, dicomvr::CS);
        insertKey(identifier, kStudyUid, dicomvr::UI, key1);
        identifier.InsertEmpty(kSeriesUid, dicomvr::UI);
        identifier.InsertEmpty(kSeriesNumber, dicomvr::IS);
    } else {
        identifier.InsertString(kLevel, dicomvr::CS, "IMAGE");
        identifier.InsertEmpty(kSopInstanceUid, dicomvr::UI);
        insertKey(identifier, kStudyUid, dicomvr::UI, key1);
        insertKey(identifier, kSeriesUid, dicomvr::UI, key2);
        identifier.InsertEmpty(kInstanceNumber, dicomvr::IS);
    }
    // Forgets the previous query's patient, so that the first match of this one decides whose
    // studies are listed at once.
    m_firstPatient.reset();
    CFindService find(kFindModel);
    if (!find.SendRequest(*m_association, identifier, 0)) return -1;
    for (;;) {
        uint16_t status = 0;
        // A new set for each response, so that no element of the previous match can show up in
        // this one.
        CDicomDataSet match;
        if (!find.ReceiveResponse(status, match, *m_association)) return -2;
        // The final success response ends the query before OnFindMatch, as it stands for no match.
        if (status == 0) return 0;
        // A failure or cancel status is final: waiting on would block until
        // the time-out.
        if (!DicomIsPending(status)) return -2;
        OnFindMatch(level, match);
    }
}

int DicomQuerySession::FindSeriesOf(const DicomStudyRecord& study) {
    using dicom_query_session::text;
    // The temporary strings live until Find returns, so the pointers stay good throughout, and
    // nothing refers to the record while the lists change.
    return Find(dqSeries, text(study.studyUid).c_str(), nullptr);
}

int DicomQuerySession::FindImagesOf(const DicomSeriesRecord& series) {
    using dicom_query_session::text;
    return Find(dqImage, text(series.studyUid).c_str(), text(series.seriesUid).c_str());
}

void DicomQuerySession::OnFindMatch(int level, const CDicomDataSet& identifier) {
    using dicom_query_session::text;
    if (level == dqStudy) {
        // The record is stored before its row is made. When adding fails there is no row either,
        // so no row lacks a record.
        if (m_studies.Add(DicomMakeStudyRecord(identifier))) AddPatientRow(m_studies.back());
    } else if (level == dqSeries) {
        if (!m_series.Add(DicomMakeSeriesRecord(identifier))) return;
        const DicomSeriesRecord& r = m_series.back();
        if (m_lists.series)
            m_lists.series->Insert(m_lists.series->Count(), intptr_t(m_series.size() - 1),
                                   {text(r.modality), text(r.seriesNumber)});
    } else {
        if (!m_images.Add(DicomMakeImageRecord(identifier))) return;
        const DicomImageRecord& r = m_images.back();
        if (m_lists.images)
            m_lists.images->Insert(m_lists.images->Count(), intptr_t(m_images.size() - 1), {text(r.instanceNumber)});
    }
}

// One patient row stands for every match whose name is shown alike; only
// the studies of the first match's patient (raw name, case counting) are
// listed at once.
void DicomQuerySession::AddPatientRow(const DicomStudyRecord& record) {
    using dicom_query_session::text;
    // Relies on the caller having just added this record: the last index is its own.
    const size_t index = m_studies.size() - 1;
    // The raw name is kept with its padding, because it is compared below with other raw fields,
    // not with shown names.
    if (!m_firstPatient) m_firstPatient = text(record.patientName);
    const std::string name = FormatPersonName(DicomFieldText(record.patientName));
    if (m_lists.patients != nullptr && m_lists.patients->FindText(name) < 0) {
        int row = m_lists.patients->Count();
        // The item data here is only the row number. A patient may have many study records, which
        // FillStudies finds by name instead.
        m_lists.patients->Insert(row, row,
                                 {name, text(record.patientId), FormatDicomDate(DicomFieldText(record.birthDate))});
    }
    // Another patient's study gets no row yet, though its record is kept. After "Doe^John", a
    // match for "Roe^Jane" adds a patient row only, and her studies appear once FillStudies is
    // called with "Roe Jane".
    if (*m_firstPatient == DicomFieldText(record.patientName)) AddStudyRow(record, index);
}

void DicomQuerySession::AddStudyRow(const DicomStudyRecord& record, size_t index) {
    using dicom_query_session::text;
    if (m_lists.studies == nullptr) return;
    m_lists.studies->Insert(m_lists.studies->Count(), intptr_t(index),
                            {text(record.studyId), FormatDicomDate(DicomFieldText(record.studyDate))});
}

// Appends to whatever the studies list holds, so the caller empties it first if only this
// patient's studies are to show.
void DicomQuerySession::FillStudies(const std::string& patientName) {
    for (size_t i = 0; i < m_studies.size(); ++i)
        if (FormatPersonName(DicomFieldText(m_studies.At(i)->patientName)) == patientName)
            AddStudyRow(*m_studies.At(i), i);
}

const DicomStudyRecord* DicomQuerySession::StudyOfRow(int row) const {
    if (m_lists.studies == nullptr || row < 0 || row >= m_lists.studies->Count()) return nullptr;
    // Row and record numbers differ once FillStudies has picked out one patient: row 0 may stand
    // for record 3. The pointer returned is good until m_studies changes.
    size_t index = size_t(m_lists.studies->ItemData(row));
    return m_studies.At(index);
}

const DicomSeriesRecord* DicomQuerySession::SeriesOfRow(int row) const {
    if (m_lists.series == nullptr || row < 0 || row >= m_lists.series->Count()) return nullptr;
    size_t index = size_t(m_lists.series->ItemData(row));
    return m_series.At(index);
}

const DicomImageRecord* DicomQuerySession::ImageOfRow(int row) const {
    if (m_lists.images == nullptr || row < 0 || row >= m_lists.images->Count()) return nullptr;
    size_t index = size_t(m_lists.images->ItemData(row));
    return m_images.At(index);
}

// The receiver must be started with this same folder, and the file name must equal the one
// DicomWriteReceivedObject renames to, or MoveImage finds no file.
std::string DicomQuerySession::TemporaryFilePath() {
    char folder[MAX_PATH] = {};
    GetTempPath(sizeof folder, folder);
    std::string path = folder;
    if (!path.empty() && path.back() != '/') path += '/';
    return path + "tempDic.dic";
}

// Asks the server to send the image to our own AE title, waits for the final response, then checks
// and loads the file. All retrievals use one path, so two must not run at the same time.
int DicomQuerySession::MoveImage(uint16_t buffer, std::string_view sopInstanceUid, std::string_view studyUid,
                                 std::string_view seriesUid, const std::string& name) {
    using namespace dicom_query_session;
    if (int opened = EnsureAssociation(); opened != 0) return opened;
    // Comes after the connection check, so with no server the result is -2 even when a UID is
    // missing.
    if (sopInstanceUid.empty() || studyUid.empty() || seriesUid.empty()) return -8;
    CDicomProgress progress;
    progress.ShowText(1022);

    // A file left from an earlier retrieval (or put there by anyone else)
    // must not be taken for this image.
    const std::string path = TemporaryFilePath();
    std::remove(path.c_str());

    CDicomDataSet identifier;
    identifier.InsertString(kLevel, dicomvr::CS, "IMAGE");
    identifier.InsertString(kSopInstanceUid, dicomvr::UI, sopInstanceUid);
    identifier.InsertString(kStudyUid, dicomvr::UI, studyUid);
    identifier.InsertString(kSeriesUid, dicomvr::UI, seriesUid);
    CMoveService move(kMoveModel);
    if (!move.SendRequest(*m_association, m_server.ownAeTitle, identifier, 0)) return -1;
    // Stands for both a lost response and a final failure status, as neither branch below changes
    // it.
    int result = -2;
    for (;;) {
        uint16_t status = 0;
        CDicomDataSet command, response;
        if (!move.ReceiveResponse(status, command, response, *m_association)) break;
        // Pending responses only report progress; the file is looked at after the final one.
        if (DicomIsPending(status)) continue;
        // Success, or a warning (some sub-operations failed): the file tells
        // whether our image came. Any other status ends the move at once.
        if (DicomIsSuccessOrWarning(status)) {
            CDicomFileStream file;
            file.open(path, std::ios::in | std::ios::binary);
            CDicomDataSet received;
            // A readable file is not enough: its instance UID must be the one asked for, else the
            // result is -5 and nothing is loaded into the buffer.
            bool ours = file.is_open() && file.ReadDataSet(received) &&
                        received.GetString(kSopInstanceUid, dicomvr::UI) == sopInstanceUid;
            // Closed before imgLoad opens the same path for itself.
            file.close();
            if (ours && imgLoad(buffer, path.c_str())) {
                imgSetName(buffer, name.c_str());
                result = 0;
            } else {
                result = -5;
            }
        }
        break;
    }
    // Removed whether or not the image was loaded, so that no retrieved image stays behind in the
    // temporary folder.
    std::remove(path.c_str());
    return result;
}
