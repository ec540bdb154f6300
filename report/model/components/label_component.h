#pragma once
// A label on a report page: the kit's label under the report's own class
// name, stored with the report's block after the kit's data.
#include <drawkit/drawkit.h>

class CZylReportLabelComponent : public CODLabelComponent {
    DECLARE_SERIAL(CZylReportLabelComponent)
public:
    CZylReportLabelComponent() = default;
    CZylReportLabelComponent(const CRect& rect, const CString& text) : CODLabelComponent(rect, text) {}

    // The kit's data, then the block (magic, 2, 12); a damaged block is
    // refused with error 1001.
    void Serialize(CArchive& ar) override;
    // The label's text becomes `text`; its rectangle stays where it is.
    void SetText(const CString& text) override;
};
