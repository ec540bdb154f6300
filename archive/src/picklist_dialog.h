#pragma once
// The pick list editor (dialog 131) on one field's pick list table. The
// table is held from opening to OK or Cancel, so that no one else writes
// it meanwhile; changes reach it only at OK, all in one transaction.
#include <string>

#include <afx/dialog.h>

#include "fields.h"
#include "picklist_values.h"
#include "zyldb.h"

class CArcDoc;

class CArcDlgPicklist : public CDialog {
    DECLARE_DYNAMIC(CArcDlgPicklist)
public:
    // value: a text added at once as by the Add button (null: none);
    // flags: kPicklistKeepUndoCopy.
    CArcDlgPicklist(CArcDoc* doc, ARC_FIELD* field, const char* value, int flags, CWnd* parent = nullptr);
    ~CArcDlgPicklist() override;

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

protected:
    afx_msg void OnValueChange();
    afx_msg void OnValueFocus();
    afx_msg void OnSelectionChange();
    afx_msg void OnAdd();
    afx_msg void OnReplace();
    afx_msg void OnDelete();
    afx_msg void OnDeleteAll();
    afx_msg void OnUp();
    afx_msg void OnDown();
    afx_msg void OnSortNow();
    afx_msg void OnKeepSorted();
    afx_msg void OnAscending();
    afx_msg void OnDescending();
    afx_msg void OnHelp();
    DECLARE_MESSAGE_MAP()

private:
    bool OpenTable();
    bool MakeUndoCopy();
    bool ReadValues();
    bool Save();
    void CloseTable();
    // The field's record with the name of the column that holds its values.
    ARC_FIELD ValueColumnField() const;
    bool ConvertValue(VARIANT* value, std::string* shown) const;
    void FillList(int selection);
    int Selection() const;
    void Select(int index);
    void FocusValue();
    void SortValues();
    void UpdateButtons();

    CArcDoc* doc_;
    ARC_FIELD* field_;
    bool hasAddValue_;
    std::string addValue_;
    bool keepUndoCopy_;
    std::string table_, keyColumn_, valueColumn_;
    HDBRECORDSET recordset_ = 0;
    bool created_ = false;
    bool keepSorted_ = false;
    bool ascending_ = true;
    ArcPicklistValues values_;
};
