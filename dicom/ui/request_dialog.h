#pragma once
// The modeless query/retrieve dialog: patients, studies, series and images
// of a DICOM server in four lists, and the retrieval of the chosen images.
#include "query/query_session.h"
#include "ui/list_view_rows.h"

#include <afx/controls.h>
#include <zylutil/sizable_dialog.h>

class CRequest : public CZylSizableDlg, public DicomQueryFeedback {
    DECLARE_DYNAMIC(CRequest)
public:
    CRequest();
    ~CRequest() override;

    BOOL OnInitDialog() override;
    void OnCancel() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    void ReportNoServer() override;

    // The dialog's lists as the queries see them.
    DicomRowLists Rows();

protected:
    void DoDataExchange(CDataExchange* dx) override;
    void PostNcDestroy() override;

    afx_msg void OnUpdate();
    afx_msg void OnRetrieve();
    afx_msg void OnDefineFilter();
    afx_msg void OnHelp();
    afx_msg void OnSize(UINT type, int width, int height);
    afx_msg void OnDestroy();
    afx_msg void OnClickPatients(NMHDR* header, LRESULT* result);
    afx_msg void OnClickStudies(NMHDR* header, LRESULT* result);
    afx_msg void OnClickSeries(NMHDR* header, LRESULT* result);
    afx_msg void OnFocusPatients(NMHDR* header, LRESULT* result);
    afx_msg void OnFocusStudies(NMHDR* header, LRESULT* result);
    afx_msg void OnFocusSeries(NMHDR* header, LRESULT* result);
    afx_msg void OnChangedPatients(NMHDR* header, LRESULT* result);
    afx_msg void OnChangedStudies(NMHDR* header, LRESULT* result);
    afx_msg void OnChangedSeries(NMHDR* header, LRESULT* result);
    afx_msg void OnColumnPatients(NMHDR* header, LRESULT* result);
    afx_msg void OnColumnStudies(NMHDR* header, LRESULT* result);
    afx_msg void OnColumnSeries(NMHDR* header, LRESULT* result);
    afx_msg void OnColumnImages(NMHDR* header, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    enum List { kPatients = 0, kStudies = 1, kSeries = 2, kImages = 3 };
    CListCtrl& ListOf(int list);
    void Redraw(bool on);
    void SelectFirstRow(int list);
    void EnableRetrieve();
    void FitColumns();
    // The click of a list: reloads the lists below it when another row is
    // marked than the one loaded.
    void Click(int list);
    void ItemChanged(int list);
    void SortColumn(int list, int column);
    // The queries of the lists below a studies row and a series row.
    void LoadSeriesOf(int studyRow);
    void LoadImagesOf(int seriesRow);
    int RetrieveImage(const DicomImageRecord& record, WORD buffer, const std::string& name);

    int m_remembered[3] = {};  // the patients, studies and series rows last loaded
    CButton m_retrieve;
    CListCtrl m_lists[4];
    ListViewRows m_rows[4];
};

// The one dialog and the session it queries through.
extern CRequest* g_requestDialog;
extern BOOL g_requestOpen;
extern bool g_ignoreNextChange;
DicomQuerySession& DicomSession();
// The caption of the library's messages (string 1002).
extern std::string g_dicomCaption;
