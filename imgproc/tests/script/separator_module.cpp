// A plug-in module for the scripted runs of the separator's dialog, built
// beside the program only in its own folder (testmodules). Command 40220
// opens the dialog with the offer to edit the lines on the image buffer
// given as its first argument, the editor writing into the second; its
// result hook counts the preview's line pixels. It says
// on the standard output how the dialog ended, how many line pixels the
// destination holds and whether the image kept its pixels.
#include <cstdio>
#include <string>
#include <vector>

#include "hosa/commands.h"
#include "imgproc/separator.h"
#include "kpx/buffers.h"
#include "module_support.h"

namespace {

using scriptmodule::pixelsOf;
using scriptmodule::say;

constexpr UINT kSeparatorCommand = 40220;


WORD argument(tagHOSACMD* command, int index)
{
    LONG_PTR value = 0xFFFF;
    return HOSAGetArgCount(command) > index && HOSAGetArgInt(command, index, &value) ? WORD(value) : WORD(0xFFFF);
}

// After every preview: the number of line pixels (254) as the result text.
void CALLBACK countLines(WORD image, LONG, char* text, int size)
{
    int lines = 0;
    for (BYTE value : pixelsOf(image))
        lines += value == 254;
    std::snprintf(text, size_t(size), "%d line pixels", lines);
    say(std::string("preview: ") + text);
}

LRESULT CALLBACK onSeparator(tagHOSACMD* command)
{
    if (command->nFlags & HOSACMD_QUERYSTATE)
        return HOSASTATE_ENABLED;
    const WORD image = argument(command, 0), destination = argument(command, 1);
    const std::vector<BYTE> original = pixelsOf(image);
    imgSep_SetResultHook(countLines);
    const int end = fltDefineSeparator(nullptr, image, destination, 1, 1);
    imgSep_SetResultHook(nullptr);
    say("separator dialog ended with " + std::to_string(end));
    int lines = 0;
    for (BYTE value : pixelsOf(destination))
        lines += value == 255;
    say("destination holds " + std::to_string(lines) + " line pixels");
    say(pixelsOf(image) == original ? "pixels unchanged" : "pixels changed");
    return 1;
}

}  // namespace

namespace scriptmodule {

const tagHOSAFUNC* commandTable(int* count)
{
    static const tagHOSAFUNC table[] = {{kSeparatorCommand, 0, 0, 0, 0x7A10, onSeparator}};
    *count = int(sizeof(table) / sizeof(table[0]));
    return table;
}

void releaseModule()
{
}

}  // namespace scriptmodule
