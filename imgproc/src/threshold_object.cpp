/*
 * Holds the threshold object: a head with the common values and an array of phase records, each a
 * fixed head followed by its bounds. Records are reached through phaseAt, lows and highs, since
 * their size depends on the channel count. cthrResize makes and resizes the array, for cthrCreate
 * as well as for later changes of the count. The object owns its name and those of its phases, so
 * code that drops or overwrites a name must free it.
 */
#include "threshold_internal.h"

#include <kpx/overlays.h>
#include <zylutil/messages.h>
#include <zylutil/record_array.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

// A phase record: this head, then a low and a high bound per channel.
struct ThrPhaseHead {
    COLORREF colour;
    UINT type;
    // A malloc copy owned by the record; null means the phase has no name.
    char* name;
};

struct tagTHRESHOLD {
    UINT attribute = 1;
    UINT locked = 0;
    UINT channels = 1;
    // Not necessarily the number of records: shrinking without force leaves more records than
    // phases, and a failed allocation can leave fewer. Code that walks the phases takes the
    // smaller of the two.
    UINT phases = 0;
    char* name = nullptr;
    HRECARRAY records = nullptr;
};

namespace threshold_object_local {

// More channels than any colour model has are refused: the record size
// stays small and far from overflow.
constexpr UINT kMaxChannels = 1024;

UINT recordSize(UINT channels)
{
    // With a 16-byte head, as in a 64-bit build, three channels give 16 + 48 = 64 bytes.
    return UINT(sizeof(ThrPhaseHead) + 2 * sizeof(double) * channels);
}

// Callers take null as "no such phase" and rely on this for a null object too.
ThrPhaseHead* phaseAt(HTHRESHOLD h, UINT p)
{
    return h == nullptr ? nullptr : static_cast<ThrPhaseHead*>(fraGetPtr(h->records, p));
}

double* lows(ThrPhaseHead* head)
{
    return reinterpret_cast<double*>(head + 1);
}

double* highs(ThrPhaseHead* head, UINT channels)
{
    // All low bounds come first, then all high bounds, so channels must be the object's own count
    // or the pointer lands on the wrong values.
    return lows(head) + channels;
}

char* copyName(const char* s)
{
    size_t n = std::strlen(s);
    auto* c = static_cast<char*>(std::malloc(n + 1));
    if (c != nullptr)
        std::memcpy(c, s, n + 1);
    return c;
}

void copyOut(char* buffer, UINT size, const char* text)
{
    // A buffer of one byte or less is left untouched, so callers clear theirs first. Longer text
    // is cut: size 5 turns "phase1" into "phas".
    if (buffer == nullptr || size <= 1 || text == nullptr)
        return;
    size_t n = std::min<size_t>(std::strlen(text), size - 1);
    std::memcpy(buffer, text, n);
    buffer[n] = 0;
}

void initRecord(HTHRESHOLD h, UINT p, int colourEntry, UINT type)
{
    ThrPhaseHead* head = phaseAt(h, p);
    // The mask wraps the entry into 0 to 15, so phase 7 with entry 16 gets colour 0.
    head->colour = ovlGetColorRef(colourEntry & 15);
    head->type = type;
    double* high = highs(head, h->channels);
    for (UINT c = 0; c < h->channels; ++c)
        high[c] = 127.0;
}

}  // namespace threshold_object_local

