// The TWAIN protocol layer: the source manager's library, the application's
// and the current source's identities, and one operation per triplet.
#include "zyltwain.h"
#include "messages.h"

#include <zylutil/system.h>

#include <cstring>

// Moves the connection through nested stages: library loaded, manager open, source open, source
// enabled. Each stage has its own flag, which changes only when the step succeeded, and closing
// has to run in the reverse order. The protocol calls go through CallDSM with the two identities
// held here, and a refused or failed step is mostly reported through the virtual Warning. Listing
// the sources needs only the manager, which is opened for the purpose and closed again if it was
// closed before.
IMPLEMENT_DYNAMIC(CBaseTwain, CObject)

CBaseTwain::CBaseTwain() = default;

CBaseTwain::~CBaseTwain()
{
    // Closing comes before unloading because it still needs m_pDSMEntry. Virtual calls made from
    // here reach this class's own Warning, which shows nothing.
    TWCloseAll();
    // TWCloseDSM frees and clears this handle when it succeeds; here it is freed if it is still
    // held.
    if (m_hSecondLibrary != nullptr)
        FreeLibrary(m_hSecondLibrary);
    // Only this class's own unloading: the object's subclasses are gone.
    CBaseTwain::ExitTwainDLL();
}

BOOL CBaseTwain::InitTwainDLL()
{
    if (m_bLibraryLoaded)
        return TRUE;
    // The manager comes from the program's own folder only.
    m_hDSMLibrary = appLoadLibrary("Twain_32.DLL", APPLIB_SILENT, 0, 0);
    if (m_hDSMLibrary != nullptr)
        m_pDSMEntry = reinterpret_cast<DSMENTRYPROC>(GetProcAddress(m_hDSMLibrary, "DSM_Entry"));
    // One test covers both a missing library and a library without the entry point; the latter is
    // unloaded again.
    if (m_pDSMEntry == nullptr) {
        if (m_hDSMLibrary != nullptr)
            FreeLibrary(m_hDSMLibrary);
        m_hDSMLibrary = nullptr;
        return FALSE;
    }
    m_bLibraryLoaded = TRUE;
    return TRUE;
}

BOOL CBaseTwain::ExitTwainDLL()
{
    // Nothing is sent to the manager here, and the open flags stay as they are. Whatever is open
    // has to be closed first, since CallDSM fails once the entry is null.
    if (m_hDSMLibrary != nullptr)
        FreeLibrary(m_hDSMLibrary);
    m_hDSMLibrary = nullptr;
    m_pDSMEntry = nullptr;
    m_bLibraryLoaded = FALSE;
    return TRUE;
}

int CBaseTwain::Warning(HWND, UINT, UINT)
{
    return 1;
}

TW_UINT16 CBaseTwain::CallDSM(bool toSource, TW_UINT32 group, TW_UINT16 argument, TW_UINT16 message, TW_MEMREF data)
{
    // Without a loaded library every triplet fails in the ordinary way, so callers need no test of
    // their own.
    if (m_pDSMEntry == nullptr)
        return TWRC_FAILURE;
    return m_pDSMEntry(&m_appId, toSource ? &m_sourceId : nullptr, group, argument, message, data);
}

BOOL CBaseTwain::TWInitialize(const TW_IDENTITY* application, HWND parent)
{
    // Null keeps the identity already stored and changes only the parent window.
    if (application != nullptr)
        m_appId = *application;
    m_hParent = parent;
    return TRUE;
}

BOOL CBaseTwain::TWOpenDSM()
{
    if (m_bDSMOpen)
        return TRUE;
    // The triplet takes the address of a window handle, not the handle itself.
    HWND parent = m_hParent;
    if (CallDSM(false, DG_CONTROL, DAT_PARENT, MSG_OPENDSM, &parent) != TWRC_SUCCESS) {
        Warning(m_hParent, TWMSG_CANNOT_OPEN_DSM, TWAIN_WARNING_FLAGS);
        return FALSE;
    }
    m_bDSMOpen = TRUE;
    return TRUE;
}

