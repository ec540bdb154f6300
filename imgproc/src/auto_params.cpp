/*
 * Creates, loads, saves and frees the packed ATHR_PARAM record that thrAutoCreate reads. The
 * reader and writer below translate between the record and the named values of an "AutoThr" tag.
 * buildDescriptor ties both to a slot, which is the address of a record pointer, and the load,
 * save, list and dialog functions hand that builder to the shared parameter-file helpers. Records
 * made here come from malloc, and the caller gives them back through athrDestroy.
 */
#include "imgproc/auto_thresholds.h"
#include "auto_page.h"
#include "param_record_dialog.h"
#include "param_sets.h"
#include "threshold_internal.h"

#include <zylutil/messages.h>

#include <cstdlib>
#include <cstring>

namespace auto_params_local {

// Written with the set but not read back by reader, so changing it does not affect which sets
// load.
constexpr LONG kVersion = 971000;
constexpr double kNoUpperLimit = 2147483647.0;

// The result is percentage mode with both cuts at 0, and a region starting at 0, 0. Those fields
// have no line of their own because the memset supplies them, so it has to come first.
void setDefaults(ATHR_PARAM* p)
{
    std::memset(p, 0, sizeof *p);
    p->phases = 1;
    p->background = 1;
    p->hisCut = 1;
    p->roi = 1;
    p->high = kNoUpperLimit;
    p->sizeX = 32767;
    p->sizeY = 32767;
}

// The slot holds the address of the record pointer, not the record itself. The chain stops at the
// first write that fails and returns FALSE. The value names must match those in reader, or the set
// can be saved but not loaded again.
BOOL writer(HPARAMIO io, void* slot)
{
    const auto* p = *static_cast<ATHR_PARAM**>(slot);
    PT_TAG tag;
    if (p == nullptr || !pt_InitTag(&tag, io, "AutoThr", -1, imgproc::moduleInstance()))
        return FALSE;
    return pt_WriteLONG(&tag, "Version", -1, kVersion) && pt_WriteLONG(&tag, "Phases", -1, LONG(p->phases)) &&
           pt_WriteLONG(&tag, "BkGrnd", -1, LONG(p->background)) && pt_WriteLONG(&tag, "HisCut", -1, LONG(p->hisCut)) &&
           pt_WriteLONG(&tag, "ROI", -1, LONG(p->roi)) && pt_WriteDOUBLE(&tag, "Low", -1, p->low) &&
           pt_WriteDOUBLE(&tag, "High", -1, p->high) && pt_WriteDOUBLE(&tag, "OF-Lo", -1, p->cutLow) &&
           pt_WriteDOUBLE(&tag, "OF-Hi", -1, p->cutHigh) && pt_WriteLONG(&tag, "Pos-X", -1, p->posX) &&
           pt_WriteLONG(&tag, "Pos-Y", -1, p->posY) && pt_WriteLONG(&tag, "Size-X", -1, p->sizeX) &&
           pt_WriteLONG(&tag, "Size-Y", -1, p->sizeY);
}

// All twelve values must be read; one failure returns FALSE before the caller's record is touched,
// so a bad set cannot leave it half changed.
BOOL reader(HPARAMIO io, void* slot)
{
    auto** record = static_cast<ATHR_PARAM**>(slot);
    PT_TAG tag;
    if (!pt_InitTag(&tag, io, "AutoThr", -1, imgproc::moduleInstance()))
        return FALSE;
    // The record is packed: its doubles are read into aligned variables.
    LONG phases = 0, background = 0, hisCut = 0, roi = 0, posX = 0, posY = 0, sizeX = 0, sizeY = 0;
    double low = 0, high = 0, cutLow = 0, cutHigh = 0;
    if (!pt_ReadLONG(&tag, "Phases", -1, &phases) || !pt_ReadLONG(&tag, "BkGrnd", -1, &background) ||
        !pt_ReadLONG(&tag, "HisCut", -1, &hisCut) || !pt_ReadLONG(&tag, "ROI", -1, &roi) ||
        !pt_ReadDOUBLE(&tag, "Low", -1, &low) || !pt_ReadDOUBLE(&tag, "High", -1, &high) ||
        !pt_ReadDOUBLE(&tag, "OF-Lo", -1, &cutLow) || !pt_ReadDOUBLE(&tag, "OF-Hi", -1, &cutHigh) ||
        !pt_ReadLONG(&tag, "Pos-X", -1, &posX) || !pt_ReadLONG(&tag, "Pos-Y", -1, &posY) ||
        !pt_ReadLONG(&tag, "Size-X", -1, &sizeX) || !pt_ReadLONG(&tag, "Size-Y", -1, &sizeY))
        return FALSE;
    // Collects the complete record in a local first, so that the single assignment further down
    // replaces everything at once.
    ATHR_PARAM read{};
    read.phases = DWORD(phases);
    read.background = DWORD(background);
    read.hisCut = DWORD(hisCut);
    read.roi = DWORD(roi);
    read.low = low;
    read.high = high;
    read.cutLow = cutLow;
    read.cutHigh = cutHigh;
    read.posX = posX;
    read.posY = posY;
    read.sizeX = sizeX;
    read.sizeY = sizeY;
    // A null slot gets a new malloc block, which then belongs to whoever owns the slot. An
    // existing record is overwritten in place, so pointers to it stay valid.
    if (*record == nullptr) {
        *record = static_cast<ATHR_PARAM*>(std::malloc(sizeof(ATHR_PARAM)));
        if (*record == nullptr)
            return FALSE;
        setDefaults(*record);
    }
    **record = read;
    return TRUE;
}

// Has the signature the pf helpers expect as a callback. The fields are filled after pfInitDesc so
// that its initialisation cannot undo them.
void buildDescriptor(PARAMFILE_DESC* desc, void* slot, DWORD flag, const char* descName)
{
    imgproc::pfInitDesc(desc, flag);
    desc->name = imgproc::pfDescName(descName);
    desc->writer = writer;
    desc->reader = reader;
    desc->slot = slot;
    desc->extension = "ATH";
}

}  // namespace auto_params_local

