// Files dropped on an archive window from the desktop: image files become
// new records; other files are opened by the workbench when the user wants.
#include <string>
#include <vector>

#include "document.h"
#include "main_window.h"
#include "main_window_insert.h"
#include "util.h"
#include "zylbase/image_events.h"
#include "zylmain/documents.h"

namespace arc_main_window_drop {

constexpr UINT kOpenOtherFilesQuestion = 4058;

std::vector<std::string> droppedPaths(HDROP drop) {
    std::vector<std::string> paths;
    const UINT count = ::DragQueryFile(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
        char path[MAX_PATH] = {};
        if (::DragQueryFile(drop, i, path, sizeof path)) paths.emplace_back(path);
    }
    return paths;
}

}  // namespace arc_main_window_drop

void CArcMainMDI::OnDropFiles(HDROP drop) {
    SetForegroundWindow();
    const std::vector<std::string> paths = arc_main_window_drop::droppedPaths(drop);
    ::DragFinish(drop);
    std::vector<std::string> images;
    int openOthers = 0;  // 0 not asked yet, IDYES, IDNO
    for (const std::string& path : paths) {
        if (docIsImageFile(path.c_str(), 0, 0)) {
            images.push_back(path);
            continue;
        }
        if (!openOthers)
            openOthers =
                arcMessageBox(arc_main_window_drop::kOpenOtherFilesQuestion, nullptr, MB_YESNO | MB_ICONQUESTION, IDNO);
        if (openOthers == IDYES) docLoad(path.c_str(), 0);
    }
    CArcDoc* doc = Archive();
    if (images.empty() || !doc || doc->IsReadOnly()) return;
    ArcDropInsertion insertion(doc, true);
    for (const std::string& path : images) insertion.AddFile(path);
    insertion.Finish();
}
