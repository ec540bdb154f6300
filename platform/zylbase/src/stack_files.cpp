// Image stack files: TIFF files that name their stack, TIFF image series;
// classifying any image file into its kind and images.
#include "stack_files.h"

#include "tiff_files.h"
#include "zylfile_binding.h"
#include "zylutil/units.h"

#include <imgkit/tiff_memory.h>
#include <kpx/kpx.h>
#include <zylfile.h>

#include <tiffio.h>

#include <strings.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

namespace zylbase_stacks {

namespace {

constexpr const char* kSeriesHeader = "TIFF Image Series Header";
constexpr int kMostSeriesFrames = 10000;

// A unit as descriptions write it ("micron", "um", "\u00B5m", "nm", ...).
bool unitOf(std::string text, KPXUNIT& unit)
{
    // The last spelling is the literal text of a backslash, "u00B5" and "m", not the micro sign
    // itself.
    if (text == "micron" || text == "microns" || text == "\\u00B5m")
        text = "um";
    return untCvtFromString(&unit, text.c_str()) != FALSE;
}

struct TiffCloser {
    void operator()(TIFF* tiff) const { TIFFClose(tiff); }
};
using TiffFile = std::unique_ptr<TIFF, TiffCloser>;

TiffFile openTiff(const std::string& path)
{
    // In libtiff's open modes "m" turns memory mapping off.
    return TiffFile(imgkit::tiffOpenFile(path.c_str(), "rm"));
}

int pagesOf(TIFF* tiff)
{
    return int(std::min<tdir_t>(TIFFNumberOfDirectories(tiff), 65535));
}

tagMUTLDIMENSIONINFO* newDimensions(size_t count)
{
    // At least one element is allocated, so an empty list still differs from a failed allocation.
    // The memory comes from calloc and must go back through std::free.
    return static_cast<tagMUTLDIMENSIONINFO*>(std::calloc(std::max<size_t>(count, 1), sizeof(tagMUTLDIMENSIONINFO)));
}

// `number` is what the entry records and may differ from `page`: a series reads page 0 of each
// file but numbers the entries by frame.
bool dimensionOf(TIFF* tiff, int page, DWORD number, tagMUTLDIMENSIONINFO& info)
{
    zylbase::TiffPageInfo p{};
    if (!zylbase::tiffPageInfo(tiff, page, p))
        return false;
    info = {p.width, p.height, p.bitsPerPixel, p.samples, number};
    return true;
}

}  // namespace

bool parseStackDescription(const std::string& text, StackDescription& stack)
{
    // Only a description that begins with "ImageJ=" counts; the text elsewhere in it does not.
    if (text.rfind("ImageJ=", 0) != 0)
        return false;
    StackDescription s;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        const size_t equals = line.find('=');
        if (equals == std::string::npos)
            continue;
        const std::string key = line.substr(0, equals), value = line.substr(equals + 1);
        const long number = std::strtol(value.c_str(), nullptr, 10);
        // Zero images means that no count was given. The other counts are held at 1 or more,
        // because isfLoadImageStackItem divides by the channels and slices.
        if (key == "images")
            s.images = int(std::clamp<long>(number, 0, 65535));
        else if (key == "channels")
            s.channels = int(std::clamp<long>(number, 1, 65535));
        else if (key == "slices")
            s.slices = int(std::clamp<long>(number, 1, 65535));
        else if (key == "frames")
            s.frames = int(std::clamp<long>(number, 1, 65535));
        else if (key == "spacing")
            s.spacing = std::strtod(value.c_str(), nullptr);
        else if (key == "unit")
            unitOf(value, s.unit);
    }
    // Infinite, NaN and negative spacings become 0, the value for "none given".
    if (!std::isfinite(s.spacing) || s.spacing < 0)
        s.spacing = 0;
    // Without an "images" line the count follows from the others: 2 channels, 5 slices and 3
    // frames make 30 images.
    if (s.images == 0)
        s.images = s.channels * s.slices * s.frames;
    stack = s;
    return true;
}

