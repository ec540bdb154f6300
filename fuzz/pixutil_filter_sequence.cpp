// The image utility library's filter sequence files: read from memory,
// written again and read back; a file that reads must give the same steps.
#include "filter_sequence_engine.h"

#include <zylutil/file_layer.h>

#include "fuzz_support.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

// The steps of a file read into a new sequence, or -1.
int stepsRead(pixutil::CBmpxFilterSequence& sequence, int file)
{
    const int read = file == -1 ? -1 : sequence.ReadSequence(file);
    if (file != -1)
        fileDoClose(file);
    return read < 0 ? -1 : sequence.current() + 1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    pixutil::CBmpxFilterSequence sequence;
    const int steps = stepsRead(sequence, fileOpenReadBuffer(data, DWORD(size)));
    if (steps <= 0)
        return 0;
    // A sequence read counts its last step as open until it runs: the one
    // written holds the steps before it.
    sequence.SetExecuted();
    const std::string path = orvfuzz::writeScratchFile("again.flt", nullptr, 0);
    const int out = fileDoOpen(path.c_str(), FILE_WRITE);
    const int written = sequence.WriteSequence(out);
    fileDoClose(out);
    if (written != 8 + 20 * steps)
        std::abort();
    pixutil::CBmpxFilterSequence again;
    BMPX_FILTER_RECORD first{}, second{};
    if (stepsRead(again, fileDoOpen(path.c_str(), FILE_READ)) != steps || sequence.GetCurrentStep(&first) !=
        again.GetCurrentStep(&second))
        std::abort();
    return 0;
}
