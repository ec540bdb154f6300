// Spike and overflow removal: the dialog run, the silent run and the
// overflow removal alone.
#include <afx/module_state.h>
#include <kpx/types.h>
#include <pixutil/guards.h>
#include <pixutil/spikes.h>
#include <zylbase/image_buffers.h>

#include "library.h"
#include "scoped_buffer.h"
#include "spike_core.h"
#include "spike_dialog.h"
#include "spike_values.h"

namespace pixutil {
namespace {

// Runs spike and overflow removal from one image reference into another, with or without a dialog.
// Both entry points share one path: the dialog object holds the parameters even when it is not
// shown, its constructor brings the profile's values, and the caller's arguments then override
// them. A silent run processes at once. A modal run saves the settings and hands them back, and
// processes only when the dialog ended with kExecuteEnd.
constexpr int kKeepWidthOrDepth = 0x7FFFFFFF;
constexpr int kKeep = -1;
constexpr int kPlaceholderSide = 16;  // the temporary buffer takes the source's size when first processed
constexpr INT_PTR kExecuteEnd = 1389;

// Null or the keep value leaves what the profile gave. Width and depth have a keep value of their
// own, so -1 passed for them is taken as a value.
template <typename T>
void takeGiven(const int* given, int keep, T* value) {
    if (given != nullptr && *given != keep) *value = T(*given);
}

template <typename T>
void giveBack(int* target, T value) {
    if (target != nullptr) *target = int(value);
}

}  // namespace
}  // namespace pixutil

extern "C" int bmpxRemoveSpikes(unsigned source, unsigned destination, int* width, int* depth, int* detectionStep,
                                int* lower, int* upper, int* angleIncrement, int* flags) {
    using namespace pixutil;
    CAfxResourceScope resources(moduleInstance());
    const WORD sourceReference = WORD(source), destinationReference = WORD(destination);
    double minimum = 0, maximum = 0;
    if (imgIsBusy(kpxBufferOf(destinationReference)) || imgIsEmpty(kpxBufferOf(sourceReference)) ||
        !GetValueRange(kpxBufferOf(sourceReference), &minimum, &maximum))
        return 0;
    // Declared before the dialog, so that it outlives the object that holds its reference.
    const ScopedBuffer temporary(kPlaceholderSide, kPlaceholderSide, 1);
    if (temporary.buffer() == KPX_NO_BUFFER) return 0;
    CRemoveSpikesDlg dialog(sourceReference, temporary.buffer());
    SpikeParameters& values = dialog.values();
    // Must come before the thresholds are taken, since it overwrites the band: with a source range
    // of 12 to 240, lower -1 and upper 200 end as 12 to 200.
    dialog.SetValueRange(DWORD(minimum), DWORD(maximum));
    takeGiven(width, kKeepWidthOrDepth, &values.width);
    takeGiven(depth, kKeepWidthOrDepth, &values.depth);
    takeGiven(detectionStep, kKeep, &values.detectionStep);
    takeGiven(lower, kKeep, &values.lower);
    takeGiven(upper, kKeep, &values.upper);
    takeGiven(angleIncrement, kKeep, &values.angleIncrement);
    takeGiven(flags, kKeep, &values.flags);
    // Values that would keep the run going for ever are refused.
    if (SpikeRunEndless(values.flags, values.detectionStep, values.angleIncrement)) return 0;

    if (!(values.flags & BMPX_SPIKES_DIALOG)) return dialog.ExecuteInto(destinationReference);

    INT_PTR end = 0;
    {
        CBmpxSaveMonLayout layout;
        end = dialog.DoModal();
    }
    // Another end, such as Cancel, leaves the profile, the caller's variables and the destination
    // as they were.
    if (end != IDOK && end != kExecuteEnd) return int(end);
    SaveSpikeSettings(values);
    giveBack(width, values.width);
    giveBack(depth, values.depth);
    giveBack(detectionStep, values.detectionStep);
    giveBack(lower, values.lower);
    giveBack(upper, values.upper);
    giveBack(angleIncrement, values.angleIncrement);
    giveBack(flags, values.flags);
    if (end == kExecuteEnd) {
        dialog.ExecuteInto(destinationReference);
        opSetDisplay(kpxBufferOf(destinationReference));
    }
    return int(end);
}

extern "C" int bmpxAntiSpike(unsigned source, unsigned destination, int lower, int upper, int angleIncrement) {
    // Without the dialog bit the call runs silently and returns the processing's result.
    int flags = BMPX_SPIKES_OVERFLOWS;
    return bmpxRemoveSpikes(source, destination, nullptr, nullptr, nullptr, &lower, &upper, &angleIncrement, &flags);
}
