// The parameter files of the filters and the gamma correction: tags,
// extensions, keys and their order. The slot of each descriptor is the
// address of a record pointer; readers replace the record with a fresh one
// that holds the defaults and the keys read, or leave null.
#include "filter_framework.h"

#include <cstdlib>
#include <cstring>

namespace imgproc {
namespace filter_files {

// These numbers go into the files as Version. The readers do not ask for that key, so raising one
// does not by itself turn older files away.
constexpr LONG kFilterVersion = 971000;
constexpr LONG kSeparatorVersion = 20004000;
constexpr LONG kGammaVersion = 980100;

// A fresh record with the defaults in place of the slot's one.
template <typename Record>
Record* freshRecord(void* slot, void (*defaults)(void*))
{
    void** record = static_cast<void**>(slot);
    // The slot must hold null or a record that free can release. After a failed allocation it
    // holds null, and the readers' test of the returned pointer ends the read.
    std::free(*record);
    *record = std::malloc(sizeof(Record));
    if (*record != nullptr)
        defaults(*record);
    return static_cast<Record*>(*record);
}

// Keeps the fresh record when `ok`, else frees it; the reader's result.
BOOL keepWhen(bool ok, void* slot)
{
    void** record = static_cast<void**>(slot);
    // A read that stops halfway leaves defaults mixed with values from the file, so that record is
    // dropped as a whole and the slot set to null. If there was no memory for a record, freeing
    // null does nothing.
    if (!ok) {
        std::free(*record);
        *record = nullptr;
    }
    return ok ? TRUE : FALSE;
}

// Reads into a signed temporary and stores it only on success, so a missing key leaves the target
// as it was. The writers cast the same words to LONG, so the bits survive the round trip; a stored
// -1 comes back as 4294967295.
BOOL readLong(PT_TAG* tag, const char* key, uint32_t* value)
{
    LONG v = 0;
    if (!pt_ReadLONG(tag, key, -1, &v))
        return FALSE;
    *value = uint32_t(v);
    return TRUE;
}

const void* slotRecord(void* slot)
{
    return *static_cast<void**>(slot);
}

// The chain stops at the first step that fails, and a null record writes nothing, not even the
// tag. The sigma, DCE and separator writers work the same way.
BOOL writeRank(HPARAMIO io, void* slot)
{
    auto* r = static_cast<const RANK_PARAM*>(slotRecord(slot));
    PT_TAG tag;
    return r != nullptr && pt_InitTag(&tag, io, "Rank-Filter", -1, nullptr) &&
           pt_WriteLONG(&tag, "Version", -1, kFilterVersion) && pt_WriteDOUBLE(&tag, "Size", -1, r->dSize) &&
           pt_WriteDOUBLE(&tag, "Order", -1, r->dOrder);
}

// Both keys are required: a file with Size but no Order ends with FALSE and a null slot. Ranges
// are not tested here; the filter dialog does that with fltCheckRecord after loading.
BOOL readRank(HPARAMIO io, void* slot)
{
    auto* r = freshRecord<RANK_PARAM>(slot, rankDefaults);
    PT_TAG tag;
    return keepWhen(r != nullptr && pt_InitTag(&tag, io, "Rank-Filter", -1, nullptr) &&
                        pt_ReadDOUBLE(&tag, "Size", -1, &r->dSize) && pt_ReadDOUBLE(&tag, "Order", -1, &r->dOrder),
                    slot);
}

BOOL writeSigma(HPARAMIO io, void* slot)
{
    auto* r = static_cast<const SIGMA_PARAM*>(slotRecord(slot));
    PT_TAG tag;
    return r != nullptr && pt_InitTag(&tag, io, "Sigma-Filter", -1, nullptr) &&
           pt_WriteLONG(&tag, "Version", -1, kFilterVersion) && pt_WriteDOUBLE(&tag, "Size", -1, r->dSize) &&
           pt_WriteDOUBLE(&tag, "Sigma", -1, r->dSigma);
}

// The whole chain is evaluated before keepWhen is entered, so the record is not freed while keys
// are still being read into it.
BOOL readSigma(HPARAMIO io, void* slot)
{
    auto* r = freshRecord<SIGMA_PARAM>(slot, sigmaDefaults);
    PT_TAG tag;
    return keepWhen(r != nullptr && pt_InitTag(&tag, io, "Sigma-Filter", -1, nullptr) &&
                        pt_ReadDOUBLE(&tag, "Size", -1, &r->dSize) && pt_ReadDOUBLE(&tag, "Sigma", -1, &r->dSigma),
                    slot);
}

BOOL writeDce(HPARAMIO io, void* slot)
{
    auto* r = static_cast<const DCE_PARAM*>(slotRecord(slot));
    PT_TAG tag;
    return r != nullptr && pt_InitTag(&tag, io, "DCE-Filter", -1, nullptr) &&
           pt_WriteLONG(&tag, "Version", -1, kFilterVersion) && pt_WriteDOUBLE(&tag, "HF", -1, r->dHF) &&
           pt_WriteDOUBLE(&tag, "OF", -1, r->dOF) && pt_WriteDOUBLE(&tag, "BW", -1, r->dBW) &&
           pt_WriteLONG(&tag, "Soft", -1, LONG(r->uSoft)) && pt_WriteLONG(&tag, "Qu", -1, LONG(r->uQu));
}

// All five keys are required. Qu is asked for first, although writeDce writes it last.
BOOL readDce(HPARAMIO io, void* slot)
{
    auto* r = freshRecord<DCE_PARAM>(slot, dceDefaults);
    PT_TAG tag;
    return keepWhen(r != nullptr && pt_InitTag(&tag, io, "DCE-Filter", -1, nullptr) && readLong(&tag, "Qu", &r->uQu) &&
                        pt_ReadDOUBLE(&tag, "HF", -1, &r->dHF) && pt_ReadDOUBLE(&tag, "OF", -1, &r->dOF) &&
                        pt_ReadDOUBLE(&tag, "BW", -1, &r->dBW) && readLong(&tag, "Soft", &r->uSoft),
                    slot);
}

// Only the four words and the two doubles go into the file; a neighbourhood table carried by the
// record is not written.
BOOL writeSeparator(HPARAMIO io, void* slot)
{
    auto* r = static_cast<const SEP_PARAM*>(slotRecord(slot));
    PT_TAG tag;
    return r != nullptr && pt_InitTag(&tag, io, "Separator", -1, nullptr) &&
           pt_WriteLONG(&tag, "Version", -1, kSeparatorVersion) &&
           pt_WriteLONG(&tag, "Profile", -1, LONG(r->uProfile)) && pt_WriteLONG(&tag, "Smooth", -1, LONG(r->uSmooth)) &&
           pt_WriteLONG(&tag, "F-C", -1, LONG(r->uFC)) && pt_WriteLONG(&tag, "Bright", -1, LONG(r->uBright)) &&
           pt_WriteDOUBLE(&tag, "Size", -1, r->dSize) && pt_WriteDOUBLE(&tag, "Sigma", -1, r->dSigma);
}

BOOL readSeparator(HPARAMIO io, void* slot)
{
    // A handed record may carry a neighbourhood table: release it too.
    fltFreeRecord(static_cast<void**>(slot));
    auto* r = freshRecord<SEP_PARAM>(slot, separatorDefaults);
    PT_TAG tag;
    // These four words are required. If one is missing, Size and Sigma are not tried and the
    // record is dropped.
    bool ok = r != nullptr && pt_InitTag(&tag, io, "Separator", -1, nullptr) &&
              readLong(&tag, "Profile", &r->uProfile) && readLong(&tag, "Smooth", &r->uSmooth) &&
              readLong(&tag, "F-C", &r->uFC) && readLong(&tag, "Bright", &r->uBright);
    if (ok) {
        pt_ReadDOUBLE(&tag, "Size", -1, &r->dSize);  // optional: the defaults stay
        pt_ReadDOUBLE(&tag, "Sigma", -1, &r->dSigma);
    }
    return keepWhen(ok, slot);
}

// Serves both gamma file types. The channel count becomes the index of the tag, so a three-channel
// record is written under index 3 with Gamma keys 1, 2 and 3. A count outside 1 to 3 is refused
// before the tag is begun.
BOOL writeGamma(HPARAMIO io, void* slot)
{
    auto* r = static_cast<const GAMMA_PARAM*>(slotRecord(slot));
    PT_TAG tag;
    if (r == nullptr || r->channels < 1 || r->channels > 3 ||
        !pt_InitTag(&tag, io, "Gamma-Correction", int(r->channels), nullptr) ||
        !pt_WriteLONG(&tag, "Version", -1, kGammaVersion) || !pt_WriteLONG(&tag, "Mode", -1, LONG(r->mode)))
        return FALSE;
    for (uint32_t c = 0; c < r->channels; ++c)
        if (!pt_WriteDOUBLE(&tag, "Gamma", int(c + 1), r->gamma[c]))
            return FALSE;
    return TRUE;
}

// Fixes the channel count, so that the two-argument gammaDefaults fits the one-argument callback
// that freshRecord takes.
template <uint32_t Channels>
void gammaDefaultsOf(void* record)
{
    gammaDefaults(static_cast<GAMMA_PARAM*>(record), Channels);
}

// The channel count comes from the descriptor, not from the file: the one-channel reader asks for
// the tag with index 1, the three-channel reader for index 3. The loop ends at the first missing
// Gamma key, and the record is then dropped.
template <uint32_t Channels>
BOOL readGamma(HPARAMIO io, void* slot)
{
    auto* r = freshRecord<GAMMA_PARAM>(slot, gammaDefaultsOf<Channels>);
    PT_TAG tag;
    bool ok = r != nullptr && pt_InitTag(&tag, io, "Gamma-Correction", int(Channels), nullptr) &&
              readLong(&tag, "Mode", &r->mode);
    for (uint32_t c = 0; ok && c < Channels; ++c)
        ok = pt_ReadDOUBLE(&tag, "Gamma", int(c + 1), &r->gamma[c]) != FALSE;
    return keepWhen(ok, slot);
}

// Common part of the descriptors below. pfInitDesc runs first, and the name, extension and
// procedures are set on top of its result. With a null slot there is no record to work on, so the
// reader and writer are not assigned here.
void build(PARAMFILE_DESC* desc, void* slot, DWORD flag, const char* descName, const char* extension,
           PARAMFILEPROC writer, PARAMFILEPROC reader)
{
    pfInitDesc(desc, flag);
    desc->name = pfDescName(descName);
    desc->extension = extension;
    if (slot != nullptr) {
        desc->writer = writer;
        desc->reader = reader;
        desc->slot = slot;
    }
}

}  // namespace filter_files

// The slot must be the address of a RANK_PARAM pointer: it travels as void*, and the reader and
// writer cast it without a test. The other builders need their own record type in the same way.
void fltBuildRankDesc(PARAMFILE_DESC* desc, void* slot, DWORD flag, const char* descName)
{
    filter_files::build(desc, slot, flag, descName, "RNK", filter_files::writeRank, filter_files::readRank);
}

void fltBuildSigmaDesc(PARAMFILE_DESC* desc, void* slot, DWORD flag, const char* descName)
{
    filter_files::build(desc, slot, flag, descName, "SIG", filter_files::writeSigma, filter_files::readSigma);
}

void fltBuildDceDesc(PARAMFILE_DESC* desc, void* slot, DWORD flag, const char* descName)
{
    filter_files::build(desc, slot, flag, descName, "DCE", filter_files::writeDce, filter_files::readDce);
}

void fltBuildSeparatorDesc(PARAMFILE_DESC* desc, void* slot, DWORD flag, const char* descName)
{
    filter_files::build(desc, slot, flag, descName, "Sep", filter_files::writeSeparator,
                        filter_files::readSeparator);
}

// The record behind the slot should have one channel, since writeGamma takes the tag's index from
// the record while this reader asks for index 1.
void fltBuildGamma1Desc(PARAMFILE_DESC* desc, void* slot, DWORD flag, const char* descName)
{
    filter_files::build(desc, slot, flag, descName, "Ga1", filter_files::writeGamma, filter_files::readGamma<1>);
}

void fltBuildGamma3Desc(PARAMFILE_DESC* desc, void* slot, DWORD flag, const char* descName)
{
    filter_files::build(desc, slot, flag, descName, "Ga3", filter_files::writeGamma, filter_files::readGamma<3>);
}

}  // namespace imgproc
