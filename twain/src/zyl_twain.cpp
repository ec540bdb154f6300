// CZylTwain: the registry of connections, host event 14045, acquiring,
// event processing and the library's messages.
#include "zyltwain.h"
#include "library.h"
#include "messages.h"

#include <hosa/hooks.h>
#include <zylbase/application.h>
#include <zylbase/image_buffers.h>
#include <zylmain/app.h>
#include <zylutil/messages.h>
#include <zylutil/profile.h>
#include <zylutil/windows.h>

#include <afx/winapp.h>
#include <afx/wnd.h>

#include <algorithm>
#include <vector>

// Ties each TWAIN connection to the host. Constructing one enters it in a process-wide registry,
// and the first entry and the last removal set up and end the host event. Acquire opens the
// manager and the source, prepares transfer and feeding, enables the source and records the
// acquire mode. Window messages then pass through ProcessTWMessage, which offers them to the
// source; when an image is announced, TransferImage fetches it and closes, disables or keeps the
// source according to that mode.
IMPLEMENT_DYNAMIC(CZylTwain, CBaseTwain)

namespace {

// Every live connection. The array grows by an eighth of its size, at
// least 4 and at most 1024 entries.
std::vector<CZylTwain*>& registry()
{
    static std::vector<CZylTwain*> connections;
    return connections;
}

void registerConnection(CZylTwain* connection)
{
    auto& connections = registry();
    // Grows only when full: an empty array asks for 4 entries, one of 40 for 45.
    if (connections.size() == connections.capacity())
        connections.reserve(connections.size() + std::clamp<size_t>(connections.size() / 8, 4, 1024));
    connections.push_back(connection);
    // Tested after the push, so that just the step from none to one connection sets up the event.
    if (connections.size() == 1)
        menuInitHook(MH_TWAINEVENT, nullptr);
}

void unregisterConnection(CZylTwain* connection)
{
    auto& connections = registry();
    connections.erase(std::remove(connections.begin(), connections.end(), connection), connections.end());
    // The stored channel hook is reset along with the event, so a later first connection starts
    // without one.
    if (connections.empty()) {
        menuExitHook(MH_TWAINEVENT);
        zyltwain::channelHook() = nullptr;
    }
}

HWND applicationMainWindow()
{
    CZylApp* app = mainGetZylApp();
    if (app == nullptr || app->m_pHostApp == nullptr || app->m_pHostApp->m_pMainWnd == nullptr)
        return nullptr;
    return app->m_pHostApp->m_pMainWnd->m_hWnd;
}

void raiseTwainEvent(int event)
{
    // The record lives on this stack frame, so a hook has to copy what it wants to keep. The event
    // number comes first.
    int record[4] = {event, 0, 0, 0};
    menuCallFirstHook(MH_TWAINEVENT, reinterpret_cast<LPARAM>(record));
}

}  // namespace

int CZylTwain::RegistryCount()
{
    return int(registry().size());
}

// An index is only a position: removing an earlier connection shifts the ones behind it.
CZylTwain* CZylTwain::RegistryAt(int index)
{
    return index >= 0 && index < RegistryCount() ? registry()[size_t(index)] : nullptr;
}

CZylTwain::CZylTwain()
{
    m_hResource = zyltwain::libraryInstance();
    registerConnection(this);
}

CZylTwain::~CZylTwain()
{
    // Closes before unregistering, because the last connection to leave takes the host event with
    // it.
    TWCloseAll();
    unregisterConnection(this);
}

int CZylTwain::GetLanguageOffset() const
{
    switch (m_nLanguage & 0xFFFF) {
    case 0: return 2000;
    case 2: return 3000;
    case 4: return 4000;
    case 5: return 5000;
    default: return 1000;
    }
}

int CZylTwain::LoadStringA(UINT id, LPSTR buffer, int size) const
{
    if (buffer == nullptr || size <= 0)
        return 0;
    buffer[0] = '\0';
    // Ids below 1000 are relative to the language block, others are used as they are. With
    // language 4, id 728 is looked up as 4728 and, failing that, as 1728.
    UINT wanted = id < 1000 ? id + UINT(GetLanguageOffset()) : id;
    int length = ::LoadString(m_hResource, wanted, buffer, size);
    // The English block stands in for languages whose texts are not built in.
    if (length <= 0 && id < 1000)
        length = ::LoadString(m_hResource, id + 1000, buffer, size);
    return std::max(length, 0);
}

int CZylTwain::Warning(HWND, UINT messageId, UINT flags)
{
    char text[512];
    // A message without a text shows no box. The result is 1 either way, so callers cannot tell
    // the two apart.
    if (LoadStringA(messageId, text, sizeof text) == 0)
        return 1;
    dlgMessageBox(utlGetActiveFrameChild(), text, nullptr, MB_OK | flags);
    return 1;
}

