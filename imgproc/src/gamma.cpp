// Gamma correction of grey and colour images through one lookup table per
// channel, on the pixels or (grey images) only as a display table.
#include "filter_framework.h"

#include <kpx/buffers.h>
#include <kpx/lut.h>
#include <kpx/programmes.h>
#include <zylbase/image_buffers.h>
#include <zylbase/image_properties.h>
#include <zylbase/operation_checks.h>
#include <zylutil/messages.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

namespace imgproc {
namespace gamma_local {

constexpr int kTypeColour = 512;
constexpr int kTypePalette = 1536;

// One table per channel over `entries` entries: the gamma curve over
// low..high, raised by low, constant outside.
bool channelTable(std::vector<LONG>& table, int entries, int low, int high, double gamma)
{
    try {
        table.assign(size_t(entries), 0);
    } catch (const std::bad_alloc&) {
        OutOfMemoryError();
        return false;
    }
    // With low 100, high 1100 and a gamma of 1, the curve has 1001 entries, written from entry 100
    // on with the values 0 to 1000. When low equals high, gammaTable leaves the single entry at 0.
    const int n = high - low + 1;
    gammaTable(table.data() + low, n, gamma);
    if (low > 0) {
        // Moves the curve back up to the range it was taken from: the 1000 at entry 1100 becomes
        // 1100. The limit keeps the last entry within 65535.
        const LONG raise = std::min<LONG>(low, 65535 - table[size_t(high)]);
        for (int i = low; i <= high; ++i)
            table[size_t(i)] += raise;
    }
    // Must follow the raise, so that the entries outside the range take the raised end values.
    std::fill(table.begin(), table.begin() + low, table[size_t(low)]);
    std::fill(table.begin() + high + 1, table.end(), table[size_t(high)]);
    return true;
}

// Grey images with Mode bit 2 clear: the destination is the source with a
// gamma display table.
int applyAsDisplayTable(WORD source, WORD destination, const std::vector<LONG>& table)
{
    // gammaApply builds 256 entries with values from 0 to 255 for this path, so the narrowing to
    // BYTE loses nothing. Three equal components keep the display grey.
    BYTE palette[256 * 3];
    for (int i = 0; i < 256; ++i)
        palette[3 * i] = palette[3 * i + 1] = palette[3 * i + 2] = BYTE(table[size_t(i)]);
    if (!imgCopy(source, destination) || !bmpSetType(destination, kTypePalette) ||
        bmpWriteLUT(destination, 0, 256, palette) == 0)
        return 0;
    imgShowProps(destination, TRUE);
    return 1;
}

ALUOPERAND record(double value, WORD source, WORD destination, WORD operation)
{
    ALUOPERAND r{};
    r.operand.value = value;
    r.source = source;
    r.destination = destination;
    r.operation = operation;
    return r;
}

ALUOPERAND bufferRecord(WORD buffer, WORD source, WORD destination)
{
    ALUOPERAND r{};
    r.operand.buffer = buffer;
    r.source = source;
    r.destination = destination;
    return r;
}

// The pixels through the tables (colour: the first table on red).
int applyToPixels(WORD source, WORD destination, bool colour, const std::vector<LONG> (&tables)[3], int channels)
{
    const WORD reg1 = colour ? KPX_ALU_COLOUR_REGISTER + 1 : KPX_ALU_REGISTER + 1;
    const WORD r1 = KPX_ALU_REGISTER + 1, r2 = KPX_ALU_REGISTER + 2, r3 = KPX_ALU_REGISTER + 3;
    const WORD constant = KPX_ALU_CONSTANT;
    std::vector<ALUOPERAND> programme;
    programme.push_back(bufferRecord(source, KPX_ALU_IMAGE, reg1));
    if (colour) {
        // Order matters: r3 is copied while r1 is still unshifted, r2 after one shift of -8, and
        // r1 itself ends shifted by -16 in all. The lookups below rely on this, as table c is
        // applied to register r1 + c.
        programme.push_back(record(0, r1, r3, 0));
        programme.push_back(record(255.0, constant, r3, 12));
        programme.push_back(record(-8.0, constant, r1, KPX_OP_SHIFT));
        programme.push_back(record(0, r1, r2, 0));
        programme.push_back(record(255.0, constant, r2, 12));
        programme.push_back(record(-8.0, constant, r1, KPX_OP_SHIFT));
    }
    for (int c = 0; c < channels; ++c) {
        // Only a pointer to the table is stored, so the tables must live until aluOperate returns;
        // gammaApply holds them for that long.
        ALUOPERAND lookup{};
        lookup.operand.table = tables[c].data();
        lookup.source = KPX_ALU_TABLE;
        lookup.destination = WORD(r1 + c);
        lookup.operation = KPX_OP_LOOKUP;
        // The length is given in units of 256 entries: 1 for a 256-entry table and 256 for one of
        // 65536, a number that would not itself fit in a WORD.
        lookup.entries = WORD(tables[c].size() / 256);
        programme.push_back(lookup);
    }
    if (colour) {
        // Reverses the shifts made before the lookups, then brings r2 and r3 into r1, so that one
        // register holds the whole pixel for the final store.
        programme.push_back(record(16.0, constant, r1, KPX_OP_SHIFT));
        programme.push_back(record(8.0, constant, r2, KPX_OP_SHIFT));
        programme.push_back(record(0, r2, r1, 13));
        programme.push_back(record(0, r3, r1, 13));
    }
    programme.push_back(bufferRecord(destination, reg1, KPX_ALU_IMAGE));
    return aluOperate(programme.data(), int(programme.size())) ? 1 : 0;
}

}  // namespace gamma_local

void gammaTable(LONG* table, int n, double gamma)
{
    if (n <= 1)
        return;
    const double m = n - 1;
    // Keeps the reciprocal finite, at most 100 in size. A small negative gamma such as -0.005 also
    // becomes +0.01.
    if (std::fabs(gamma) < 0.01)
        gamma = 0.01;
    const double e = 1.0 / gamma;
    if (e > 0) {
        table[0] = 0;
        // Scaling by m / m^e makes the last entry m again. For n = 256 and gamma 2, entry 64 is 8
        // * 15.97 = 127.75, rounded to 128.
        const double scale = m / std::pow(m, e);
        for (int i = 1; i < n; ++i)
            table[i] = LONG(fltRound(std::pow(double(i), e) * scale));
    } else {
        // Zero has no finite negative power, so entry 0 is set to the maximum and the curve falls
        // from there. For n = 256 and gamma -1, entries 1, 2 and 255 become 255, 128 and 1.
        table[0] = LONG(m);
        for (int i = 1; i < n; ++i)
            table[i] = LONG(fltRound(std::pow(double(i), e) * m));
    }
}

void gammaDefaults(GAMMA_PARAM* record, uint32_t channels)
{
    std::memset(record, 0, sizeof *record);
    record->channels = channels;
    record->mode = GAMMA_MODE_PIXELS;
    record->gamma[0] = record->gamma[1] = record->gamma[2] = 1.0;
}

bool gammaValid(const GAMMA_PARAM& record)
{
    if (record.channels != 1 && record.channels != 3)
        return false;
    for (uint32_t c = 0; c < record.channels; ++c)
        if (!fltWithin(record.gamma[c], -10.0, 10.0))
            return false;
    return true;
}

GAMMA_PARAM* gammaLoadRecord(const char* name, uint32_t channels)
{
    const char* set = pfDescName(name);
    auto* record = static_cast<GAMMA_PARAM*>(
        pfLoadRecord(set, channels == 3 ? fltBuildGamma3Desc : fltBuildGamma1Desc, nullptr, set != nullptr ? 1 : 0));
    // Unlike in fltLoadRecord, a named set that cannot be read also falls through to the defaults.
    // The caller owns the result and must free it.
    if (record != nullptr)
        return record;
    record = static_cast<GAMMA_PARAM*>(std::malloc(sizeof(GAMMA_PARAM)));
    if (record == nullptr)
        OutOfMemoryError();
    else
        gammaDefaults(record, channels);
    return record;
}

int gammaApply(WORD source, WORD destination, const GAMMA_PARAM& record)
{
    const bool colour = bmpGetType(source) == gamma_local::kTypeColour;
    // A one-channel record is refused on a colour image, and a three-channel record on an image of
    // another type.
    if (!gammaValid(record) || record.channels != (colour ? 3u : 1u))
        return 0;
    const bool pixels = (record.mode & GAMMA_MODE_PIXELS) != 0;
    int entries = 256, low = 0, high = 255;
    // Deeper grey pixels index a table of 65536 entries, with the curve laid over the display
    // range only. The display-table path keeps 256 entries whatever the pixel depth.
    if (!colour && bmpGetDimension(source, nullptr, nullptr) > 1 && pixels) {
        WORD mapLow = 0, mapHigh = 0;
        if (!bmpGetDisplayMap(source, &mapLow, &mapHigh) || mapHigh < mapLow)
            return 0;
        entries = 65536;
        low = mapLow;
        high = mapHigh;
    }
    std::vector<LONG> tables[3];
    for (uint32_t c = 0; c < record.channels; ++c)
        if (!gamma_local::channelTable(tables[c], entries, low, high, record.gamma[c]))
            return 0;
    if (!colour && !pixels)
        return gamma_local::applyAsDisplayTable(source, destination, tables[0]);
    // A destination the base library refuses is not written: the run failed.
    if (!imgPreCheck(source, destination, 7, 0xFFFF00FF))
        return 0;
    // The result is held back so that imgPostCheck follows a successful imgPreCheck even when the
    // programme fails.
    const int result = gamma_local::applyToPixels(source, destination, colour, tables, int(record.channels));
    imgPostCheck(source, destination);
    return result;
}

namespace gamma_local {

int execute(WORD source, WORD destination, const char* name, uint32_t channels)
{
    GAMMA_PARAM* record = gammaLoadRecord(name, channels);
    if (record == nullptr)
        return 0;
    const int result = gammaApply(source, destination, *record);
    std::free(record);
    return result;
}

}  // namespace gamma_local

}  // namespace imgproc

extern "C" int gamma_Execute(WORD source, WORD destination, const char* name, DWORD)
{
    return imgproc::gamma_local::execute(source, destination, name, 1);
}

extern "C" int gamma_ExecuteRGB(WORD source, WORD destination, const char* name, DWORD)
{
    return imgproc::gamma_local::execute(source, destination, name, 3);
}
