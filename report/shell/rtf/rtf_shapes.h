#pragma once
// Text boxes and freeform shapes (lines, rectangles, ellipses and vertex
// paths) of an RTF document.
#include "rtf_shape.h"

#include <utility>

class CRtfTextBoxShape : public CRtfShape {
public:
    // Outline drawn, fill opacity set, 24 half-points.
    CRtfTextBoxShape();

    // Lines separated by CRLF.
    void SetText(LPCSTR text) { m_text = text; }
    // 1 bold, 2 italic, 4 underline, 8 strike-out; values above 15 store 0.
    void SetFontStyle(int styleBits);
    // 0 left, 1 centre, 2 right; other values store 0.
    void SetAlignment(int alignment);
    // EMU.
    void SetInsets(int left, int top, int right, int bottom);
    // The writer's font number for the face and the size in half-points.
    void SetFont(CRtfWriter& writer, LPCSTR faceName, int halfPoints);
    void SetTextColor(CRtfWriter& writer, COLORREF colour);
    // 0 to 3; other values store 0.
    void SetTextFlow(int flow);
    void SetFontIndex(int fontNumber, int halfPoints);
    void SetColorIndex(int colourNumber) { m_colourNumber = colourNumber; }

    void Write(CFile& file, CRtfWriter& writer, CRtfGroupShape* parent) override;
    std::unique_ptr<CRtfShape> Clone() override;

private:
    void writeText(CFile& file) const;

    CString m_text;
    int m_styleBits = 0;
    int m_alignment = 0;
    int m_fontNumber = 0;
    int m_fontSize = 24;
    int m_colourNumber = 0;
    int m_textFlow = 0;
    int m_insetLeft = 0;
    int m_insetTop = 0;
    int m_insetRight = 0;
    int m_insetBottom = 0;
};

class CRtfFreeformShape : public CRtfShape {
public:
    enum ShapeType {
        kOpenPath = 0,
        kRectangle = 1,
        kEllipse = 3,
        kLine = 20,
        kClosedPath = 300,
    };

    // No outline, fill opacity set, an open path.
    CRtfFreeformShape();

    // Twips on the page.
    void AddPoint(int x, int y) { m_vertices.emplace_back(x, y); }
    void SetShapeType(int type) { m_type = type; }
    int GetShapeType() const { return m_type; }
    size_t GetPointCount() const { return m_vertices.size(); }

    // Writing a vertex path empties the vertex list.
    void Write(CFile& file, CRtfWriter& writer, CRtfGroupShape* parent) override;
    // Moves the vertices into the copy.
    std::unique_ptr<CRtfShape> Clone() override;

private:
    void writePath(CFile& file);

    std::vector<std::pair<int, int>> m_vertices;
    int m_type = kOpenPath;
};
