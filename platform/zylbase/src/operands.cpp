// The operand buffers of image operations and the number of image buffers.
#include "zylbase/image_buffers.h"

#include "zylbase/image_properties.h"

#include <kpx/regions.h>
#include <win/profile.h>

#include <algorithm>

namespace zylbase {

namespace {

// Keeps the buffer numbers that operations work on in one process-wide record and reads the number
// of image buffers from the profile. The setters go through setOperand, which checks the range,
// while the getters return the stored number unchecked. sysIncrDestBuffer moves the destination on
// past protected buffers. The mask functions store nothing here and work on the mask word and
// table that bmpGetMask and bmpSetMask exchange.
constexpr int kDefaultImageCount = 16;
constexpr int kLargestImageCount = 254;

struct Operands {
    WORD display = KPX_NO_BUFFER;
    WORD destination = KPX_NO_BUFFER;
    WORD source = KPX_NO_BUFFER;
    WORD source2 = KPX_NO_BUFFER;
};

Operands& operands()
{
    static Operands state;
    return state;
}

// A buffer the workbench shows: 1 to the image count (0xFFFF clears).
bool validOperand(WORD buffer)
{
    // The count is read anew for each check, so a number stored earlier can lie above a count that
    // was lowered since.
    return buffer == KPX_NO_BUFFER || (buffer >= 1 && buffer <= opGetImageCount());
}

// The member pointer picks the field, so the four setters share one range check. A refused number
// leaves the old one in place.
BOOL setOperand(WORD Operands::*operand, WORD buffer)
{
    if (!validOperand(buffer))
        return FALSE;
    operands().*operand = buffer;
    return TRUE;
}

}  // namespace

}  // namespace zylbase

extern "C" int opGetImageCount(void)
{
    int count = int(GetPrivateProfileInt("System", "ImageBuffers", zylbase::kDefaultImageCount, "orvantix.ini"));
    // An entry of 0 gives 1 and an entry of 300 gives 254.
    return std::clamp(count, 1, zylbase::kLargestImageCount);
}

extern "C" int opGetCycleCount(void)
{
    return opGetImageCount();
}

extern "C" WORD opGetDisplay(void) { return zylbase::operands().display; }
extern "C" WORD opGetDest(void) { return zylbase::operands().destination; }
extern "C" WORD opGetSource(void) { return zylbase::operands().source; }
extern "C" WORD opGetSource2(void) { return zylbase::operands().source2; }

extern "C" BOOL opSetDisplay(WORD buffer) { return zylbase::setOperand(&zylbase::Operands::display, buffer); }
extern "C" BOOL opSetDest(WORD buffer) { return zylbase::setOperand(&zylbase::Operands::destination, buffer); }
extern "C" BOOL opSetSource(WORD buffer) { return zylbase::setOperand(&zylbase::Operands::source, buffer); }
extern "C" BOOL opSetSource2(WORD buffer) { return zylbase::setOperand(&zylbase::Operands::source2, buffer); }

extern "C" WORD sysIncrDestBuffer(int steps)
{
    zylbase::Operands& op = zylbase::operands();
    // Without a destination the search starts at the display buffer, and without either at 0, so
    // that the first step tries buffer 1.
    WORD start = op.destination != KPX_NO_BUFFER ? op.destination : op.display;
    int b = start == KPX_NO_BUFFER ? 0 : start;
    int count = opGetImageCount();
    for (int k = 0; k < steps; ++k) {
        // With 16 buffers, start 3 and buffer 4 protected, one step ends at 5. The range is tested
        // first, so protection is not asked for a number above the count.
        do {
            ++b;
        } while (b <= count && imgGetProtection(WORD(b)));
        // There is no wrap to 1, and the stored destination stays as it was.
        if (b > count)
            return KPX_NO_BUFFER;
    }
    // Reached with b at 0 when there was no start buffer and steps is 0 or less.
    if (b < 1)
        return KPX_NO_BUFFER;
    op.destination = WORD(b);
    return op.destination;
}

extern "C" WORD opGetMask(void)
{
    WORD mask = bmpGetMask(nullptr);
    return mask == KPX_NO_BUFFER ? mask : kpxBufferOf(mask);
}

extern "C" BOOL opGetMaskEnable(void)
{
    WORD mask = bmpGetMask(nullptr);
    // Bit 0x1000 set in the mask word means that the mask is switched off.
    return mask != KPX_NO_BUFFER && (mask & 0x1000) == 0 ? TRUE : FALSE;
}

extern "C" BOOL opSetMaskEnable(BOOL enable)
{
    // The table is read first and handed back, so switching the mask does not change it.
    DWORD table = 0;
    WORD mask = bmpGetMask(&table);
    return bmpSetMask(mask == KPX_NO_BUFFER ? mask : kpxBufferOf(mask), table, enable);
}

extern "C" BOOL opGetMaskInvert(void)
{
    DWORD table = 0;
    bmpGetMask(&table);
    return table == 1 ? TRUE : FALSE;
}
