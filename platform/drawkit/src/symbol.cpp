/*
 * Gives a symbol its caption, held as a child label component. The first direct child that is a
 * label counts as the caption; deeper levels are not searched. Setting a text reuses that label or
 * creates one centred below the symbol.
 */
#include "drawkit/symbol.h"

#include <afx/archive.h>

IMPLEMENT_SERIAL(CODSymbolComponent, CODComponent, 1)

CString CODSymbolComponent::GetType() const { return "Symbol"; }

CODLabelComponent* CODSymbolComponent::GetLabel() const {
    for (int i = 0; i < GetChildCount(); ++i)
        if (auto* label = DYNAMIC_DOWNCAST(CODLabelComponent, GetChild(i))) return label;
    return nullptr;
}

void CODSymbolComponent::SetLabelText(const CString& text) {
    if (CODLabelComponent* label = GetLabel()) {
        label->SetText(text);
        return;
    }
    // Taken before the label is appended, so the position comes from the symbol without it.
    const CRect bounds = GetBounds();
    auto* label = new CODLabelComponent(CRect(bounds.left, bounds.bottom, bounds.right, bounds.bottom), text);
    // The format has to be set before auto-size, because switching that on measures the text at
    // once.
    label->SetFormat(CODTextComponent::SingleLine | CODTextComponent::Centred);
    label->SetAutoSize(TRUE);
    // Centred below the symbol.
    const CRect fitted = label->GetRect();
    // With a symbol 100 wide, a label of 40 moves right by 30, while one of 140 gets -20 and
    // sticks out equally on both sides.
    const int shift = (bounds.Width() - fitted.Width()) / 2;
    label->SetRect(CRect(bounds.left + shift, bounds.bottom, bounds.left + shift + fitted.Width(), bounds.bottom + fitted.Height()));
    AppendChild(label);
}
