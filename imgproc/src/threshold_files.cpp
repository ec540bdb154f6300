/*
 * Saves threshold objects to parameter files and loads them back through the io_File family. The
 * public functions put an object and its channel count into a THR_FILECTX, and buildDescriptor
 * ties that slot to the writer and reader callbacks. A successful read leaves a new object in the
 * slot, from where the public function hands it on or copies it. Phases and channels are numbered
 * from 1 in the file but from 0 in the object, so both callbacks shift the index.
 */
#include "param_sets.h"
#include "threshold_internal.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <new>
#include <vector>

// The slot of the threshold file.
struct THR_FILECTX {
    // For cthrSave this is the caller's object and stays the caller's. When loading, reader
    // destroys what is here and puts its own object in, which the function that made the slot must
    // pass on or destroy.
    HTHRESHOLD threshold;
    UINT channels;
};

namespace threshold_files_local {

constexpr const char* kTag = "Threshold_C";
constexpr LONG kVersion = 980500;
// Files of this version or older have no per-phase type words.
constexpr LONG kLastVersionWithoutTypes = 971200;
constexpr UINT kStringSize = 202;

// The phase goes into the key because the tag's index is already used for the channel. Phase 2
// gives "Low2_" and "High2_", each with indexes from 1 to the channel count.
std::string boundKey(const char* kind, UINT phase)
{
    char key[101];
    std::snprintf(key, sizeof key, "%s%u_", kind, phase);
    return key;
}

BOOL writer(HPARAMIO io, void* slot)
{
    auto* ctx = static_cast<THR_FILECTX*>(slot);
    PT_TAG tag;
    if (!pt_InitTag(&tag, io, kTag, int(ctx->channels), imgproc::moduleInstance()))
        return FALSE;
    UINT phases = 0, attribute = 0, channels = 0;
    char name[kStringSize];
    // This fails for an object without phase records, so nothing is written for one.
    if (!cthrGetInfo(ctx->threshold, &phases, &attribute, name, sizeof name, &channels, nullptr))
        return FALSE;
    ctx->channels = channels;
    std::vector<double> low, high;
    // The exception is turned into FALSE here so that it does not travel through the file library
    // that called back.
    try {
        low.resize(channels);
        high.resize(channels);
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
    if (!pt_WriteLONG(&tag, "Version", -1, kVersion) || !pt_WriteLONG(&tag, "Phases", -1, LONG(phases)) ||
        !pt_WriteLONG(&tag, "Type", -1, LONG(attribute)))
        return FALSE;
    pt_WriteStr(&tag, "Name", -1, name);
    // p is the number in the file and p - 1 the index in the object. The name buffer can be reused
    // because the object's own name is already written.
    for (UINT p = 1; p <= phases; ++p) {
        COLORREF colour = 0;
        UINT type = 0;
        if (!cthrGetPhase(ctx->threshold, p - 1, low.data(), high.data(), channels, &colour, name, sizeof name) ||
            !cthrGetPhaseType(ctx->threshold, p - 1, &type) || !pt_WriteLONG(&tag, "Color", int(p), LONG(colour)) ||
            !pt_WriteStr(&tag, "Name", int(p), name) || !pt_WriteLONG(&tag, "Type", int(p), LONG(type)))
            return FALSE;
        std::string lowKey = boundKey("Low", p), highKey = boundKey("High", p);
        for (UINT c = 1; c <= channels; ++c)
            if (!pt_WriteDOUBLE(&tag, lowKey.c_str(), int(c), low[c - 1]) ||
                !pt_WriteDOUBLE(&tag, highKey.c_str(), int(c), high[c - 1]))
                return FALSE;
    }
    return TRUE;
}

// Fills a new object from the open tag; FALSE on the first missing or bad
// value. Bounds must be finite numbers.
BOOL readPhases(PT_TAG* tag, HTHRESHOLD h, UINT phases, UINT channels, LONG version, UINT attribute)
{
    // A failed allocation here is caught in reader, which still holds the object and destroys it.
    std::vector<double> low(channels), high(channels);
    char name[kStringSize];
    for (UINT p = 1; p <= phases; ++p) {
        std::string lowKey = boundKey("Low", p), highKey = boundKey("High", p);
        for (UINT c = 1; c <= channels; ++c)
            if (!pt_ReadDOUBLE(tag, lowKey.c_str(), int(c), &low[c - 1]) ||
                !pt_ReadDOUBLE(tag, highKey.c_str(), int(c), &high[c - 1]) || !std::isfinite(low[c - 1]) ||
                !std::isfinite(high[c - 1]))
                return FALSE;
        // Unlike the bounds, these three values may be missing: the phase then gets colour 255, no
        // name and type 0.
        LONG colour = 255, type = 0;
        if (!pt_ReadLONG(tag, "Color", int(p), &colour))
            colour = 255;
        if (!pt_ReadStr(tag, "Name", int(p), name, sizeof name))
            name[0] = 0;
        if (!pt_ReadLONG(tag, "Type", int(p), &type))
            type = 0;
        // Colours are COLORREF values: the high byte carries no colour.
        if (!cthrSetPhase(h, p - 1, low.data(), high.data(), channels, int(DWORD(colour) & 0x00FFFFFF), name))
            return FALSE;
        // The type has to be set after cthrSetPhase, which strips a type word down to the active
        // bit when it gets both bounds. A file of version 971200 takes the object's attribute plus
        // the active bit for each phase; a file of version 980500 uses its own words.
        UINT word = version > kLastVersionWithoutTypes ? UINT(type) : (attribute | THR_PHASE_ACTIVE);
        if (!cthrSetPhaseType(h, p - 1, word))
            return FALSE;
    }
    return TRUE;
}

BOOL reader(HPARAMIO io, void* slot)
{
    auto* ctx = static_cast<THR_FILECTX*>(slot);
    // The old object goes before the first check, so a failed read leaves null in the slot and not
    // a stale object.
    cthrDestroy(&ctx->threshold);
    PT_TAG tag;
    if (ctx->channels == 0 || ctx->channels > THR_MAX_FILE_CHANNELS ||
        !pt_InitTag(&tag, io, kTag, int(ctx->channels), imgproc::moduleInstance()))
        return FALSE;
    LONG version = 0, phases = 0, attribute = 0;
    if (!pt_ReadLONG(&tag, "Version", -1, &version) || !pt_ReadLONG(&tag, "Phases", -1, &phases) ||
        !pt_ReadLONG(&tag, "Type", -1, &attribute) || phases < 0)
        return FALSE;
    char name[kStringSize];
    if (!pt_ReadStr(&tag, "Name", -1, name, sizeof name))
        name[0] = 0;
    // A larger count is cut, not refused: the first THR_MAX_FILE_PHASES phases are loaded. A count
    // of 0 still gives an object with one phase, because cthrCreate makes at least one record.
    UINT count = std::min<UINT>(UINT(phases), THR_MAX_FILE_PHASES);
    HTHRESHOLD h = cthrCreate(count, ctx->channels);
    if (h == nullptr)
        return FALSE;
    BOOL ok = FALSE;
    // h is not yet in the slot, so an exception from the vectors or strings must end here or the
    // object would leak.
    try {
        ok = cthrSetAttrib(h, UINT(attribute), name) &&
             readPhases(&tag, h, count, ctx->channels, version, UINT(attribute));
    } catch (const std::bad_alloc&) {
        ok = FALSE;
    }
    if (!ok) {
        cthrDestroy(&h);
        return FALSE;
    }
    // The slot gets the object once it is complete; a half-filled one is destroyed above.
    ctx->threshold = h;
    return TRUE;
}

// Static storage, because the descriptor keeps just a pointer to the text.
char extensions[THR_MAX_FILE_CHANNELS + 1][8];

const char* extension(UINT channels)
{
    // Three channels give "TH3". Counts above the limit share entry 0, which keeps the index
    // inside the table.
    UINT c = channels <= THR_MAX_FILE_CHANNELS ? channels : 0;
    if (extensions[c][0] == 0)
        std::snprintf(extensions[c], sizeof extensions[c], "TH%u", c);
    return extensions[c];
}

void buildDescriptor(PARAMFILE_DESC* desc, THR_FILECTX* ctx, DWORD flag, const char* descName, UINT channels)
{
    imgproc::pfInitDesc(desc, flag);
    desc->name = imgproc::pfDescName(descName);
    desc->writer = writer;
    desc->reader = reader;
    desc->slot = ctx;
    desc->extension = extension(channels);
}

}  // namespace threshold_files_local

extern "C" HTHRESHOLD cthrLoad(const char* setName, UINT channels, UINT flag, const char* descName)
{
    namespace local = threshold_files_local;
    try {
        THR_FILECTX ctx{nullptr, channels};
        PARAMFILE_DESC desc;
        local::buildDescriptor(&desc, &ctx, flag, descName, channels);
        if (io_File(&desc, IO_LOAD, setName) != IO_LOADED) {
            // reader may have delivered an object although the call as a whole did not report a
            // load, so the slot is emptied here.
            cthrDestroy(&ctx.threshold);
            return nullptr;
        }
        return ctx.threshold;
    } catch (...) {
        return nullptr;
    }
}

extern "C" BOOL cthrSave(HTHRESHOLD h, const char* setName, UINT flag, const char* descName)
{
    namespace local = threshold_files_local;
    UINT phases = 0, channels = 0;
    // reader refuses the same channel counts and cuts the same phase counts, so what passes here
    // is not shortened when it is loaded again.
    if (h == nullptr || !cthrGetInfo(h, &phases, nullptr, nullptr, 0, &channels, nullptr) || phases == 0 ||
        phases > THR_MAX_FILE_PHASES || channels == 0 || channels > THR_MAX_FILE_CHANNELS)
        return FALSE;
    try {
        THR_FILECTX ctx{h, channels};
        PARAMFILE_DESC desc;
        local::buildDescriptor(&desc, &ctx, flag, descName, channels);
        return io_File(&desc, IO_SAVE, setName) == IO_SAVED ? TRUE : FALSE;
    } catch (...) {
        return FALSE;
    }
}

extern "C" HTHRESHOLD cthrLoadDefault(const char* setName, UINT channels, const char* descName)
{
    // Without a set name the flag is 0. If nothing is loaded the caller gets a new object with one
    // phase, and null just when that cannot be created either.
    HTHRESHOLD h = cthrLoad(setName, channels, setName != nullptr ? 1 : 0, descName);
    return h != nullptr ? h : cthrCreate(1, channels);
}

extern "C" LPSTR cthrGetListofNames(UINT channels, const char* descName)
{
    PARAMFILE_DESC desc;
    // The channel count picks the extension for the list; no object is attached.
    threshold_files_local::buildDescriptor(&desc, nullptr, 0, descName, channels);
    return io_GetListOfFiles(&desc);
}

extern "C" HTHRESHOLD thrLoad(const char* setName, UINT flag, const char* descName)
{
    return cthrLoad(setName, 1, flag, descName);
}

extern "C" BOOL thrSave(HTHRESHOLD h, const char* setName, UINT flag, const char* descName)
{
    return cthrSave(h, setName, flag, descName);
}

extern "C" HTHRESHOLD thrLoadDefault(const char* setName, const char* descName)
{
    return cthrLoadDefault(setName, 1, descName);
}

extern "C" int cthrFileDialog(HTHRESHOLD* ph, char* pathBuffer, UINT bufferSize, const char* descName)
{
    namespace local = threshold_files_local;
    if (ph == nullptr)
        return 0;
    UINT channels = 0;
    // The dialog works on a duplicate because reader destroys the object in its slot. The caller's
    // object stays valid if the dialog is cancelled or a load fails.
    HTHRESHOLD copy = cthrDuplicate(*ph, -1, 0);
    if (copy == nullptr || !cthrGetInfo(copy, nullptr, nullptr, nullptr, 0, &channels, nullptr)) {
        cthrDestroy(&copy);
        return 0;
    }
    int result = 0;
    THR_FILECTX ctx{copy, channels};
    try {
        PARAMFILE_DESC desc;
        local::buildDescriptor(&desc, &ctx, 1, descName, channels);
        result = io_FileEx(&desc, IO_DIALOG, nullptr, pathBuffer, bufferSize);
        if (result == IO_LOADED) {
            // The loaded object is copied because the one in the slot is destroyed at the end on
            // every path.
            HTHRESHOLD loaded = ctx.threshold != nullptr ? cthrDuplicate(ctx.threshold, -1, 0) : nullptr;
            if (loaded != nullptr) {
                cthrDestroy(ph);
                *ph = loaded;
            } else {
                // Without a copy *ph keeps its old object, and the result must not say that a new
                // one was loaded.
                result = 1;
            }
        }
    } catch (...) {
        result = 0;
    }
    // Frees the duplicate or whatever reader put in its place; null is accepted.
    cthrDestroy(&ctx.threshold);
    return result;
}
