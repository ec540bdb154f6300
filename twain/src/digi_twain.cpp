// CDigiTwain: a source bound to a camera channel, acquiring into one given
// image buffer and waiting, with the user interface alive, until the image
// has arrived.
#include "zyltwain.h"
#include "library.h"
#include "messages.h"

#include <hosa/hooks.h>
#include <zylbase/application.h>
#include <zylutil/channels.h>
#include <zylutil/profile.h>

#include <cstdio>
#include <cstring>
#include <string>

// Binds a TWAIN source to a camera channel, whose profile section holds the device name and the
// display and gain settings. The device name is resolved to a source identity, which TwainAcquire
// needs before it can start. TwainAcquire then runs a message loop of its own: TWAIN messages go
// to the connections, and the hook handler stwHandleTWAINMessage stores the event in s_nLastEvent,
// which ends the loop. ActivateTwain has to succeed before an acquisition.
IMPLEMENT_DYNAMIC(CDigiTwain, CZylTwain)

int CDigiTwain::s_nLastEvent = 0;

CDigiTwain::CDigiTwain()
{
    m_bForgetSourceOnClose = FALSE;
    // With this off, DIBtoFB leaves the buffer's name alone.
    m_bNameProperty = FALSE;
}

CDigiTwain::~CDigiTwain() = default;

// The answer tells whether the base class loaded the library; the outcome of TWInitialize is not
// part of it.
BOOL CDigiTwain::InitTwainDLL()
{
    BOOL loaded = CZylTwain::InitTwainDLL();
    TW_IDENTITY identity = zyltwain::applicationIdentity(m_hResource);
    TWInitialize(&identity, m_hMainWnd);
    return loaded;
}

// Releases nothing and answers FALSE.
BOOL CDigiTwain::ExitTwainDLL()
{
    return FALSE;
}

// A first call goes through ActivateOnce and warns if that fails; once m_bActivated is set, the
// current state is asked instead.
BOOL CDigiTwain::ActivateTwain()
{
    if (m_bActivated)
        return IsTwainActiv();
    if (!ActivateOnce()) {
        Warning(m_hMainWnd, TWMSG_NO_TWAIN, TWAIN_WARNING_FLAGS);
        return FALSE;
    }
    return TRUE;
}

BOOL CDigiTwain::IsTwainActiv(BOOL tellUser)
{
    return TwainState(tellUser);
}

// Ignores the image number, so when a source delivers several images in one session, each goes to
// the same buffer and replaces the one before.
WORD CDigiTwain::GetTransferFB(int)
{
    return m_nTransferBuffer;
}

// ReadSettings has to come first, because the fallback to the section name looks at the image name
// it leaves behind. The string section must outlive s, which points into it.
void CDigiTwain::ReadChannel(int channel)
{
    const std::string section = chanGetSection(channel);
    const char* s = section.c_str();
    ReadSettings(s);
    if (m_szImageName[0] == '\0')
        std::snprintf(m_szImageName, sizeof m_szImageName, "%s", s);
    m_bHideUIDlg = appGetProfileInt(s, "HideUIDlg", 1, zyltwain::kProfile) != 0;
    m_bAutoGain48 = appGetProfileInt(s, "Q7RX", 1, zyltwain::kProfile) != 0;
    appGetProfileString(s, "InternalDev", "", m_szDeviceName, sizeof m_szDeviceName, zyltwain::kProfile);
    // Without a stored device name the channel's own key 2 is taken.
    if (m_szDeviceName[0] == '\0')
        std::snprintf(m_szDeviceName, sizeof m_szDeviceName, "%s", chanGetKey(channel, 2));
    FindSourceIdentity();
}

void CDigiTwain::WriteChannel(int channel)
{
    const std::string section = chanGetSection(channel);
    const char* s = section.c_str();
    WriteSettings(s);
    appWriteProfileInt(s, "HideUIDlg", m_bHideUIDlg ? 1 : 0, zyltwain::kProfile);
    appWriteProfileInt(s, "Q7RX", m_bAutoGain48 ? 1 : 0, zyltwain::kProfile);
    appWriteProfileString(s, "InternalDev", m_szDeviceName, zyltwain::kProfile);
}

// The order matters: WriteChannel saves the members under the old channel before ReadChannel
// overwrites the same members with those of the new one. Returns the channel that was set before.
int CDigiTwain::SetChannel(int channel)
{
    int previous = m_nChannel;
    TWCloseAll();
    WriteChannel(m_nChannel);
    m_nChannel = channel;
    ReadChannel(channel);
    return previous;
}

