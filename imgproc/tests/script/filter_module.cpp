// A plug-in module for the scripted runs of the filter dialogs, built beside
// the program only in its own folder (testmodules). Commands 40210 to 40214
// open the rank, sigma and DCE dialogs and the grey and colour gamma
// dialogs on the image buffer given as their argument. Each says on the
// standard output how the dialog ended and whether the image afterwards
// holds its original pixels or what the filter computes from the original
// with the parameters the dialog saved.
#include <cstdio>
#include <string>
#include <vector>

#include "hosa/commands.h"
#include "imgproc/filters.h"
#include "kpx/buffers.h"
#include "module_support.h"

namespace {

using scriptmodule::imageArgument;
using scriptmodule::pixelsOf;
using scriptmodule::say;

constexpr UINT kRankCommand = 40210;
constexpr UINT kSigmaCommand = 40211;
constexpr UINT kDceCommand = 40212;
constexpr UINT kGammaCommand = 40213;
constexpr UINT kGammaRgbCommand = 40214;
constexpr DWORD kGammaApplyOnOk = 2;


// What the image holds after the dialog: its original pixels, the
// reference computed from the original, or something else.
void report(WORD image, const std::vector<BYTE>& original, WORD reference)
{
    const std::vector<BYTE> now = pixelsOf(image);
    if (now == original)
        say("pixels unchanged");
    else if (reference != 0xFFFF && now == pixelsOf(reference))
        say("pixels equal the computed filter");
    else
        say("pixels differ from the computed filter");
}

// Runs a filter's dialog; on OK or Execute the filter's execute entry is
// run on a copy of the original with the saved default set.
void filterDialog(void (*set)(MILLFN_DESC*), WORD image)
{
    MILLFN_DESC desc;
    set(&desc);
    const std::vector<BYTE> original = pixelsOf(image);
    const WORD copy = imgDuplicate(image, 0, 0, 0, 0);
    const int end = desc.dialog(nullptr, image, 1);
    say(std::string(desc.name) + " dialog ended with " + std::to_string(end));
    WORD reference = 0xFFFF;
    if (end == 1 || end == 7) {
        void* record = desc.load(nullptr);
        reference = imgDuplicate(copy, 0, 0, 0, 0);
        if (record == nullptr || desc.execute(copy, reference, record, 0) != 1)
            say("the saved set does not run");
        desc.free(&record);
    }
    report(image, original, reference);
    imgFree(reference);
    imgFree(copy);
}

// The gamma dialogs: OK asks (answer 7) for the correction, which is then
// applied to the image as a caller does; the reference applies the saved
// set to a copy of the original.
void gammaDialog(int (*define)(WORD, const char*, DWORD), int (*execute)(WORD, WORD, const char*, DWORD), WORD image,
                 const char* what)
{
    const std::vector<BYTE> original = pixelsOf(image);
    const WORD copy = imgDuplicate(image, 0, 0, 0, 0);
    const int end = define(image, nullptr, kGammaApplyOnOk);
    say(std::string(what) + " dialog ended with " + std::to_string(end));
    WORD reference = 0xFFFF;
    if (end == 7) {
        reference = imgDuplicate(copy, 0, 0, 0, 0);
        if (execute(copy, reference, nullptr, 0) != 1)
            say("the saved set does not run");
        // The colour preview already shows the correction on the image: a
        // caller applies it to what it keeps of the original.
        if (execute(copy, image, nullptr, 0) != 1)
            say("the correction failed");
    }
    report(image, original, reference);
    imgFree(reference);
    imgFree(copy);
}

LRESULT CALLBACK onCommand(tagHOSACMD* command)
{
    if (command->nFlags & HOSACMD_QUERYSTATE)
        return HOSASTATE_ENABLED;
    const WORD image = imageArgument(command);
    switch (command->nID) {
        case kRankCommand: filterDialog(millfnSetRank, image); break;
        case kSigmaCommand: filterDialog(millfnSetSigma, image); break;
        case kDceCommand: filterDialog(millfnSetDCE, image); break;
        case kGammaCommand: gammaDialog(gamma_Define, gamma_Execute, image, "gamma"); break;
        case kGammaRgbCommand: gammaDialog(gamma_DefineRGB, gamma_ExecuteRGB, image, "colour gamma"); break;
        default: return 0;
    }
    return 1;
}

}  // namespace

namespace scriptmodule {

const tagHOSAFUNC* commandTable(int* count)
{
    static const tagHOSAFUNC table[] = {{kRankCommand, 0, 0, 0, 0x7A10, onCommand},
                                       {kSigmaCommand, 0, 0, 0, 0x7A10, onCommand},
                                       {kDceCommand, 0, 0, 0, 0x7A10, onCommand},
                                       {kGammaCommand, 0, 0, 0, 0x7A10, onCommand},
                                       {kGammaRgbCommand, 0, 0, 0, 0x7A10, onCommand}};
    *count = int(sizeof(table) / sizeof(table[0]));
    return table;
}

void releaseModule()
{
}

}  // namespace scriptmodule
