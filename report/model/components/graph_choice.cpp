// A graph component takes its picture from a graph the user chooses among
// those in use, or from a spectrum file.
#include "graph_component.h"

#include "report_module.h"
#include "select_picture_dialogs.h"
#include "spectrum_module.h"

#include <afx/module_state.h>
#include <zylbase/file_types.h>
#include <zylmain/documents.h>

#include <vector>

namespace {

constexpr WORD kTitleProperty = 0;
constexpr size_t kTitleSize = 200;
constexpr int kNoPicture = 1001;
constexpr DWORD kQuietLoad = 0x1;

// The graphs in use with their titles.
std::vector<CRepSelectPictureDlg::Entry> graphsInUse() {
    std::vector<CRepSelectPictureDlg::Entry> graphs;
    const RepSpectrumPropProc prop = repBindSpectrumProp();
    for (WORD number : repSpectraInUse()) {
        // Room beyond the longest title the module keeps, zeroed.
        char title[kTitleSize + 1] = {};
        prop(number, kTitleProperty, title);
        title[kTitleSize] = '\0';
        graphs.push_back({title, number});
    }
    return graphs;
}

// Empties the spare graph once its picture is taken (or the file did not
// load), also when taking the picture raised an error.
class SpareGraph {
public:
    explicit SpareGraph(WORD number) : m_number(number) {}
    ~SpareGraph() {
        if (const RepSpectrumDeleteProc remove = repBindSpectrumDelete()) remove(m_number);
    }
    SpareGraph(const SpareGraph&) = delete;
    SpareGraph& operator=(const SpareGraph&) = delete;

private:
    WORD m_number;
};

}  // namespace

BOOL CZylReportSpectraComponent::ChooseGraph(BOOL force) {
    const std::vector<CRepSelectPictureDlg::Entry> graphs = graphsInUse();
    if (graphs.empty()) return FALSE;
    if (graphs.size() == 1 && !force) return SetGraph(WORD(graphs.front().source)) == 0;
    WORD chosen = 0;
    {
        CAfxResourceScope resources(repGetModule().GetResourceHandle());
        CDlgSelectGraph dialog(graphs);
        if (dialog.DoModal() != IDOK) return FALSE;
        chosen = WORD(dialog.GetChosenSource());
    }
    return SetGraph(chosen) == 0;
}

void CZylReportSpectraComponent::LoadGraphFile(LPCSTR path) {
    if (!path || sysFileToMDIType(0, path, 0) != DOCTYPE_SPECTRUM) return;
    // The file goes into the spare graph behind the user's graphs, so that
    // no graph of the user is overwritten or deleted.
    const WORD count = repSpectrumCount();
    const WORD spare = WORD(count + 1);
    if (count == 0 || spare == 0 || GetFileAttributes(path) == INVALID_FILE_ATTRIBUTES) {
        DetachPicture();
        return;
    }
    // Read quietly: a file that does not load leaves the component empty
    // without a message.
    const SpareGraph emptiedAfterwards(spare);
    tagDOCLOADCONTEXT* context = docLoadGetContext();
    const DWORD flags = context->dwFlags;
    context->dwFlags |= kQuietLoad;
    const WORD named = sysSetMultiLoadBuffer(spare);
    const BOOL loaded = docLoad(path, spare);
    sysSetMultiLoadBuffer(named);
    context->dwFlags = flags;
    if (!loaded || SetGraph(spare) == kNoPicture) DetachPicture();
}