namespace imgproc {

LONG roundValue(double value)
{
    // NaN is the one value that differs from itself.
    if (!(value == value))
        return 0;
    double r = value + 0.5;
    // The limits are tested before the cast because converting an out-of-range double to an
    // integer is undefined.
    if (r >= 2147483647.0)
        return 2147483647;
    if (r <= -2147483648.0)
        return -2147483647 - 1;
    return LONG(r);
}

UINT cthrRecordCount(HTHRESHOLD h)
{
    UINT n = 0;
    // Giving 0 for a null object lets callers ask for the count before they test the handle.
    if (h == nullptr || !fraGetInfo(h->records, &n, nullptr))
        return 0;
    return n;
}

BOOL cthrResize(HTHRESHOLD h, UINT n, BOOL force)
{
    namespace local = threshold_object_local;
    if (h == nullptr)
        return FALSE;
    if (h->records == nullptr) {
        // A first allocation has at least one record, and the phase count is raised to match: n =
        // 0 gives one phase.
        UINT count = std::max(1u, n);
        h->records = fraAlloc(count, local::recordSize(h->channels));
        h->phases = count;
        if (h->records == nullptr)
            return FALSE;
        for (UINT p = 0; p < count; ++p)
            local::initRecord(h, p, int(p) + 9, h->attribute);
        return TRUE;
    }
    UINT old = cthrRecordCount(h);
    h->phases = n;
    // Without force a smaller count keeps the records and their contents. Going from 5 to 3 leaves
    // 5 records, and going back to 5 shows the old last two again.
    if (!force && n <= old)
        return TRUE;
    // The names must go before the array shrinks, or the pointers to them would be lost. Counting
    // down with p - 1 keeps the unsigned index from wrapping at 0.
    for (UINT p = old; p > n; --p) {
        ThrPhaseHead* head = local::phaseAt(h, p - 1);
        std::free(head->name);
        head->name = nullptr;
    }
    if (!fraReAlloc(h->records, n))
        return FALSE;
    // Just the added records are initialised; the others keep their values.
    for (UINT p = old; p < n; ++p)
        local::initRecord(h, p, int(p) + 9, h->attribute);
    return TRUE;
}

BOOL cthrSwapPhases(HTHRESHOLD h, UINT i, UINT j)
{
    ThrPhaseHead* a = threshold_object_local::phaseAt(h, i);
    ThrPhaseHead* b = threshold_object_local::phaseAt(h, j);
    if (a == nullptr || b == nullptr)
        return FALSE;
    // memcpy must not be given the same record as source and target.
    if (i == j)
        return TRUE;
    UINT size = threshold_object_local::recordSize(h->channels);
    std::vector<unsigned char> keep(size);
    // The name pointers move with the bytes, so each string keeps exactly one owner and none is
    // copied or freed.
    std::memcpy(keep.data(), a, size);
    std::memcpy(a, b, size);
    std::memcpy(b, keep.data(), size);
    return TRUE;
}

BOOL cthrRemoveInactive(HTHRESHOLD h, UINT* selected)
{
    namespace local = threshold_object_local;
    UINT records = cthrRecordCount(h);
    if (h == nullptr || h->records == nullptr)
        return FALSE;
    UINT count = std::min(h->phases, records);
    UINT kept = 0;
    // This value stays when the selected phase is itself removed, which puts the selection at or
    // beyond the new count.
    UINT newSelected = count;
    for (UINT p = 0; p < count; ++p) {
        if ((local::phaseAt(h, p)->type & THR_PHASE_ACTIVE) == 0)
            continue;
        if (selected != nullptr && *selected == p)
            newSelected = kept;
        // kept is at most p, so an active phase moves down over inactive ones and the order holds.
        // With phases 0 and 2 active and 2 selected, phase 2 swaps into place 1 and the selection
        // becomes 1.
        cthrSwapPhases(h, kept, p);
        ++kept;
    }
    if (selected != nullptr && *selected < count)
        *selected = newSelected;
    // The swaps have gathered the removed phases at the end. Their records survive the unforced
    // resize below, so their names are freed here.
    for (UINT p = kept; p < count; ++p) {
        ThrPhaseHead* head = local::phaseAt(h, p);
        std::free(head->name);
        head->name = nullptr;
    }
    return cthrResize(h, kept, FALSE);
}

}  // namespace imgproc

extern "C" HTHRESHOLD cthrCreate(UINT phases, UINT channels)
{
    namespace local = threshold_object_local;
    if (channels > local::kMaxChannels)
        return nullptr;
    // calloc runs no constructor, so the initial values in the struct do not apply. Attribute and
    // channels are set by hand; the rest starts as zero or null.
    auto* h = static_cast<tagTHRESHOLD*>(std::calloc(1, sizeof(tagTHRESHOLD)));
    if (h == nullptr) {
        OutOfMemoryError();
        return nullptr;
    }
    h->attribute = 1;
    h->channels = std::max(1u, channels);
    if (!imgproc::cthrResize(h, phases, FALSE)) {
        OutOfMemoryError();
        cthrDestroy(&h);
        return nullptr;
    }
    // Replaces the colours cthrResize gave: entry i + 10 here, i + 9 there. With phases = 0 the
    // loop does nothing and the single record keeps the values from cthrResize.
    for (UINT i = 0; i < phases; ++i) {
        ThrPhaseHead* head = local::phaseAt(h, i);
        head->colour = ovlGetColorRef(int(i + 10) & 15);
        head->type = 1;
        double* low = local::lows(head);
        double* high = local::highs(head, h->channels);
        for (UINT c = 0; c < h->channels; ++c) {
            low[c] = 0.0;
            high[c] = 127.0;
        }
    }
    return h;
}

