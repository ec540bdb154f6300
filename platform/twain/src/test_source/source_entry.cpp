// The test source's entry: its identity, its states (4 open, 5 enabled, 6
// transfer ready, 7 transferring), its capabilities and its transfers. A
// triplet out of order fails with TWCC_SEQERROR.
#include "test_source.h"

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>

namespace twaintestsource {

namespace {

// Runs the source as a state machine over one shared Source object. DS_Entry routes a triplet by
// its group to control or image, whose handlers check state and argument before acting. Opening
// leads from state 3 to 4 and enabling to 5; the posted message handed back through processEvent
// leads to 6, a transfer to 7, and endTransfer back to 6 or 5. Failures go through fail, which
// keeps a condition code for status to fetch. The pictures come from the pattern functions,
// numbered by imagesMade.
struct Source {
    // State 3 means not open; closing returns here.
    int state = 3;
    TW_UINT16 condition = TWCC_SUCCESS;
    Settings settings;
    ImageKind kind;
    int xferMech = TWSX_NATIVE;
    int xferCount = 1;
    bool feederEnabled = false;
    bool autoFeed = false;
    int imagesMade = 0;      // since the source was opened
    int pending = 0;         // images of the announced transfer not yet ended
    int announcementsLeft = 0;
    HWND parent = nullptr;
    UINT eventMessage = 0;
    // Holds the complete image while its strips are handed out. Being non-empty in state 7 is what
    // tells memoryTransfer that a further call is in order.
    std::vector<uint8_t> strips;  // the memory transfer in progress
    // Bytes of strips already handed out; it advances by whole rows.
    size_t stripOffset = 0;
    std::string fileName;
};

Source& source()
{
    // One instance serves the whole library, so there can be only one open connection at a time.
    static Source instance;
    return instance;
}

TW_UINT16 fail(TW_UINT16 condition)
{
    // The return code says only that something failed. The reason waits here until a status
    // request reads it, and a later failure overwrites it.
    source().condition = condition;
    return TWRC_FAILURE;
}

TW_UINT16 sequenceError()
{
    return fail(TWCC_SEQERROR);
}

const LPARAM kEventCookie = 0x54535243;  // tells our messages from others

void fillIdentity(TW_IDENTITY& identity)
{
    std::memset(&identity, 0, sizeof identity);
    identity.Version.MajorNum = 1;
    identity.Version.MinorNum = 0;
    identity.Version.Language = TWLG_USA;
    identity.Version.Country = TWCY_USA;
    std::strcpy(identity.Version.Info, "Orvantix test source 1.0");
    identity.ProtocolMajor = 1;
    identity.ProtocolMinor = 9;
    identity.SupportedGroups = DG_CONTROL | DG_IMAGE;
    std::strcpy(identity.Manufacturer, "Orvantix");
    std::strcpy(identity.ProductFamily, "Test sources");
    std::strcpy(identity.ProductName, "Orvantix Test Source");
}

// ---- capabilities ----------------------------------------------------------

struct CapabilityValue {
    TW_UINT16 type;
    TW_UINT32 item;
};

TW_FIX32 toFix32(double value)
{
    // Scales to 1/65536 steps and rounds to the nearest, then splits the number into its halves:
    // 2.54 becomes 166461, that is Whole 2 and Frac 35389.
    TW_INT32 v = TW_INT32(value * 65536.0 + 0.5);
    return TW_FIX32{TW_INT16(v >> 16), TW_UINT16(v & 0xFFFF)};
}

double fromFix32(TW_UINT32 item)
{
    TW_FIX32 fix;
    // A capability item carries the two halves of the fixed-point number as raw bits, so they are
    // copied and not converted as an integer. fix32Item does the reverse.
    std::memcpy(&fix, &item, sizeof fix);
    return fix.Whole + fix.Frac / 65536.0;
}

TW_UINT32 fix32Item(double value)
{
    TW_FIX32 fix = toFix32(value);
    TW_UINT32 item = 0;
    std::memcpy(&item, &fix, sizeof fix);
    return item;
}

bool currentValue(TW_UINT16 capability, CapabilityValue& value)
{
    // This switch also serves setValue as the list of supported capabilities and their item types.
    // A new capability needs a case here as well as there, or setting it fails with TWCC_BADCAP.
    const Source& s = source();
    switch (capability) {
    // The casts through 16 bits keep a count of -1 as 0x0000FFFF instead of spreading its sign
    // over the upper half.
    case CAP_XFERCOUNT: value = {TWTY_INT16, TW_UINT32(TW_UINT16(TW_INT16(s.xferCount)))}; return true;
    case ICAP_XFERMECH: value = {TWTY_UINT16, TW_UINT32(s.xferMech)}; return true;
    case ICAP_PIXELTYPE: value = {TWTY_UINT16, TW_UINT32(s.kind.pixelType)}; return true;
    case ICAP_BITDEPTH: value = {TWTY_UINT16, TW_UINT32(s.kind.bitDepth)}; return true;
    case ICAP_UNITS: value = {TWTY_UINT16, TW_UINT32(s.kind.units)}; return true;
    case ICAP_PIXELFLAVOR: value = {TWTY_UINT16, TW_UINT32(s.kind.flavour)}; return true;
    case ICAP_COMPRESSION: value = {TWTY_UINT16, TWCP_NONE}; return true;
    case ICAP_XRESOLUTION: value = {TWTY_FIX32, fix32Item(s.kind.xResolution)}; return true;
    case ICAP_YRESOLUTION: value = {TWTY_FIX32, fix32Item(s.kind.yResolution)}; return true;
    case CAP_FEEDERENABLED: value = {TWTY_BOOL, TW_UINT32(s.feederEnabled)}; return true;
    case CAP_AUTOFEED: value = {TWTY_BOOL, TW_UINT32(s.autoFeed)}; return true;
    default: return false;
    }
}

int defaultDepth(int pixelType)
{
    switch (pixelType) {
    case TWPT_BW: return 1;
    case TWPT_RGB: return 24;
    default: return 8;
    }
}

bool depthFits(int pixelType, int depth)
{
    switch (pixelType) {
    case TWPT_BW: return depth == 1;
    case TWPT_GRAY: return depth == 8 || depth == 16;
    case TWPT_RGB: return depth == 24 || depth == 48;
    case TWPT_PALETTE: return depth == 8;
    default: return false;
    }
}

TW_UINT16 setValue(TW_UINT16 capability, const TW_ONEVALUE& value)
{
    Source& s = source();
    CapabilityValue current{};
    // The lookup settles two things at once: whether the capability is known and which item type
    // the request must have.
    if (!currentValue(capability, current))
        return fail(TWCC_BADCAP);
    if (value.ItemType != current.type)
        return fail(TWCC_BADVALUE);
    const TW_UINT32 item = value.Item;
    switch (capability) {
    case CAP_XFERCOUNT: {
        // Only the low 16 bits count and are read as signed, so 0xFFFF means -1. Zero and anything
        // below -1 are refused.
        int count = TW_INT16(TW_UINT16(item));
        if (count == 0 || count < -1)
            return fail(TWCC_BADVALUE);
        s.xferCount = count;
        return TWRC_SUCCESS;
    }
    case ICAP_XFERMECH:
        // The mechanisms native, file and memory are numbered 0 to 2 and the item is unsigned, so
        // one comparison is enough.
        if (item > TWSX_MEMORY)
            return fail(TWCC_BADVALUE);
        s.xferMech = int(item);
        return TWRC_SUCCESS;
    case ICAP_PIXELTYPE:
        if (item > TWPT_PALETTE)
            return fail(TWCC_BADVALUE);
        s.kind.pixelType = int(item);
        // The depth is reset with the type so that the pair stays one that depthFits accepts.
        // Choosing grey after 48-bit RGB gives 8 bits; an application that wants 16 must set the
        // depth after the type.
        s.kind.bitDepth = defaultDepth(s.kind.pixelType);
        return TWRC_SUCCESS;
    case ICAP_BITDEPTH:
        if (!depthFits(s.kind.pixelType, int(item)))
            return fail(TWCC_BADVALUE);
        s.kind.bitDepth = int(item);
        return TWRC_SUCCESS;
    case ICAP_UNITS:
        if (item != TWUN_INCHES && item != TWUN_CENTIMETERS && item != TWUN_PIXELS)
            return fail(TWCC_BADVALUE);
        s.kind.units = int(item);
        return TWRC_SUCCESS;
    case ICAP_PIXELFLAVOR:
        if (item > TWPF_VANILLA)
            return fail(TWCC_BADVALUE);
        s.kind.flavour = int(item);
        return TWRC_SUCCESS;
    case ICAP_COMPRESSION:
        return item == TWCP_NONE ? TW_UINT16(TWRC_SUCCESS) : fail(TWCC_BADVALUE);
    case ICAP_XRESOLUTION:
    case ICAP_YRESOLUTION: {
        double dpi = fromFix32(item);
        // Both limits are included, and a refused value leaves the old resolution in place.
        if (!(dpi >= 1 && dpi <= 9600))
            return fail(TWCC_BADVALUE);
        (capability == ICAP_XRESOLUTION ? s.kind.xResolution : s.kind.yResolution) = dpi;
        return TWRC_SUCCESS;
    }
    case CAP_FEEDERENABLED:
        // A feeder that refuses stays off; the request itself is answered.
        s.feederEnabled = item != 0 && !s.settings.refuseFeeder;
        // Success means the feeder ended up as requested. With a refusing feeder, a request for on
        // gives TWCC_BADVALUE, while a request for off still succeeds.
        return s.feederEnabled == (item != 0) ? TW_UINT16(TWRC_SUCCESS) : fail(TWCC_BADVALUE);
    case CAP_AUTOFEED:
        // Automatic feeding can be turned on only once the feeder is on, so the order of the two
        // requests matters.
        if (item != 0 && !s.feederEnabled)
            return fail(TWCC_SEQERROR);
        s.autoFeed = item != 0;
        return TWRC_SUCCESS;
    default:
        return fail(TWCC_BADCAP);
    }
}

TW_UINT16 capability(TW_UINT16 message, TW_MEMREF data)
{
    Source& s = source();
    auto* request = static_cast<pTW_CAPABILITY>(data);
    if (request == nullptr)
        return fail(TWCC_BADVALUE);
    switch (message) {
    case MSG_GET:
    case MSG_GETCURRENT:
    case MSG_GETDEFAULT: {
        if (s.state < 4)
            return sequenceError();
        CapabilityValue current{};
        if (!currentValue(request->Cap, current))
            return fail(TWCC_BADCAP);
        // The container passes to the caller with the reply, and the caller frees it after
        // reading. It is released here only if it could not be locked.
        HGLOBAL container = GlobalAlloc(GHND, sizeof(TW_ONEVALUE));
        auto* one = static_cast<pTW_ONEVALUE>(GlobalLock(container));
        if (one == nullptr) {
            GlobalFree(container);
            return fail(TWCC_LOWMEMORY);
        }
        one->ItemType = current.type;
        one->Item = current.item;
        GlobalUnlock(container);
        request->ConType = TWON_ONEVALUE;
        request->hContainer = container;
        return TWRC_SUCCESS;
    }
    case MSG_SET: {
        // Settings change only before enabling, so the image kind stays fixed from the
        // announcement through the strips of a transfer.
        if (s.state != 4)
            return sequenceError();
        // The size is checked before locking because the whole structure is copied out below.
        if (request->ConType != TWON_ONEVALUE || request->hContainer == nullptr ||
            GlobalSize(request->hContainer) < sizeof(TW_ONEVALUE))
            return fail(TWCC_BADVALUE);
        auto* one = static_cast<pTW_ONEVALUE>(GlobalLock(request->hContainer));
        // Working on a copy lets the container be unlocked before setValue, which has many exits.
        // The container remains the caller's.
        TW_ONEVALUE value = *one;
        GlobalUnlock(request->hContainer);
        return setValue(request->Cap, value);
    }
    default:
        return fail(TWCC_BADPROTOCOL);
    }
}

// ---- announcing transfers ---------------------------------------------------

void announce(TW_UINT16 what)
{
    Source& s = source();
    // Posting only queues the message, so the enabling call can return before the application sees
    // it. WPARAM carries the TWAIN message, and the cookie lets processEvent recognise it.
    PostMessage(s.parent, s.eventMessage, WPARAM(what), kEventCookie);
}

void announceNext()
{
    Source& s = source();
    // The count is the allowance for one enabling. With 2 announcements, one is posted on enabling
    // and the other when the first one's images have ended.
    if (s.announcementsLeft <= 0)
        return;
    --s.announcementsLeft;
    announce(MSG_XFERREADY);
}

TW_UINT16 userInterface(TW_UINT16 message, TW_MEMREF data)
{
    Source& s = source();
    auto* ui = static_cast<pTW_USERINTERFACE>(data);
    if (message == MSG_ENABLEDS) {
        if (s.state != 4)
            return sequenceError();
        if (ui == nullptr)
            return fail(TWCC_BADVALUE);
        s.parent = static_cast<HWND>(ui->hParent);
        // The state stays 5 after posting; it becomes 6 only when the application passes the
        // message back to processEvent.
        s.state = 5;
        s.announcementsLeft = s.settings.announcements;
        if (s.settings.closeRequest)
            announce(MSG_CLOSEDSREQ);
        else
            announceNext();
        return TWRC_SUCCESS;
    }
    if (message == MSG_DISABLEDS) {
        // An application in state 6 or 7 has to end its pending transfers before it can disable
        // the source.
        if (s.state != 5)
            return sequenceError();
        s.state = 4;
        s.announcementsLeft = 0;
        return TWRC_SUCCESS;
    }
    return fail(TWCC_BADPROTOCOL);
}

TW_UINT16 processEvent(TW_MEMREF data)
{
    Source& s = source();
    auto* event = static_cast<pTW_EVENT>(data);
    if (s.state < 5)
        return sequenceError();
    if (event == nullptr || event->pEvent == nullptr)
        return fail(TWCC_BADVALUE);
    const MSG* message = static_cast<const MSG*>(event->pEvent);
    event->TWMessage = MSG_NULL;
    // Both the registered message number and the cookie must match. For other messages
    // TWRC_NOTDSEVENT tells the application to dispatch them itself.
    if (message->message != s.eventMessage || message->lParam != kEventCookie)
        return TWRC_NOTDSEVENT;
    event->TWMessage = TW_UINT16(message->wParam);
    // The state check keeps a ready message that arrives in state 6 or 7 from restarting the count
    // of pending images. A close request is passed on without changing the state.
    if (event->TWMessage == MSG_XFERREADY && s.state == 5) {
        s.state = 6;
        s.pending = s.xferCount == -1 ? 1 : s.xferCount;
    }
    return TWRC_DSEVENT;
}

// ---- transfers -----------------------------------------------------------------

// The outcome the settings give the image about to be transferred:
// TWRC_SUCCESS for a good one.
TW_UINT16 plannedFailure()
{
    Source& s = source();
    // The settings count images from 1 and imagesMade from 0: FailImage 2 strikes when one image
    // has been made. A setting of 0 never matches, and failure wins if both settings name the same
    // image.
    const int number = s.imagesMade + 1;
    if (number == s.settings.failImage)
        return fail(TWCC_OPERATIONERROR);
    if (number == s.settings.cancelImage)
        return TWRC_CANCEL;
    return TWRC_SUCCESS;
}

// Starts a transfer (state 6 to 7); TWRC_SUCCESS when the image is to come.
TW_UINT16 beginTransfer()
{
    Source& s = source();
    // A planned failure or cancellation also leaves the source in state 7, so the application must
    // still end the transfer.
    s.state = 7;
    TW_UINT16 outcome = plannedFailure();
    // The spoilt image uses up its number. Otherwise the next attempt would meet the same planned
    // outcome again. For good images the caller advances the count.
    if (outcome != TWRC_SUCCESS)
        ++s.imagesMade;
    return outcome;
}

TW_UINT16 nativeTransfer(TW_MEMREF data)
{
    Source& s = source();
    if (s.state != 6)
        return sequenceError();
    // Arguments are checked before beginTransfer so that a refused call leaves the source in state
    // 6 and uses up no image number.
    if (data == nullptr)
        return fail(TWCC_BADVALUE);
    if (TW_UINT16 outcome = beginTransfer(); outcome != TWRC_SUCCESS)
        return outcome;
    // The increment hands over the old value, so the first image has n 0. The count moves on even
    // if making the DIB fails.
    void* dib = makeNativeDib(s.kind, s.settings, s.imagesMade++);
    if (dib == nullptr)
        return fail(TWCC_LOWMEMORY);
    *static_cast<TW_HANDLE*>(data) = dib;
    return TWRC_XFERDONE;
}

TW_UINT16 fileTransfer()
{
    Source& s = source();
    if (s.state != 6)
        return sequenceError();
    if (TW_UINT16 outcome = beginTransfer(); outcome != TWRC_SUCCESS)
        return outcome;
    // The name is the one set through setupFile, or the default chosen on opening.
    if (!writeTiffFile(s.fileName, s.kind, s.settings, s.imagesMade++))
        return fail(TWCC_OPERATIONERROR);
    return TWRC_XFERDONE;
}

size_t stripRowBytes()
{
    const Source& s = source();
    // With planes, a row is one byte per pixel of a single colour, and row padding does not apply.
    if (s.settings.planar && s.kind.pixelType == TWPT_RGB && s.kind.bitDepth == 24)
        return size_t(s.settings.width);
    size_t row = unpaddedRowBytes(s.kind, s.settings.width);
    // Rounds up to a multiple of 4: 65 pixels of 24-bit RGB take 195 bytes, padded to 196.
    return s.settings.padRows ? (row + 3) / 4 * 4 : row;
}

TW_UINT16 memoryTransfer(TW_MEMREF data)
{
    Source& s = source();
    auto* strip = static_cast<pTW_IMAGEMEMXFER>(data);
    // State 7 is accepted only while an image is partly delivered. After the last strip or a
    // planned failure strips is empty, and a further call is a sequence error.
    if (s.state != 6 && !(s.state == 7 && !s.strips.empty()))
        return sequenceError();
    if (strip == nullptr || strip->Memory.TheMem == nullptr)
        return fail(TWCC_BADVALUE);
    const size_t rowBytes = stripRowBytes();
    // The buffer must hold at least one row; otherwise the loop of calls would never advance.
    if (strip->Memory.Length < rowBytes)
        return fail(TWCC_BADVALUE);
    // The first call builds the complete image, and later calls only copy the next part of it.
    if (s.state == 6) {
        if (TW_UINT16 outcome = beginTransfer(); outcome != TWRC_SUCCESS)
            return outcome;
        const bool planar = s.settings.planar && s.kind.pixelType == TWPT_RGB && s.kind.bitDepth == 24;
        s.strips = memoryImage(s.kind, s.settings, s.imagesMade++, rowBytes, planar);
        s.stripOffset = 0;
    }
    const size_t total = s.strips.size();
    // Only whole rows are delivered. For 64 × 48 RGB a row has 192 bytes, so a 4096-byte buffer
    // takes 21 rows, and the image arrives as 21, 21 and 6 rows.
    const size_t rows = std::min<size_t>(strip->Memory.Length / rowBytes, (total - s.stripOffset) / rowBytes);
    const size_t bytes = rows * rowBytes;
    std::memcpy(strip->Memory.TheMem, s.strips.data() + s.stripOffset, bytes);
    strip->Compression = TWCP_NONE;
    strip->BytesPerRow = TW_UINT32(rowBytes);
    strip->Columns = TW_UINT32(s.settings.width);
    strip->Rows = TW_UINT32(rows);
    strip->XOffset = 0;
    // The modulo matters for planes, whose rows run on through all three colours: at 64 × 48,
    // offset 4096 is row 64, which is row 16 of green.
    strip->YOffset = TW_UINT32((s.stripOffset / rowBytes) % size_t(s.settings.height));
    strip->BytesWritten = TW_UINT32(bytes);
    s.stripOffset += bytes;
    // TWRC_SUCCESS means more strips follow; TWRC_XFERDONE comes together with the last one.
    if (s.stripOffset < total)
        return TWRC_SUCCESS;
    // Clearing the buffer marks the image as delivered, but the state stays 7 until endTransfer.
    s.strips.clear();
    return TWRC_XFERDONE;
}

TW_UINT16 imageInfo(TW_MEMREF data)
{
    const Source& s = source();
    auto* info = static_cast<pTW_IMAGEINFO>(data);
    if (s.state != 6)
        return sequenceError();
    if (info == nullptr)
        return fail(TWCC_BADVALUE);
    std::memset(info, 0, sizeof *info);
    info->XResolution = toFix32(s.kind.xResolution);
    info->YResolution = toFix32(s.kind.yResolution);
    info->ImageWidth = s.settings.width;
    info->ImageLength = s.settings.height;
    info->SamplesPerPixel = TW_INT16(samplesPerPixel(s.kind));
    // The depth is shared evenly among the samples: 48 bits over 3 give 16 each. Entries beyond
    // the samples stay zero from the memset.
    for (int c = 0; c < info->SamplesPerPixel; ++c)
        info->BitsPerSample[c] = TW_INT16(s.kind.bitDepth / info->SamplesPerPixel);
    info->BitsPerPixel = TW_INT16(s.kind.bitDepth);
    info->Planar = s.settings.planar && s.kind.pixelType == TWPT_RGB && s.kind.bitDepth == 24;
    info->PixelType = TW_INT16(s.kind.pixelType);
    info->Compression = TWCP_NONE;
    return TWRC_SUCCESS;
}

TW_UINT16 palette(TW_MEMREF data)
{
    const Source& s = source();
    auto* table = static_cast<pTW_PALETTE8>(data);
    if (s.state < 4 || s.state > 6)
        return sequenceError();
    if (table == nullptr)
        return fail(TWCC_BADVALUE);
    if (s.kind.pixelType != TWPT_PALETTE)
        return fail(TWCC_BADPROTOCOL);
    table->NumColors = 256;
    table->PaletteType = TWPA_RGB;
    for (int i = 0; i < 256; ++i) {
        uint8_t rgb[3];
        paletteEntry(i, rgb);
        // The colours come from the same paletteEntry as in the DIB and the TIFF file, so an index
        // means one colour in all of them.
        table->Colors[i] = TW_ELEMENT8{TW_UINT8(i), rgb[0], rgb[1], rgb[2]};
    }
    return TWRC_SUCCESS;
}

TW_UINT16 setupMemory(TW_MEMREF data)
{
    const Source& s = source();
    auto* setup = static_cast<pTW_SETUPMEMXFER>(data);
    if (s.state < 4 || s.state > 6)
        return sequenceError();
    if (setup == nullptr)
        return fail(TWCC_BADVALUE);
    const TW_UINT32 row = TW_UINT32(stripRowBytes());
    const bool planar = s.settings.planar && s.kind.pixelType == TWPT_RGB && s.kind.bitDepth == 24;
    setup->MinBufSize = row;
    // Since a planar row covers one colour only, the full image needs three times as many rows.
    setup->MaxBufSize = row * TW_UINT32(s.settings.height) * (planar ? 3 : 1);
    // Rounds the wished size down to whole rows, 4096 to 4032 for rows of 192 bytes. If the wish
    // is smaller than a row the division gives 0, and max raises it to one row.
    setup->Preferred = std::max(row, s.settings.stripBytes / row * row);
    return TWRC_SUCCESS;
}

TW_UINT16 setupFile(TW_UINT16 message, TW_MEMREF data)
{
    Source& s = source();
    auto* setup = static_cast<pTW_SETUPFILEXFER>(data);
    if (s.state < 4 || s.state > 6)
        return sequenceError();
    if (setup == nullptr)
        return fail(TWCC_BADVALUE);
    if (message == MSG_GET || message == MSG_GETDEFAULT) {
        std::memset(setup, 0, sizeof *setup);
        // Copying one byte less than the field holds leaves the final zero from the memset, so a
        // long name is cut but still terminated.
        std::strncpy(setup->FileName, s.fileName.c_str(), sizeof setup->FileName - 1);
        setup->Format = TWFF_TIFF;
        setup->VRefNum = -1;
        return TWRC_SUCCESS;
    }
    if (message != MSG_SET)
        return fail(TWCC_BADPROTOCOL);
    if (setup->Format != TWFF_TIFF)
        return fail(TWCC_BADVALUE);
    const size_t length = strnlen(setup->FileName, sizeof setup->FileName);
    // A length equal to the field size means no terminator was found; such a name is refused, as
    // is an empty one.
    if (length == 0 || length == sizeof setup->FileName)
        return fail(TWCC_BADVALUE);
    s.fileName.assign(setup->FileName, length);
    return TWRC_SUCCESS;
}

TW_UINT16 endTransfer(TW_MEMREF data)
{
    Source& s = source();
    auto* pending = static_cast<pTW_PENDINGXFERS>(data);
    // Ending is also allowed in state 6, which skips an announced image without transferring it.
    // In state 7 it may come before the last strip and drops the rest.
    if (s.state != 6 && s.state != 7)
        return sequenceError();
    if (pending == nullptr)
        return fail(TWCC_BADVALUE);
    s.strips.clear();
    // With a transfer count of 3, successive calls report 2, 1 and 0. The first two return to
    // state 6 for the next image, and the last goes to 5, where the next announcement may follow.
    s.pending = std::max(s.pending - 1, 0);
    pending->Count = TW_UINT16(s.pending);
    s.state = s.pending > 0 ? 6 : 5;
    if (s.state == 5)
        announceNext();
    return TWRC_SUCCESS;
}

TW_UINT16 identityTriplet(TW_UINT16 message, TW_MEMREF data)
{
    Source& s = source();
    auto* identity = static_cast<pTW_IDENTITY>(data);
    if (identity == nullptr)
        return fail(TWCC_BADVALUE);
    switch (message) {
    case MSG_GET:
        fillIdentity(*identity);
        return TWRC_SUCCESS;
    case MSG_OPENDS:
        // A second open is refused as long as the first is in force.
        if (s.state != 3)
            return fail(TWCC_MAXCONNECTIONS);
        // Starting from a fresh object resets the capabilities and the image count, so it has to
        // come before the settings and the state are filled in.
        s = Source{};
        s.settings = readSettings();
        s.state = 4;
        // Registering gives a message number that ordinary window messages do not use.
        s.eventMessage = RegisterWindowMessage("OrvantixTestSourceEvent");
        s.fileName = (std::filesystem::temp_directory_path() / "TWAIN.TIF").string();
        fillIdentity(*identity);
        return TWRC_SUCCESS;
    case MSG_CLOSEDS:
        if (s.state != 4)
            return sequenceError();
        // This also puts the state back to 3 and releases the strips.
        s = Source{};
        return TWRC_SUCCESS;
    default:
        return fail(TWCC_BADPROTOCOL);
    }
}

TW_UINT16 status(TW_MEMREF data)
{
    auto* status = static_cast<pTW_STATUS>(data);
    if (status == nullptr)
        return fail(TWCC_BADVALUE);
    status->ConditionCode = source().condition;
    status->Reserved = 0;
    // Reading the condition clears it, so a second request reports success unless something failed
    // in between.
    source().condition = TWCC_SUCCESS;
    return TWRC_SUCCESS;
}

TW_UINT16 control(TW_UINT16 argument, TW_UINT16 message, TW_MEMREF data)
{
    switch (argument) {
    case DAT_IDENTITY: return identityTriplet(message, data);
    case DAT_STATUS: return message == MSG_GET ? status(data) : fail(TWCC_BADPROTOCOL);
    case DAT_CAPABILITY: return capability(message, data);
    case DAT_USERINTERFACE: return userInterface(message, data);
    case DAT_EVENT: return message == MSG_PROCESSEVENT ? processEvent(data) : fail(TWCC_BADPROTOCOL);
    case DAT_PENDINGXFERS: return message == MSG_ENDXFER ? endTransfer(data) : fail(TWCC_BADPROTOCOL);
    case DAT_SETUPMEMXFER: return message == MSG_GET ? setupMemory(data) : fail(TWCC_BADPROTOCOL);
    case DAT_SETUPFILEXFER: return setupFile(message, data);
    default: return fail(TWCC_BADPROTOCOL);
    }
}

TW_UINT16 image(TW_UINT16 argument, TW_UINT16 message, TW_MEMREF data)
{
    // The image triplets handled here, transfers included, all use MSG_GET, so one check covers
    // them.
    if (message != MSG_GET)
        return fail(TWCC_BADPROTOCOL);
    switch (argument) {
    case DAT_IMAGEINFO: return imageInfo(data);
    case DAT_PALETTE8: return palette(data);
    case DAT_IMAGENATIVEXFER: return nativeTransfer(data);
    case DAT_IMAGEFILEXFER: return fileTransfer();
    case DAT_IMAGEMEMXFER: return memoryTransfer(data);
    default: return fail(TWCC_BADPROTOCOL);
    }
}

}  // namespace

}  // namespace twaintestsource

// The exported entry point, through which the TWAIN calls arrive. The caller's identity is left
// unnamed because the single connection needs no telling apart.
extern "C" __attribute__((visibility("default"))) TW_UINT16 DS_Entry(pTW_IDENTITY, TW_UINT32 group,
                                                                     TW_UINT16 argument, TW_UINT16 message,
                                                                     TW_MEMREF data)
{
    using namespace twaintestsource;
    // Everything but the identity, the status and opening needs an open source.
    if (source().state < 4 && !(group == DG_CONTROL && (argument == DAT_IDENTITY || argument == DAT_STATUS)))
        return sequenceError();
    if (group == DG_CONTROL)
        return control(argument, message, data);
    if (group == DG_IMAGE)
        return image(argument, message, data);
    return fail(TWCC_BADPROTOCOL);
}
