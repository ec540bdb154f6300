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
    // Takes the only graph in use without asking (unless `force`); with
    // several, or with `force`, the user chooses one from a list. Nothing
    // happens without the spectrum module, without graphs in use or when
    // the user cancels.
    // TRUE when a picture was taken.
    BOOL ChooseGraph(BOOL force);
    // Takes the picture of a spectrum file, read into the module's spare
    // graph for the moment and deleted from it again: the user's graphs
    // stay as they were. Files of other types change nothing; a missing or
    // unloadable spectrum file, or no spectrum module, leaves no picture.
    void LoadGraphFile(LPCSTR path);

protected:
    void LoadDocumentFile(const std::string& path) override { LoadGraphFile(path.c_str()); }
};