BOOL CBaseTwain::TWCloseDSM()
{
    // An open source blocks the closing. This refusal, like the one for a manager that is not
    // open, gives no message.
    if (m_bDSOpen || !m_bDSMOpen)
        return FALSE;
    HWND parent = m_hParent;
    if (CallDSM(false, DG_CONTROL, DAT_PARENT, MSG_CLOSEDSM, &parent) != TWRC_SUCCESS) {
        Warning(m_hParent, TWMSG_CANNOT_CLOSE_DSM, TWAIN_WARNING_FLAGS);
        return FALSE;
    }
    m_bDSMOpen = FALSE;
    if (m_hSecondLibrary != nullptr)
        FreeLibrary(m_hSecondLibrary);
    m_hSecondLibrary = nullptr;
    return TRUE;
}

TW_UINT16 CBaseTwain::TWSelectDS()
{
    if (m_bDSOpen) {
        Warning(m_hParent, TWMSG_SOURCE_ALREADY_OPEN, TWAIN_WARNING_FLAGS);
        return TWRC_FAILURE;
    }
    TW_IDENTITY selected{};
    // Fetching the default first lets the selection start from it. If that fails, the identity
    // simply stays zeroed.
    CallDSM(false, DG_CONTROL, DAT_IDENTITY, MSG_GETDEFAULT, &selected);
    TW_UINT16 result = CallDSM(false, DG_CONTROL, DAT_IDENTITY, MSG_USERSELECT, &selected);
    // A cancelled selection keeps the previous m_sourceId and gives no message.
    if (result == TWRC_SUCCESS)
        m_sourceId = selected;
    else if (result != TWRC_CANCEL)
        Warning(m_hParent, TWMSG_CANNOT_SELECT, TWAIN_WARNING_FLAGS);
    return result;
}

TW_UINT16 CBaseTwain::TWSelectDSbyIdentity(const TW_IDENTITY* identity)
{
    if (m_bDSOpen) {
        Warning(m_hParent, TWMSG_SOURCE_ALREADY_OPEN, TWAIN_WARNING_FLAGS);
        return TWRC_FAILURE;
    }
    // Works on a copy and, unlike TWSelectDS, leaves m_sourceId unchanged.
    TW_IDENTITY wanted{};
    if (identity != nullptr)
        wanted = *identity;
    TW_UINT16 result = CallDSM(false, DG_CONTROL, DAT_IDENTITY, MSG_SET, &wanted);
    if (result != TWRC_SUCCESS && result != TWRC_CANCEL)
        Warning(m_hParent, TWMSG_CANNOT_SELECT, TWAIN_WARNING_FLAGS);
    return result;
}

BOOL CBaseTwain::TWOpenDSbyIdentity(const TW_IDENTITY* identity)
{
    if (!m_bDSMOpen) {
        Warning(m_hParent, TWMSG_OPEN_DSM_NOT_OPEN, TWAIN_WARNING_FLAGS);
        return FALSE;
    }
    // A source that is already open stays, whichever identity is asked for; to switch, close it
    // first.
    if (m_bDSOpen)
        return TRUE;
    // The manager fills in this copy. It replaces m_sourceId only on success, and later calls to
    // the source depend on the Id it then carries.
    TW_IDENTITY wanted = identity != nullptr ? *identity : m_sourceId;
    TW_UINT16 result = CallDSM(false, DG_CONTROL, DAT_IDENTITY, MSG_OPENDS, &wanted);
    if (result != TWRC_SUCCESS) {
        Warning(m_hParent, result == TWRC_FAILURE ? TWMSG_CANNOT_OPEN_DS : TWMSG_UNKNOWN_RETURN, TWAIN_WARNING_FLAGS);
        return FALSE;
    }
    m_sourceId = wanted;
    m_bDSOpen = TRUE;
    return TRUE;
}

BOOL CBaseTwain::TWOpenDS()
{
    return TWOpenDSbyIdentity(nullptr);
}

BOOL CBaseTwain::TWCloseDS()
{
    if (!m_bDSOpen)
        return FALSE;
    if (m_bDSEnabled) {
        Warning(m_hParent, TWMSG_CLOSE_DS_ENABLED, TWAIN_WARNING_FLAGS);
        return FALSE;
    }
    if (CallDSM(false, DG_CONTROL, DAT_IDENTITY, MSG_CLOSEDS, &m_sourceId) != TWRC_SUCCESS) {
        Warning(m_hParent, TWMSG_CANNOT_CLOSE_DS, TWAIN_WARNING_FLAGS);
        return FALSE;
    }
    m_bDSOpen = FALSE;
    // With Id and name cleared, the next TWOpenDS asks for the default source. When the flag is
    // FALSE, the kept name leads back to the same one.
    if (m_bForgetSourceOnClose) {
        m_sourceId.Id = 0;
        std::memset(m_sourceId.ProductName, 0, sizeof m_sourceId.ProductName);
    }
    return TRUE;
}

