#pragma once
// A graph on a report page: the picture of a spectrum of the spectrum
// module, as the module renders it. It keeps only the picture.
#include "chart_picture.h"

class CZylReportSpectraComponent : public CZylReportChartPicture {
    DECLARE_SERIAL(CZylReportSpectraComponent)
public:
    CZylReportSpectraComponent();
    CString GetType() const override;

    // Takes the picture of graph `number` (from 1) in place of the held
    // one; 0, or 1001 (nothing changed) when the module gave no picture
    // (an empty slot, number 0). Without the module's metafile function:
    // error 1001; a picture that the kit refuses: error 1001.
    int SetGraph(WORD number);
    // Lets go of the picture; the component is empty afterwards.
    void DetachPicture() { ClearPicture(); }
};
