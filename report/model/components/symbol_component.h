#pragma once
// A symbol on a report page: the kit's symbol under the report's own class
// name, stored with the report's block after the kit's data so that pages
// and templates holding one load through the report's classes.
#include <drawkit/drawkit.h>

class CZylReportSymbolComponent : public CODSymbolComponent {
    DECLARE_SERIAL(CZylReportSymbolComponent)
public:
    CZylReportSymbolComponent() = default;

    // The kit's data, then the block (magic, 2, 12); a damaged block is
    // refused with error 1001.
    void Serialize(CArchive& ar) override;
};
