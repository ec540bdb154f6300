// A plug-in module for the scripted runs of the threshold sheets, built
// beside the program only in its own folder (testmodules). Command 40200
// runs the grey-value sheet on the image buffer given as its argument,
// 40201 the colour sheet; each says on the standard output how the sheet
// ended and what the object it handed back holds.
#include <cstdio>
#include <string>

#include "hosa/commands.h"
#include "imgproc/colour.h"
#include "imgproc/thresholds.h"
#include "kpx/buffers.h"
#include "module_support.h"

#include <vector>

namespace {

using scriptmodule::imageArgument;
using scriptmodule::pixelsOf;
using scriptmodule::say;

constexpr UINT kGreyCommand = 40200;
constexpr UINT kColourCommand = 40201;

HTHRESHOLD g_grey = nullptr;
HTHRESHOLD g_colour = nullptr;

std::string describe(HTHRESHOLD h)
{
    UINT phases = 0, channels = 0;
    if (h == nullptr || !cthrGetInfo(h, &phases, nullptr, nullptr, 0, &channels, nullptr))
        return "no object";
    std::string text = std::to_string(phases) + " phases";
    for (UINT p = 0; p < phases; ++p) {
        double low[3] = {}, high[3] = {};
        cthrGetPhase(h, p, low, high, channels, nullptr, nullptr, 0);
        text += " [";
        for (UINT c = 0; c < channels; ++c)
            text += (c > 0 ? " " : "") + std::to_string(int(low[c])) + ".." + std::to_string(int(high[c]));
        text += "]";
    }
    return text;
}

LRESULT CALLBACK onGrey(tagHOSACMD* command)
{
    if (command->nFlags & HOSACMD_QUERYSTATE)
        return HOSASTATE_ENABLED;
    if (g_grey == nullptr)
        g_grey = thrCreate(0.0, 50.0);
    const int end = thrDefine(&g_grey, nullptr, imageArgument(command), nullptr, nullptr);
    say("thrDefine ended with " + std::to_string(end) + ", " + describe(g_grey));
    return 1;
}

LRESULT CALLBACK onColour(tagHOSACMD* command)
{
    if (command->nFlags & HOSACMD_QUERYSTATE)
        return HOSASTATE_ENABLED;
    const WORD image = imageArgument(command);
    const std::vector<BYTE> before = pixelsOf(image);
    const int end = cthrDefine(&g_colour, nullptr, image, nullptr, nullptr);
    say("cthrDefine ended with " + std::to_string(end) + ", " + describe(g_colour));
    say(pixelsOf(image) == before ? "pixels unchanged" : "pixels changed");
    return 1;
}

}  // namespace

namespace scriptmodule {

const tagHOSAFUNC* commandTable(int* count)
{
    static const tagHOSAFUNC table[] = {{kGreyCommand, 0, 0, 0, 0x7A10, onGrey},
                                       {kColourCommand, 0, 0, 0, 0x7A10, onColour}};
    *count = int(sizeof(table) / sizeof(table[0]));
    return table;
}

void releaseModule()
{
    cthrDestroy(&g_grey);
    cthrDestroy(&g_colour);
}

}  // namespace scriptmodule