extern "C" void cthrDestroy(HTHRESHOLD* ph)
{
    if (ph == nullptr || *ph == nullptr)
        return;
    HTHRESHOLD h = *ph;
    if (h->records != nullptr) {
        // Goes by records, not by the phase count, because records beyond the count can still own
        // names.
        UINT n = imgproc::cthrRecordCount(h);
        for (UINT p = 0; p < n; ++p)
            std::free(threshold_object_local::phaseAt(h, p)->name);
        fraFree(&h->records);
    }
    std::free(h->name);
    std::free(h);
    *ph = nullptr;
}

extern "C" BOOL cthrSetCount(HTHRESHOLD h, UINT n)
{
    // The lock is tested here and not in cthrResize, so cthrRemoveInactive can still lower the
    // count of a locked object.
    if (h == nullptr || h->locked != 0)
        return FALSE;
    return imgproc::cthrResize(h, n, TRUE);
}

extern "C" BOOL cthrGetInfo(HTHRESHOLD h, UINT* phases, UINT* attribute, char* name, UINT nameSize, UINT* channels,
                            UINT* locked)
{
    // The outputs are cleared before the first test, so a caller that ignores FALSE sees zeros and
    // an empty name.
    if (phases != nullptr)
        *phases = 0;
    if (attribute != nullptr)
        *attribute = 0;
    if (name != nullptr && nameSize > 0)
        std::memset(name, 0, nameSize);
    if (channels != nullptr)
        *channels = 0;
    if (locked != nullptr)
        *locked = 0;
    UINT records = imgproc::cthrRecordCount(h);
    if (h == nullptr || records == 0)
        return FALSE;
    if (phases != nullptr)
        *phases = std::min(h->phases, records);
    if (attribute != nullptr)
        *attribute = h->attribute;
    threshold_object_local::copyOut(name, nameSize, h->name);
    if (channels != nullptr)
        *channels = h->channels;
    if (locked != nullptr)
        *locked = h->locked;
    return TRUE;
}

extern "C" BOOL cthrGetPhase(HTHRESHOLD h, UINT phase, double* low, double* high, UINT count, COLORREF* colour,
                             char* name, UINT nameSize)
{
    namespace local = threshold_object_local;
    // count must not exceed the caller's arrays, since they are cleared before it is compared with
    // the object's channels.
    for (UINT c = 0; c < count; ++c) {
        if (low != nullptr)
            low[c] = 0.0;
        if (high != nullptr)
            high[c] = 0.0;
    }
    if (colour != nullptr)
        *colour = 0;
    if (name != nullptr && nameSize > 0)
        name[0] = 0;
    ThrPhaseHead* head = local::phaseAt(h, phase);
    if (head == nullptr)
        return FALSE;
    // count matters just when bounds are asked for; with both pointers null it may differ from the
    // channel count.
    if ((low != nullptr || high != nullptr) && count != h->channels)
        return FALSE;
    if (low != nullptr)
        std::memcpy(low, local::lows(head), sizeof(double) * count);
    if (high != nullptr)
        std::memcpy(high, local::highs(head, h->channels), sizeof(double) * count);
    if (colour != nullptr)
        *colour = head->colour;
    local::copyOut(name, nameSize, head->name != nullptr ? head->name : "");
    return TRUE;
}

