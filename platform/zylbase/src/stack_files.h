#pragma once
// What makes a file an image stack file: a TIFF whose first page names its
// stack in its description, or a TIFF image series header.
#include <kpx/types.h>

#include <string>
#include <vector>

#include "zylbase/multi_files.h"

typedef struct tiff TIFF;

namespace zylbase_stacks {

// A stack as a description names it ("ImageJ=" lines).
struct StackDescription {
    int images = 0;
    int channels = 1;
    int slices = 1;
    int frames = 1;
    double spacing = 0;  // 0: none given
    KPXUNIT unit{KPX_UNIT_PIXEL, 0, 1};
};

// Reads a description; false when it names no stack.
bool parseStackDescription(const std::string& text, StackDescription& stack);
// The stack the TIFF's first page names, when it names one whose images
// are the file's pages.
bool stackOf(TIFF* tiff, StackDescription& stack);
// The frame files of a series header, in order; false for a file that is
// no series header.
bool seriesFrames(const std::string& header, std::vector<std::string>& frames);
// Classifies an open TIFF (MUTL_KIND_TIFF or MUTL_KIND_STACK) as far as
// `flags` asks; false when a page cannot be read.
bool classifyTiff(TIFF* tiff, tagMUTLCLASSIFY& record, DWORD flags);

}  // namespace zylbase_stacks
