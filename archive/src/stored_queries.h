#pragma once
// Stored queries of an archive (dialog 116): filter conditions (kind 1)
// and search settings (kind 2) kept under a short key with a description
// in the archive's lookup table.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <afx/dialog.h>

class CArcDoc;

constexpr int kStoredQueryCondition = 1;
constexpr int kStoredQuerySearch = 2;
// The size of a stored search settings block.
constexpr size_t kStoredSearchBlockSize = 1558;
// The dialog's answer after a stored entry was loaded.
constexpr int kStoredQueryLoaded = 4153;
constexpr int kStoredQueryKeyLength = 10;
constexpr int kStoredQueryDescriptionLength = 80;
constexpr int kStoredConditionLength = 255;

// What the dialog stores and loads, given by its caller: the filter
// dialog the condition text, the search dialog its settings block.
struct ArcStoredQueryAccess {
    int kind = kStoredQueryCondition;
    // Kind 1.
    std::function<std::string()> condition;
    std::function<void(const std::string&)> setCondition;
    // Kind 2: exactly kStoredSearchBlockSize bytes; the setter answers false
    // when it refuses the block (nothing is changed then).
    std::function<std::vector<uint8_t>()> searchBlock;
    std::function<bool(const std::vector<uint8_t>&)> setSearchBlock;
};

class CArcDlgStoredQueries : public CDialog {
    DECLARE_DYNAMIC(CArcDlgStoredQueries)
public:
    CArcDlgStoredQueries(CArcDoc* doc, ArcStoredQueryAccess access, CWnd* parent = nullptr);

    BOOL OnInitDialog() override;

protected:
    afx_msg void OnKeyChange();
    afx_msg void OnKeyEdit();
    afx_msg void OnStore();
    afx_msg void OnLoad();
    afx_msg void OnDelete();
    afx_msg void OnHelp();
    DECLARE_MESSAGE_MAP()

private:
    CArcDoc* doc_;
    ArcStoredQueryAccess access_;
    std::vector<std::string> descriptions_;
};

// Runs the dialog for the archive. Answers kStoredQueryLoaded after a
// load, IDCANCEL, or 0 when it could not start.
int arcRunStoredQueries(CArcDoc* doc, const ArcStoredQueryAccess& access, CWnd* parent = nullptr);
