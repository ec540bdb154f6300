#pragma once
// Record templates from the Report menu: the selected record (or a record
// of the page the person picks by name) saved as a template under a typed
// name, and a record template of the report put onto the page as a new
// record. Both go through the module's record exports, as other modules
// use them.
#include <zylutil/dialogs.h>

#include <string>
#include <vector>

class CZylReportModel;
class CZylReportRecord;

inline constexpr UINT kSaveRecordDialog = 901, kLoadRecordDialog = 902;
inline constexpr int kTemplateNameField = 240, kPageRecordList = 241, kRecordTemplateList = 242;

// The name box; with records to pick from (no record selected) also the
// list of the page's records by name.
class CRepSaveRecordDlg : public CZylDialog {
public:
    explicit CRepSaveRecordDlg(std::vector<std::string> records, CWnd* parent = nullptr);

    const std::string& GetTemplateName() const { return m_name; }
    // The index of the picked record in the list given; -1 without a list.
    int GetRecordIndex() const { return m_record; }

protected:
    BOOL OnInitDialog() override;
    // A name is required, and a record when there is a list.
    void OnOK() override;

private:
    std::vector<std::string> m_records;
    std::string m_name;
    int m_record = -1;
};

// The record templates of the report; the first one chosen.
class CRepLoadRecordDlg : public CZylDialog {
public:
    explicit CRepLoadRecordDlg(std::vector<std::string> templates, CWnd* parent = nullptr);

    const std::string& GetTemplateName() const { return m_name; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    std::vector<std::string> m_templates;
    std::string m_name;
};

// The named records on the current page itself, in page order.
std::vector<CZylReportRecord*> repRecordsOfPage(CZylReportModel& model);
// The commands: 1 when the template was saved or the record put on the
// page, 2 when the person cancelled, 0 after a message that says why not.
LRESULT repSaveRecordAsTemplate();
LRESULT repLoadRecordTemplate();
