// Frames, frame and stack properties, and the Z scale of stacks.
#include "buffer.h"
#include "kpx/properties.h"
#include "kpx/stacks.h"

#include <cmath>
#include <cstring>
#include <new>

namespace kpx {

namespace {

// Keeps the frame side of a buffer: the current frame, appended frames, per-frame page and Z
// values, and the Z scale of a stack. The exported functions resolve the buffer number with
// kpx::find on entry and fail with FALSE, 0 or -1 when it gives no buffer. Z positions are read
// through zOf, so a frame without a stored position counts as lying at its own index. The buffer's
// single zUnit applies to all of its frames. Values cross the interface as untyped memory, so the
// property number decides how many bytes are read or written.
constexpr int kFramePropertyPage = 1;
constexpr int kFramePropertyZ = 3;
constexpr int kStackPropertyZUnit = 9;

Frame* frameOf(Buffer* buffer, int frame)
{
    // The sign is tested before the cast to size_t, which would turn -1 into a huge index.
    if (buffer == nullptr || frame < 0 || size_t(frame) >= buffer->frames.size())
        return nullptr;
    return &buffer->frames[size_t(frame)];
}

double zOf(const Buffer& buffer, size_t frame)
{
    // The index is not checked here, so callers pass one below frames.size().
    const Frame& f = buffer.frames[frame];
    return f.zSet ? f.zPosition : double(frame);
}

// The factor that turns a value in unit `from` into one in unit `to`;
// false when the two cannot be compared.
bool unitFactor(const KPXUNIT& from, const KPXUNIT& to, double* factor)
{
    if (from.kind != to.kind || from.form != to.form)
        return false;
    if (from.kind == KPX_UNIT_PIXEL) {
        *factor = 1.0;
        return true;
    }
    // Units of a kind other than pixel and metre do not convert, even into themselves.
    if (from.kind != KPX_UNIT_METRE)
        return false;
    *factor = std::pow(10.0, double(from.exponent - to.exponent) * double(from.form));
    return true;
}

}  // namespace

}  // namespace kpx

using kpx::Buffer;

extern "C" BOOL bmpIsStack(WORD reference)
{
    Buffer* buffer = kpx::find(reference);
    return buffer != nullptr && buffer->frames.size() > 1 ? TRUE : FALSE;
}

extern "C" int bmpGetFrameCount(WORD reference)
{
    Buffer* buffer = kpx::find(reference);
    return buffer != nullptr ? int(buffer->frames.size()) : 0;
}

extern "C" int bmpGetFrame(WORD reference)
{
    Buffer* buffer = kpx::find(reference);
    return buffer != nullptr ? int(buffer->currentFrame) : -1;
}

extern "C" BOOL bmpSetFrame(WORD reference, int frame)
{
    Buffer* buffer = kpx::find(reference);
    // frameOf returns null for a missing buffer as well as for a bad index, so this one test
    // covers both.
    if (kpx::frameOf(buffer, frame) == nullptr)
        return FALSE;
    buffer->currentFrame = size_t(frame);
    return TRUE;
}

