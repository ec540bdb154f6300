#pragma once
// A diagram on a report page: a snapshot of a diagram window's picture.
// Later changes of the diagram reach the page only when it is taken again.
#include "chart_picture.h"

class CZylReportDiagramComponent : public CZylReportChartPicture {
    DECLARE_SERIAL(CZylReportDiagramComponent)
public:
    CZylReportDiagramComponent();
    CString GetType() const override;

    // Takes the picture of a diagram window in place of the held one and
    // redraws; 0, or 1001 (nothing changed) without a window or for a
    // window that is no diagram. A picture that the kit refuses is error
    // 1001.
    int SetDiagram(HWND window);
    // Takes the only open diagram without asking (unless `force`); with
    // several, or with `force`, the user chooses one from a list. Nothing
    // happens while no diagram is open or when the user cancels.
    // TRUE when a picture was taken.
    BOOL ChooseDiagram(BOOL force);
    // Takes the picture of a diagram file: an open window of the file
    // stays open; otherwise the file is loaded hidden for the moment and
    // that window destroyed again. Files of other types change nothing; a
    // missing or unloadable diagram file leaves no picture, quietly.
    void LoadDiagramFile(LPCSTR path);

protected:
    void LoadDocumentFile(const std::string& path) override { LoadDiagramFile(path.c_str()); }
};

// A new diagram or graph component gets the kit's picture setting 12.
void repInitPictureComponent(CODComponent* component);
