#pragma once
// The drawing shapes of an RTF document: the attributes every shape
// carries, the record opening and the common properties, and the group
// shape. Positions and sizes are twips, line widths EMU.
//
// Every shape object made, copies included, takes the next shape id and
// the next stacking number (process-wide counters, set to 0 when a
// document is opened).
#include <afx/file.h>
#include <afx/string.h>
#include <windows.h>

#include <memory>
#include <vector>

class CRtfWriter;
class CRtfGroupShape;
class CRtfPictureShape;

// A shape's position on the page and its size, in twips.
struct CRtfRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

class CRtfShape {
public:
    CRtfShape();
    virtual ~CRtfShape();
    CRtfShape(const CRtfShape&) = delete;
    CRtfShape& operator=(const CRtfShape&) = delete;

    // Writes the shape's record (with a parent group: as its child).
    virtual void Write(CFile& file, CRtfWriter& writer, CRtfGroupShape* parent) = 0;
    // A new shape of the same kind with the same attributes and a new id
    // and stacking number. Kinds that hold parts which cannot be shared
    // (vertices, children) move them into the copy.
    virtual std::unique_ptr<CRtfShape> Clone() = 0;

    // Anchor 0: relative to the page; 1: relative to the page's margins.
    void SetRect(int left, int top, int width, int height, int anchor);
    // Values other than 0 and 1 are ignored.
    void SetAnchor(int anchor);
    // 0 to 4; other values store 0.
    void SetLineDashing(int dashing);
    void SetLineWidth(int emu);
    void SetOutline(BOOL drawn) { m_outline = drawn; }
    // 0 to 8; other values store 0.
    void SetArrowheads(int start, int end);
    void SetLineColor(COLORREF colour) { m_lineColour = colour; }
    void SetFillColor(COLORREF colour) { m_fillColour = colour; }
    void SetPatternBackColor(COLORREF colour) { m_patternBackColour = colour; }
    // 0 plain colour, 1 to 6 pattern pictures; other values store 0.
    void SetFillPattern(int pattern);
    void SetFillOpacity(BOOL opacity) { m_fillOpacity = opacity; }
    void SetFilled(BOOL filled) { m_filled = filled; }
    // The shape keeps a copy made by the picture's Clone (which takes over
    // the picture's DIB handle).
    void SetFillPicture(CRtfPictureShape& picture);
    void SetLockFlag(BOOL locked) { m_locked = locked; }
    void SetRotation(int rotation) { m_rotation = rotation; }
    void SetFlipH(BOOL flip) { m_flipH = flip; }
    void SetFlipV(BOOL flip) { m_flipV = flip; }
    void SetName(LPCSTR name) { m_name = name; }

    UINT GetShapeId() const { return m_shapeId; }
    UINT GetStackingNumber() const { return m_stackingNumber; }
    // Position on the page: the current page's left and top margins added
    // when anchored to the margin.
    CRtfRect GetAbsRect() const;

    // Every attribute but the id and the stacking number; the fill picture
    // through its Clone.
    void CopyAttributes(CRtfShape& other);

    // The record opening ("grp" for groups), ending with fBehindDocument.
    void WriteHeader(CFile& file, BOOL isGroup, CRtfGroupShape* parent);
    static void WriteIntProperty(LPCSTR name, int value, CFile& file);
    // The text is escaped for RTF.
    static void WriteStringProperty(LPCSTR name, LPCSTR text, CFile& file);
    void WriteCommonProperties(CFile& file);
    // "}}" and CRLF: closes the instance group and the shape group.
    static void WriteRecordEnd(CFile& file);

protected:
    // The value when it lies in 0 to `highest`, else 0.
    static int ClampedOrZero(int value, int highest);

    UINT m_shapeId;
    UINT m_stackingNumber;
    int m_left = 0;
    int m_top = 0;
    int m_width = 0;
    int m_height = 0;
    int m_anchor = 1;
    int m_lineDashing = 0;
    int m_lineWidth = 0;
    BOOL m_outline = TRUE;
    int m_startArrowhead = 0;
    int m_endArrowhead = 0;
    COLORREF m_lineColour = 0;
    COLORREF m_fillColour = 0;
    COLORREF m_patternBackColour = 0;
    int m_fillPattern = 0;
    BOOL m_fillOpacity = FALSE;
    BOOL m_filled = TRUE;
    std::unique_ptr<CRtfPictureShape> m_fillPicture;
    BOOL m_locked = FALSE;
    int m_rotation = 0;
    BOOL m_flipH = FALSE;
    BOOL m_flipV = FALSE;
    CString m_name;

private:
    void writeLine(CFile& file);
    void writeFill(CFile& file);
};

class CRtfGroupShape : public CRtfShape {
public:
    // Appends the shape's Clone.
    void AddChild(CRtfShape& shape);
    // Writes the group frame and its children, emptying the group.
    void Write(CFile& file, CRtfWriter& writer, CRtfGroupShape* parent) override;
    // Moves the children (as copies) into the new group.
    std::unique_ptr<CRtfShape> Clone() override;

    size_t GetChildCount() const { return m_children.size(); }

private:
    std::vector<std::unique_ptr<CRtfShape>> m_children;
};

// The shape counters, set to 0 when a document is opened.
void rtfResetShapeCounters();
