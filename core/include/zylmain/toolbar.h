#pragma once
// The tool bar class of the whole system: buttons described by records
// that name registered bitmaps, a row layout that measures every button,
// labels from the host, a library-wide registry of all bars with
// operations on the bars of one id, a refresh lock, and the bar's key,
// help id and host menu id. Bar files, docking and the bar functions are
// in zylmain/bar_states.h; the bitmap registry in zylmain/toolbar_bitmaps.h.
#include <afx/bars.h>
#include <afx/collections.h>
#include <afx/frame.h>
#include <hosa/records.h>

class CZylToolBar;
class CBarBitmap;
class CBitmapInfo;
class CLoadedBitmap;
class CUniversalBitmap;

// The owner's change callback of a bar (the same signature as
// HOSABarCallback).
typedef DWORD (*ZYLBARCHANGEPROC)(DWORD code, CZylToolBar* bar, DWORD data);

// Codes of the change callback.
#define ZYLBARCHANGE_USER 1     // the user changed the buttons
#define ZYLBARCHANGE_REBUILT 2  // the buttons were rebuilt from records
#define ZYLBARCHANGE_SHOWN 3    // shown or hidden through MH_SHOWCONTROLBAR (data: the show flag)
#define ZYLBARCHANGE_SAVE 4     // before the state is saved (data: tagZYLBARSAVE*)
#define ZYLBARCHANGE_LOAD 5     // before the state is loaded (data: tagZYLBARLOAD*)

// Flags of a bar (GetFlags, SetFlags).
#define ZYLBAR_CUSTOMIZE 0x0001       // the user may insert and delete buttons
#define ZYLBAR_SAVESTATE 0x0002       // the state goes to and comes from bar files
#define ZYLBAR_SAVESTATE2 0x0004      // set together with ZYLBAR_SAVESTATE
#define ZYLBAR_MODULE 0x0008          // set by the modules; not read here
#define ZYLBAR_HOSTSIZE 0x0010        // the size follows the host
#define ZYLBAR_WANTVISIBLE 0x0020     // visible when a bar file does not say
#define ZYLBAR_MENUIDLOCKED 0x0040    // SetMenuID refuses
#define ZYLBAR_TOOLTIPSLOCKED 0x0100  // EnableToolTips reports but does not change
#define ZYLBAR_MDIBUTTONS 0x0400      // a document window's button bar
#define ZYLBAR_RAISED 0x0800          // keeps raised buttons
#define ZYLBAR_NODRAGOUT 0x1000       // buttons cannot be dragged out
#define ZYLBAR_STATEEVENT 0x2000      // saving and loading raise MH_BARSTATE
#define ZYLBAR_TEXTBELOW 0x4000       // labels below the images
#define ZYLBAR_TEXTRIGHT 0x8000       // labels right of the images

// State values of a bar.
#define ZYLBARSTATE_COLORSEEN 0x2  // saw the current system colour change
#define ZYLBARSTATE_FOUND 0x4      // found in the last bar file loaded
#define ZYLBARSTATE_NOTFOUND 0x8   // not found in it

// One button: a registered bitmap, an image inside it and the tool-bar
// control's button record.
struct tagZYLBUTTONINFO {
    UINT nBitmapID;     // 0: a separator or a button without image
    void* pOwnedBlock;  // malloc'ed block of the record, freed with a snapshot; null here
    TBBUTTON button;    // iBitmap counts within the bitmap (-1: no image)
};

// A snapshot of a bar's buttons as records.
class CZylButtons : public CObject {
public:
    explicit CZylButtons(const CZylToolBar* bar);
    ~CZylButtons() override;
    CZylButtons(const CZylButtons&) = delete;
    CZylButtons& operator=(const CZylButtons&) = delete;

    // The records and, when asked, their count.
    tagZYLBUTTONINFO* GetInfo(int* count = nullptr);

private:
    tagZYLBUTTONINFO* m_pInfo = nullptr;
    int m_nCount = 0;
};

class CZylToolBar : public CToolBar {
    DECLARE_DYNAMIC(CZylToolBar)
public:
    CZylToolBar();
    ~CZylToolBar() override;

