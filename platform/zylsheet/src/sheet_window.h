#pragma once
// A table window: an MDI child of the main frame whose run-time class is
// "CSheetDoc", holding the cells and drawing them.
#include <afx/document.h>
#include <afx/mdi.h>

#include "zylsheet/zylsheet.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>

namespace zylsheet {

struct Cell {
    UINT type = 0;  // SHCELL_*
    std::string text;
    double number = 0;
    UINT align = 0;  // SHATTR_ALIGN
    UINT style = 0;  // SHATTR_STYLE
    bool filled = false;
    UINT decimals = 2;
    UINT colour = 0;  // SHATTR_COLOR
    UINT mark = 0;    // SHATTR_MARK
};

// The text colour of a colour index (SHATTR_COLOR).
COLORREF colourOfIndex(UINT index);

// A new empty table window in the main frame, shown and active or hidden;
// NULL without a main frame.
HWND createTableWindow(LPCSTR title, bool show);

}  // namespace zylsheet

class CSheetDoc : public CMDIChildWnd {
    DECLARE_DYNCREATE(CSheetDoc)
public:
    CSheetDoc();
    ~CSheetDoc() override;

    std::map<std::pair<int, int>, zylsheet::Cell> cells;  // (row, column)
    std::map<int, std::string> headers;
    std::map<int, int> widths;  // characters
    std::set<int> hidden;       // columns of width -1
    // The font of the cells, 12 pixels high on the screen.
    static constexpr DWORD kFontPoints = 9;
    static constexpr const char* kFontFace = "Arial";
    int defaultWidth = 10;
    int rowLabelStart = 1;
    UINT attributes[SHATTR_MARK + 1] = {};
    DWORD properties[8] = {};
    UINT selectionKind = 0;
    int selectionIndex = 0;
    unsigned selectionTime = 0;  // order of selections among the windows
    int topRow = 0, leftColumn = 0;
    bool holdRepaint = false;
    // The document of a table read from a file; none for the others.
    std::unique_ptr<CDocument> document;

    CDocument* GetActiveDocument() override {
        return document ? document.get() : CMDIChildWnd::GetActiveDocument();
    }

    int columnCharacters(int column) const;  // 0 when hidden
    int columnWidth(int column) const;       // pixels
    int rowHeight() const { return 18; }
    int labelWidth() const { return 48; }
    void visibleCells(int& rows, int& columns) const;
    std::string shownText(const zylsheet::Cell& cell) const;
    void repaint();

    static CSheetDoc* fromHandle(HWND window);

    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    void PostNcDestroy() override;
    DECLARE_MESSAGE_MAP()
};
