#pragma once
// A symbol: a group of shapes that is handled as one, named by a label
// among its children.
#include "drawkit/text.h"

class CODSymbolComponent : public CODComponent {
    DECLARE_SERIAL(CODSymbolComponent)
public:
    CString GetType() const override;
    // The first label among the children, or null.
    CODLabelComponent* GetLabel() const;
    // Sets the label's text, adding a label below the symbol when it has none.
    void SetLabelText(const CString& text);
};
