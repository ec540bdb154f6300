/*
 * Runs the image processing commands through function pointers bound at run time from imgproc.dll.
 * loadProcessLibrary fills the shared g_library and sets g_loaded; registerProcessCommands hands
 * the handlers to the plug-in host interface. A handler first answers a state query through
 * stateFor; otherwise it opens a library dialog on the displayed image, works in place and turns
 * the dialog's end code into an answer. The run paths use g_library without testing it, so they
 * need a successful load and a displayed image beforehand.
 */
#include "process_commands.h"

#include <windows.h>

#include <iterator>

#include "displayed_image.h"
#include "hosa/commands.h"
#include "host_commands.h"
#include "imgproc/auto_thresholds.h"
#include "imgproc/colour.h"
#include "imgproc/filters.h"
#include "imgproc/separator.h"
#include "imgproc/thresholds.h"
#include "kpx/buffers.h"
#include "kpx/display.h"
#include "named_exports.h"
#include "resource.h"

namespace host {
namespace {

constexpr WORD kProcessTag = 0x7A02;
constexpr int kAllPhases = -1;
constexpr int kExecute = 7;  // a dialog's Execute: run with the saved parameters now
// Passed to both gamma dialogs; onGamma then runs the correction itself when they end with
// kExecute.
constexpr DWORD kGammaAppliedByCaller = 2;

// The pointer types are taken from the library's own declarations, so a changed signature shows up
// at compile time. decltype does not evaluate its operand, so these members need no link to the
// library. Each stays null until it is bound.
struct ProcessLibrary {
    decltype(&::thrDefine) defineThreshold = nullptr;
    decltype(&::thrDestroy) destroyThreshold = nullptr;
    decltype(&::bmpBinarize) binarize = nullptr;
    decltype(&::athrDefine) defineAutomatic = nullptr;
    decltype(&::athrLoadDefault) loadAutomatic = nullptr;
    decltype(&::athrDestroy) destroyAutomatic = nullptr;
    decltype(&::thrAutoCreate) createAutomatic = nullptr;
    decltype(&::cthrDefine) defineColour = nullptr;
    decltype(&::cthrDestroy) destroyColour = nullptr;
    decltype(&::bmpBinarizeRGB) binarizeColour = nullptr;
    decltype(&::millfnSetRank) rank = nullptr;
    decltype(&::millfnSetSigma) sigma = nullptr;
    decltype(&::millfnSetDCE) dce = nullptr;
    decltype(&::millfnSetSeparator) separator = nullptr;
    decltype(&::fltDefineSeparator) defineSeparator = nullptr;
    decltype(&::imgSep_Edit) editLines = nullptr;
    decltype(&::gamma_Define) defineGamma = nullptr;
    decltype(&::gamma_DefineRGB) defineGammaColour = nullptr;
    decltype(&::gamma_Execute) gamma = nullptr;
    decltype(&::gamma_ExecuteRGB) gammaColour = nullptr;
};
ProcessLibrary g_library;
// True only once no export was missing. stateFor reads it for every command, so a single missing
// function greys them all.
bool g_loaded = false;

bool isGrey(WORD image) { return bmpGetType(image) == KPX_TYPE_MONO; }
bool isColour(WORD image) { return bmpGetType(image) == KPX_TYPE_RGB; }
// Needs no test of its own, since stateFor has ruled out KPX_NO_BUFFER before it calls a `fits`
// function.
bool anyImage(WORD) { return true; }

// A state query of a command that needs a displayed image that `fits`.
LRESULT stateFor(bool (*fits)(WORD)) {
    const WORD image = displayedImage();
    // The order matters: `fits` may ask the engine for the buffer's type, so it is called only
    // with a real buffer.
    return g_loaded && image != KPX_NO_BUFFER && fits(image) ? HOSASTATE_ENABLED : HOSASTATE_DISABLED;
}

// Handlers test this before anything else, so that a query never opens a dialog.
bool isQuery(const tagHOSACMD* command) { return command->nFlags & HOSACMD_QUERYSTATE; }

// A dialog's end code as a command's answer: 1 done, 2 cancelled, 0 failed.
LRESULT answerOf(int endCode) { return endCode == 1 || endCode == kExecute ? 1 : endCode == IDCANCEL ? 2 : 0; }

// The image changed: every view of it shows the new pixels.
LRESULT shown(WORD image, bool done) {
    // A failed run answers 0 and leaves the views undisturbed.
    if (!done) return 0;
    bmpToDisplay(image);
    return 1;
}

// The dialog hands its threshold back through the handle, which is used once on the image and then
// released.
LRESULT CALLBACK onThreshold(tagHOSACMD* command) {
    if (isQuery(command)) return stateFor(&isGrey);
    const WORD image = displayedImage();
    HTHRESHOLD threshold = nullptr;
    const int end = g_library.defineThreshold(&threshold, nullptr, image, nullptr, nullptr);
    // An end code of 1 or 7 is not enough: without a handle there is nothing to binarize with.
    const bool confirmed = answerOf(end) == 1 && threshold;
    const bool done = confirmed && g_library.binarize(image, image, threshold, kAllPhases);
    // Runs on every path, so a handle that came back from a cancelled dialog is released too. It
    // may still be null here.
    g_library.destroyThreshold(&threshold);
    // After a confirmed dialog the binarizing decides between 1 and 0; a cancelled one (end code
    // 2) answers 2 and redraws nothing.
    return confirmed ? shown(image, done) : answerOf(end);
}

// Unlike defineThreshold, this dialog gets no place to return a result. Its settings are read back
// with loadAutomatic, and createAutomatic derives the threshold from them and the image.
LRESULT CALLBACK onAutomaticThreshold(tagHOSACMD* command) {
    if (isQuery(command)) return stateFor(&isGrey);
    const WORD image = displayedImage();
    const int end = g_library.defineAutomatic(nullptr, image, nullptr);
    // Nothing has been allocated yet, so leaving here needs no cleanup.
    if (answerOf(end) != 1) return answerOf(end);
    ATHR_PARAM* params = g_library.loadAutomatic(nullptr);
    // A failure passes down the chain: null params give a null threshold, `done` becomes false and
    // the answer is 0. Both destroy calls below still run, possibly on null pointers.
    HTHRESHOLD threshold = params ? g_library.createAutomatic(image, params) : nullptr;
    const bool done = threshold && g_library.binarize(image, image, threshold, kAllPhases);
    g_library.destroyThreshold(&threshold);
    g_library.destroyAutomatic(&params);
    return shown(image, done);
}

// Follows the same course as onThreshold, but the handle comes from defineColour and so must go
// back to destroyColour.
LRESULT CALLBACK onColourThreshold(tagHOSACMD* command) {
    if (isQuery(command)) return stateFor(&isColour);
    const WORD image = displayedImage();
    HTHRESHOLD threshold = nullptr;
    const int end = g_library.defineColour(&threshold, nullptr, image, nullptr, nullptr);
    const bool confirmed = answerOf(end) == 1 && threshold;
    const bool done = confirmed && g_library.binarizeColour(image, image, threshold, kAllPhases, KPX_NO_BUFFER);
    g_library.destroyColour(&threshold);
    return confirmed ? shown(image, done) : answerOf(end);
}

// A filter through its descriptor: the dialog, and on Execute the filter
// with the parameters the dialog saved.
LRESULT runFilter(void (*describe)(MILLFN_DESC*)) {
    // The descriptor goes in zeroed except for its size, and `describe` must supply the dialog,
    // load, execute and free functions called below.
    MILLFN_DESC filter{};
    filter.size = sizeof filter;
    describe(&filter);
    const WORD image = displayedImage();
    const int end = filter.dialog(nullptr, image, TRUE);
    // Only kExecute goes on to the filter. After OK (1) the preview already stands in the image,
    // and filtering again would apply the effect twice.
    if (end != kExecute) return answerOf(end);
    void* params = filter.load(nullptr);
    const bool done = params && filter.execute(image, image, params, 0);
    // Releases what load returned, whether or not the filter succeeded; it is also called when
    // load gave null.
    filter.free(&params);
    return shown(image, done);
}

LRESULT CALLBACK onRankFilter(tagHOSACMD* command) {
    return isQuery(command) ? stateFor(&anyImage) : runFilter(g_library.rank);
}
LRESULT CALLBACK onSigmaFilter(tagHOSACMD* command) {
    return isQuery(command) ? stateFor(&anyImage) : runFilter(g_library.sigma);
}
LRESULT CALLBACK onDceFilter(tagHOSACMD* command) {
    return isQuery(command) ? stateFor(&anyImage) : runFilter(g_library.dce);
}

LRESULT CALLBACK onSeparator(tagHOSACMD* command) {
    if (isQuery(command)) return stateFor(&anyImage);
    const WORD image = displayedImage();
    // The dialog offers the line editor too, which writes into the image.
    const int end = g_library.defineSeparator(nullptr, image, image, TRUE, TRUE);
    // An end code of 11 counts as a changed image: it refreshes the views and answers 1, whereas
    // answerOf would turn 11 into 0.
    if (end != kExecute) return end == 11 ? shown(image, true) : answerOf(end);
    return runFilter(g_library.separator);
}

LRESULT CALLBACK onSeparationLines(tagHOSACMD* command) {
    if (isQuery(command)) return stateFor(&anyImage);
    const WORD image = displayedImage();
    const unsigned end = g_library.editLines(image, image, nullptr);
    // The editor works with the image as source and destination, so after an end code of 1 only
    // the views need refreshing.
    return end == 1 ? shown(image, true) : answerOf(int(end));
}

LRESULT CALLBACK onGamma(tagHOSACMD* command) {
    if (isQuery(command)) return stateFor(&anyImage);
    const WORD image = displayedImage();
    // Decided once, so that the dialog and the correction below come from the same pair. Any type
    // other than RGB takes the single-channel pair.
    const bool colour = isColour(image);
    const int end = (colour ? g_library.defineGammaColour : g_library.defineGamma)(image, nullptr, kGammaAppliedByCaller);
    if (end != kExecute) return answerOf(end);
    return shown(image, (colour ? g_library.gammaColour : g_library.gamma)(image, image, nullptr, 0));
}

}  // namespace

bool loadProcessLibrary() {
    // The module handle is not released here, because g_library points into the module for as long
    // as the commands can run.
    HMODULE module = LoadLibrary("imgproc.dll");
    std::string missing;
    ProcessLibrary& l = g_library;
    bindExport(module, "thrDefine", l.defineThreshold, missing);
    bindExport(module, "thrDestroy", l.destroyThreshold, missing);
    bindExport(module, "bmpBinarize", l.binarize, missing);
    bindExport(module, "athrDefine", l.defineAutomatic, missing);
    bindExport(module, "athrLoadDefault", l.loadAutomatic, missing);
    bindExport(module, "athrDestroy", l.destroyAutomatic, missing);
    bindExport(module, "thrAutoCreate", l.createAutomatic, missing);
    bindExport(module, "cthrDefine", l.defineColour, missing);
    bindExport(module, "cthrDestroy", l.destroyColour, missing);
    bindExport(module, "bmpBinarizeRGB", l.binarizeColour, missing);
    bindExport(module, "millfnSetRank", l.rank, missing);
    bindExport(module, "millfnSetSigma", l.sigma, missing);
    bindExport(module, "millfnSetDCE", l.dce, missing);
    bindExport(module, "millfnSetSeparator", l.separator, missing);
    bindExport(module, "fltDefineSeparator", l.defineSeparator, missing);
    bindExport(module, "imgSep_Edit", l.editLines, missing);
    bindExport(module, "gamma_Define", l.defineGamma, missing);
    bindExport(module, "gamma_DefineRGB", l.defineGammaColour, missing);
    bindExport(module, "gamma_Execute", l.gamma, missing);
    bindExport(module, "gamma_ExecuteRGB", l.gammaColour, missing);
    // All or nothing: with one name in `missing` the flag stays false, even though other pointers
    // may be bound.
    g_loaded = missing.empty();
    return g_loaded;
}

void registerProcessCommands() {
    // Static, so the table handed over stays valid after this function returns.
    static const tagHOSAFUNC table[] = {
        {ID_PROCESS_THRESHOLD, 0, 0, IDS_PROCESS_THRESHOLD, kProcessTag, &onThreshold},
        {ID_PROCESS_AUTO_THRESHOLD, 0, 0, IDS_PROCESS_AUTO_THRESHOLD, kProcessTag, &onAutomaticThreshold},
        {ID_PROCESS_COLOUR_THRESHOLD, 0, 0, IDS_PROCESS_COLOUR_THRESHOLD, kProcessTag, &onColourThreshold},
        {ID_PROCESS_RANK_FILTER, 0, 0, IDS_PROCESS_RANK_FILTER, kProcessTag, &onRankFilter},
        {ID_PROCESS_SIGMA_FILTER, 0, 0, IDS_PROCESS_SIGMA_FILTER, kProcessTag, &onSigmaFilter},
        {ID_PROCESS_DCE_FILTER, 0, 0, IDS_PROCESS_DCE_FILTER, kProcessTag, &onDceFilter},
        {ID_PROCESS_SEPARATOR, 0, 0, IDS_PROCESS_SEPARATOR, kProcessTag, &onSeparator},
        {ID_PROCESS_SEPARATION_LINES, 0, 0, IDS_PROCESS_SEPARATION_LINES, kProcessTag, &onSeparationLines},
        {ID_PROCESS_GAMMA, 0, 0, IDS_PROCESS_GAMMA, kProcessTag, &onGamma},
    };
    HOSARegisterFuncs(&hostCommandTexts, table, UINT(std::size(table)), 0);
}

}  // namespace host
