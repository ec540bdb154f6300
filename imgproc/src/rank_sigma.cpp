// The rank and sigma filters: records, checks and entries. The engine
// computes both (kpx/filters.h).
#include "filter_framework.h"

#include "filter_dialog.h"
#include "filter_dialog_resource.h"
#include "filter_resource.h"
#include "wait_cursor.h"

#include <kpx/filters.h>
#include <kpx/regions.h>

#include <cstddef>

namespace imgproc {
namespace rank_sigma {

// The limits also stand in kRankFields; change both together, or the dialog and the record check
// disagree.
bool rankValid(const void* record)
{
    auto* r = static_cast<const RANK_PARAM*>(record);
    return fltWithin(r->dSize, 2.0, 50.0) && fltWithin(r->dOrder, 0.0, 100.0);
}

// Same limits as in kSigmaFields. The record must really be a SIGMA_PARAM, since the cast checks
// nothing.
bool sigmaValid(const void* record)
{
    auto* r = static_cast<const SIGMA_PARAM*>(record);
    return fltWithin(r->dSize, 2.0, 50.0) && fltWithin(r->dSigma, 1.0, 32767.0);
}

// Runs one engine filter on the current frames with the engine's mask.
template <typename Filter>
int runWithMask(Filter filter)
{
    WaitCursor wait;
    const WORD mask = bmpGetBinaryMask();
    const int result = filter(mask) ? 1 : 0;
    // The mask has to stay until the filter has returned. KPX_NO_BUFFER goes to the filter as it
    // is and leaves nothing to release.
    if (mask != KPX_NO_BUFFER)
        bmpReleaseBinaryMask(mask);
    return result;
}

// The engine gets half the size, and the order as a fraction instead of a percentage: the defaults
// 3.0 and 50.0 arrive as 1.5 and 0.5.
int rankFrame(WORD source, WORD destination, const void* record)
{
    auto* r = static_cast<const RANK_PARAM*>(record);
    return runWithMask([&](WORD mask) {
        return fltRank(source, destination, r->dSize * 0.5, r->dOrder * 0.01, 1, 0, mask);
    });
}

// As in rankFrame the size is halved, but dSigma is passed unscaled.
int sigmaFrame(WORD source, WORD destination, const void* record)
{
    auto* r = static_cast<const SIGMA_PARAM*>(record);
    return runWithMask([&](WORD mask) {
        return fltSigma(source, destination, r->dSize * 0.5, r->dSigma, 1, 0, mask);
    });
}

// Passes the filter's kind along with the frame routine, so the shared fltExecute can work with
// this record type.
int rankExecute(WORD source, WORD destination, const void* params, int mode)
{
    return fltExecute(kRankFilter, rankFrame, source, destination, params, mode);
}

int sigmaExecute(WORD source, WORD destination, const void* params, int mode)
{
    return fltExecute(kSigmaFilter, sigmaFrame, source, destination, params, mode);
}

// The kind tells the shared loader which record to expect; the descriptor pairs this with
// fltFreeRecord.
void* rankLoad(const char* name)
{
    return fltLoadRecord(kRankFilter, name);
}

void* sigmaLoad(const char* name)
{
    return fltLoadRecord(kSigmaFilter, name);
}

// The description builder is the one kRankFilter names, so listing and loading agree on the file
// layout.
LPSTR rankList()
{
    return pfListFiles(fltBuildRankDesc, nullptr);
}

LPSTR sigmaList()
{
    return pfListFiles(fltBuildSigmaDesc, nullptr);
}

// offsetof ties a row to its record member, so members may move within RANK_PARAM, but their type
// has to stay double.
const FilterField kRankFields[] = {
    {IDC_RANK_SIZE, offsetof(RANK_PARAM, dSize), 2.0, 50.0, 1.0, 2.0, 1.0, 0},
    {IDC_RANK_ORDER, offsetof(RANK_PARAM, dOrder), 0.0, 100.0, 1.0, 10.0, 1.0, 0},
};
// The upper limit 32767 for dSigma is the one sigmaValid accepts.
const FilterField kSigmaFields[] = {
    {IDC_SIGMA_SIZE, offsetof(SIGMA_PARAM, dSize), 2.0, 50.0, 1.0, 2.0, 1.0, 0},
    {IDC_SIGMA_SIGMA, offsetof(SIGMA_PARAM, dSigma), 1.0, 32767.0, 1.0, 10.0, 1.0, 5},
};
constexpr DWORD kRankHelp = 12402;
constexpr DWORD kSigmaHelp = 12412;

int rankDialog(const char* name, WORD image, DWORD showExecute)
{
    // The 2 is the number of rows in kRankFields and must grow with it. The spec is static, so it
    // is built on the first call and stays alive afterwards.
    static const FilterDialogSpec spec{&kRankFilter, IDD_RANK_FILTER, "Rank-Filter", kRankHelp, rankFrame,
                                       kRankFields, 2, nullptr, 0};
    return fltRunDialog(spec, name, image, showExecute);
}

int sigmaDialog(const char* name, WORD image, DWORD showExecute)
{
    // Same frame routine as sigmaExecute, so dialog and direct execution compute alike.
    static const FilterDialogSpec spec{&kSigmaFilter, IDD_SIGMA_FILTER, "Sigma-Filter", kSigmaHelp, sigmaFrame,
                                       kSigmaFields, 2, nullptr, 0};
    return fltRunDialog(spec, name, image, showExecute);
}

}  // namespace rank_sigma

// Writes the whole record, magic number and size included, with values that pass rankValid.
void rankDefaults(void* record)
{
    *static_cast<RANK_PARAM*>(record) = RANK_PARAM{FLT_MAGIC_RANK, sizeof(RANK_PARAM), 3.0, 50.0};
}

// Overwrites the complete record; size 3.0 and sigma 3.0 lie inside the limits of sigmaValid.
void sigmaDefaults(void* record)
{
    *static_cast<SIGMA_PARAM*>(record) = SIGMA_PARAM{FLT_MAGIC_SIGMA, sizeof(SIGMA_PARAM), 3.0, 3.0};
}

// Bundles what the shared framework needs to handle the record: identity, size, defaults, file
// description and check.
const FilterKind kRankFilter{FLT_MAGIC_RANK, sizeof(RANK_PARAM), rankDefaults, fltBuildRankDesc,
                             rank_sigma::rankValid};
const FilterKind kSigmaFilter{FLT_MAGIC_SIGMA, sizeof(SIGMA_PARAM), sigmaDefaults, fltBuildSigmaDesc,
                              rank_sigma::sigmaValid};

}  // namespace imgproc

// A null descriptor is ignored. The common part is filled first, so the rank entries assigned
// after it have the last word.
extern "C" void millfnSetRank(MILLFN_DESC* desc)
{
    if (desc == nullptr)
        return;
    imgproc::fltFillDescriptor(desc, IDS_FILTER_RANK);
    desc->dialog = imgproc::rank_sigma::rankDialog;
    desc->execute = imgproc::rank_sigma::rankExecute;
    desc->load = imgproc::rank_sigma::rankLoad;
    desc->free = imgproc::fltFreeRecord;
    desc->list = imgproc::rank_sigma::rankList;
}

// Built like millfnSetRank; the five entries must all come from the sigma set, because their
// untyped record pointers hide a mix-up from the compiler.
extern "C" void millfnSetSigma(MILLFN_DESC* desc)
{
    if (desc == nullptr)
        return;
    imgproc::fltFillDescriptor(desc, IDS_FILTER_SIGMA);
    desc->dialog = imgproc::rank_sigma::sigmaDialog;
    desc->execute = imgproc::rank_sigma::sigmaExecute;
    desc->load = imgproc::rank_sigma::sigmaLoad;
    desc->free = imgproc::fltFreeRecord;
    desc->list = imgproc::rank_sigma::sigmaList;
}