// Moves the TIFF to its first directory, so callers must select their page afterwards. A
// description that names 30 images in a file of one page is refused, which lets callers use an
// image index as a page number. `stack` is written only on success.
bool stackOf(TIFF* tiff, StackDescription& stack)
{
    const char* text = nullptr;
    if (!TIFFSetDirectory(tiff, 0) || !TIFFGetField(tiff, TIFFTAG_IMAGEDESCRIPTION, &text) || text == nullptr)
        return false;
    StackDescription s;
    if (!parseStackDescription(text, s) || s.images != pagesOf(tiff))
        return false;
    stack = s;
    return true;
}

// For "scan.tfs" the frames are "scan1.tif", "scan2.tif" and so on beside the header. The first
// missing number ends the list, so files after a gap are not found. A valid header without frames
// returns true with an empty list.
bool seriesFrames(const std::string& header, std::vector<std::string>& frames)
{
    const std::filesystem::path path(header);
    if (strcasecmp(path.extension().string().c_str(), ".tfs") != 0)
        return false;
    std::ifstream in(path, std::ios::binary);
    std::string line;
    if (!in || !std::getline(in, line))
        return false;
    // The file is read in binary, so a "\r\n" line end leaves its "\r" on the line and would spoil
    // the comparison.
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    if (line != kSeriesHeader)
        return false;
    frames.clear();
    const std::filesystem::path base = path.parent_path() / path.stem();
    for (int n = 1; n <= kMostSeriesFrames; ++n) {
        const std::string frame = base.string() + std::to_string(n) + ".tif";
        if (!std::filesystem::exists(frame))
            break;
        frames.push_back(frame);
    }
    return true;
}

// The page list is built before the record is touched, so a failure leaves the record as it was.
// On success the list belongs to the record and is released with mutlFreeDimensionInfos. Without
// MUTL_CLASSIFY_PAGES the pages are counted but not read, and the list pointer is null.
bool classifyTiff(TIFF* tiff, tagMUTLCLASSIFY& record, DWORD flags)
{
    const int pages = pagesOf(tiff);
    StackDescription stack;
    const bool isStack = stackOf(tiff, stack);
    tagMUTLDIMENSIONINFO* list = nullptr;
    if (flags & MUTL_CLASSIFY_PAGES) {
        list = newDimensions(size_t(pages));
        for (int p = 0; list && p < pages; ++p)
            if (!dimensionOf(tiff, p, DWORD(p), list[p])) {
                std::free(list);
                return false;
            }
        if (list == nullptr)
            return false;
    }
    record.dwKind = isStack ? MUTL_KIND_STACK : MUTL_KIND_TIFF;
    record.dwFlags = flags & (MUTL_CLASSIFY_KIND | MUTL_CLASSIFY_PAGES);
    record.dwPages = DWORD(pages);
    record.dwSlices = isStack ? DWORD(stack.slices) : 1;
    record.pDimensions = list;
    return true;
}

