// Text box shapes.
#include "rtf_shapes.h"

#include "rtf_text.h"
#include "rtf_writer.h"

// Builds the record of a text box. The setters fill the attributes, and Write puts out the header,
// the box's own properties, the text group, the common properties and the closing braces, in that
// order. Font and colour are held as numbers in a writer's tables, so the shape belongs in the
// document of the writer that gave them.
CRtfTextBoxShape::CRtfTextBoxShape()
{
    m_outline = TRUE;
    m_fillOpacity = TRUE;
}

void CRtfTextBoxShape::SetFontStyle(int styleBits) { m_styleBits = ClampedOrZero(styleBits, 15); }

void CRtfTextBoxShape::SetAlignment(int alignment) { m_alignment = ClampedOrZero(alignment, 2); }

void CRtfTextBoxShape::SetInsets(int left, int top, int right, int bottom)
{
    m_insetLeft = left;
    m_insetTop = top;
    m_insetRight = right;
    m_insetBottom = bottom;
}

void CRtfTextBoxShape::SetFont(CRtfWriter& writer, LPCSTR faceName, int halfPoints)
{
    SetFontIndex(writer.FindOrAddFont(faceName), halfPoints);
}

void CRtfTextBoxShape::SetTextColor(CRtfWriter& writer, COLORREF colour)
{
    m_colourNumber = writer.FindOrAddColor(colour);
}

void CRtfTextBoxShape::SetTextFlow(int flow) { m_textFlow = ClampedOrZero(flow, 3); }

void CRtfTextBoxShape::SetFontIndex(int fontNumber, int halfPoints)
{
    m_fontNumber = fontNumber;
    m_fontSize = halfPoints;
}

void CRtfTextBoxShape::Write(CFile& file, CRtfWriter&, CRtfGroupShape* parent)
{
    WriteHeader(file, FALSE, parent);
    WriteIntProperty("shapeType", 202, file);
    WriteIntProperty("dxTextLeft", m_insetLeft, file);
    WriteIntProperty("dxTextRight", m_insetRight, file);
    WriteIntProperty("dyTextTop", m_insetTop, file);
    WriteIntProperty("dyTextBottom", m_insetBottom, file);
    if (m_textFlow != 0)
        WriteIntProperty("txflTextFlow", m_textFlow, file);
    writeText(file);
    WriteCommonProperties(file);
    WriteRecordEnd(file);
}

void CRtfTextBoxShape::writeText(CFile& file) const
{
    static const char* const kStyles[] = {"\\b ", "\\i ", "\\ul ", "\\strike "};
    static const char* const kAlignments[] = {"\\ql ", "\\qc ", "\\qr "};
    rtfWrite(file, "{\\shptxt ");
    // Bit n selects kStyles[n]: style 5 is 1 + 4 and writes bold and underline.
    for (int bit = 0; bit < 4; ++bit)
        if (m_styleBits & (1 << bit))
            rtfWrite(file, kStyles[bit]);
    // SetAlignment keeps the value within 0 to 2, the bounds of this array.
    rtfWrite(file, kAlignments[m_alignment]);
    // A negative number leaves the colour out; 0 is written and selects the colour table's default
    // entry.
    if (m_colourNumber >= 0)
        rtfWriteFormat(file, "\\cf%d ", m_colourNumber);
    if (m_fontNumber >= 0)
        rtfWriteFormat(file, "\\f%d ", m_fontNumber);
    rtfWriteFormat(file, "\\fs%d {", m_fontSize);
    rtfWrite(file, rtfEscapeParagraphs(m_text));
    // Ends the last paragraph, then closes the inner group and the \shptxt group. The text "a",
    // CRLF, "b" comes out as "a\par b\par }}".
    rtfWrite(file, "\\par }}");
    rtfWriteLineEnd(file);
}

std::unique_ptr<CRtfShape> CRtfTextBoxShape::Clone()
{
    auto copy = std::make_unique<CRtfTextBoxShape>();
    // Replaces the values the constructor has set, and passes the fill picture on through its own
    // Clone.
    copy->CopyAttributes(*this);
    copy->SetText(m_text);
    copy->SetColorIndex(m_colourNumber);
    copy->SetFontIndex(m_fontNumber, m_fontSize);
    copy->m_styleBits = m_styleBits;
    copy->m_alignment = m_alignment;
    copy->SetInsets(m_insetLeft, m_insetTop, m_insetRight, m_insetBottom);
    copy->m_textFlow = m_textFlow;
    return copy;
}
