#pragma once
// Texts in a rectangle, with the font record (30) and the orientation
// record (270); a label is a text that names a symbol.
#include "drawkit/shapes.h"

class CODTextComponent : public CODRectComponent {
    DECLARE_SERIAL(CODTextComponent)
public:
    enum Format : DWORD { SingleLine = 1u << 0, WordBreak = 1u << 1, Centred = 1u << 2 };

    CODTextComponent() = default;
    CODTextComponent(const CRect& rect, const CString& text) : CODRectComponent(rect), m_text(text) {}
    const CString& GetText() const { return m_text; }
    virtual void SetText(const CString& text);
    DWORD GetFormat() const { return m_format; }
    void SetFormat(DWORD format) { m_format = format; }
    // With the sizing switch on, the rectangle follows the text.
    BOOL IsAutoSize() const { return m_autoSize; }
    void SetAutoSize(BOOL on);
    // The rectangle the text needs in the component's font, from its top left.
    CRect MeasureText() const;
    CString GetType() const override;
    void Serialize(CArchive& ar) override;

protected:
    void OnDraw(HDC dc) const override;
    // Takes the text alone: the rectangle stays as it is, sizing or not.
    void AssignText(const CString& text) { m_text = text; }

private:
    void fitToText();
    CString m_text;
    DWORD m_format = WordBreak;
    bool m_autoSize = false;
};

class CODLabelComponent : public CODTextComponent {
    DECLARE_SERIAL(CODLabelComponent)
public:
    CODLabelComponent() = default;
    CODLabelComponent(const CRect& rect, const CString& text) : CODTextComponent(rect, text) {}
    CString GetType() const override;
};
