// The export's walk over the report's pages, the page geometry and the
// progress in the status bar. Whatever way the export ends, the document
// shows the page it showed before and the status bar is as it was.
#include "rtf_exporter.h"

#include "image_component.h"
#include "rep_util.h"
#include "report_accessors.h"
#include "report_doc.h"
#include "report_errors.h"
#include "report_model.h"
#include "report_module.h"
#include "report_property_ids.h"
#include "rtf_export_units.h"

#include <zylbase/status.h>
#include <zylmath/zylmath.h>
#include <zylutil/keys.h>

namespace {

constexpr int kEscape = VK_ESCAPE;
constexpr int kStepsPerPage = 3;
constexpr int kFinishSteps = 2;
constexpr int kLandscape = 2;
// Where a page that could not be shown stops the export (the document
// has told the user why).
constexpr LONG kPageNotShown = 5200011;

// The status bar switched to progress while the export runs, and back.
class StatusProgress {
public:
    StatusProgress() : m_enabled(statusEnable(TRUE)), m_shown(statusShow(TRUE)) {}
    ~StatusProgress() {
        statusShow(m_shown);
        statusSetText("");
        statusEndProgress();
        statusEnable(m_enabled);
    }
    StatusProgress(const StatusProgress&) = delete;
    StatusProgress& operator=(const StatusProgress&) = delete;

private:
    BOOL m_enabled;
    BOOL m_shown;
};

// The page the document shows at the start, shown again at the end.
class RememberedPage {
public:
    explicit RememberedPage(CZylReportDoc& document)
        : m_document(document), m_page(document.GetModel().GetCurrentPage().m_pageNumber) {}
    ~RememberedPage() {
        if (m_document.GetModel().GetCurrentPage().m_pageNumber != m_page) m_document.GotoPage(m_page);
    }
    RememberedPage(const RememberedPage&) = delete;
    RememberedPage& operator=(const RememberedPage&) = delete;

private:
    CZylReportDoc& m_document;
    LONG m_page;
};

// The frames of the page grouped with their detail zooms while the page is
// converted; the groups are dissolved on every way out.
class FrameGroups {
public:
    explicit FrameGroups(CZylReportModel& model) : m_model(model) { m_model.GroupFramesWithZooms(nullptr); }
    ~FrameGroups() { m_model.UngroupFramesWithZooms(nullptr); }
    FrameGroups(const FrameGroups&) = delete;
    FrameGroups& operator=(const FrameGroups&) = delete;

private:
    CZylReportModel& m_model;
};

// The model's picture mode for one page, put back when the page is done.
class PictureMode {
public:
    PictureMode(CZylReportModel& model, int mode) : m_model(model), m_saved(model.GetImageResolution()) {
        m_model.SetImageResolution(mode);
    }
    ~PictureMode() { m_model.SetImageResolution(m_saved); }
    PictureMode(const PictureMode&) = delete;
    PictureMode& operator=(const PictureMode&) = delete;

private:
    CZylReportModel& m_model;
    int m_saved;
};

// The writer aborted unless the document was finished.
class AbortUnlessFinished {
public:
    explicit AbortUnlessFinished(CRtfWriter& writer) : m_writer(writer) {}
    ~AbortUnlessFinished() {
        if (!m_finished) m_writer.Abort();
    }
    AbortUnlessFinished(const AbortUnlessFinished&) = delete;
    AbortUnlessFinished& operator=(const AbortUnlessFinished&) = delete;
    void finished() { m_finished = true; }

private:
    CRtfWriter& m_writer;
    bool m_finished = false;
};

int countComponents(const CODComponent& component) {
    int count = 0;
    for (int i = 0; i < component.GetChildCount(); ++i) count += 1 + countComponents(*component.GetChild(i));
    return count;
}

// The pictures of the current page that count as images: those of image
// components that hold a picture and show no detail zoom.
int countShownImages(const CODComponent& component) {
    int count = 0;
    if (const auto* image = dynamic_cast<const CZylReportImageComponent*>(&component)) {
        HGLOBAL picture = nullptr;
        image->GetDIB(&picture);
        count += picture && !image->GetZoomLink() ? 1 : 0;
    }
    for (int i = 0; i < component.GetChildCount(); ++i) count += countShownImages(*component.GetChild(i));
    return count;
}

}  // namespace

