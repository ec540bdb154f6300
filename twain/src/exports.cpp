// The library's entry, the application identity and the stw exports.
#include "zyltwain.h"
#include "library.h"
#include "messages.h"

#include <afx/extension.h>
#include <hosa/hooks.h>

#include <cstdio>

namespace {

// Set when the library is attached and read through libraryInstance(), for instance by the options
// page to find its dialog resource.
HINSTANCE gLibraryInstance = nullptr;
AFX_EXTENSION_MODULE gExtension;
// TwainAcquire fills this through channelHook(), and stwHandleTWAINMessage reads it to reach the
// next handler.
HHOSAHOOK gChannelHook = nullptr;

// Answering FALSE on attach makes Windows refuse the load. The CDynLinkLibrary object adds this
// module to MFC's search for resources and classes; MFC keeps track of it, and
// AfxTermExtensionModule removes it, so no pointer is held here.
BOOL zyltwainEntry(HINSTANCE instance, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH) {
        gLibraryInstance = instance;
        if (!AfxInitExtensionModule(gExtension, instance))
            return FALSE;
        new CDynLinkLibrary(gExtension);
    } else if (reason == DLL_PROCESS_DETACH) {
        AfxTermExtensionModule(gExtension);
    }
    return TRUE;
}

DLL_ENTRY_POINT(zyltwainEntry)

}  // namespace

namespace zyltwain {

HINSTANCE libraryInstance()
{
    return gLibraryInstance;
}

// Returned by reference because the caller stores the hook through it.
HHOSAHOOK& channelHook()
{
    return gChannelHook;
}

HHOSAHOOK& optionHook()
{
    static HHOSAHOOK hook = nullptr;
    return hook;
}

// Both texts start empty, so a string missing from the resources gives an empty field. The Id
// field stays zero; the source manager fills it when it is opened.
TW_IDENTITY applicationIdentity(HINSTANCE resources)
{
    char product[sizeof(TW_STR32)] = "";
    char company[sizeof(TW_STR32)] = "";
    LoadString(resources, TWSTR_PRODUCT, product, sizeof product);
    LoadString(resources, TWSTR_COMPANY, company, sizeof company);
    TW_IDENTITY identity{};
    identity.Version.MajorNum = 1;
    identity.Version.MinorNum = 5;
    identity.Version.Language = TWLG_USA;
    identity.Version.Country = TWCY_USA;
    // 29 characters of the product, the 4 of " 3.0" and the terminator make 34, the size of a
    // TW_STR32, so a long product name is cut and the version remains whole.
    std::snprintf(identity.Version.Info, sizeof identity.Version.Info, "%.29s 3.0", product);
    identity.ProtocolMajor = 1;
    identity.ProtocolMinor = 5;
    identity.SupportedGroups = DG_CONTROL | DG_IMAGE;
    std::snprintf(identity.Manufacturer, sizeof identity.Manufacturer, "%s", company);
    std::snprintf(identity.ProductFamily, sizeof identity.ProductFamily, "%s", product);
    std::snprintf(identity.ProductName, sizeof identity.ProductName, "%s", product);
    return identity;
}

}  // namespace zyltwain

// One loaded library is enough for TRUE, whether or not its source manager is open.
extern "C" BOOL stwIsTwainActiv(void)
{
    for (int i = 0; i < CZylTwain::RegistryCount(); ++i)
        if (CZylTwain::RegistryAt(i)->m_bLibraryLoaded)
            return TRUE;
    return FALSE;
}

// Offers the message to each open connection instead of stopping at the first that takes it, and
// tells whether at least one did. The connection pointer is not used after ProcessTWMessage, since
// the object may be gone by then.
extern "C" BOOL stwProcessTWMessage(MSG* message, HWND window)
{
    BOOL handled = FALSE;
    // A transfer may end a connection (and its object may then go): the
    // registry is walked by index, afresh at each step.
    for (int i = 0; i < CZylTwain::RegistryCount(); ++i) {
        CZylTwain* connection = CZylTwain::RegistryAt(i);
        if (!connection->m_bLibraryLoaded || !connection->m_bDSMOpen)
            continue;
        if (connection->IsKindOf(RUNTIME_CLASS(CAppTwain)))
            handled |= connection->ProcessTWMessage(message, window, TWAIN_CALLER_APPLICATION);
        else if (connection->IsKindOf(RUNTIME_CLASS(CDigiTwain)))
            handled |= connection->ProcessTWMessage(message, window, TWAIN_CALLER_CHANNEL);
    }
    return handled;
}

// Passes the call on to the entry point of the CAppTwain registered last; camera channels are not
// considered.
extern "C" TW_UINT16 stwDSMEntry(pTW_IDENTITY origin, pTW_IDENTITY destination, TW_UINT32 group, TW_UINT16 argument,
                                 TW_UINT16 message, TW_MEMREF data)
{
    CAppTwain* last = nullptr;
    for (int i = 0; i < CZylTwain::RegistryCount(); ++i)
        if (CZylTwain::RegistryAt(i)->IsKindOf(RUNTIME_CLASS(CAppTwain)))
            last = static_cast<CAppTwain*>(CZylTwain::RegistryAt(i));
    if (last == nullptr || last->m_pDSMEntry == nullptr)
        return 0;
    return last->m_pDSMEntry(origin, destination, group, argument, message, data);
}

// Stores just the two events that end the wait in TwainAcquire, so other events cannot disturb it.
// The record is passed down the hook chain in either case.
extern "C" LRESULT CALLBACK stwHandleTWAINMessage(LPARAM hookRecord)
{
    const int* record = reinterpret_cast<const int*>(hookRecord);
    if (record != nullptr && (record[0] == TWAIN_EVENT_TRANSFER_READY || record[0] == TWAIN_EVENT_SOURCE_CLOSED))
        CDigiTwain::s_nLastEvent = record[0];
    return gChannelHook != nullptr ? menuCallNextHook(gChannelHook, hookRecord) : 0;
}
