#pragma once
// The order of an archive's records (dialog 132, command 3472): up to four
// fields, each ascending or descending, kept per archive in the user's
// profile; the record id always breaks the remaining ties.
#include <afx/dialog.h>

#include <array>
#include <string>
#include <vector>

#include "fields.h"

class CArcDoc;

// The four keys as the profile keeps them: per key its field id (-1 none)
// and its direction (1 ascending, 0 descending).
using ArcSortKeys = std::array<int, 8>;
constexpr ArcSortKeys kNoSortKeys = {-1, 1, -1, 1, -1, 1, -1, 1};

// The profile value "%d,%d,..." as keys; a value that does not hold eight
// numbers leaves every key at none, ascending.
ArcSortKeys arcParseSortKeys(const std::string& value);
std::string arcFormatSortKeys(const ArcSortKeys& keys);
// The fields a record list can be sorted by: every field except long texts,
// long binaries and fields that are only hidden.
bool arcIsSortableField(const ARC_FIELD& field);

class CArcDlgSortOrder : public CDialog {
    DECLARE_DYNAMIC(CArcDlgSortOrder)
public:
    explicit CArcDlgSortOrder(CArcDoc* document);

    BOOL OnInitDialog() override;
    void OnOK() override;

    // The clause OK made ("order by ..."), and the keys it stored.
    const std::string& Clause() const { return clause_; }
    const ArcSortKeys& Keys() const { return keys_; }

protected:
    afx_msg void OnKeyChanged();
    afx_msg void OnClear();
    afx_msg void OnHelp();
    DECLARE_MESSAGE_MAP()

private:
    // Enables each key only after a chosen one; resets keys that lose it.
    void ApplyChainRule();

    CArcDoc* document_;
    std::string clause_;
    ArcSortKeys keys_ = kNoSortKeys;
};

// Command 3472 on an archive: the dialog's end code; after OK the new order
// is the document's and its records are queried again in it.
int arcRunSortDialog(CArcDoc* document);
