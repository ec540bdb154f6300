// The open command's file dialog: archives chosen there are checked before
// they open, and a refused one keeps the dialog.
#include <afx/commdlg.h>

#include "commands.h"
#include "texts.h"
#include "util.h"
#include "zylbase/file_types.h"

// Shows a file dialog for one or more archives, passes every chosen path to arcPreOpenCheck and
// only then opens them. A single refusal opens nothing and shows a fresh dialog; the remaining
// paths are still checked. Once opening begins, a failure does not stop the others. Returns 2 on
// cancel, 0 if the dialog ends otherwise without OK or an archive fails to open, and 1 when all
// opened. A preset directory takes precedence over the stored one.
int arcRunOpenDialog(const std::string& preset) {
    arc::ResourceScope resources;
    const std::string extension = arcUtil().GetString(3700);
    const std::string filter = arcUtil().GetString(5100) + " (*" + extension + ")|*" + extension + "|*|*||";
    for (;;) {
        CFileDialog dialog(TRUE, nullptr, nullptr,
                           OFN_HIDEREADONLY | OFN_ALLOWMULTISELECT | OFN_FILEMUSTEXIST | OFN_EXPLORER,
                           filter.c_str());
        dialog.m_strTitle = arcUtil().GetString(3812).c_str();
        char folder[MAX_PATH] = {};
        if (!preset.empty()) dialog.m_strInitialDir = preset.c_str();
        else if (sysGetDlgDir(300, 0, folder, sizeof folder)) dialog.m_strInitialDir = folder;
        const INT_PTR result = dialog.DoModal();
        if (result == IDCANCEL) return 2;
        if (result != IDOK) return 0;
        std::vector<std::string> paths;
        POSITION at = dialog.GetStartPosition();
        while (at) paths.emplace_back(static_cast<const char*>(dialog.GetNextPathName(at)));
        bool refused = false;
        for (const std::string& path : paths)
            if (!arcPreOpenCheck(path)) refused = true;
        if (refused) continue;
        int opened = 1;
        for (const std::string& path : paths)
            if (!arcOpenArchive(path)) opened = 0;
        return opened;
    }
}
