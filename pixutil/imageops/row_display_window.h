#pragma once
// The row display documents: an MDI window that shows an image arriving
// row by row, kept in a kit bitmap of the view's own (the ldsp functions of
// pixutil/windows.h).
#include <afx/document.h>
#include <afx/mdi.h>
#include <imgkit/imgkit.h>

#include <vector>

#include "preview_palette_view.h"

class CDocDspl : public CDocument {
    DECLARE_DYNCREATE(CDocDspl)
public:
    void Serialize(CArchive&) override {}
};

class CMdiDspl : public CMDIChildWnd {
    DECLARE_DYNCREATE(CMdiDspl)
};

// What the rows are: their size, depth, buffer kind, the palette of
// palette rows and the display range of 16-bit ones.
struct RowFormat {
    int width = 0;
    int rows = 0;
    int bitsPerPixel = 0;
    DWORD kind = 0;
    const BYTE* lut = nullptr;  // 256 red, green, blue triples
    DWORD low = 0;
    DWORD high = 0;
};

class CViewDspl : public CPaletteView {
    DECLARE_DYNCREATE(CViewDspl)
public:
    // Image buffer kinds that choose the bitmap.
    static constexpr DWORD kKindMono = 256;
    static constexpr DWORD kKindBinary = 1280;
    static constexpr DWORD kKindPalette = 1536;

    ~CViewDspl() override;

    // Makes the bitmap for the rows and its paint palette, and fits the
    // frame. False when the kit cannot make the bitmap.
    bool CreateBitmap(const RowFormat& format);
    // Stores a row and shows it as the mode asks (pixutil/windows.h).
    DWORD WriteRow(DWORD row, const void* data, DWORD mode);

    // The whole bitmap stretched over the client area.
    void OnDraw(CDC* dc) override;
    afx_msg void OnDestroy();

    // Each value of a 16-bit row as a byte of the display range.
    static BYTE ScaleValue(WORD value, DWORD low, DWORD high);
    // The client line that row `row` of `rows` shows on in a client area
    // `clientHeight` high.
    static int ClientLine(int row, int rows, int clientHeight);

protected:
    bool Allocated() const { return m_bitmap.flags & KIT_ALLOCATED; }
    bool PutRow(DWORD row, const void* data);
    // Paints the row at once on the client device context.
    bool PaintRow(int row);
    void FitFrame();
    void ReleaseBitmap();

    KITBITMAP m_bitmap{};
    RowFormat m_format;
    std::vector<BYTE> m_rowBytes;  // a row as the kit bitmap takes it, where it differs from the data written

    DECLARE_MESSAGE_MAP()
};
