#pragma once
// The RTF export of the report that the module serves: every page becomes
// a section of one RTF document and every component one or more drawing
// shapes at its place on the page. The exporter walks the pages (changing
// the document's current page and putting it back), converts the
// components, shows its progress in the status bar and stops when Escape
// is pressed (leaving no file).
#include "rtf_writer.h"

#include <afx/string.h>
#include <drawkit/drawkit.h>

class CRtfGroupShape;
class CRtfShape;
class CRtfPictureShape;
class CZylReportImageComponent;
class CZylReportModel;

// The picture options of one export.
struct CRtfExportSettings {
    BOOL reducedPictures = TRUE;  // the model shows reduced pictures meanwhile
    BOOL useJpeg = FALSE;         // embedded pictures are JPEG-compressed
    BOOL resample = FALSE;        // pictures are resampled to `resolution`
    int resolution = 75;          // pixels per inch
    int jpegQuality = 75;         // 0-100
};

class CRtfExporter : public CRtfWriter {
public:
    // The report file format version and the export's own, written as the
    // document's first variables.
    static constexpr const char* kReportVersion = "1.01.113";
    static constexpr const char* kExportVersion = "1.00.001";

    enum Outcome { kWritten, kCancelled };

    CRtfExporter() = default;
    explicit CRtfExporter(const CRtfExportSettings& settings) : m_settings(settings) {}

    // The whole export into `path`. kCancelled when Escape stopped it (no
    // file is left). Failures are the exceptions of the writer, the model
    // and the database, raised after the files were deleted and the page
    // and the status bar put back.
    Outcome Export(LPCSTR path);
    // One page (the model's current one) into the open document.
    void ExportPage();
    // The page size and print margins of the report options, in twips.
    CRtfPageGeometry BuildPageGeometry() const;

    // ---- conversion of components into shapes ----
    // Converts the component (nothing for null): written to the page with
    // no parent group, else added to it.
    void ConvertComponent(CODComponent* component, CRtfGroupShape* parent, BOOL countsProgress);
    void ConvertGroup(CODComponent& component, CRtfShape& shape);
    void ConvertText(CODTextComponent& component, CRtfShape& shape);
    void ConvertImage(CZylReportImageComponent& component, CRtfPictureShape& shape);
    void ConvertMetafile(CODComponent& component, CRtfShape& shape);
    void ConvertFreeform(CODComponent& component, CRtfShape& shape, int type);
    void SetShapeRect(CODComponent& component, CRtfShape& shape);

    // Orientation 1-4 of a component's transformation: 1 upright, 2 a
    // quarter turn clockwise, 3 upside down, 4 a quarter turn
    // counter-clockwise (a mirrored axis taken into account).
    static int GetOrientation(const CODComponent& component);
    // The conversion flags of an image file shown turned by `rotation`.
    static long GetConversionFlags(const CString& imageFile, int rotation);

    // ---- progress ----
    int GetProgressPosition() const { return m_progressPosition; }
    int GetProgressTotal() const { return m_progressTotal; }
    BOOL CountsComponents() const { return m_progressByComponents; }

private:
    void startProgress(CZylReportModel& model);
    void showProgress() const;
    void countLeaf(CODComponent& component);
    void convertComposite(CODComponent& component, CRtfGroupShape* parent, BOOL countsProgress);
    void convertLeaf(CODComponent& component, CRtfGroupShape* parent, BOOL countsProgress);
    void place(CRtfShape& shape, CRtfGroupShape* parent);
    void setShapeRect(CODComponent& component, CRtfShape& shape, const CRect& bounds);
    void applyLineAttributes(CODComponent& component, CRtfShape& shape, BOOL defaultRecords);
    void applyFillAttributes(CODComponent& component, CRtfShape& shape, BOOL defaultRecords);
    void applyFlips(CODComponent& component, CRtfShape& shape);
    void applyTextInsets(CODTextComponent& component, CRtfShape& shape, int orientation);
    void applyPictureData(CZylReportImageComponent& component, CRtfPictureShape& shape);
    void writeImageVariables(CZylReportImageComponent& component, CRtfPictureShape& shape);
    CString findImageFile(LONG imageId);

    CRtfExportSettings m_settings;
    CZylReportModel* m_model = nullptr;
    BOOL m_progressByComponents = FALSE;
    int m_progressPosition = 0;
    int m_progressTotal = 0;
    int m_imageNumber = 1;
};