BOOL CBaseTwain::TWEnableDS(TW_UINT16 showUserInterface)
{
    if (!m_bDSOpen) {
        Warning(m_hParent, TWMSG_ENABLE_NOT_OPEN, TWAIN_WARNING_FLAGS);
        return FALSE;
    }
    if (m_bDSEnabled) {
        Warning(m_hParent, TWMSG_ENABLE_ALREADY_ENABLED, TWAIN_WARNING_FLAGS);
        return FALSE;
    }
    TW_USERINTERFACE ui{showUserInterface, 0, m_hParent};
    if (CallDSM(true, DG_CONTROL, DAT_USERINTERFACE, MSG_ENABLEDS, &ui) != TWRC_SUCCESS) {
        Warning(m_hParent, TWMSG_CANNOT_ENABLE, TWAIN_WARNING_FLAGS);
        return FALSE;
    }
    m_bDSEnabled = TRUE;
    return TRUE;
}

BOOL CBaseTwain::TWDisableDS()
{
    if (!m_bDSEnabled)
        return FALSE;
    TW_USERINTERFACE ui{255, 0, m_hParent};
    if (CallDSM(true, DG_CONTROL, DAT_USERINTERFACE, MSG_DISABLEDS, &ui) != TWRC_SUCCESS) {
        Warning(m_hParent, TWMSG_CANNOT_DISABLE, TWAIN_WARNING_FLAGS);
        return FALSE;
    }
    m_bDSEnabled = FALSE;
    return TRUE;
}

// Can be called in any state, as steps with nothing to do return at once. A failure stops the
// later ones: if disabling fails, m_bDSEnabled stays set, TWCloseDS warns and refuses, and
// TWCloseDSM finds the source still open.
void CBaseTwain::TWCloseAll()
{
    TWDisableDS();
    TWCloseDS();
    TWCloseDSM();
}

TW_UINT16 CBaseTwain::TWSetTransferMode(TW_UINT16 mode)
{
    // The mode is only stored here; TWXferMech sends it to the source.
    if (mode > TWSX_MEMORY)
        return 0xFFFF;
    TW_UINT16 previous = m_nTransferMode;
    m_nTransferMode = mode;
    return previous;
}

int CBaseTwain::TWGetItemCount()
{
    bool wasOpen = m_bDSMOpen;
    // A result of 0 therefore means either no sources or a manager that could not be opened.
    if (!TWOpenDSM())
        return 0;
    int count = 0;
    TW_IDENTITY identity{};
    // Runs until the manager reports anything but success: three sources take four calls and give
    // 3.
    for (TW_UINT16 message = MSG_GETFIRST;
         CallDSM(false, DG_CONTROL, DAT_IDENTITY, message, &identity) == TWRC_SUCCESS; message = MSG_GETNEXT)
        ++count;
    if (!wasOpen)
        TWCloseDSM();
    return count;
}

BOOL CBaseTwain::TWGetSourceIdentity(LPCSTR productName, TW_IDENTITY* identity)
{
    if (productName == nullptr)
        return FALSE;
    bool wasOpen = m_bDSMOpen;
    if (!TWOpenDSM())
        return FALSE;
    BOOL found = FALSE;
    TW_IDENTITY listed{};
    // Testing found first ends the search before another call can overwrite the match.
    for (TW_UINT16 message = MSG_GETFIRST;
         !found && CallDSM(false, DG_CONTROL, DAT_IDENTITY, message, &listed) == TWRC_SUCCESS;
         message = MSG_GETNEXT) {
        if (std::strncmp(listed.ProductName, productName, sizeof listed.ProductName) == 0) {
            found = TRUE;
            // The caller may pass null just to learn whether the name exists; without a match its
            // identity is left untouched.
            if (identity != nullptr)
                *identity = listed;
        }
    }
    if (!wasOpen)
        TWCloseDSM();
    return found;
}