CRtfExporter::Outcome CRtfExporter::Export(LPCSTR path) {
    CRepWaitCursor wait;
    StatusProgress status;
    CUtlEatKey escape(kEscape);
    m_imageNumber = 1;
    m_model = repGetCurrentModel(FALSE);
    CZylReportDoc* document = repGetCurrentDoc(FALSE);
    RememberedPage remembered(*document);
    m_progressPosition = 1;
    SetReducedPictures(m_settings.reducedPictures);
    startProgress(*m_model);

    AbortUnlessFinished abort(*this);
    Open(path);
    SetDocVariable("ReportVersion", kReportVersion);
    SetDocVariable("RTFExportVersion", kExportVersion);
    if (m_model->GetCurrentPage().m_pageNumber == kTemplatePageNumber) {
        if (utlKeyPressed(kEscape)) return kCancelled;
        FrameGroups groups(*m_model);
        ExportPage();
    } else {
        m_model->GetPageNumberRange();
        const LONG first = m_model->GetCurrentPage().m_lowestPage, last = m_model->GetCurrentPage().m_highestPage;
        for (LONG page = first; page <= last; ++page) {
            if (utlKeyPressed(kEscape)) return kCancelled;
            if (document->GotoPage(page) != 0) repThrowSilent(kPageNotShown);
            m_model = repGetCurrentModel(FALSE);
            FrameGroups groups(*m_model);
            ExportPage();
            showProgress();
            m_progressPosition += kStepsPerPage;
        }
    }
    showProgress();
    Finish();
    abort.finished();
    m_progressPosition += kFinishSteps;
    showProgress();
    return kWritten;
}

void CRtfExporter::ExportPage() {
    m_model = repGetCurrentModel(FALSE);
    PictureMode mode(*m_model, m_settings.reducedPictures ? kReducedPictures : kFullPictures);
    const CRtfPageGeometry geometry = BuildPageGeometry();
    BeginPage(&geometry);
    CODComponent* globals = m_model->GetBackgroundComponent();
    if (globals && repIsStaticComponent(globals)) ConvertComponent(globals, nullptr, FALSE);
    ConvertComponent(m_model, nullptr, TRUE);
    EndPage();
}

CRtfPageGeometry CRtfExporter::BuildPageGeometry() const {
    const CZylReportOptions& options = repGetModule().m_options;
    double left = 0, right = 0, top = 0, bottom = 0;
    options.GetPrintMargins(&left, &right, &top, &bottom);
    CRtfPageGeometry geometry;
    geometry.landscape = options.PageOrientation == kLandscape ? 1 : 0;
    geometry.width = matRoundD(rtfMillimetresToTwips(options.GetPageWidth(OD_MILLIMETER)));
    geometry.height = matRoundD(rtfMillimetresToTwips(options.GetPageHeight(OD_MILLIMETER)));
    geometry.leftMargin = matRoundD(rtfMillimetresToTwips(left));
    geometry.topMargin = matRoundD(rtfMillimetresToTwips(top));
    geometry.rightMargin = matRoundD(rtfMillimetresToTwips(right));
    geometry.bottomMargin = matRoundD(rtfMillimetresToTwips(bottom));
    return geometry;
}

// Images of the report + 3 steps a page + 2 for finishing; a report of one
// page without images counts its components instead.
void CRtfExporter::startProgress(CZylReportModel& model) {
    CZylReportDatabase& database = model.GetDatabase();
    model.GetPageNumberRange();
    const LONG lastPage = model.GetCurrentPage().m_highestPage;
    const int images = database.CountImages(model.GetCurrentPage(), countShownImages(model));
    m_progressTotal = images + kStepsPerPage * int(lastPage) + kFinishSteps;
    m_progressByComponents = m_progressTotal == kStepsPerPage + kFinishSteps;
    if (m_progressByComponents) m_progressTotal += countComponents(model);
    showProgress();
}

void CRtfExporter::showProgress() const { statusSetProgress(DWORD(m_progressPosition), DWORD(m_progressTotal)); }

void CRtfExporter::countLeaf(CODComponent& component) {
    int notCounted = 0;
    component.GetValue(REP_PROP_FIXED, notCounted);
    if (notCounted) return;
    if (!m_progressByComponents) {
        const auto* image = dynamic_cast<const CZylReportImageComponent*>(&component);
        if (!image) return;
        HGLOBAL picture = nullptr;
        image->GetDIB(&picture);
        if (!picture || image->GetZoomLink()) return;
    }
    ++m_progressPosition;
}