extern "C" BOOL bmpAppendFrame(WORD reference, int count)
{
    Buffer* buffer = kpx::find(reference);
    // The limit is checked against the frame total after the append, not just the added frames.
    if (buffer == nullptr || count < 1 || count > 0xFFFF ||
        !kpx::withinLimit(buffer->width, buffer->height, buffer->bytesPerPixel, buffer->frames.size() + size_t(count)))
        return FALSE;
    try {
        size_t first = buffer->frames.size();
        // The new frames are built complete and zeroed outside the buffer, so a failed allocation
        // leaves the stack as it was.
        std::vector<kpx::Frame> added(static_cast<size_t>(count));
        for (kpx::Frame& frame : added)
            frame.pixels.assign(buffer->frameBytes(), 0);
        // Reserving first means the pushes below need no further growth. It may move the existing
        // frames, so a Frame pointer taken earlier is no longer valid after an append.
        buffer->frames.reserve(first + added.size());
        for (kpx::Frame& frame : added)
            buffer->frames.push_back(std::move(frame));
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
    return TRUE;
}

extern "C" BOOL bmpGetFrameProp(WORD reference, int frame, int property, void* value)
{
    kpx::Frame* f = kpx::frameOf(kpx::find(reference), frame);
    if (f == nullptr || value == nullptr)
        return FALSE;
    if (property == kpx::kFramePropertyPage) {
        std::memcpy(value, &f->page, sizeof f->page);
        return TRUE;
    }
    if (property == kpx::kFramePropertyZ) {
        // Goes through zOf, so an unset frame reports its index: frame 4 reads 4.0. The caller
        // must provide room for a double.
        double z = kpx::zOf(*kpx::find(reference), size_t(frame));
        std::memcpy(value, &z, sizeof z);
        return TRUE;
    }
    return FALSE;
}

extern "C" BOOL bmpSetFrameProp(WORD reference, int frame, int property, const void* value)
{
    kpx::Frame* f = kpx::frameOf(kpx::find(reference), frame);
    if (f == nullptr || value == nullptr)
        return FALSE;
    if (property == kpx::kFramePropertyPage) {
        std::memcpy(&f->page, value, sizeof f->page);
        return TRUE;
    }
    if (property == kpx::kFramePropertyZ) {
        double z = 0;
        std::memcpy(&z, value, sizeof z);
        // An infinity or NaN would spread into the spacing that bmpGetStackScaleZ derives from the
        // positions.
        if (!std::isfinite(z))
            return FALSE;
        f->zPosition = z;
        f->zSet = true;
        return TRUE;
    }
    return FALSE;
}

extern "C" LONG bmpGetStackProp(WORD reference, int property, void* value)
{
    Buffer* buffer = kpx::find(reference);
    if (buffer == nullptr)
        return 0;
    // The Z unit is a structure and goes out only through `value`; the return is then just TRUE.
    // Other properties return their value directly as well, and 0 if never set.
    if (property == kpx::kStackPropertyZUnit) {
        if (value != nullptr)
            std::memcpy(value, &buffer->zUnit, sizeof buffer->zUnit);
        return TRUE;
    }
    auto it = buffer->stackValues.find(property);
    LONG v = it != buffer->stackValues.end() ? it->second : 0;
    if (value != nullptr)
        std::memcpy(value, &v, sizeof v);
    return v;
}

extern "C" BOOL bmpSetStackProp(WORD reference, int property, const void* value)
{
    Buffer* buffer = kpx::find(reference);
    if (buffer == nullptr || value == nullptr)
        return FALSE;
    if (property == kpx::kStackPropertyZUnit) {
        std::memcpy(&buffer->zUnit, value, sizeof buffer->zUnit);
        return TRUE;
    }
    LONG v = 0;
    std::memcpy(&v, value, sizeof v);
    buffer->stackValues[property] = v;
    return TRUE;
}

extern "C" BOOL bmpGetStackScaleZ(WORD reference, double* offset, double* spacing, KPXUNIT* unit)
{
    Buffer* buffer = kpx::find(reference);
    if (buffer == nullptr)
        return FALSE;
    size_t n = buffer->frames.size();
    double first = kpx::zOf(*buffer, 0);
    if (offset != nullptr)
        *offset = first;
    // The spacing is the mean over the whole stack, taken from the end frames only: positions 0, 2
    // and 10 give (10 - 0) / 2 = 5. A single frame has no distance to measure and gets 1.0.
    if (spacing != nullptr)
        *spacing = n > 1 ? (kpx::zOf(*buffer, n - 1) - first) / double(n - 1) : 1.0;
    if (unit != nullptr)
        *unit = buffer->zUnit;
    return TRUE;
}

extern "C" BOOL bmpGetXYAdaptedStackScaleZ(WORD reference, double* spacing)
{
    Buffer* buffer = kpx::find(reference);
    double z = 0;
    if (buffer == nullptr || spacing == nullptr || !bmpGetStackScaleZ(reference, nullptr, &z, nullptr))
        return FALSE;
    KPXUNIT xUnit{KPX_UNIT_PIXEL, 0, 1};
    int kind = 0;
    // An X unit that is absent, of another size or not binary counts as pixels. The reset is
    // needed because the call may have written to xUnit.
    if (kpxGetProperty(reference, KPX_PROPERTY_UNIT_X, &kind, &xUnit, sizeof xUnit) != int(sizeof xUnit) ||
        kind != KPX_PROP_BINARY)
        xUnit = KPXUNIT{KPX_UNIT_PIXEL, 0, 1};
    double factor = 1.0;
    // A spacing of 2 with Z exponent -6 and X exponent -9, both metres of form 1, becomes 2 * 10^3
    // = 2000. A pixel unit against a metre unit fails.
    if (!kpx::unitFactor(buffer->zUnit, xUnit, &factor))
        return FALSE;
    *spacing = z * factor;
    return TRUE;
}

extern "C" int bmpGetZOffsetArrayFromStack(WORD reference, double* positions, KPXUNIT* units, int flags)
{
    Buffer* buffer = kpx::find(reference);
    if (buffer == nullptr || positions == nullptr)
        return 0;
    int written = 0;
    for (size_t f = 0; f < buffer->frames.size(); ++f) {
        // With flags 0 only frames with a stored position are listed, packed without gaps, so an
        // entry's place is not its frame number. If only the last of three frames is set, to 7.5,
        // flags 0 yields 7.5 and other flags yield 0, 1, 7.5. Both arrays need room for the frame
        // count.
        if (flags == 0 && !buffer->frames[f].zSet)
            continue;
        positions[written] = kpx::zOf(*buffer, f);
        if (units != nullptr)
            units[written] = buffer->zUnit;
        ++written;
    }
    return written;
}
