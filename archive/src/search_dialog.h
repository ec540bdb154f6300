#pragma once
// The search dialog (dialog 115): the rows of the archive's search state,
// edited in place; Search ends it with the condition they make.
#include <afx/dialog.h>

#include <string>

#include "search_state.h"

class CArcDoc;

class CArcDlgSearch : public CDialog {
    DECLARE_DYNAMIC(CArcDlgSearch)
public:
    static constexpr UINT kTemplateId = 115;
    // Control ids: row n's field box, its operator boxes, value controls and
    // the label between them, and connector n between rows n and n + 1.
    static constexpr int kFieldBox = 4020, kFirstOperator = 4040, kFirstValue = 4060, kAndLabel = 4080,
                         kSecondOperator = 4100, kSecondValue = 4120, kConnector = 4001;
    static constexpr int kFirstPlaceholder = 4140, kSecondPlaceholder = 4141;
    static constexpr int kResetId = 180, kSearchId = 235, kStoredQueriesId = 236, kHelpId = 9;

    CArcDlgSearch(CArcDoc* archive, CWnd* parent);

    BOOL OnInitDialog() override;
    // The condition of the last successful search (without "where").
    const std::string& Condition() const { return condition_; }

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    // Column 0 holds the first comparisons, column 1 the second ones.
    ArcSearchRow& Row(int column, int n);
    const ARC_FIELD* RowField(int n) const;
    HWND Item(int id) const { return ::GetDlgItem(m_hWnd, id); }
    void MeasureLayout();
    void CreateValueControl(int column, int n);
    void DestroyValueControls(int n);
    void FillOperatorBoxes(int n);
    void ShowRowValues(int n);
    void FillFieldBoxes();
    void Rebuild();
    void ApplyEnableRule();
    void ApplyVisibilityRule();
    void OnFieldChange(int n);
    void OnOperatorChange(int column, int n);
    void OnValueChange(int column, int n, bool chosenFromList);
    void OnReset();
    void OnStoredQueries();
    void OnSearch();

    CArcDoc* archive_;
    CArcSearchState& state_;
    ArcSearchBlock* block_ = nullptr;
    std::string condition_;
    // The rows shown while the controls are filled do not write back.
    bool filling_ = false;
};