namespace {

// Every frame file must open and give its first page; one that does not makes the whole series
// fail. An empty series succeeds with 0 pages.
bool classifySeries(const std::vector<std::string>& frames, tagMUTLCLASSIFY& record)
{
    tagMUTLDIMENSIONINFO* list = newDimensions(frames.size());
    if (list == nullptr)
        return false;
    for (size_t n = 0; n < frames.size(); ++n) {
        TiffFile tiff = openTiff(frames[n]);
        if (!tiff || !dimensionOf(tiff.get(), 0, DWORD(n), list[n])) {
            std::free(list);
            return false;
        }
    }
    // The whole record is replaced, so the size the caller filled in is carried over.
    record = {record.dwSize, MUTL_KIND_STACK, MUTL_CLASSIFY_KIND | MUTL_CLASSIFY_PAGES, DWORD(frames.size()), 1, list};
    return true;
}

// Other image files, as the image file library describes them: every
// image of the size of the first.
bool classifyOther(LPCSTR path, tagMUTLCLASSIFY& record)
{
    using GetInfo = BOOL (*)(LPCSTR, tagCVT_FILEINFO*);
    // The function is looked up at run time, and a missing one makes the file unclassified instead
    // of stopping the program.
    GetInfo getInfo = zylbase::zylfileExport<GetInfo>("cvtGetFileInfo");
    auto info = std::make_unique<tagCVT_FILEINFO>();
    if (getInfo == nullptr || !getInfo(path, info.get()) || info->pages == 0 || info->width <= 0 || info->height <= 0)
        return false;
    const DWORD pages = std::min<DWORD>(info->pages, 65535);
    tagMUTLDIMENSIONINFO* list = newDimensions(pages);
    if (list == nullptr)
        return false;
    // The sample count is derived from the depth: 8 bits give 1 sample, 24 bits give 3.
    const DWORD samples = info->bitsPerPixel > 8 ? 3 : 1;
    for (DWORD p = 0; p < pages; ++p)
        list[p] = {DWORD(info->width), DWORD(info->height), DWORD(info->bitsPerPixel), samples, p};
    record = {record.dwSize, MUTL_KIND_IMAGE, MUTL_CLASSIFY_KIND | MUTL_CLASSIFY_PAGES, pages, 1, list};
    return true;
}

// Loads page `page` of an open TIFF into the buffer's current frame, or
// into the buffer made anew.
bool loadPage(TIFF* tiff, WORD buffer, int page)
{
    return zylbase::readTiffPageIntoFrame(tiff, buffer, page) || zylbase::readTiff(tiff, buffer, page, 1);
}

}  // namespace

}  // namespace zylbase_stacks

// The caller must set dwSize before the call. The tests run from the most specific to the most
// general: series header, TIFF, then the image file library. Once a file is taken for a series or
// a TIFF, a failure there is final and the later tests are not tried.
extern "C" BOOL mutlClassifyFile(LPCSTR path, tagMUTLCLASSIFY* record)
{
    using namespace zylbase_stacks;
    if (path == nullptr || record == nullptr || record->dwSize != sizeof(tagMUTLCLASSIFY))
        return FALSE;
    std::vector<std::string> frames;
    if (seriesFrames(path, frames))
        return classifySeries(frames, *record) ? TRUE : FALSE;
    if (TiffFile tiff = openTiff(path))
        return classifyTiff(tiff.get(), *record, MUTL_CLASSIFY_KIND | MUTL_CLASSIFY_PAGES) ? TRUE : FALSE;
    return classifyOther(path, *record) ? TRUE : FALSE;
}

extern "C" void mutlFreeDimensionInfos(tagMUTLDIMENSIONINFO* list)
{
    std::free(list);
}

// Loads one image by its zero-based index: from a series this is the first page of that frame's
// file, from a stack file the page with that number. A TIFF that names no stack is refused, even
// for index 0.
extern "C" BOOL isfLoadImageStackItem(WORD buffer, LPCSTR path, int index, int)
{
    using namespace zylbase_stacks;
    if (path == nullptr || index < 0)
        return FALSE;
    std::vector<std::string> frames;
    if (seriesFrames(path, frames)) {
        // An index past the last frame leaves the file null, and the next line turns that into
        // FALSE.
        TiffFile tiff = size_t(index) < frames.size() ? openTiff(frames[size_t(index)]) : nullptr;
        return tiff && loadPage(tiff.get(), buffer, 0) ? TRUE : FALSE;
    }
    TiffFile tiff = openTiff(path);
    StackDescription stack;
    // stackOf has to run before loadPage, since it moves the TIFF back to directory 0.
    if (!tiff || !stackOf(tiff.get(), stack) || index >= stack.images || !loadPage(tiff.get(), buffer, index))
        return FALSE;
    if (stack.spacing > 0) {
        // Images run through the channels first, then the slices, then the frames. With 2
        // channels, 5 slices and spacing 0.5, index 13 gives 13 / 2 = 6 and 6 % 5 = 1, so z is
        // 0.5; both channels of a slice get the same z.
        const double z = double((index / stack.channels) % stack.slices) * stack.spacing;
        // Set only after loading, because loadPage may make the buffer anew.
        bmpSetFrameProp(buffer, bmpGetFrame(buffer), 3, &z);
        bmpSetStackProp(buffer, 9, &stack.unit);
    }
    return TRUE;
}
