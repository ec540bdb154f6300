#pragma once
// Naming and choosing the record templates (kind 1) and field templates
// (kind 2) of a report: the record-name dialog (59), through which waiting
// record groups and the selected component are saved, and the component
// template chooser (60). Both can delete templates of the report at once.
#include <afx/controls.h>
#include <zylutil/dialogs.h>

#include <vector>

class CZylReportModel;

inline constexpr UINT kRecordNameDialog = 59, kComponentTemplateDialog = 60;
inline constexpr int kRecordNameBox = 340, kRecordNameDelete = 341, kLeaveAllUnsaved = 3;
inline constexpr int kComponentTemplateList = 390, kComponentTemplateDelete = 392;

class CDlgRecordName : public CZylDialog {
public:
    explicit CDlgRecordName(CWnd* parent = nullptr);
    // The names and last name of the kind (2 field templates, any other
    // value record templates) of the model.
    void SetModel(CZylReportModel* model, LONG type);
    // The entered name becomes the model's last name of the kind.
    void StoreLastName(CZylReportModel* model, LONG type) const;

    const std::vector<CString>* m_names = nullptr;
    CString m_lastName;
    CString m_name;
    LONG m_type = -1;

protected:
    BOOL OnInitDialog() override;
    // A name is required; an existing one is overwritten only when the
    // person agrees.
    void OnOK() override;
    afx_msg void OnEditChange();
    afx_msg void OnDelete();
    // Ends the dialog with 3: the remaining waiting groups stay unsaved.
    afx_msg void OnLeaveAll();
    DECLARE_MESSAGE_MAP()

private:
    CZylReportModel* m_model = nullptr;
    CComboBox m_nameBox;
};

class CDlgComponentTemplate : public CZylDialog {
public:
    explicit CDlgComponentTemplate(CWnd* parent = nullptr);
    // The names of the kind with the last chosen one preset; error 1017
    // for a kind other than 1 and 2.
    void SetModel(CZylReportModel* model, LONG type);

    const std::vector<CString>* m_names = nullptr;
    CString m_name;  // preset at start, the chosen entry at the end
    LONG m_type = -1;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnDelete();
    DECLARE_MESSAGE_MAP()

private:
    CZylReportModel* m_model = nullptr;
};

// Runs dialog 60 for the record (1) or field (2) templates of the current
// model; the chosen name goes to `name` when given. 0; error 1017 for
// another kind and the silent error when the person cancels.
int repChooseComponentTemplate(CString* name, LONG type);