// The lookup fills a local record first, so m_sourceId changes only on success. An empty name is
// refused without asking the source manager.
BOOL CDigiTwain::FindSourceIdentity()
{
    if (!m_bLibraryLoaded || m_szDeviceName[0] == '\0')
        return FALSE;
    TW_IDENTITY found{};
    if (!TWGetSourceIdentity(m_szDeviceName, &found))
        return FALSE;
    m_sourceId = found;
    return TRUE;
}

BOOL CDigiTwain::SetInternalDeviceName(LPCSTR name)
{
    std::snprintf(m_szDeviceName, sizeof m_szDeviceName, "%s", name != nullptr ? name : "");
    return FindSourceIdentity();
}

// GetItemInfo also fills name with a placeholder text when the index does not exist; its FALSE
// keeps that text from becoming the device name.
BOOL CDigiTwain::SetInternalDeviceName(int index)
{
    char name[sizeof(TW_STR32)];
    return GetItemInfo(index, 1, name, sizeof name) && SetInternalDeviceName(name);
}

// Walks the source manager's list from the start: index 2 takes MSG_GETFIRST and two MSG_GETNEXT.
// An index past the end, or a negative one, gives an "unknown" text and FALSE, while refused
// arguments leave the buffer untouched.
BOOL CDigiTwain::GetItemInfo(int index, int kind, LPSTR buffer, int size)
{
    if (!m_bLibraryLoaded || buffer == nullptr || size <= 0 || kind < 1 || kind > 3)
        return FALSE;
    bool wasOpen = m_bDSMOpen;
    if (!TWOpenDSM())
        return FALSE;
    TW_IDENTITY identity{};
    bool found = false;
    TW_UINT16 message = MSG_GETFIRST;
    for (int i = 0; i <= index && CallDSM(false, DG_CONTROL, DAT_IDENTITY, message, &identity) == TWRC_SUCCESS; ++i) {
        message = MSG_GETNEXT;
        found = i == index;
    }
    if (found) {
        const char* text = kind == 1 ? identity.ProductName : kind == 2 ? identity.ProductFamily : identity.Manufacturer;
        // The precision bounds the read to the field even if the source left its text without a
        // terminator.
        std::snprintf(buffer, size_t(size), "%.*s", int(sizeof(TW_STR32)), text);
    } else {
        LoadStringA(kind == 1 ? TWMSG_UNKNOWN_SOURCE : kind == 2 ? TWMSG_UNKNOWN_FAMILY : TWMSG_UNKNOWN_MANUFACTURER,
                    buffer, size);
    }
    // The source manager is closed again only if this call opened it.
    if (!wasOpen)
        TWCloseDSM();
    return found;
}

int CDigiTwain::TwainAcquire(WORD buffer)
{
    if (!m_bActivated)
        return TWAIN_API_NOT_DONE;
    m_nTransferBuffer = buffer;
    if (!IsWindow(m_hMainWnd))
        return TWAIN_API_DONE;
    // An empty ProductName means that no source has been found so far, so the lookup is tried once
    // more before giving up.
    if (m_sourceId.ProductName[0] == '\0' && !FindSourceIdentity()) {
        Warning(m_hMainWnd, TWMSG_NO_DRIVER, TWAIN_WARNING_FLAGS);
        return TWAIN_API_NOT_DONE;
    }
    short mode = !m_bShowUI || m_bCloseEnd ? TWAIN_MODE_CLOSE_ALL : TWAIN_MODE_KEEP_ENABLED;
    // If the source is not enabled after Acquire, no transfer event can be expected, and waiting
    // for one would not end.
    if (!Acquire(m_hMainWnd, m_bShowUI, mode, FALSE) || !m_bDSEnabled)
        return TWAIN_API_DONE;
    // Joined on the first acquisition that gets this far and shared by all channels, so the
    // handler is not chained twice.
    if (zyltwain::channelHook() == nullptr)
        zyltwain::channelHook() = menuSetHook(MH_TWAINEVENT, &stwHandleTWAINMessage);
    // The image comes through the message loop: the loop runs here until
    // the transfer is ready or the source closed. Messages go to the
    // connections first, or the wait would never end.
    s_nLastEvent = 0;
    MSG msg;
    while (s_nLastEvent != TWAIN_EVENT_TRANSFER_READY && s_nLastEvent != TWAIN_EVENT_SOURCE_CLOSED) {
        if (!PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            WaitMessage();
            continue;
        }
        // WM_QUIT is posted again so that the application's own loop, which is further up the
        // stack, also sees it.
        if (msg.message == WM_QUIT) {
            PostQuitMessage(int(msg.wParam));
            break;
        }
        if (stwProcessTWMessage(&msg, m_hMainWnd) || basePreTranslateMessage(&msg))
            continue;
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    return TWAIN_API_DONE;
}
