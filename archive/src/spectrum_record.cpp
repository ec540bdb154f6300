#include "spectrum_record.h"

#include <cstring>

#include "attached_documents.h"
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

// The spectrum a number names (0: the image manager's current graph), 0
// when the spectrum module is not loaded or the slot holds no spectrum.
WORD spectrumOf(int number) {
    if (number < 0 || number >= 0xFFFF || !arcBindSpectraModule()) return 0;
    const WORD item = number == 0 ? tbGetItem(TBTYPE_GRAPH, TBROLE_CURRENT) : static_cast<WORD>(number);
    DWORD inUse = 0;
    return isItem(item) && arcSpectra().getProp(item, kArcSpectrumInUse, &inUse) && inUse ? item : 0;
}

// The record-entry dialog of the archive window for the spectrum (0:
// none); its views are updated after a new record.
void insertRecordFor(CArcMainMDI& frame, WORD spectrum) {
    g_insertionSpectrum = spectrum;
    const bool made = frame.InsertSpectrumRecord();
    g_insertionSpectrum = 0;
    if (!made) return;
    // The new record keeps the spectrum it was made for as its document.
    if (spectrum) arcAttachSpectrumDocument(frame.Archive(), spectrum);
    frame.Archive()->UpdateAllViews(nullptr, 3);
}

}  // namespace arc_spectrum_record

int dbInsertSpectrumRecord(int spectrum) {
    using namespace arc_spectrum_record;
    const WORD item = spectrumOf(spectrum);
    CArcMainMDI* frame = CArcUtil::GetActiveFrame();
    if (!item || !frame || !frame->Archive()) return -1;
    insertRecordFor(*frame, item);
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
    if (HOSAAsksForState(command))
        return archive && !archive->IsReadOnly() ? HOSASTATE_ENABLED : HOSASTATE_DISABLED;
    CArcMainMDI* frame = CArcUtil::GetActiveFrame();
    if (!archive || !frame || archive->IsReadOnly()) return 0;
    // The menu files the shown spectrum; without one the record has only
    // the typed values.
    arc_spectrum_record::insertRecordFor(*frame, arc_spectrum_record::spectrumOf(0));
    return 1;
}
