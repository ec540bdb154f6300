/*
 * Repairs a database file the user names, and hands the one selected record over as recent input.
 * The repair command runs a modal dialog that checks the path's extension while it is typed and
 * again on OK, before the engine gets the path. Both command handlers answer the host's state
 * query first and return before any work is done; otherwise they return 1 for success and 0 for a
 * cancel or failure.
 */
#include "maintenance_commands.h"

#include <strings.h>

#include "document.h"
#include "module_state.h"
#include "recent_input.h"
#include "texts.h"
#include "util.h"
#include "zyldb.h"
#include "zylutil/system.h"

BEGIN_MESSAGE_MAP(CArcDlgRepair, CDialog)
ON_EN_CHANGE(CArcDlgRepair::kPathId, &CArcDlgRepair::OnPathChange)
ON_BN_CLICKED(9, &CArcDlgRepair::OnHelp)
END_MESSAGE_MAP()

bool arcIsDatabaseExtension(const std::string& path) {
    const size_t dot = path.find_last_of('.');
    // A dot before the last separator belongs to a folder: in "/data.old/images" the dot is at 5
    // and the separator at 9, so the path has no extension.
    const size_t separator = path.find_last_of("/\\");
    if (dot == std::string::npos || (separator != std::string::npos && dot < separator)) return false;
    const std::string extension = path.substr(dot);
    for (const UINT id : {3700u, 3703u, 3705u})
        if (::strcasecmp(extension.c_str(), arcUtil().GetString(id).c_str()) == 0) return true;
    return false;
}

CArcDlgRepair::CArcDlgRepair(CWnd* parent) : CDialog(kTemplateId, parent) {}

BOOL CArcDlgRepair::OnInitDialog() {
    CDialog::OnInitDialog();
    ::EnableWindow(::GetDlgItem(m_hWnd, IDOK), FALSE);
    ::SetFocus(::GetDlgItem(m_hWnd, kPathId));
    // FALSE keeps the focus set above; TRUE would let the dialog manager choose the control.
    return FALSE;
}

void CArcDlgRepair::OnPathChange() {
    char path[MAX_PATH + 1] = {};
    ::GetDlgItemText(m_hWnd, kPathId, path, sizeof path);
    ::EnableWindow(::GetDlgItem(m_hWnd, IDOK), arcIsDatabaseExtension(path));
}

void CArcDlgRepair::OnHelp() { arcShowHelp(32109); }

void CArcDlgRepair::OnOK() {
    arc::ResourceScope resources;
    char path[MAX_PATH + 1] = {};
    ::GetDlgItemText(m_hWnd, kPathId, path, sizeof path);
    // The button may be pressed by a script or a default key while it is
    // off: only the module's database files are touched.
    if (arcIsDatabaseExtension(path) && sysExistsFile(path, 1)) {
        if (dbRepairDatabase(arc::engine(), path) == 0) {
            EndDialog(IDOK);
            return;
        }
        arcUtil().ReportDbError();
    }
    // Reached after a refused path and after a failed repair. Without EndDialog the dialog stays
    // open for another try.
    CArcUtil::SelectAndFocus(m_hWnd, kPathId);
}

LRESULT CALLBACK arcCmdRepairDatabase(tagHOSACMD* command) {
    if (HOSAAsksForState(command)) return HOSASTATE_ENABLED;
    arc::ResourceScope resources;
    CArcDlgRepair dialog;
    return dialog.DoModal() == IDOK ? 1 : 0;
}

LRESULT CALLBACK arcCmdTakeOverRecentInput(tagHOSACMD* command) {
    CArcDoc* doc = CArcUtil::GetActiveDoc();
    const bool oneSelected = doc && doc->Selection().Selected().size() == 1;
    if (HOSAAsksForState(command)) return oneSelected ? HOSASTATE_ENABLED : HOSASTATE_DISABLED;
    if (!oneSelected) return 0;
    arc::ResourceScope resources;
    // The image table is moved to the window's current position before the record number is read.
    if (dbMoveTo(doc->Images(), doc->CurrentPosition()) != 0) {
        arcUtil().ReportDbError();
        return 0;
    }
    const int id = doc->GetCurrentRecordId(0);
    if (id < 0) return 0;
    arcCopyRecordToRecentInput(id, doc, kRecentCopy | kRecentKeepPosition);
    return 1;
}