BOOL CZylTwain::InitTwainDLL()
{
    m_nLanguage = int(appGetLanguage());
    m_hMainWnd = applicationMainWindow();
    return CBaseTwain::InitTwainDLL();
}

BOOL CZylTwain::ExitTwainDLL()
{
    m_bActivated = FALSE;
    return CBaseTwain::ExitTwainDLL();
}

// Tells whether activation was attempted, not whether it worked; IsTwainActiv answers for the
// library itself.
BOOL CZylTwain::IsTwainInit()
{
    return m_bActivated;
}

BOOL CZylTwain::IsTwainActiv()
{
    return m_bLibraryLoaded;
}

BOOL CZylTwain::ActivateTwain()
{
    return m_bActivated ? IsTwainActiv() : InitTwainDLL();
}

int CZylTwain::TWGetItemCount()
{
    return m_bActivated && m_bLibraryLoaded ? CBaseTwain::TWGetItemCount() : 0;
}

// TRUE means the source is enabled, not that an image has arrived; the image comes later through
// ProcessTWMessage.
BOOL CZylTwain::Acquire(HWND window, BOOL showUserInterface, short mode, BOOL warnIfOpen)
{
    // Idle until everything has succeeded, so after a failure an announced image is not
    // transferred.
    m_nAcquireMode = TWAIN_MODE_IDLE;
    for (int i = 0; i < RegistryCount(); ++i) {
        CZylTwain* other = RegistryAt(i);
        if (other != this && other->m_bLibraryLoaded && other->m_bDSMOpen &&
            (other->IsKindOf(RUNTIME_CLASS(CAppTwain)) || other->IsKindOf(RUNTIME_CLASS(CDigiTwain)))) {
            Warning(window, TWMSG_DEVICE_IN_USE, TWAIN_WARNING_FLAGS);
            return FALSE;
        }
    }
    // Already enabled with a living parent window: nothing is reopened, and the new mode applies
    // to the next image.
    if (m_bDSMOpen && m_bDSOpen && m_bDSEnabled && IsWindow(m_hParent)) {
        if (warnIfOpen)
            Warning(window, TWMSG_ACTIVATE_CONTROL, TWAIN_WARNING_FLAGS);
        m_nAcquireMode = mode;
        return TRUE;
    }
    if (!TWOpenDSM())
        return FALSE;
    // Each step runs only if the one before succeeded. TWAutofeed reports success as 0. A source
    // still enabled here has lost its parent window and is closed below.
    bool enabled = !m_bDSEnabled && TWOpenDS() && TWXferMech(window) == TWRC_SUCCESS && TWAutofeed(window) == 0 &&
                   TWEnableDS(TW_UINT16(showUserInterface ? 1 : 0));
    if (!enabled) {
        TWCloseAll();
        return FALSE;
    }
    m_nAcquireMode = mode;
    return TRUE;
}

BOOL CZylTwain::ProcessTWMessage(MSG* message, HWND window, int caller)
{
    if (message == nullptr || !m_bDSMOpen || !m_bDSOpen)
        return FALSE;
    TW_EVENT event{message, MSG_NULL};
    TW_UINT16 result = CallDSM(true, DG_CONTROL, DAT_EVENT, MSG_PROCESSEVENT, &event);
    switch (event.TWMessage) {
    case MSG_XFERREADY:
        // Only the channel caller is warned, and the image is transferred all the same.
        if (caller == TWAIN_CALLER_CHANNEL && m_nAcquireMode == TWAIN_MODE_KEPT_ENABLED)
            Warning(window, TWMSG_NOT_CALIBRATED, TWAIN_WARNING_FLAGS);
        // In idle mode the image is not fetched, yet the event is still raised.
        if (m_nAcquireMode != TWAIN_MODE_IDLE)
            TransferImage(window);
        raiseTwainEvent(TWAIN_EVENT_TRANSFER_READY);
        break;
    case MSG_CLOSEDSREQ:
        // Closed first, so hooks that receive the event find the connection already shut.
        TWCloseAll();
        raiseTwainEvent(TWAIN_EVENT_SOURCE_CLOSED);
        break;
    default:
        break;
    }
    return result == TWRC_DSEVENT;
}

