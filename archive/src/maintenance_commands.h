#pragma once
// Commands that maintain an archive rather than show it: the repair of a
// database file (3506) and taking over the current record as the recent
// input of the next insertion (3511).
#include <afx/dialog.h>

#include <string>

#include "hosa/records.h"

// The repair dialog (template 138): a database file's path (control
// 1000); OK is enabled for the module's database extensions only and
// repairs the file, staying open until a repair succeeded.
class CArcDlgRepair : public CDialog {
public:
    static constexpr UINT kTemplateId = 138;
    static constexpr int kPathId = 1000;

    explicit CArcDlgRepair(CWnd* parent = nullptr);
    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    afx_msg void OnPathChange();
    afx_msg void OnHelp();
    DECLARE_MESSAGE_MAP()
};

// Whether a path names a file of the module's databases (strings 3700,
// 3703 and 3705, case ignored).
bool arcIsDatabaseExtension(const std::string& path);

LRESULT CALLBACK arcCmdRepairDatabase(tagHOSACMD* command);
LRESULT CALLBACK arcCmdTakeOverRecentInput(tagHOSACMD* command);