// Bad bounds do not make the call fail: the record keeps the default percentage cuts of 0. For
// example, percentMode 0 with 50 and 20 returns a record with hisCut 1, not null. The number of
// phases is stored unchecked; thrAutoCreate rejects counts it cannot use. Null means that memory
// ran out.
extern "C" ATHR_PARAM* athrCreate(UINT phases, UINT background, int percentMode, double lo, double hi,
                                  const RECT* roi)
{
    auto* p = static_cast<ATHR_PARAM*>(std::malloc(sizeof(ATHR_PARAM)));
    if (p == nullptr) {
        OutOfMemoryError();
        return nullptr;
    }
    auto_params_local::setDefaults(p);
    p->phases = phases;
    p->background = background;
    // Bounds that are no numbers count as bad, like negative ones.
    bool bad = !(lo >= 0.0) || !(hi >= 0.0) || (percentMode == 0 && lo >= hi);
    // Grey-value limits need hisCut 2, which thrAutoCreate tests to choose low and high over the
    // percentage cuts.
    if (!bad && percentMode == 0) {
        p->hisCut = 2;
        p->low = lo;
        p->high = hi;
    } else if (!bad) {
        // These are percentages cut from the two ends of the histogram, so equal values such as 0
        // and 0 are valid and the order test above does not apply.
        p->cutLow = lo;
        p->cutHigh = hi;
    }
    // Right and bottom count as inside the region: left 10 and right 19 give a width of 10.
    // Without a rectangle the default position and size stay.
    if (roi != nullptr) {
        p->posX = roi->left;
        p->posY = roi->top;
        p->sizeX = roi->right - roi->left + 1;
        p->sizeY = roi->bottom - roi->top + 1;
    }
    return p;
}

extern "C" void athrDestroy(ATHR_PARAM** params)
{
    imgproc::pfFreeRecord(reinterpret_cast<void**>(params));
}

extern "C" ATHR_PARAM* athrLoad(const char* name, int flag)
{
    return static_cast<ATHR_PARAM*>(
        imgproc::pfLoadRecord(name, auto_params_local::buildDescriptor, nullptr, DWORD(flag)));
}

// Falls back to one phase with background 1 and no cuts when the set cannot be loaded, so null is
// left only for a failed allocation.
extern "C" ATHR_PARAM* athrLoadDefault(const char* name)
{
    ATHR_PARAM* p = athrLoad(name, name != nullptr ? 1 : 0);
    return p != nullptr ? p : athrCreate(1, 1, 1, 0.0, 0.0, nullptr);
}

extern "C" LPSTR athrGetListofNames(void)
{
    return imgproc::pfListFiles(auto_params_local::buildDescriptor, nullptr);
}

extern "C" BOOL athrSave(const ATHR_PARAM* params, const char* name, int flag)
{
    if (params == nullptr)
        return FALSE;
    (void)flag;
    // The const_cast only satisfies the helper's signature; writer reads the record and does not
    // change it.
    return imgproc::pfSaveRecord(const_cast<ATHR_PARAM*>(params), name, auto_params_local::buildDescriptor,
                                 nullptr);
}

namespace imgproc {

int athrFileDialog(ATHR_PARAM* params)
{
    return pfRecordDialog(params, sizeof(ATHR_PARAM), auto_params_local::buildDescriptor, nullptr);
}

}  // namespace imgproc
