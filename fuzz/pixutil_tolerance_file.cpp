// The result tables' tolerance-file reader: the fuzzer's bytes as the file,
// read by the table of the kind the file names (the point table for any
// other). Whatever it accepts must write back and read again alike.
#include <zylutil/file_layer.h>

#include "fuzz_support.h"
#include "result_table.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

CMeasTableBase* tableFor(DWORD kind)
{
    static const DWORD kinds[] = {1, 2, 4, 16, 32, 64, 128, 256, 512, 1024};
    static std::unique_ptr<CMeasTableBase> tables[std::size(kinds)];
    size_t at = 0;
    for (size_t i = 0; i < std::size(kinds); ++i)
        if (kinds[i] == kind) at = i;
    if (!tables[at]) tables[at].reset(CreateMeasTable(kinds[at], 0xFFFF));
    return tables[at].get();
}

int readFrom(CMeasTableBase* table, const void* data, size_t size)
{
    const int handle = fileOpenReadBuffer(data, DWORD(size));
    if (handle == -1) return 0;
    const int read = table->ReadTolerances(handle);
    fileDoClose(handle);
    return read;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    orvfuzz::scratchFolder();
    fileEnableMessages(FALSE);
    DWORD kind = 0;
    if (size >= 8) kind = DWORD(data[4]) | DWORD(data[5]) << 8 | DWORD(data[6]) << 16 | DWORD(data[7]) << 24;
    CMeasTableBase* table = tableFor(kind);
    const int read = readFrom(table, data, size);
    if (read <= 0) return 0;
    const std::string path = orvfuzz::writeScratchFile("tolerances", nullptr, 0);
    const int out = fileDoOpen(path.c_str(), FILE_WRITE);
    const int written = table->WriteTolerances(out);
    fileDoClose(out);
    if (written != read) std::abort();
    const int again = fileDoOpen(path.c_str(), FILE_READ);
    const int reread = table->ReadTolerances(again);
    fileDoClose(again);
    if (reread != read) std::abort();
    return 0;
}
