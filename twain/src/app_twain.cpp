// CAppTwain: the application's own TWAIN front end, its settings and its
// option objects.
#include "zyltwain.h"
#include "library.h"
#include "messages.h"

#include <hosa/hooks.h>
#include <hosa/option_events.h>
#include <zylutil/profile.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

// Connects the application's commands, options and stored settings to the acquisition machinery it
// inherits. Starting up loads the manager, hands over the application's identity and reads the
// settings section. The API operations first pass ReadyForApi and answer with a TWAIN_API_ result.
// Option values go through HandleObjectGetSet, which writes the whole section back after each
// accepted change. The newest object is kept in one static pointer, and the options page hook is
// shared through optionHook().
IMPLEMENT_DYNAMIC(CAppTwain, CZylTwain)

namespace {

constexpr const char* kSection = "TWAIN";
CAppTwain* gApplicationTwain = nullptr;

// Null becomes an empty text, and anything beyond 259 characters is cut. Taking the array by
// reference keeps sizeof at 260.
void copyText(char (&target)[260], LPCSTR text)
{
    std::snprintf(target, sizeof target, "%s", text != nullptr ? text : "");
}

}  // namespace

CAppTwain* CAppTwain::Application()
{
    return gApplicationTwain;
}

CAppTwain::CAppTwain()
{
    gApplicationTwain = this;
    m_bForgetSourceOnClose = TRUE;
}

CAppTwain::~CAppTwain()
{
    // An older object that a newer one has replaced must leave the newer one's registration and
    // hook alone.
    if (gApplicationTwain != this)
        return;
    gApplicationTwain = nullptr;
    // The options page goes with the application's object.
    if (zyltwain::optionHook() != nullptr)
        menuRemoveHook(zyltwain::optionHook());
    zyltwain::optionHook() = nullptr;
}

void CAppTwain::PreInitTwainDLL()
{
    if (zyltwain::optionHook() == nullptr)
        zyltwain::optionHook() = menuSetHook(MH_OPTIONSHEET, &stwOptionPropSheetHook);
}

BOOL CAppTwain::InitTwainDLL()
{
    // A failed load does not stop the rest, so identity and settings are in place even without a
    // manager.
    BOOL loaded = CZylTwain::InitTwainDLL();
    TW_IDENTITY identity = zyltwain::applicationIdentity(m_hResource);
    TWInitialize(&identity, m_hMainWnd);
    GetIni();
    return loaded;
}

BOOL CAppTwain::ExitTwainDLL()
{
    if (zyltwain::optionHook() != nullptr)
        menuRemoveHook(zyltwain::optionHook());
    zyltwain::optionHook() = nullptr;
    return CZylTwain::ExitTwainDLL();
}

BOOL CAppTwain::ActivateTwain()
{
    return ActivateOnce();
}

BOOL CAppTwain::IsTwainActiv(BOOL tellUser)
{
    return TwainState(tellUser);
}

// Whether an API operation may go on: activated and with sources (else
// the user is told, as the operations' result 2 says).
bool CAppTwain::ReadyForApi()
{
    if (!m_bActivated) {
        IsTwainActiv(TRUE);
        return false;
    }
    if (TWGetItemCount() == 0) {
        Warning(m_hMainWnd, TWMSG_NO_SOURCE, TWAIN_WARNING_FLAGS);
        return false;
    }
    return true;
}

int CAppTwain::ApiTwainSelectSource()
{
    if (!ReadyForApi() || !TWOpenDSM())
        return TWAIN_API_NOT_DONE;
    // The outcome of the selection is not passed on: a cancelled dialog also ends in
    // TWAIN_API_DONE.
    TWSelectDS();
    TWCloseDSM();
    return TWAIN_API_DONE;
}

int CAppTwain::ApiTwainAcquire()
{
    if (!ReadyForApi() || !IsWindow(m_hMainWnd))
        return TWAIN_API_NOT_DONE;
    if (!m_bDSOpen) {
        // The manager's default source (or the one the user chose) is used.
        m_sourceId.Id = 0;
        std::memset(m_sourceId.ProductName, 0, sizeof m_sourceId.ProductName);
        // The manager knows the application by its Id while it is open.
        if (!m_bDSMOpen)
            m_appId.Id = 0;
    }
    // Without a user interface the mode is TWAIN_MODE_CLOSE_ALL whatever m_bCloseEnd says; only a
    // shown interface with m_bCloseEnd FALSE keeps the source enabled.
    short mode = !m_bShowUI || m_bCloseEnd ? TWAIN_MODE_CLOSE_ALL : TWAIN_MODE_KEEP_ENABLED;
    Acquire(m_hMainWnd, m_bShowUI, mode, FALSE);
    return TWAIN_API_DONE;
}

// The id fixes what value must point to: an LPCSTR for 804 and 805, a WORD for the other handled
// ids. Reading a text hands out a pointer into the member, not a copy, so a later set changes what
// the caller sees.
void* CAppTwain::HandleObjectGetSet(UINT objectId, BOOL set, void* value)
{
    if (!m_bActivated) {
        IsTwainActiv(TRUE);
        return value;
    }
    if (value == nullptr)
        return value;
    auto flag = [&](BOOL& member) {
        if (set)
            member = *static_cast<WORD*>(value) != 0 ? TRUE : FALSE;
        else
            *static_cast<WORD*>(value) = WORD(member ? 1 : 0);
    };
    switch (objectId) {
    case 800:
        // Larger values are clamped, so 5 is stored as 2, while TWSetTransferMode refuses them.
        if (set)
            m_nTransferMode = TW_UINT16(std::min<WORD>(*static_cast<WORD*>(value), TWSX_MEMORY));
        else
            *static_cast<WORD*>(value) = m_nTransferMode;
        break;
    case 801: flag(m_bCloseEnd); break;
    case 802: flag(m_bSeries); break;
    case 803: flag(m_bAutofeedWanted); break;
    case 804:
    case 805: {
        char(&text)[260] = objectId == 804 ? m_szImageName : m_szImagePath;
        if (set) {
            copyText(text, *static_cast<LPCSTR*>(value));
            if (objectId == 804 && text[0] == '\0')
                copyText(text, "TWAIN");
        } else {
            *static_cast<LPCSTR*>(value) = text;
        }
        break;
    }
    case 806:
        if (set)
            m_nNextImage = *static_cast<WORD*>(value);
        else
            *static_cast<WORD*>(value) = m_nNextImage;
        break;
    case 807: flag(m_bUserCalibration); break;
    default:
        // Unknown ids leave here, before the settings are written.
        return value;
    }
    if (set)
        SetIni();
    return value;
}

void CAppTwain::GetIni()
{
    ReadSettings(kSection);
    // ReadSettings leaves missing texts empty, which is what these two fallbacks test for.
    if (m_szImageName[0] == '\0')
        copyText(m_szImageName, "TWAIN");
    if (m_szImagePath[0] == '\0')
        appGetProfileString("System", "ImagePath", "", m_szImagePath, sizeof m_szImagePath, zyltwain::kProfile);
}

void CAppTwain::SetIni()
{
    WriteSettings(kSection);
}
