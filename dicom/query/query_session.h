#pragma once
// The engine under the query/retrieve dialog: the one association, the
// C-FIND queries at STUDY, SERIES and IMAGE level, the records of their
// matches, the rows they become, and the retrieval of images by C-MOVE.

#include "query/match_records.h"
#include "query/record_list.h"
#include "query/row_list.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class CDicomAssociation;
class CDicomDataSet;

enum DicomFilterType { dfNone = 0, dfName = 1, dfBirthday = 2, dfCreationDate = 3 };

enum DicomQueryLevel { dqStudy = 0, dqSeries = 1, dqImage = 2 };

struct DicomServerParameters {
    std::string address, port, ownAeTitle, serverAeTitle;
};

// What an operation tells the user while it runs.
class DicomQueryFeedback {
public:
    virtual ~DicomQueryFeedback() = default;
    // The no-server report (1004); the lists are emptied by the session.
    virtual void ReportNoServer() {}
};

class DicomQuerySession {
public:
    DicomQuerySession();
    ~DicomQuerySession();

    void SetServer(const DicomServerParameters& server) { m_server = server; }
    const DicomServerParameters& Server() const { return m_server; }
    void SetRowLists(const DicomRowLists& lists) { m_lists = lists; }
    void SetFeedback(DicomQueryFeedback* feedback) { m_feedback = feedback ? feedback : &m_silent; }
    // The longest wait for each response, in seconds.
    void SetTimeout(uint32_t seconds);
    CDicomAssociation& Association() { return *m_association; }

    // 0, or -2 when no association could be opened.
    int OpenAssociation();
    void ReleaseAssociation();
    // Opens the association when it is not; on failure tells the user (the
    // no-server report) and empties the lists. 0 or -2.
    int EnsureAssociation();

    // Runs a C-FIND of the level; key1 and key2 as the level takes them (the
    // filter value for STUDY, the study UID for SERIES, study and series
    // UIDs for IMAGE). 0 done; -1 the request was not sent; -2 no
    // association, no response, or a response with a status that is neither
    // pending nor success (the matches before stay listed); -7 unknown level.
    int Find(int level, const char* key1, const char* key2, DicomFilterType filterType = dfNone);
    // The SERIES query of a study's record, the IMAGE query of a series'
    // record: Find with their UIDs.
    int FindSeriesOf(const DicomStudyRecord& study);
    int FindImagesOf(const DicomSeriesRecord& series);

    // The record lists of the last query of each level.
    const DicomRecordList<DicomStudyRecord>& Studies() const { return m_studies; }
    const DicomRecordList<DicomSeriesRecord>& SeriesRecords() const { return m_series; }
    const DicomRecordList<DicomImageRecord>& Images() const { return m_images; }
    void ClearRecords(int fromLevel);

    // Study rows of the kept study records whose formatted name equals the
    // patient row's name (a click on a patient).
    void FillStudies(const std::string& patientName);

    // The record a row of the studies, series or images list stands for
    // (by its item data); null when the row is not one of the records.
    const DicomStudyRecord* StudyOfRow(int row) const;
    const DicomSeriesRecord* SeriesOfRow(int row) const;
    const DicomImageRecord* ImageOfRow(int row) const;

    // Moves one image to our own AE title and loads the file that the
    // receiver wrote into `buffer`, named `name`. 0 done; -1 request not
    // sent; -2 no (final) answer or a final failure status; -5 no file of
    // that instance, or it could not be loaded; -8 a UID missing.
    int MoveImage(uint16_t buffer, std::string_view sopInstanceUid, std::string_view studyUid,
                  std::string_view seriesUid, const std::string& name);

    // Where the receiver writes a retrieved object: the temporary folder
    // followed by "tempDic.dic".
    static std::string TemporaryFilePath();

private:
    void OnFindMatch(int level, const CDicomDataSet& identifier);
    void AddPatientRow(const DicomStudyRecord& record);
    void AddStudyRow(const DicomStudyRecord& record, size_t index);
    void ClearLists();

    DicomServerParameters m_server;
    DicomRowLists m_lists;
    DicomQueryFeedback m_silent;
    DicomQueryFeedback* m_feedback = &m_silent;
    std::unique_ptr<CDicomAssociation> m_association;
    uint32_t m_timeout = 300;
    DicomRecordList<DicomStudyRecord> m_studies;
    DicomRecordList<DicomSeriesRecord> m_series;
    DicomRecordList<DicomImageRecord> m_images;
    int m_rowCounters[4] = {};
    std::optional<std::string> m_firstPatient;  // raw name of the query's first match
};
