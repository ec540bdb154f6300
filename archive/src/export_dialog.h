#pragma once
// The export dialog (143) of command 3508 and the checks its OK runs.
#include <afx/dialog.h>

#include <cstdint>
#include <string>

// The values of an export run, as the profile keeps them.
struct ArcExportSettings {
    std::string folder;
    bool includeDocuments = false;
    int askLimit = 20;
    std::string imageType = ".*";
    unsigned settings = 0;
};

// Files and bytes of an export.
struct ArcExportTotals {
    int files = 0;
    uint64_t bytes = 0;
};

// The target folder exists and is writable (messages 4118 and the
// directory check's own) and its disk has room for bytes (message 4119 with
// the kilobytes missing); an accepted folder is stored as "DbExportPath".
bool arcExportTargetAccepted(const std::string& folder, uint64_t bytes);
// True when count stays within limit or the user goes on anyway (4120).
bool arcAskExportLimit(int limit, size_t count);

class CArcDlgExport : public CDialog {
    DECLARE_DYNAMIC(CArcDlgExport)
public:
    // totals: [0] the image files alone, [1] with the attached documents.
    CArcDlgExport(const ArcExportSettings& settings, const ArcExportTotals totals[2]);

    BOOL OnInitDialog() override;
    void OnOK() override;
    const ArcExportSettings& Settings() const { return settings_; }

protected:
    afx_msg void OnBrowse();
    afx_msg void OnDocumentsSwitch();
    afx_msg void OnHelp();
    DECLARE_MESSAGE_MAP()

private:
    void ShowTotal();

    ArcExportSettings settings_;
    ArcExportTotals totals_[2];
};
