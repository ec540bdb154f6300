// Capabilities of the current source: their standard item types, one-value
// containers, the transfer mechanism and automatic feeding.
#include "zyltwain.h"
#include "messages.h"

#include <cstring>

namespace {

// Reads and writes settings of the current source as single values. GetOneValue and SetOneValue
// carry out the exchange through CallDSM and own the global memory it needs; the public calls
// convert between the 32-bit item and the caller's int or double, guided by the type table. The
// transfer mechanism and automatic feeding build on the same two helpers. A source has to be open
// for any of this to succeed.
bool inRange(TW_UINT16 value, TW_UINT16 low, TW_UINT16 high)
{
    return value >= low && value <= high;
}

}  // namespace

TW_UINT16 CBaseTwain::TWGetCapabilityType(TW_UINT16 c)
{
    // The transfer count is signed because -1 stands for any number of images.
    if (c == CAP_XFERCOUNT)
        return TWTY_INT16;
    if (inRange(c, 0x100, 0x103) || c == 0x1005 || c == 0x1006 || c == 0x1106 || c == 0x110C || c == 0x110E ||
        c == 0x1110 || c == 0x111A || inRange(c, 0x111C, 0x1120) || c == 0x1122 || inRange(c, 0x1126, 0x1128) ||
        inRange(c, 0x112A, 0x112C))
        return TWTY_UINT16;
    if (c == 0x1000)
        return TWTY_STR128;
    if (c == 0x1001)
        return TWTY_STR255;
    if (c == 0x1002 || c == 0x1003 || inRange(c, 0x1007, 0x100B) || c == 0x1100 || c == 0x1107 || c == 0x110D ||
        c == 0x111B)
        return TWTY_BOOL;
    if (c == 0x1004 || c == 0x1109)
        return TWTY_STR32;
    if (c == 0x1101 || c == 0x1103 || c == 0x1105 || c == 0x1108 || c == 0x110A || inRange(c, 0x1111, 0x1113) ||
        inRange(c, 0x1116, 0x1119) || c == 0x1121 || inRange(c, 0x1123, 0x1125))
        return TWTY_FIX32;
    if (c == 0x1104)
        return TWTY_UINT8;
    if (c == 0x1114)
        return TWTY_FRAME;
    // Matches no item type handled here: TWSetCapability refuses such a capability, and
    // TWGetCapability leaves the caller's value alone.
    return 99;
}

double CBaseTwain::TWFIX32ToFloat(TW_FIX32 value)
{
    // Only Whole carries the sign, and Frac always adds: -1.5 is Whole -2 with Frac 32768.
    return value.Whole + value.Frac / 65536.0;
}

TW_FIX32 CBaseTwain::TWFloatToFIX32(float value)
{
    // 1.25 becomes 81920, which splits into Whole 1 and Frac 16384. The value has to fit a signed
    // 16-bit whole part, or the conversion to TW_INT32 overflows.
    TW_INT32 v = TW_INT32(value * 65536.0 + 0.5);
    return TW_FIX32{TW_INT16(v >> 16), TW_UINT16(v & 0xFFFF)};
}

TW_UINT16 CBaseTwain::GetOneValue(TW_UINT16 capability, TW_ONEVALUE& value)
{
    // For a read the source allocates the container and the application frees it, hence the null
    // handle here.
    TW_CAPABILITY request{capability, TWON_ONEVALUE, nullptr};
    TW_UINT16 result = CallDSM(true, DG_CONTROL, DAT_CAPABILITY, MSG_GET, &request);
    if (result != TWRC_SUCCESS)
        return result;
    // The container is the source's answer: only a one-value container of
    // the right size is read.
    const auto* one = static_cast<const TW_ONEVALUE*>(GlobalLock(request.hContainer));
    bool readable = one != nullptr && request.ConType == TWON_ONEVALUE &&
                    GlobalSize(request.hContainer) >= sizeof(TW_ONEVALUE);
    if (readable)
        value = *one;
    GlobalUnlock(request.hContainer);
    GlobalFree(request.hContainer);
    return readable ? TW_UINT16(TWRC_SUCCESS) : TW_UINT16(TWRC_FAILURE);
}

TW_UINT16 CBaseTwain::SetOneValue(TW_UINT16 capability, TW_UINT16 type, TW_UINT32 item)
{
    // For a write the application allocates the container and frees it after the call, whatever
    // the source answered.
    TW_CAPABILITY request{capability, TWON_ONEVALUE, GlobalAlloc(GHND, sizeof(TW_ONEVALUE))};
    auto* one = static_cast<TW_ONEVALUE*>(GlobalLock(request.hContainer));
    if (one == nullptr) {
        GlobalFree(request.hContainer);
        Warning(m_hParent, TWMSG_NO_MEMORY, TWAIN_WARNING_FLAGS);
        return TWRC_FAILURE;
    }
    one->ItemType = type;
    one->Item = item;
    GlobalUnlock(request.hContainer);
    TW_UINT16 result = CallDSM(true, DG_CONTROL, DAT_CAPABILITY, MSG_SET, &request);
    GlobalFree(request.hContainer);
    return result;
}

