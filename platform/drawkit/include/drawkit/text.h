#pragma once
// Texts in a rectangle, with the font record (30) and the orientation
// record (270); a label is a text that names a symbol.
#include "drawkit/shapes.h"

class CODViewport;

class CODTextComponent : public CODRectComponent {
    DECLARE_SERIAL(CODTextComponent)
public:
    enum Format : DWORD { SingleLine = 1u << 0, WordBreak = 1u << 1, Centred = 1u << 2 };

    CODTextComponent() = default;
    CODTextComponent(const CRect& rect, const CString& text) : CODRectComponent(rect), m_text(text) {}
    ~CODTextComponent() override;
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

    // ---- in-place editing ----
    // An edit control over the text, a child of the viewport's window; false
    // when it could not be made.
    virtual BOOL StartEdit(CODViewport* viewport);
    // Ends editing; the edited text becomes the text.
    virtual void EndEdit();
    // Ends editing and leaves the stored text as it was, for a caller that
    // takes the edited text over itself (as an undoable change).
    virtual void EndEditKeepingText();
    BOOL IsEditing() const { return m_edit != nullptr; }
    HWND GetEditWindow() const { return m_edit; }
    // The edited text as typed, without the soft line breaks the edit
    // control marks while it formats its lines.
    CString GetEditText() const;
    // The brush of the edit window's ground while the text is edited, with
    // the context's background colour set to match; null leaves the edit
    // control its own.
    virtual HBRUSH GetEditBrush(HDC dc);

protected:
    void OnDraw(HDC dc) const override;
    // The edit window of a derived class's own making; editing ends by
    // destroying it and turning the text back by `savedAngle`.
    void BeginEditing(HWND edit, int savedAngle);
    // The edit window's font, owned by the text until editing ends.
    void SetEditFont(HFONT font);
    // Puts the edit window over the text's bounds in the viewport's pixels.
    void PlaceEditWindow(const CODViewport& viewport) const;
    // Takes the text alone: the rectangle stays as it is, sizing or not.
    void AssignText(const CString& text) { m_text = text; }

private:
    void fitToText();
    void finishEditing();
    CString m_text;
    HWND m_edit = nullptr;
    HFONT m_editFont = nullptr;
    int m_editAngle = 0;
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