    // ---- own members ----------------------------------------------------------
    ZYLBARCHANGEPROC m_pfnChange = nullptr;  // set by the bar's owner; may be null
    DWORD m_dwReserved = 0;
    CPtrList m_listBitmaps{10};  // owned CBarBitmap*, in placement order

    // ---- library-wide state -----------------------------------------------
    // Every constructed bar, in construction order.
    static CPtrList m_ToolBarList;
    // The bitmap registry and the loaded bitmaps (zylmain/toolbar_bitmaps.h).
    static CArray<CUniversalBitmap*, CUniversalBitmap*> m_arrayUniversalBitmaps;
    static CArray<CLoadedBitmap*, CLoadedBitmap*> m_arrayLoadedBitmaps;
    // Bar-state saving and loading switched on (both on at load); a load
    // asked for while loading was off.
    static BOOL m_bSaveState;
    static BOOL m_bLoadState;
    static BOOL m_bLoadStateCalled;
    // While the application starts: floating bars to show once the main
    // window is visible (null otherwise).
    static CPtrList* m_plistFloatingBarsToShow;
    // Button dragging: a drag runs; it copies; the last press on a bar
    // (client point); where the button was dropped (screen); the copy cursor.
    static BOOL m_bDragging;
    static BOOL m_bCopyButton;
    static CPoint m_ptDragStart;
    static CRect m_rcDrag;
    static HCURSOR m_CopyCursor;

    // ---- lifetime -------------------------------------------------------------
    // Hides and destroys the window (an auto-delete bar without window is
    // deleted). TRUE.
    BOOL DestroyIt();
    static BOOL DestroyAll();
    // Every live bar of the id; flat bars and bars sharing a floating frame
    // are first hidden and floated alone.
    static BOOL DestroyBarsOfID(UINT id);
    // Resource-based loading of the framework is switched off: FALSE.
    BOOL LoadBitmap(LPCSTR resourceName) override;
    BOOL LoadToolBar(LPCSTR resourceName) override;

    // ---- flags, key, ids -------------------------------------------------
    // Setting ZYLBAR_SAVESTATE2 sets ZYLBAR_SAVESTATE too. Answers the old word.
    DWORD SetFlags(DWORD flags);
    DWORD GetFlags() const { return m_dwFlags; }
    UINT GetBarID() const { return m_hWnd ? UINT(GetDlgCtrlID()) : 0; }
    // 1 to 65534 unless the menu id is locked; TRUE when stored.
    BOOL SetMenuID(UINT menuID);
    UINT GetMenuID() const { return m_nMenuID; }
    // Blanks and tabs of the key become "_". TRUE.
    BOOL SetBarKey(const CString& key);
    // TRUE when the key is not empty.
    BOOL GetBarKey(CString* key) const;
    UINT SetHelpID(UINT id);
    UINT GetHelpID() const { return m_nHelpID; }
    DWORD GetState() const { return m_dwState; }
    void SetFoundBarState(BOOL found);
    BOOL FoundBarState() const { return (m_dwState & ZYLBARSTATE_FOUND) != 0; }

    // ---- lookups (a bar counts while its window exists unless said) --------
    static BOOL IsReservedBarID(UINT id) { return id >= 1 && id <= 999; }
    static CZylToolBar* GetBarByBarID(UINT barId);
    // Window or not.
    static CZylToolBar* GetBarByMenuID(UINT menuID);
    static CZylToolBar* GetBarByWindow(HWND window);
    static CZylToolBar* GetBarByKey(const CString& key);
    // The key as bar files store it: blanks and tabs as "_".
    static CString NormalizeKey(const CString& key);