extern "C" BOOL cthrSetPhase(HTHRESHOLD h, UINT phase, const double* low, const double* high, UINT count, int colour,
                             const char* name)
{
    namespace local = threshold_object_local;
    ThrPhaseHead* head = local::phaseAt(h, phase);
    if (head == nullptr)
        return FALSE;
    // Tested before anything is written, so a wrong count leaves the phase as it was.
    if ((low != nullptr || high != nullptr) && count != h->channels)
        return FALSE;
    if (low != nullptr)
        std::memcpy(local::lows(head), low, sizeof(double) * count);
    if (high != nullptr)
        std::memcpy(local::highs(head, h->channels), high, sizeof(double) * count);
    // Setting both bounds resets the type word to its active bit. Setting one bound, or just a
    // colour or name, keeps the other bits.
    if (low != nullptr && high != nullptr)
        head->type &= THR_PHASE_ACTIVE;
    // A negative colour means "keep the present one".
    if (colour >= 0)
        head->colour = COLORREF(colour);
    // Null keeps the name and an empty string removes it. The copy is made before the old name is
    // freed, so that name survives a failed allocation.
    if (name != nullptr) {
        char* copy = nullptr;
        if (name[0] != 0 && (copy = local::copyName(name)) == nullptr)
            return FALSE;
        std::free(head->name);
        head->name = copy;
    }
    return TRUE;
}

extern "C" BOOL cthrGetPhaseType(HTHRESHOLD h, UINT phase, UINT* type)
{
    if (type != nullptr)
        *type = 0;
    ThrPhaseHead* head = threshold_object_local::phaseAt(h, phase);
    if (head == nullptr)
        return FALSE;
    if (type != nullptr)
        *type = head->type;
    return TRUE;
}

extern "C" BOOL cthrSetPhaseType(HTHRESHOLD h, UINT phase, UINT type)
{
    ThrPhaseHead* head = threshold_object_local::phaseAt(h, phase);
    if (head == nullptr)
        return FALSE;
    head->type = type;
    return TRUE;
}

extern "C" BOOL cthrSetAttrib(HTHRESHOLD h, UINT attribute, const char* name)
{
    if (h == nullptr)
        return FALSE;
    // Existing phases keep their type words; cthrResize gives the attribute to records it adds
    // later.
    h->attribute = attribute;
    if (name != nullptr) {
        // An empty name is stored as an empty string here, while cthrSetPhase turns it into null.
        char* copy = threshold_object_local::copyName(name);
        if (copy == nullptr)
            return FALSE;
        std::free(h->name);
        h->name = copy;
    }
    return TRUE;
}

extern "C" UINT cthrLockPhaseCount(HTHRESHOLD h, UINT lock)
{
    if (h == nullptr)
        return 0;
    // The previous value is returned so that a caller can lock for a while and then restore it.
    UINT previous = h->locked;
    h->locked = lock;
    return previous;
}

extern "C" HTHRESHOLD cthrDuplicate(HTHRESHOLD h, int phase, UINT channels)
{
    namespace local = threshold_object_local;
    UINT records = imgproc::cthrRecordCount(h);
    if (h == nullptr || records == 0)
        return nullptr;
    UINT count = std::min(h->phases, records);
    // A single phase is tested against the records, so one beyond the current count can still be
    // copied.
    if (phase >= 0 && UINT(phase) >= records)
        return nullptr;
    UINT first = phase >= 0 ? UINT(phase) : 0;
    UINT n = phase >= 0 ? 1 : count;
    // channels = 0 keeps the source's channels and copies the bounds. With another value the
    // bounds stay at the 0 and 127 from cthrCreate, even if the number is the same.
    HTHRESHOLD copy = cthrCreate(n, channels == 0 ? h->channels : channels);
    if (copy == nullptr)
        return nullptr;
    // cthrCreate makes one phase even for n = 0, so an empty source needs its count put back.
    copy->phases = n;
    for (UINT i = 0; i < n; ++i) {
        ThrPhaseHead* from = local::phaseAt(h, first + i);
        ThrPhaseHead* to = local::phaseAt(copy, i);
        to->colour = from->colour;
        to->type = from->type;
        // The copy needs its own string, as both objects free their names.
        if (from->name != nullptr && (to->name = local::copyName(from->name)) == nullptr) {
            cthrDestroy(&copy);
            return nullptr;
        }
        // The low and high bounds lie side by side, so one copy of twice the channel count takes
        // both.
        if (channels == 0)
            std::memcpy(local::lows(to), local::lows(from), 2 * sizeof(double) * h->channels);
    }
    copy->attribute = h->attribute;
    copy->locked = h->locked;
    if (h->name != nullptr && !cthrSetAttrib(copy, h->attribute, h->name)) {
        cthrDestroy(&copy);
        return nullptr;
    }
    return copy;
}
