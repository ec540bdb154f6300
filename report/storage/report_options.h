#pragma once
// The report options: the user's defaults in profile section "Report" and
// the page layout that each report keeps in its global data.
#include <afx/archive.h>
#include <afx/object.h>
#include <afx/string.h>
#include <windows.h>

#include <cstdint>

class CZylReportOptions : public CObject {
    DECLARE_SERIAL(CZylReportOptions)
public:
    CZylReportOptions();

    void LoadProfile();
    void SaveProfile();

    int GetDocumentDirectory(CString* out);
    int GetUserTemplateDirectory(CString* out) { return GetTemplateDirectory(out, 1); }
    int GetWorkgroupTemplateDirectory(CString* out) { return GetTemplateDirectory(out, 2); }
    int GetTemplateDirectory(CString* out, int which);
    int GetTemplateFile(CString* out);
    int SetTemplateFile(LPCSTR file);

    UINT SetGridUnit(UINT unit);
    WORD SetDocumentUnit(WORD unit);
    double SetZoom(double zoom);
    UINT SetShowBorder(UINT show);
    int GetRulers(UINT* horizontal, UINT* vertical) const;
    int SetRulers(UINT horizontal, UINT vertical);
    int GetGridUnitName(LPSTR buffer, int size) const;

    // Width and height of the paper in tenths of a millimetre, exchanged
    // unless the orientation is portrait (1); 0 by 0 for a code outside
    // the paper table.
    void GetPaperSize(int32_t& width, int32_t& height) const;
    // Margins from the paper edge in millimetres (stored margins plus the
    // printer's unprintable borders).
    void GetPrintMargins(double* left, double* right, double* top, double* bottom) const;
    void SetMargins(double left, double right, double top, double bottom);
    // Paper width or height in the unit (the paper size and orientation
    // chosen).
    double GetPageWidth(WORD unit) const;
    double GetPageHeight(WORD unit) const;
    // A value converted between units; with anchor mode 2 measured from the
    // left (top) stored margin instead of the paper's edge, and back.
    double ToMarginX(UINT anchor, WORD fromUnit, WORD toUnit, double value) const;
    double ToMarginY(UINT anchor, WORD fromUnit, WORD toUnit, double value) const;

    // ---- what the open report shows: grid, snapping, paper ----
    // With `fromViewport` (a viewport must exist) the field first takes the
    // current viewport's switch.
    UINT GetShowGrid(BOOL fromViewport);
    UINT GetSnapToGrid(BOOL fromViewport);
    // The setters below need the current viewport (and model) and answer
    // the value before.
    UINT SetShowGrid(UINT show);
    UINT SetSnapToGrid(UINT snap);
    // Distances in GridUnit.
    float SetGridDistanceX(float distance);
    float SetGridDistanceY(float distance);
    UINT SetPageOrientation(UINT orientation);
    UINT SetPageSize(UINT paper);
    // Paper width or height in DocumentUnit.
    double GetDocPageWidth() const { return GetPageWidth(DocumentUnit); }
    double GetDocPageHeight() const { return GetPageHeight(DocumentUnit); }
    // The inverse of ToMarginX/Y: with anchor mode 2 the margin is added.
    double FromMarginX(UINT anchor, WORD fromUnit, WORD toUnit, double value) const;
    double FromMarginY(UINT anchor, WORD fromUnit, WORD toUnit, double value) const;

    void Serialize(CArchive& ar) override;

    CString DocumentDirectory;
    CString UserTemplateDirectory;
    CString WorkgroupTemplateDirectory;
    CString TemplateFile;
    WORD DocumentUnit = 4;
    UINT DocumentAutoZ = 0;
    UINT PageOrientation = 1;
    UINT PageSize = 9;
    UINT PageUnit = 8;
    UINT DefaultAnchorMode = 1;
    double LeftMargin = 0, RightMargin = 0, TopMargin = 0, BottomMargin = 0;
    double Zoom = 1.0;
    UINT FirstPageNumber = 1;
    UINT FirstAutoNumber = 1;
    UINT CodePage = 0;
    float GridDistanceX = 5.0f, GridDistanceY = 5.0f;
    UINT ShowGrid = 1;
    UINT SnapToGrid = 1;
    UINT AngleSnap = 1;
    UINT GridUnit = 4;
    UINT ShowBorder = 1;
    UINT CopyImageOnInsert = 0;
    UINT DirectImageDrop = 0;
    UINT PagetemplateEdit = 0;
    int ScaleDecimals = -1, ZScaleDecimals = -1;
    UINT ShowHRuler = 1, ShowVRuler = 1;
    UINT DisplayThumbnails = 0;
    UINT PrinterMarginsValid = 0;

private:
    void StoreStream(CArchive& ar) const;
    void LoadStream(CArchive& ar);
};

// The display name of a unit code (strings 550 to 558, 554 for others).
int repGetUnitName(int unit, LPSTR buffer, int size);