TW_UINT16 CBaseTwain::TWGetCapability(TW_UINT16 capability, void* value)
{
    TW_ONEVALUE one{};
    if (GetOneValue(capability, one) != TWRC_SUCCESS)
        return TWRC_FAILURE;
    const TW_UINT16 type = TWGetCapabilityType(capability);
    // A differing item type still counts as success but writes nothing, so callers should preset
    // their value.
    if (one.ItemType != type || value == nullptr)
        return TWRC_SUCCESS;
    if (type == TWTY_BOOL) {
        *static_cast<int*>(value) = int(TW_UINT16(one.Item));
    } else if (type == TWTY_FIX32) {
        TW_FIX32 fix;
        // The item holds the two halves of the FIX32 as raw bits, so they are copied, not
        // converted.
        std::memcpy(&fix, &one.Item, sizeof fix);
        *static_cast<double*>(value) = TWFIX32ToFloat(fix);
    } else if (type == TWTY_UINT16 || type == TWTY_INT16) {
        // The types this library reads besides: the value as int.
        *static_cast<int*>(value) = type == TWTY_INT16 ? int(TW_INT16(one.Item)) : int(TW_UINT16(one.Item));
    }
    return TWRC_SUCCESS;
}

int CBaseTwain::TWSetCapability(TW_UINT16 capability, const void* value)
{
    // Decides what value must point to: a double for FIX32, an int for the other types accepted.
    // It must not be null for those.
    const TW_UINT16 type = TWGetCapabilityType(capability);
    TW_UINT32 item = 0;
    if (type == TWTY_FIX32) {
        TW_FIX32 fix = TWFloatToFIX32(float(*static_cast<const double*>(value)));
        std::memcpy(&item, &fix, sizeof fix);
    } else if (type == TWTY_BOOL || type == TWTY_UINT16 || type == TWTY_INT16) {
        // Only the low 16 bits go out: -1 is sent as 65535, which a signed reader turns back into
        // -1.
        item = TW_UINT16(*static_cast<const int*>(value));
    } else {
        return 1;
    }
    return SetOneValue(capability, type, item) == TWRC_SUCCESS ? 0 : 1;
}

TW_UINT16 CBaseTwain::TWXferMech(HWND window)
{
    TW_UINT16 result = SetOneValue(ICAP_XFERMECH, TWTY_UINT16, m_nTransferMode);
    if (result != TWRC_SUCCESS)
        Warning(window, TWMSG_TRANSFER_MODE, TWAIN_WARNING_FLAGS);
    return result;
}

// Reads a boolean capability and, when it is not TRUE, sets it and reads it
// again: 0 when it is TRUE, 1 otherwise.
int CBaseTwain::EnsureTrue(TW_UINT16 capability, HWND window, UINT readFailure)
{
    int on = 0;
    TW_ONEVALUE one{};
    if (GetOneValue(capability, one) != TWRC_SUCCESS) {
        // A message id of 0 keeps a failed first read silent.
        if (readFailure != 0)
            Warning(window, readFailure, TWAIN_WARNING_FLAGS);
        return 1;
    }
    on = TW_UINT16(one.Item);
    if (on == TRUE)
        return 0;
    // The result is not checked because the second read decides whether the source really took the
    // value.
    SetOneValue(capability, TWTY_BOOL, TRUE);
    if (GetOneValue(capability, one) != TWRC_SUCCESS)
        return 1;
    return TW_UINT16(one.Item) == TRUE ? 0 : 1;
}

int CBaseTwain::TWAutofeed(HWND window)
{
    // Cleared first, so every early return leaves feeding inactive.
    m_bAutofeedActive = FALSE;
    if (!m_bAutofeedWanted)
        return 0;
    // The feeder has to be enabled before automatic feeding can be. A source that cannot report a
    // feeder fails here without a message, whereas an unreadable CAP_AUTOFEED is reported.
    if (EnsureTrue(CAP_FEEDERENABLED, window, 0) != 0)
        return 1;
    if (EnsureTrue(CAP_AUTOFEED, window, TWMSG_AUTOFEED) != 0)
        return 1;
    m_bAutofeedActive = TRUE;
    return 0;
}

int CBaseTwain::TWAutofeedMenu(HWND window)
{
    return TWAutofeed(window);
}
