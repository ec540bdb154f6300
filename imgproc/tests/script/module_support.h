#pragma once
// What the scripted runs' test modules share: their output lines, the image
// argument of a command and the pixels of an image. Each module also links
// module_exports.cpp, the exports the host asks every module for and the
// registration of the module's commands.
#include <cstdio>
#include <string>
#include <vector>

#include "hosa/arguments.h"
#include "hosa/commands.h"
#include "kpx/buffers.h"

namespace scriptmodule {

// Defined by each module: its command table (registered when the host asks
// for functions) and what it frees when it is unloaded.
const tagHOSAFUNC* commandTable(int* count);
void releaseModule();

// A line "module: TEXT" on the standard output, which the script's run shows.
inline void say(const std::string& text)
{
    std::printf("module: %s\n", text.c_str());
    std::fflush(stdout);
}

// The image buffer given as the command's first argument (0xFFFF: none).
inline WORD imageArgument(tagHOSACMD* command)
{
    LONG_PTR value = 0xFFFF;
    return HOSAGetArgCount(command) > 0 && HOSAGetArgInt(command, 0, &value) ? WORD(value) : WORD(0xFFFF);
}

// Every byte of the image's rows, to compare before and after.
inline std::vector<BYTE> pixelsOf(WORD image)
{
    WORD width = 0, height = 0;
    const int bytes = bmpGetDimension(image, &width, &height);
    std::vector<BYTE> pixels(size_t(width) * height * size_t(bytes > 0 ? bytes : 0));
    for (int y = 0; y < height && bytes > 0; ++y)
        bmpReadRow(image, 0, y, width, pixels.data() + size_t(y) * width * size_t(bytes), 0);
    return pixels;
}

}  // namespace scriptmodule
