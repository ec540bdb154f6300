/*
 * Supplies the steps around a filter's pixel work: testing the image, walking its frames, and
 * loading, checking, saving and freeing parameter records. A FilterKind brings the magic, size,
 * defaults, builder and value test, so the same functions serve different kinds of record.
 * fltLoadRecord does not validate what it has read; that is left to fltCheckRecord. Descriptor
 * filling and the hexagonal tables stand apart and need no record.
 */
#include "filter_framework.h"

#include "threshold_internal.h"

#include <kpx/buffers.h>
#include <kpx/stacks.h>
#include <zylbase/operation_checks.h>
#include <zylutil/messages.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace imgproc {

namespace {

constexpr int kTypeVoid = 0;
constexpr int kTypePalette = 0x600;
constexpr int kTypeFft = 0x800;
constexpr int kOptionPaletteFilters = 409;

}  // namespace

BOOL fltImageSuitable(WORD image)
{
    if (image == KPX_NO_BUFFER || appGetAcquisitionStatus())
        return FALSE;
    const int bytes = bmpGetDimension(image, nullptr, nullptr);
    const int type = bmpGetType(image);
    if (bytes > 4 || type == kTypeVoid || type == kTypeFft)
        return FALSE;
    if (type == kTypePalette)
        return optObjectGetSet(kOptionPaletteFilters, FALSE, 0) != 0 ? TRUE : FALSE;
    return TRUE;
}

int fltRunFrames(WORD source, WORD destination, const void* record, FrameProc frame)
{
    const int frames = bmpGetFrameCount(source);
    if (frames == 0)
        return 1;
    // Nothing is copied when both handles resolve to one buffer. A one-frame source forces no copy
    // onto a destination that already holds an image.
    if (kpxBufferOf(source) != kpxBufferOf(destination) &&
        (bmpGetType(destination) == 0 || (frames > 1 && bmpGetFrameCount(destination) < frames))) {
        if (!kpxCopyImage(kpxBufferOf(source), kpxBufferOf(destination)))
            return 0;
    }
    for (int i = 0; i < bmpGetFrameCount(source); ++i) {
        bmpSetFrame(source, i);
        bmpSetFrame(destination, i);
        if (!frame(source, destination, record))
            return 0;
    }
    return 1;
}

const void* fltCheckRecord(const FilterKind& kind, const void* record)
{
    if (record == nullptr)
        return nullptr;
    FLT_PARAM_HEADER header;
    std::memcpy(&header, record, sizeof header);
    // The tests run left to right, so valid reads the record as its own type only after magic and
    // size have matched.
    if (header.magic != kind.magic || header.size != kind.size || !kind.valid(record))
        return nullptr;
    return record;
}

void* fltLoadRecord(const FilterKind& kind, const char* name)
{
    const char* set = pfDescName(name);
    void* record = pfLoadRecord(set, kind.build, nullptr, set != nullptr ? 1 : 0);
    // A named set that cannot be read ends here with null; only the unnamed case goes on to the
    // built-in defaults.
    if (record != nullptr || set != nullptr)
        return record;
    record = std::malloc(kind.size);
    if (record == nullptr) {
        OutOfMemoryError();
        return nullptr;
    }
    kind.defaults(record);
    return record;
}

void fltFreeRecord(void** record)
{
    if (record == nullptr || *record == nullptr)
        return;
    FLT_PARAM_HEADER header;
    std::memcpy(&header, *record, sizeof header);
    // The neighbourhood table is a separate allocation reached through the record, so it must be
    // freed before the record.
    if (header.magic == FLT_MAGIC_SEPARATOR && header.size == sizeof(SEP_PARAM)) {
        auto* separator = static_cast<SEP_PARAM*>(*record);
        std::free(separator->pNeighbours);
        separator->pNeighbours = nullptr;
    }
    pfFreeRecord(record);
}

BOOL fltSaveRecord(const void* record, const char* name, DescriptorBuilder build)
{
    return pfSaveRecord(const_cast<void*>(record), pfDescName(name), build, nullptr);
}

void fltFillDescriptor(MILLFN_DESC* desc, UINT nameId)
{
    std::memset(desc, 0, sizeof *desc);
    desc->size = sizeof *desc;
    desc->kind = 2;
    desc->word103 = 103;
    desc->word206 = 206;
    loadLanguageString(nameId, desc->name, int(sizeof desc->name));
}

LONG* fltHexTable(int radius)
{
    if (radius < 0 || radius > 500)
        return nullptr;
    const int count = 3 * radius * radius + 3 * radius + 1;
    auto* table = static_cast<LONG*>(std::calloc(size_t(4 + 3 * count), sizeof(LONG)));
    if (table == nullptr) {
        OutOfMemoryError();
        return nullptr;
    }
    table[0] = count;
    table[1] = 1;
    LONG* point = table + 4;
    auto add = [&point](int dx, int dy) {
        point[0] = dx;
        point[1] = dy;
        point[2] = 0;
        point += 3;
    };
    for (int j = radius; j >= 1; --j) {
        // For radius 2, row 2 runs from -1 to 1 and row 1 from -1 to 2, each added above and below
        // the centre. With the five points of row 0 that makes 6 + 8 + 5 = 19, the count computed
        // above.
        const int first = -((2 * radius - j) / 2);
        for (int k = 0; k < 2 * radius + 1 - j; ++k) {
            add(first + k, j);
            add(first + k, -j);
        }
    }
    for (int dx = -radius; dx <= radius; ++dx)
        add(dx, 0);
    return table;
}

}  // namespace imgproc
