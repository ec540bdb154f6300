#pragma once
// Two small services: callbacks other libraries attach to host menu
// command ids, and the dialog button bar: a row or block of image buttons
// inside a dialog, with images from the bitmap registry or a module's own
// bitmap resources, placed next to dialog controls, with tool tips from a
// module's string table or a callback.
#include <afx/collections.h>
#include <afx/controls.h>
#include <afx/string.h>
#include <hosa/records.h>

class CLoadedBitmap;

// A button of a dialog button bar (16 bytes); all of bitmap, image and
// command 0 is a separator.
#define BBB_REGISTRY 0x1  // the bitmap comes from the registry, not the instance
struct tagBUTTONBARBUTTON {
    UINT nBitmapID;
    UINT nImage;
    UINT nCommand;
    UINT nFlags;
};

// The tool-tip callback: writes the tip of a command into the buffer.
typedef DWORD (*SDBTOOLTIPPROC)(UINT commandID, char* buffer, UINT size);

class CZylDlgButtonBar : public CToolBarCtrl {
public:
    CZylDlgButtonBar() = default;
    ~CZylDlgButtonBar() override;

    // A visible child of the dialog with 18 x 16 images.
    BOOL Create(CWnd* dialog, UINT id);
    // The image size; the buttons are 6 wider and 7 higher.
    BOOL SetBitmapSize(CSize size);
    // The tool tip of a button is string `firstID` + (its command - the
    // first button's command) of `instance`.
    void SetFirstDescriptionID(HINSTANCE instance, UINT firstID);
    void SetCallback(SDBTOOLTIPPROC callback) { m_pfnToolTip = callback; }

    BOOL AddButton(UINT bitmapID, UINT image, UINT commandID, TBBUTTON* buttonTemplate, HINSTANCE instance);
    BOOL AddButtons(const tagBUTTONBARBUTTON* records, UINT count, HINSTANCE instance);
    BOOL AddButtons(const tagHOSABUTTON* records, UINT count);
    BOOL ChangeBitmap(HINSTANCE instance, UINT bitmapID, UINT image, UINT commandID);
    BOOL ChangeBitmapEx(HINSTANCE instance, UINT bitmapID, UINT image, UINT commandID, int reserved);
    // Arranges the buttons in rows; the union of the buttons goes to rect.
    void SetRows(int rows, BOOL larger, RECT* rect);
    // Moves the bar so that its buttons' left (flag 1: right) edge lies at
    // x and their top (flag 2: bottom) at y; -1 keeps the present one.
    void AdjustPositionCoord(int x, int y, DWORD flags);
    void AdjustPositionHwnd(HWND horizontal, HWND vertical, DWORD flags);
    void DisplayToolTips(BOOL always);
    virtual CString LoadToolTip(UINT commandID);

    UINT m_nFirstCommand = 0;
    UINT m_nButtons = 0;
    UINT m_nFirstDescription = 0;
    HINSTANCE m_hDescriptions = nullptr;
    CSize m_sizeBitmap{18, 16};
    RECT m_rectRows{0, 0, 0, 0};
    RECT m_rectItems{0, 0, 0, 0};
    SDBTOOLTIPPROC m_pfnToolTip = nullptr;

    struct ButtonImage {
        UINT nCommand;
        int nImage;
    };
    struct CUsedBitmap {
        HINSTANCE hInstance;
        UINT nBitmapID;
        int nStart;
    };
    CArray<HBITMAP, HBITMAP> m_arrBitmaps;
    CArray<ButtonImage, const ButtonImage&> m_arrImages;
    CArray<CUsedBitmap, const CUsedBitmap&> m_arrUsed;
    CArray<CLoadedBitmap*, CLoadedBitmap*> m_arrLoaded;

protected:
    BOOL AddBitmap(UINT bitmapID, UINT image, UINT commandID, HINSTANCE instance);
    int FindInBitmapsArray(UINT commandID, int* found) const;
    int FindInUsedBitmapArray(const CUsedBitmap& used, int* found) const;

    afx_msg BOOL OnToolTipText(UINT id, NMHDR* header, LRESULT* result);
    DECLARE_MESSAGE_MAP()
};

// The callback value stored for a host menu command id.
typedef DWORD_PTR MENUIDCALLBACK;

extern "C" {

// Stores a callback for a command id (1 to 65535); FALSE for other ids.
BOOL barRegisterMenuIDCallback(UINT id, MENUIDCALLBACK callback);
BOOL barUnRegisterMenuIDCallback(UINT id);
// 0 when none is stored.
MENUIDCALLBACK barGetMenuIDCallback(UINT id);

// The dialog button bar for callers that do not use the class: the bar is
// the address of a CZylDlgButtonBar.
CZylDlgButtonBar* sdbCreate(HWND dialog, UINT id, SDBTOOLTIPPROC callback);
void sdbDestroy(CZylDlgButtonBar* bar);
BOOL sdbSetBitmapSize(CZylDlgButtonBar* bar, SIZE size);
BOOL sdbChangeBitmap(CZylDlgButtonBar* bar, HINSTANCE instance, UINT bitmapID, UINT image, UINT commandID);
BOOL sdbAddButton(CZylDlgButtonBar* bar, UINT bitmapID, UINT image, UINT commandID, TBBUTTON* buttonTemplate,
                  HINSTANCE instance);
BOOL sdbAddButtons(CZylDlgButtonBar* bar, const tagBUTTONBARBUTTON* records, UINT count, HINSTANCE instance);
BOOL sdbAddHosaButtons(CZylDlgButtonBar* bar, const tagHOSABUTTON* records, UINT count);
BOOL sdbSetRows(CZylDlgButtonBar* bar, int rows, BOOL larger, RECT* rect);
BOOL sdbAdjustPositionCoord(CZylDlgButtonBar* bar, int x, int y, DWORD flags);
BOOL sdbAdjustPositionHwnd(CZylDlgButtonBar* bar, HWND horizontal, HWND vertical, DWORD flags);
BOOL sdbDisplayToolTips(CZylDlgButtonBar* bar, BOOL show);
BOOL sdbEnableButton(CZylDlgButtonBar* bar, UINT commandID, BOOL enable);
BOOL sdbCheckButton(CZylDlgButtonBar* bar, UINT commandID, BOOL check);
BOOL sdbPressButton(CZylDlgButtonBar* bar, UINT commandID, BOOL press);
BOOL sdbHideButton(CZylDlgButtonBar* bar, UINT commandID, BOOL hide);
BOOL sdbIsButtonEnabled(CZylDlgButtonBar* bar, UINT commandID);
BOOL sdbIsButtonChecked(CZylDlgButtonBar* bar, UINT commandID);
BOOL sdbIsButtonPressed(CZylDlgButtonBar* bar, UINT commandID);
BOOL sdbIsButtonHidden(CZylDlgButtonBar* bar, UINT commandID);

}  // extern "C"
