/*
 * Holds one HIMAGELIST and forwards image operations to the ImageList_ functions. The inline
 * Create forms make a new handle and pass it to Attach, whose result the caller receives. Bitmaps
 * and device contexts come in as wrapper pointers, and a null pointer is handed on as a null
 * handle.
 */
#pragma once
// Image-list wrapper; owns its list once created or attached.
#include <windows.h>

#include "afx/gdi.h"
#include "afx/object.h"

class CImageList : public CObject {
    DECLARE_DYNCREATE(CImageList)
public:
    CImageList() = default;
    ~CImageList() override;
    // Copying is barred because two wrappers would then hold, and both try to destroy, the same
    // list.
    CImageList(const CImageList&) = delete;
    CImageList& operator=(const CImageList&) = delete;

    HIMAGELIST m_hImageList = nullptr;

    operator HIMAGELIST() const { return m_hImageList; }
    HIMAGELIST GetSafeHandle() const { return m_hImageList; }
    static CImageList* FromHandle(HIMAGELIST h);
    static void DeleteTempMap();
    BOOL Attach(HIMAGELIST h);
    HIMAGELIST Detach();
    BOOL DeleteImageList();

    BOOL Create(int cx, int cy, UINT flags, int initial, int grow) {
        return Attach(ImageList_Create(cx, cy, flags, initial, grow));
    }
    // A bitmap resource of the current resource module cut into images cx wide.
    BOOL Create(UINT bitmapId, int cx, int grow, COLORREF maskColor);
    // Duplicates the images into a separate list, so later changes to either do not show in the
    // other. A null source returns FALSE before anything is attached.
    BOOL Create(CImageList* source) {
        return source ? Attach(ImageList_Duplicate(source->m_hImageList)) : FALSE;
    }

    int GetImageCount() const { return ImageList_GetImageCount(m_hImageList); }
    BOOL SetImageCount(UINT count) { return ImageList_SetImageCount(m_hImageList, count); }
    // Returns the index of the first new image, or -1 on failure. The bitmap is cut by the list's
    // image width: one 64 pixels wide adds four images to a 16-pixel list.
    int Add(CBitmap* image, CBitmap* mask) {
        return ImageList_Add(m_hImageList, image ? HBITMAP(*image) : nullptr, mask ? HBITMAP(*mask) : nullptr);
    }
    int Add(CBitmap* image, COLORREF maskColor) {
        return ImageList_AddMasked(m_hImageList, image ? HBITMAP(*image) : nullptr, maskColor);
    }
    // Index -1 makes the replace call append instead.
    int Add(HICON icon) { return ImageList_ReplaceIcon(m_hImageList, -1, icon); }
    BOOL Replace(int index, CBitmap* image, CBitmap* mask) {
        return ImageList_Replace(m_hImageList, index, image ? HBITMAP(*image) : nullptr,
                                 mask ? HBITMAP(*mask) : nullptr);
    }
    int Replace(int index, HICON icon) { return ImageList_ReplaceIcon(m_hImageList, index, icon); }
    // Later images move down one index, so remove several from the highest index first; -1 removes
    // them all.
    BOOL Remove(int index) { return ImageList_Remove(m_hImageList, index); }
    // Creates a new icon on each call, which the caller must release with DestroyIcon.
    HICON ExtractIcon(int index) { return ImageList_GetIcon(m_hImageList, index, ILD_NORMAL); }
    COLORREF SetBkColor(COLORREF color) { return ImageList_SetBkColor(m_hImageList, color); }
    COLORREF GetBkColor() const { return ImageList_GetBkColor(m_hImageList); }
    BOOL Draw(CDC* dc, int image, POINT at, UINT style) {
        return ImageList_Draw(m_hImageList, image, dc ? HDC(*dc) : nullptr, at.x, at.y, style);
    }
    // A size of (0, 0) draws the whole image.
    BOOL DrawIndirect(CDC* dc, int image, POINT at, SIZE size, POINT, UINT style = ILD_NORMAL,
                      DWORD = SRCCOPY, COLORREF background = CLR_DEFAULT, COLORREF foreground = CLR_DEFAULT) {
        return ImageList_DrawEx(m_hImageList, image, dc ? HDC(*dc) : nullptr, at.x, at.y, size.cx, size.cy,
                                background, foreground, style);
    }
    BOOL GetIconSize(int* cx, int* cy) const { return ImageList_GetIconSize(m_hImageList, cx, cy); }
    // Changing the size also removes all images from the list, so set it before adding any.
    BOOL SetIconSize(int cx, int cy) { return ImageList_SetIconSize(m_hImageList, cx, cy); }
};
