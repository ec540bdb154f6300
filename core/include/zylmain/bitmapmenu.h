#pragma once
// A menu whose items the application draws: an icon from an image list at
// the left of each item (normal, selected and disabled images) and the
// text in the menu font, in colours of the application's choice. Items are
// appended one by one, changed later, or loaded from a menu resource with
// consecutive image indexes; pop-ups of a loaded menu are bitmap menus too.
#include <afx/collections.h>
#include <afx/gdi.h>
#include <afx/imagelist.h>
#include <afx/menu.h>

// How a selected item is filled: 0 with the highlight colour, any other
// value with the background colour.
typedef DWORD HIGHLIGHTSTYLE;

class CZylBitmapMenu : public CMenu {
public:
    explicit CZylBitmapMenu(CImageList* images = nullptr, HWND parent = nullptr);
    ~CZylBitmapMenu() override;

    void DrawItem(LPDRAWITEMSTRUCT drawItem) override;
    void MeasureItem(LPMEASUREITEMSTRUCT measureItem) override;
    virtual BOOL LoadMenu(int id, HINSTANCE instance, int firstImage);
    // The low 16 bits of `name` are the menu's id.
    virtual BOOL LoadMenu(const char* name, HINSTANCE instance, int firstImage);
    // Deletes the pop-ups, the brushes, the font and the item records, then
    // the menu.
    virtual BOOL DestroyMenu();

    void SetParentHwnd(HWND parent) { m_hParent = parent; }
    void SetTextColor(COLORREF color) { m_crText = color; }
    void SetBackColor(COLORREF color);
    void SetHighlightColor(COLORREF color);
    void SetHighlightTextColor(COLORREF color) { m_crHighlightText = color; }
    void SetHighlightStyle(HIGHLIGHTSTYLE style) { m_highlightStyle = style; }
    void SetImageList(CImageList* images);

    // Without MF_OWNERDRAW and with image -1 a plain item; otherwise an
    // owner-drawn one with its images (-1: none; selected and disabled -1:
    // the normal one).
    BOOL AppendMenu(UINT flags, UINT id, const char* text, int image = -1, int selectedImage = -1,
                    int disabledImage = -1);
    // Makes the item of a command owner-drawn with new images, and the
    // text given (null: its present text).
    BOOL ModifyODMenu(UINT id, int image, int selectedImage, int disabledImage, const char* text = nullptr);

    // One owner-drawn item's record; its address is the item's data.
    struct ItemRecord {
        char szText[128];
        int nImage;
        int nSelectedImage;
        int nDisabledImage;
        UINT nID;
    };

    CPtrArray m_arrItems;  // owned ItemRecord*
    CArray<CZylBitmapMenu*, CZylBitmapMenu*> m_arrSubMenus;
    COLORREF m_crBack;
    COLORREF m_crText;
    COLORREF m_crHighlight;
    COLORREF m_crHighlightText;
    LOGFONT m_logFont{};
    CFont m_font;
    int m_nMenuHeight;
    int m_nReserved = 0;
    CImageList* m_pImages = nullptr;
    int m_cxImage = 0;
    int m_cyImage = 0;
    HWND m_hParent;
    CBrush m_brushBack;
    CBrush m_brushHighlight;
    CPen m_pen;
    HIGHLIGHTSTYLE m_highlightStyle = 0;

private:
    ItemRecord* NewRecord(UINT id, const char* text, int image, int selectedImage, int disabledImage);
    void FreeRecordOf(UINT id);
};
