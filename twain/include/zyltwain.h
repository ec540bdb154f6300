#pragma once
// zyltwain: acquisition from TWAIN sources into image buffers.
//
// CBaseTwain speaks the TWAIN protocol through the source manager's entry;
// CZylTwain turns transfers into image buffers; CAppTwain is the
// application's own front end with its settings and options page;
// CDigiTwain binds a source to a camera channel. Failures are reported
// through the virtual Warning with a message id (the library's texts,
// English block 1000 + id).
#include <afx/object.h>
#include <twain/twain.h>
#include <windows.h>

// Results of the front ends' API operations.
#define TWAIN_API_DONE 1
#define TWAIN_API_NOT_DONE 2

// Acquire modes.
#define TWAIN_MODE_IDLE 0
#define TWAIN_MODE_CLOSE_ALL 1
#define TWAIN_MODE_DISABLE 2
#define TWAIN_MODE_KEEP_ENABLED 3
#define TWAIN_MODE_KEPT_ENABLED (-1)

// Host event of the library and its events.
#define MH_TWAINEVENT 14045
#define TWAIN_EVENT_TRANSFER_READY 257
#define TWAIN_EVENT_SOURCE_CLOSED 258

// Callers of ProcessTWMessage.
#define TWAIN_CALLER_APPLICATION 1
#define TWAIN_CALLER_CHANNEL 2

class CBaseTwain : public CObject {
    DECLARE_DYNAMIC(CBaseTwain)
public:
    CBaseTwain();
    ~CBaseTwain() override;
    CBaseTwain(const CBaseTwain&) = delete;
    CBaseTwain& operator=(const CBaseTwain&) = delete;

    virtual BOOL InitTwainDLL();
    virtual BOOL ExitTwainDLL();
    // Reports a failure; shows nothing at this level. 1.
    virtual int Warning(HWND window, UINT messageId, UINT flags);
    virtual int TWGetItemCount();

    BOOL TWInitialize(const TW_IDENTITY* application, HWND parent);
    BOOL TWOpenDSM();
    BOOL TWCloseDSM();
    TW_UINT16 TWSelectDS();
    TW_UINT16 TWSelectDSbyIdentity(const TW_IDENTITY* identity);
    BOOL TWOpenDS();
    BOOL TWOpenDSbyIdentity(const TW_IDENTITY* identity);
    BOOL TWCloseDS();
    BOOL TWEnableDS(TW_UINT16 showUserInterface);
    BOOL TWDisableDS();
    BOOL TWIsDSMOpen() const { return m_bDSMOpen; }
    BOOL TWIsDSOpen() const { return m_bDSOpen; }
    BOOL TWIsDSEnabled() const { return m_bDSEnabled; }
    void TWCloseAll();
    // 1 and 2 become the mode (the previous mode is the result); so does 0
    // (native), which the mechanism's values include. 0xFFFF and no change
    // for any other value.
    TW_UINT16 TWSetTransferMode(TW_UINT16 mode);
    TW_UINT16 TWGetTransferMode() const { return m_nTransferMode; }
    TW_UINT16 TWXferMech(HWND window);
    int TWAutofeed(HWND window);
    int TWAutofeedMenu(HWND window);
    BOOL TWGetSourceIdentity(LPCSTR productName, TW_IDENTITY* identity);
    static TW_UINT16 TWGetCapabilityType(TW_UINT16 capability);
    // One-value capabilities: BOOL items as int, FIX32 items as double.
    TW_UINT16 TWGetCapability(TW_UINT16 capability, void* value);
    int TWSetCapability(TW_UINT16 capability, const void* value);
    static double TWFIX32ToFloat(TW_FIX32 value);
    static TW_FIX32 TWFloatToFIX32(float value);

    // Sends a triplet through the manager (origin: the application; a
    // destination of null goes to the manager, else to the current source).
    TW_UINT16 CallDSM(bool toSource, TW_UINT32 group, TW_UINT16 argument, TW_UINT16 message, TW_MEMREF data);

    TW_IDENTITY m_appId{};
    TW_IDENTITY m_sourceId{};
    BOOL m_bLibraryLoaded = FALSE;
    BOOL m_bDSMOpen = FALSE;
    HMODULE m_hSecondLibrary = nullptr;
    BOOL m_bDSOpen = FALSE;
    BOOL m_bDSEnabled = FALSE;
    HWND m_hParent = nullptr;
    HMODULE m_hDSMLibrary = nullptr;
    BOOL m_bAutofeedActive = FALSE;
    BOOL m_bAutofeedWanted = FALSE;
    TW_UINT16 m_nTransferMode = TWSX_NATIVE;
    BOOL m_bForgetSourceOnClose = TRUE;
    DSMENTRYPROC m_pDSMEntry = nullptr;

private:
    TW_UINT16 GetOneValue(TW_UINT16 capability, TW_ONEVALUE& value);
    TW_UINT16 SetOneValue(TW_UINT16 capability, TW_UINT16 type, TW_UINT32 item);
    int EnsureTrue(TW_UINT16 capability, HWND window, UINT readFailure);
};

class CZylTwain : public CBaseTwain {
    DECLARE_DYNAMIC(CZylTwain)
public:
    CZylTwain();
    ~CZylTwain() override;

    BOOL InitTwainDLL() override;
    BOOL ExitTwainDLL() override;
    int Warning(HWND window, UINT messageId, UINT flags) override;
    int TWGetItemCount() override;