void CZylTwain::TransferImage(HWND window)
{
    switch (m_nTransferMode) {
    case TWSX_MEMORY: TransferMemory(window); break;
    case TWSX_FILE: TransferFile(window); break;
    default: TransferNative(window); break;
    }
    switch (m_nAcquireMode) {
    case TWAIN_MODE_CLOSE_ALL:
        // Source and manager close only after disabling succeeds; otherwise both stay open and the
        // mode remains.
        if (TWDisableDS()) {
            TWCloseDS();
            TWCloseDSM();
            m_nAcquireMode = TWAIN_MODE_IDLE;
        }
        break;
    case TWAIN_MODE_DISABLE:
        if (TWDisableDS())
            m_nAcquireMode = TWAIN_MODE_IDLE;
        break;
    case TWAIN_MODE_KEEP_ENABLED:
        // Marks the first image as taken. From the next announcement on, ProcessTWMessage can warn
        // of missing calibration.
        m_nAcquireMode = TWAIN_MODE_KEPT_ENABLED;
        break;
    default:
        break;
    }
}

WORD CZylTwain::GetTransferFB(int transferNumber)
{
    // A series moves the display along with each image, so one step is enough after the first.
    // Otherwise the display stays put and transferNumber counts all steps from it: 0 is the
    // displayed buffer itself, 2 lies two steps on.
    int steps = m_bSeries ? (m_nNextImage == 1 ? 0 : 1) : transferNumber;
    WORD buffer = opGetDisplay();
    // Before anything is displayed the first buffer is the start.
    if (buffer == KPX_NO_BUFFER)
        buffer = 1;
    if (steps > 0)
        opSetDest(buffer);
    for (int i = 0; i < steps; ++i) {
        buffer = sysIncrDestBuffer(1);
        if (buffer == KPX_NO_BUFFER)
            break;
    }
    if (m_bSeries) {
        // When the buffers run out, a series leaves the display where it was.
        if (buffer == KPX_NO_BUFFER)
            return KPX_NO_BUFFER;
        opSetDisplay(buffer);
    }
    return buffer;
}

BOOL CZylTwain::TwainState(BOOL tellUser)
{
    // Before activation nothing is known about the library, so this reports no problem and shows
    // no message.
    if (!m_bActivated)
        return TRUE;
    if (!tellUser)
        return m_bLibraryLoaded;
    if (!m_bLibraryLoaded) {
        Warning(m_hMainWnd, TWMSG_NO_TWAIN, TWAIN_WARNING_FLAGS);
        return FALSE;
    }
    if (TWGetItemCount() == 0) {
        Warning(m_hMainWnd, TWMSG_NO_SOURCE, TWAIN_WARNING_FLAGS);
        return FALSE;
    }
    return TRUE;
}

BOOL CZylTwain::ActivateOnce()
{
    if (m_bActivated)
        return IsTwainActiv();
    // Set before the attempt, so a failed load is not repeated on each call; ExitTwainDLL clears
    // it again.
    m_bActivated = TRUE;
    return InitTwainDLL();
}

void CZylTwain::ReadSettings(LPCSTR s)
{
    const int p = zyltwain::kProfile;
    // Stored values outside 0 to 2 are pulled to the nearest mode: 7 becomes 2, -1 becomes 0.
    m_nTransferMode = TW_UINT16(std::clamp(appGetProfileInt(s, "XFER", 0, p), 0, 2));
    m_bCloseEnd = appGetProfileInt(s, "CloseEnd", 1, p) != 0;
    m_bAutofeedWanted = appGetProfileInt(s, "AutoFeed", 0, p) != 0;
    m_bSeries = appGetProfileInt(s, "Serie", 0, p) != 0;
    m_bShowUI = appGetProfileInt(s, "ShowUI", 1, p) != 0;
    m_bUserCalibration = appGetProfileInt(s, "UserCalibration", 0, p) != 0;
    m_bAlignedRows = appGetProfileInt(s, "MemUseAlign", 0, p) != 0;
    appGetProfileString(s, "ImageName", "", m_szImageName, sizeof m_szImageName, p);
    appGetProfileString(s, "ImagePath", "", m_szImagePath, sizeof m_szImagePath, p);
}

// ShowUI is read by ReadSettings but not written here, so its profile entry keeps its value.
void CZylTwain::WriteSettings(LPCSTR s)
{
    const int p = zyltwain::kProfile;
    appWriteProfileInt(s, "XFER", m_nTransferMode, p);
    appWriteProfileInt(s, "CloseEnd", m_bCloseEnd ? 1 : 0, p);
    appWriteProfileInt(s, "AutoFeed", m_bAutofeedWanted ? 1 : 0, p);
    appWriteProfileInt(s, "Serie", m_bSeries ? 1 : 0, p);
    appWriteProfileInt(s, "UserCalibration", m_bUserCalibration ? 1 : 0, p);
    appWriteProfileInt(s, "MemUseAlign", m_bAlignedRows ? 1 : 0, p);
    appWriteProfileString(s, "ImageName", m_szImageName, p);
    appWriteProfileString(s, "ImagePath", m_szImagePath, p);
}
