// TIFF read streams: open TIFF files named by small handles.
#include "zylbase/multi_files.h"

#include "stack_files.h"
#include "tiff_files.h"

#include <imgkit/tiff_memory.h>

#include <tiffio.h>

#include <map>

namespace zylbase_tiff_streams {

// Keeps the open TIFF files in one map from small integer handles to TIFF pointers.
// tifOpenReadFile adds an entry and hands out its key; the other exports find the file again
// through streamOf, which gives null for an unknown handle, so they return FALSE for it.
// tifCloseReadFile closes the file and erases the entry, after which the handle is unknown again.
std::map<int, TIFF*>& streams()
{
    static auto* open = new std::map<int, TIFF*>;
    return *open;
}

TIFF* streamOf(int stream)
{
    const auto found = streams().find(stream);
    return found != streams().end() ? found->second : nullptr;
}

}  // namespace zylbase_tiff_streams

extern "C" int tifOpenReadFile(LPCSTR path, DWORD* information)
{
    using namespace zylbase_tiff_streams;
    TIFF* tiff = path != nullptr ? imgkit::tiffOpenFile(path, "rm") : nullptr;
    if (tiff == nullptr)
        return -1;
    // One above the highest open handle, since the map is sorted by key: with 0 and 2 open the
    // next is 3, and the gap at 1 stays. Once the highest is closed, its number is given out
    // again.
    const int stream = streams().empty() ? 0 : streams().rbegin()->first + 1;
    streams()[stream] = tiff;
    if (information != nullptr)
        *information = DWORD(TIFFNumberOfDirectories(tiff));
    return stream;
}

extern "C" BOOL tifCloseReadFile(int stream)
{
    using namespace zylbase_tiff_streams;
    TIFF* tiff = streamOf(stream);
    if (tiff == nullptr)
        return FALSE;
    TIFFClose(tiff);
    streams().erase(stream);
    return TRUE;
}

extern "C" BOOL tifIsValidFile(int stream)
{
    using namespace zylbase_tiff_streams;
    TIFF* tiff = streamOf(stream);
    zylbase::TiffPageInfo page{};
    return tiff != nullptr && zylbase::tiffPageInfo(tiff, 0, page) ? TRUE : FALSE;
}

extern "C" BOOL tifClassifyFile(int stream, tagMUTLCLASSIFY* record, DWORD flags)
{
    using namespace zylbase_tiff_streams;
    TIFF* tiff = streamOf(stream);
    if (tiff == nullptr || record == nullptr || record->dwSize != sizeof(tagMUTLCLASSIFY))
        return FALSE;
    return zylbase_stacks::classifyTiff(tiff, *record, flags) ? TRUE : FALSE;
}

extern "C" BOOL tifLoadStreamPage(int stream, WORD buffer, int index)
{
    using namespace zylbase_tiff_streams;
    TIFF* tiff = streamOf(stream);
    return tiff != nullptr && zylbase::readTiff(tiff, buffer, index, 1) ? TRUE : FALSE;
}