    // ---- buttons ------------------------------------------------------------
    // FALSE only when the bar was destroyed while it was rebuilt.
    BOOL SetButtonsOfToolBar(const tagZYLBUTTONINFO* records, int count);
    static BOOL SetButtonsOfBarID(UINT id, const tagZYLBUTTONINFO* records, int count);
    // The first button (not a separator) with that command id gets the
    // check state (0 off, 1 on, 2 indeterminate).
    BOOL SetCheck(UINT id, int check);
    static BOOL SetCheckAll(UINT id, int check);
    void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) override;
    // The update pass over the buttons (all, or those of command `id`).
    BOOL UpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler, UINT id);
    void UpdateVisibleToolBar(UINT id);
    static void UpdateAllVisibleToolBars(UINT id);

    // ---- visibility, refresh and titles -----------------------------------------
    BOOL WillBarBeVisible() const;
    int EnableRefresh(BOOL enable);
    static int EnableRefreshAll(BOOL enable);
    BOOL Refresh(BOOL erase);
    static BOOL RefreshAll(BOOL idle, BOOL erase);
    BOOL ShowFlatButtons(int flat);
    static void ShowFlatButtonsAll(int flat);
    static void SetTitlesOfID(UINT id, LPCSTR title);
    // A floating bar's frame takes the bar's title.
    void RefreshTitle();
    static void RefreshTitles();
    // 1 shows, 0 hides, 2 toggles. TRUE when the last requested state is shown.
    static BOOL ShowBarsOfID(UINT id, int show);
    // The bar menu command of a frame; FALSE when no bar has that menu id.
    static BOOL OnBarCheck(UINT menuID, CFrameWnd* frame);
    static BOOL OnUpdateControlBarMenu(CCmdUI* cmdUI);
    BOOL EnableToolTips(BOOL enable);
    static void EnableToolTipsAll(BOOL enable);

    // ---- sizes -----------------------------------------------------------------
    void SetSizes(SIZE button, SIZE image);
    static BOOL SetSizesAll(const CSize& button, const CSize& image);
    CSize GetImageSize() const { return m_sizeImage; }

    // ---- layout ---------------------------------------------------------------
    CSize CalcFixedLayout(BOOL stretch, BOOL horz) override;
    CSize CalcDynamicLayout(int length, DWORD mode) override;

    // ---- bitmaps (zylmain/toolbar_bitmaps.h) ------------------------------------
    static BOOL RegisterBitmap(HINSTANCE instance, UINT resourceID, const CSize& imageSize, UINT aliasID);
    static BOOL RegisterBitmap(HINSTANCE instance, const char* resource, const CSize& imageSize, UINT bitmapID);
    static BOOL RegisterBitmap(const CBitmapInfo& info);
    static BOOL UnRegisterBitmap(UINT bitmapID, const CSize& imageSize);
    static void UnRegisterAllBitmaps();
    static CBitmapInfo* GetBitmapOfSize(const CSize& imageSize, UINT bitmapID);
    static BOOL RemoveBitmap(UINT bitmapID, const CSize& imageSize);
    // This bar's placement of a registered bitmap at its image size.
    CBarBitmap* LoadBitmap(UINT bitmapID);

    // ---- bar states (zylmain/bar_states.h) ---------------------------------------
    static BOOL EnableSaveState(BOOL enable);
    static BOOL EnableLoadState(BOOL enable);
    static BOOL SaveBarStates(const char* file, CFrameWnd* frame);
    static BOOL LoadBarStates(const char* file, DWORD flags, CFrameWnd* frame);
    static BOOL ShowBar(CFrameWnd* frame, CControlBar* bar, BOOL show, BOOL delay);

    // ---- customisation and dragging -----------------------------------------------
    static BOOL SetDragMode(BOOL on);
    // Separators as the bar's style wants them; TRUE when anything changed.
    BOOL NormalizeSeparators();
    // The bar's owner window gets a tool-bar notification; its answer.
    LRESULT NotifyOwner(UINT code, NMTOOLBAR* record);

