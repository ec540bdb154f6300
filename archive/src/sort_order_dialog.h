#pragma once
// The order of an archive's records (dialog 132, command 3472): up to four
// fields, each ascending or descending, kept per archive in the user's
// profile; the record id always breaks the remaining ties.
#include <afx/dialog.h>

#include <array>
#include <functional>
#include <string>

#include "fields.h"

class CArcDoc;

constexpr int kSortKeyCount = 4;
// The four keys as the profile keeps them: per key its field id (-1 none)
// and its direction (1 ascending, 0 descending).
using ArcSortKeys = std::array<int, 2 * kSortKeyCount>;
constexpr ArcSortKeys kNoSortKeys = {-1, 1, -1, 1, -1, 1, -1, 1};

// The profile value "%d,%d,..." as keys; a value that does not hold eight
// numbers leaves every key at none, ascending.
ArcSortKeys arcParseSortKeys(const std::string& value);
std::string arcFormatSortKeys(const ArcSortKeys& keys);
// The fields a record list can be sorted by: every field except long texts,
// long binaries and fields that are only hidden, and only under a name
// that can stand in brackets.
bool arcIsSortableField(const ARC_FIELD& field);
// The clause of keys, up to the first without a field: "order by [a] desc,
// [b]", the record id's column (field 1) last unless a key names it.
std::string arcSortClause(const ArcSortKeys& keys, const std::function<std::string(int)>& columnOf);

// The four key rows of the dialog: whether each combo box is enabled and
// which item it shows (0 none).
struct ArcSortChain {
    std::array<bool, kSortKeyCount> enabled{};
    std::array<int, kSortKeyCount> selection{};
    // Whether key k orders: enabled with a field chosen.
    bool Active(int k) const { return enabled[k] && selection[k] > 0; }
};
// The chain rule: the first key is always open, each further key only after
// an open key with a field; a key that closes goes back to none.
ArcSortChain arcApplySortChain(const ArcSortChain& before);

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
    ArcSortChain ReadChain() const;

    CArcDoc* document_;
    std::string clause_;
    ArcSortKeys keys_ = kNoSortKeys;
};

// The archive's stored keys (profile section of its id).
ArcSortKeys arcLoadSortKeys(const CArcDoc& document);
// Command 3472 on an archive: the dialog's end code; after OK the new order
// is the document's and its records are queried again in it.
int arcRunFilterDialog(CArcDoc* document);
