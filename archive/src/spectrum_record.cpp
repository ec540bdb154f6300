#include "spectrum_record.h"

#include <cstring>

#include "document.h"
#include "main_window.h"
#include "spectra_binding.h"
#include "util.h"
#include "zylgal/requests.h"

namespace arc_spectrum_record {

int g_insertionSpectrum = 0;

// The image manager names no item with these.
bool isItem(WORD item) { return item != 0 && item != 0xFF && item != 0xFFFF; }

// A title handed back through a buffer that holds the probe text before:
// the text when the buffer holds another one afterwards.
constexpr char kProbe[] = "xyz4711";
constexpr size_t kTitleSize = 260;

template <typename Ask>
std::string askTitle(Ask ask) {
    char title[kTitleSize] = {};
    std::strncpy(title, kProbe, sizeof title - 1);
    ask(title);
    title[sizeof title - 1] = '\0';
    return std::strcmp(title, kProbe) == 0 ? std::string() : std::string(title);
}

}  // namespace arc_spectrum_record

int dbInsertSpectrumRecord(int spectrum) {
    using namespace arc_spectrum_record;
    if (!arcBindSpectraModule()) return -1;
    const WORD item = spectrum == 0 ? tbGetItem(TBTYPE_GRAPH, TBROLE_CURRENT) : static_cast<WORD>(spectrum);
    if (spectrum < 0 || spectrum >= 0xFFFF || !isItem(item)) return -1;
    DWORD inUse = 0;
    if (!arcSpectra().getProp(item, kArcSpectrumInUse, &inUse) || !inUse) return -1;
    CArcMainMDI* frame = CArcUtil::GetActiveFrame();
    if (!frame || !frame->Archive()) return -1;
    g_insertionSpectrum = item;
    const bool made = frame->InsertSpectrumRecord();
    g_insertionSpectrum = 0;
    if (made) frame->Archive()->UpdateAllViews(nullptr, 3);
    return 0;
}

int dbGetInsertionSpectrum(void) { return arc_spectrum_record::g_insertionSpectrum; }

std::string arcInsertionSpectrumTitle() {
    using namespace arc_spectrum_record;
    const WORD item = static_cast<WORD>(g_insertionSpectrum);
    if (!item) return {};
    if (arcBindSpectraModule())
        return askTitle([item](char* title) { arcSpectra().getProp(item, kArcSpectrumTitle, title); });
    return askTitle(
        [item](char* title) { tbGetList(TBTYPE_GRAPH, item, TBPROP_TITLE, reinterpret_cast<DWORD_PTR>(title)); });
}

LRESULT CALLBACK arcCmdInsertRecordEntry(tagHOSACMD* command) {
    CArcDoc* archive = CArcUtil::GetActiveDoc();
    if (command && (command->nFlags & HOSACMD_QUERYSTATE))
        return archive && !archive->IsReadOnly() ? HOSASTATE_ENABLED : HOSASTATE_DISABLED;
    CArcMainMDI* frame = CArcUtil::GetActiveFrame();
    if (!archive || !frame || archive->IsReadOnly()) return 0;
    frame->InsertSpectrumRecord();
    return 1;
}