protected:
    DWORD m_dwFlags = 0;
    UINT m_nMenuID = 0;
    DWORD m_dwState = 0;
    CString m_strKey;
    UINT m_nHelpID = 10101;
    DWORD m_dwSavedStyle = 0;
    int m_nRefreshLock = 0;

    // Layout: the buttons' own extents, wrapped in rows.
    CSize ButtonExtent(const TBBUTTON& button, int index) const override;
    CSize CalcLayout(DWORD mode, int length = -1);
    void _SetButton(int index, TBBUTTON* button);

    BOOL AddButton(const tagZYLBUTTONINFO* record, unsigned* firstImage);
    int GetButtonPosByBitmapImage(UINT bitmapID, int image) const;
    BOOL UpdateBrotherBars();
    // The label of a command for this bar; FALSE when it gets none.
    BOOL ButtonLabel(UINT id, INT_PTR* stringIndex);

    // Bitmap placements (toolbar_bitmaps.h).
    CBarBitmap* AddBitmap(const CBitmapInfo& info);
    CBarBitmap* GetBitmapByImageIndex(int index) const;
    POSITION GetBitmapPosByImageIndex(int index) const;
    CBarBitmap* GetBitmapByInfoPtr(const CLoadedBitmap* loaded) const;
    POSITION GetBitmapPosByInfoPtr(const CLoadedBitmap* loaded) const;
    BOOL MapBitmapIndex(CZylToolBar* target, int* imageIndex);
    BOOL CheckDeleteBitmap(int imageIndex);
    BOOL DeleteBarBitmap(POSITION pos, BOOL keepIndexes);
    void AdjustBitmapIndex(int count, int start);
    BOOL RemoveBitmapFromToolBar(const CLoadedBitmap* loaded);
    BOOL DeleteButtonsOf(const CBarBitmap* placed);
    void UpdateBitmapSize();
    void RemoveAllBitmaps();
    static BOOL ReplaceBitmap(CLoadedBitmap* loaded, BOOL mark);
    static BOOL ReloadAllBitmaps(BOOL mark);

    // Dragging (toolbar_drag.cpp).
    BOOL MyOwnDragging();
    BOOL DragButton(NMTOOLBAR* record);
    void DropButton(NMTOOLBAR* record);

    // ---- message handlers ---------------------------------------------------
    afx_msg int OnCreate(LPCREATESTRUCT create);
    afx_msg LRESULT OnHelpHitTest(WPARAM, LPARAM lParam);
    afx_msg LRESULT OnSetBitmapSize(WPARAM wParam, LPARAM lParam);
    afx_msg void OnSysColorChange();
    afx_msg void OnWindowPosChanging(WINDOWPOS* pos);
    afx_msg void OnWindowPosChanged(WINDOWPOS* pos);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT flags, CPoint point);
    afx_msg void OnDropDown(NMHDR* header, LRESULT* result);
    afx_msg void OnQueryInsert(NMHDR* header, LRESULT* result);
    afx_msg void OnQueryDelete(NMHDR* header, LRESULT* result);
    afx_msg void OnToolbarChange(NMHDR* header, LRESULT* result);
    afx_msg void OnDragBegin(NMHDR* header, LRESULT* result);
    afx_msg void OnDragEnd(NMHDR* header, LRESULT* result);
    afx_msg BOOL OnToolTipText(UINT id, NMHDR* header, LRESULT* result);
    DECLARE_MESSAGE_MAP()

    friend class CZylButtons;
};

extern "C" {

// Fills a bar from the host's 12-byte button records. FALSE when memory
// ran out (reported) or the bar died.
BOOL dlgBarSetButtons(CZylToolBar* bar, const tagHOSABUTTON* buttons, int count);
// 0x8000 labels right, 0x4000 below, else none; the previous text bits.
DWORD barShowButtonText(HWND bar, DWORD mode);
DWORD barGetMaxButtonText(UINT id);
DWORD barSetMaxButtonText(UINT id, DWORD length);
// Presses (or releases) a button as the check rules allow. FALSE for a null
// bar, index -1 or past the last button, or a separator.
BOOL barPressButton(CToolBar* bar, int index, BOOL press, int mode);
// Nonzero while bar refreshing is switched off for the whole application.
int barIsRefreshDisabled(void);

}  // extern "C"

// TRUE when the bar's window has the visible style, or (for a tool bar of
// this library holding the refresh lock) had it when the lock was taken.
BOOL WillBarBeVisible(const CControlBar* bar);
