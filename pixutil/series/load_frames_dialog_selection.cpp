// The "Load Frames" dialog's modes, ranges and size line.
#include "load_frames_dialog_selection.h"

#include <pixutil/frame.h>

#include <cstdio>

namespace pixutil {
namespace load_frames_selection_local {

// Bit 0 outranks bits 1 to 3. These three sit at the positions of the modes' enum values, so `1u
// << mode` tests them directly.
constexpr DWORD kOnlySingle = 0x1;
constexpr DWORD kOfferBits = 0xE;
constexpr UINT kFramesText = 586;
constexpr UINT kBytesText = 591;
constexpr UINT kMegabytesText = 592;
constexpr ULONGLONG kShownInMegabytes = 1000000;
constexpr double kMegabyte = 1048576.0;

// The modes bits 4 to 7 force, in the order they are tested.
struct Forced {
    DWORD bits;
    DWORD mode;
};
// Order matters when several bits are set, and bit 0 counts as forcing Single just as bit 4 does.
constexpr Forced kForced[] = {{0x11, kLoadSingle}, {0x20, kLoadAll}, {0x40, kLoadList}, {0x80, kLoadRange}};

bool offers(const std::vector<DWORD>& offered, DWORD mode)
{
    for (DWORD m : offered)
        if (m == mode)
            return true;
    return false;
}

}  // namespace load_frames_selection_local

std::vector<DWORD> offeredLoadModes(DWORD mask)
{
    using namespace load_frames_selection_local;
    if (mask & kOnlySingle)
        return {kLoadSingle};
    // A mask without offer bits falls back to all three, so the result is never empty, which
    // initialLoadMode needs for its `front()`. Mask 0x44 gives only List; 0x40 gives All, List and
    // Range.
    const DWORD bits = (mask & kOfferBits) ? (mask & kOfferBits) : kOfferBits;
    std::vector<DWORD> modes;
    for (DWORD mode : {kLoadAll, kLoadList, kLoadRange})
        if (bits & (1u << mode))
            modes.push_back(mode);
    return modes;
}

DWORD initialLoadMode(DWORD mask, DWORD saved, const std::vector<DWORD>& offered)
{
    using namespace load_frames_selection_local;
    // A forced mode that is not offered is passed over and the later entries still get their turn.
    // With mask 0x4E, List is offered and 0x40 picks it, whatever was saved.
    for (const Forced& f : kForced)
        if (mask & f.bits)
            // A forced mode the box does not offer could never be left again.
            if (offers(offered, f.mode))
                return f.mode;
    return offers(offered, saved) ? saved : offered.front();
}

// Only sets marks and clears none, so earlier choices stay unless the caller resets them.
void chooseFrameRange(std::vector<BYTE>& chosen, DWORD first, DWORD step, DWORD last)
{
    // Frame numbers start at 1; 0 would wrap around in `first - 1`.
    if (first == 0)
        return;
    if (step == 0 || first == last) {
        if (first - 1 < chosen.size())
            chosen[first - 1] = 1;
        return;
    }
    // The 64-bit index keeps a large step from wrapping back to low frames. First 2, step 3, last
    // 9 marks indices 1, 4 and 7, which are frames 2, 5 and 8.
    for (ULONGLONG index = first - 1; index <= ULONGLONG(last) - 1 && index < chosen.size(); index += step)
        chosen[size_t(index)] = 1;
}

ULONGLONG loadedFrameBytes(const tagMUTLDIMENSIONINFO& frame)
{
    const ULONGLONG bytesPerPixel = frame.dwBitsPerPixel < 16 ? 1 : frame.dwBitsPerPixel / 8;
    // Widening the first factor makes the whole product 64-bit. 640 x 480 at 24 bits gives 921600.
    return ULONGLONG(frame.dwWidth) * frame.dwHeight * bytesPerPixel;
}

std::string chosenFramesText(DWORD chosenCount, DWORD pageCount, ULONGLONG bytes)
{
    using namespace load_frames_selection_local;
    char text[200];
    std::snprintf(text, sizeof text, "%u/%u %s (", unsigned(chosenCount), unsigned(pageCount),
        bmpxLoadString(kFramesText));
    std::string line = text;
    // The limit is decimal but the divisor binary, so 1000000 bytes read as 0.95.
    if (bytes >= kShownInMegabytes)
        std::snprintf(text, sizeof text, "%1.2lf %s)", double(bytes) / kMegabyte, bmpxLoadString(kMegabytesText));
    else
        std::snprintf(text, sizeof text, "%lu %s)", static_cast<unsigned long>(bytes), bmpxLoadString(kBytesText));
    return line + text;
}

bool chosenFramesAgree(const std::vector<BYTE>& chosen, const tagMUTLDIMENSIONINFO* frames)
{
    // The first chosen frame is the model for the rest; with none or one chosen the answer is
    // true. `frames` must reach every chosen index.
    const tagMUTLDIMENSIONINFO* model = nullptr;
    for (size_t i = 0; i < chosen.size(); ++i) {
        if (!chosen[i])
            continue;
        const tagMUTLDIMENSIONINFO& f = frames[i];
        if (model == nullptr)
            model = &f;
        else if (f.dwWidth != model->dwWidth || f.dwHeight != model->dwHeight ||
            f.dwBitsPerPixel != model->dwBitsPerPixel)
            return false;
    }
    return true;
}

}  // namespace pixutil