    virtual BOOL Acquire(HWND window, BOOL showUserInterface, short mode, BOOL warnIfOpen);
    virtual void TransferImage(HWND window);
    virtual BOOL ProcessTWMessage(MSG* message, HWND window, int caller);
    virtual BOOL IsTwainActiv();
    virtual BOOL ActivateTwain();
    virtual BOOL IsTwainInit();
    // The image buffer the transfer with this number goes to; 0xFFFF none.
    virtual WORD GetTransferFB(int transferNumber);

    int GetLanguageOffset() const;
    // A text of the library (ids below 1000 in the user's language); its length.
    int LoadStringA(UINT id, LPSTR buffer, int size) const;
    // Every live object of this class and its subclasses.
    static int RegistryCount();
    static CZylTwain* RegistryAt(int index);

    // Converts a DIB into an image buffer (type, colour table,
    // calibration). FALSE when it was refused.
    BOOL DIBtoFB(HWND window, const BITMAPINFOHEADER* dib, SIZE_T size, WORD buffer, LPCSTR name, BOOL aligned);

    BOOL m_bAlignedRows = FALSE;
    int m_nLanguage = 1;
    short m_nAcquireMode = TWAIN_MODE_IDLE;
    char m_szImagePath[260] = "";
    char m_szImageName[260] = "";
    WORD m_nNextImage = 1;
    BOOL m_bSeries = FALSE;
    BOOL m_bShowUI = TRUE;
    BOOL m_bUserCalibration = FALSE;
    BOOL m_bCloseEnd = TRUE;
    HWND m_hMainWnd = nullptr;
    BOOL m_bActivated = FALSE;
    BOOL m_bNameProperty = TRUE;
    BOOL m_bAutoGain48 = TRUE;
    HINSTANCE m_hResource = nullptr;

protected:
    // The front ends' IsTwainActiv with a flag: TRUE while not activated;
    // else the loaded state, and with `tellUser` also messages 727 (no
    // manager) and 730 (no source), FALSE then.
    BOOL TwainState(BOOL tellUser);
    // Marks the object activated and loads (once); the load's result.
    BOOL ActivateOnce();
    // The settings both front ends keep, in a profile section: transfer,
    // closing, feeding, series, user interface, calibration, row alignment,
    // image name and directory (as stored, empty when missing).
    void ReadSettings(LPCSTR section);
    void WriteSettings(LPCSTR section);

private:
    void TransferNative(HWND window);
    void TransferFile(HWND window);
    void TransferMemory(HWND window);
    // Ends one transfer; TRUE while the source has more.
    BOOL EndTransfer(HWND window, UINT failureMessage);
    void TransferDone(HWND window, HGLOBAL dib, int transferNumber, BOOL aligned);
    BOOL FlipBitMap(HWND window, BYTE* bits, const BITMAPINFOHEADER& header, int pixelType, BOOL aligned, BOOL planar);
    void UpdateViews();
    // Handles a transfer's outcome other than TWRC_XFERDONE.
    void ReportOutcome(HWND window, TW_UINT16 result);
};

class CAppTwain : public CZylTwain {
    DECLARE_DYNAMIC(CAppTwain)
public:
    CAppTwain();
    ~CAppTwain() override;

    BOOL InitTwainDLL() override;
    BOOL ExitTwainDLL() override;
    BOOL ActivateTwain() override;
    using CZylTwain::IsTwainActiv;

    virtual void PreInitTwainDLL();
    virtual BOOL IsTwainActiv(BOOL tellUser);
    virtual int ApiTwainSelectSource();
    virtual int ApiTwainAcquire();
    virtual void* HandleObjectGetSet(UINT objectId, BOOL set, void* value);
    virtual void GetIni();
    virtual void SetIni();

    // The application's object (the last one made); null when none.
    static CAppTwain* Application();

private:
    bool ReadyForApi();
};

class CDigiTwain : public CZylTwain {
    DECLARE_DYNAMIC(CDigiTwain)
public:
    CDigiTwain();
    ~CDigiTwain() override;

    BOOL InitTwainDLL() override;
    BOOL ExitTwainDLL() override;
    BOOL ActivateTwain() override;
    WORD GetTransferFB(int transferNumber) override;
    using CZylTwain::IsTwainActiv;

    virtual BOOL IsTwainActiv(BOOL tellUser);
    virtual int TwainAcquire(WORD buffer);

    int GetChannel() const { return m_nChannel; }
    int SetChannel(int channel);
    void ReadChannel(int channel);
    void WriteChannel(int channel);
    BOOL GetItemInfo(int index, int kind, LPSTR buffer, int size);
    BOOL SetInternalDeviceName(LPCSTR name);
    BOOL SetInternalDeviceName(int index);
    LPCSTR GetInternalDeviceName() const { return m_szDeviceName; }

    int m_nChannel = 0;
    BOOL m_bHideUIDlg = TRUE;
    char m_szDeviceName[sizeof(TW_STR32)] = "";
    WORD m_nTransferBuffer = 0xFFFF;
    // Set by the library's handler of host event 14045 while a camera
    // channel waits: the event that ended the wait.
    static int s_nLastEvent;

private:
    BOOL FindSourceIdentity();
};

extern "C" {

BOOL stwIsTwainActiv(void);
BOOL stwProcessTWMessage(MSG* message, HWND window);
TW_UINT16 stwDSMEntry(pTW_IDENTITY origin, pTW_IDENTITY destination, TW_UINT32 group, TW_UINT16 argument,
                      TW_UINT16 message, TW_MEMREF data);
LRESULT CALLBACK stwHandleTWAINMessage(LPARAM hookRecord);
LRESULT CALLBACK stwOptionPropSheetHook(LPARAM hookRecord);

}  // extern "C"
