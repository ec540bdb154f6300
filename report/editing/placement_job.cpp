/*
 * Places a list of database records or image buffers on the report's frames and records, one value
 * to each target. Init copies the values and resolves the start component, and Run fixes the
 * page's order and hands over to the placing loop. The loop fills the current target, then
 * searches onward in reading order, then through the following pages, and at last on an appended
 * page. The answers on overwriting and appending are kept in the job, with -1 for a question not
 * yet asked. A job must therefore be initialised before it runs.
 */
#include "placement_job.h"

#include "detail_zoom.h"
#include "image_component.h"
#include "image_frame.h"
#include "record_component.h"
#include "report_accessors.h"
#include "report_doc.h"
#include "report_errors.h"
#include "report_model.h"
#include "report_module.h"

#include <zylmain/documents.h>

namespace placement_job {

// Errors and where they are raised.
constexpr int kMissing = 1001;
constexpr int kNoValue = 1022;
// This error also steers the search: NextTarget and NextPage catch it to move on to another page,
// while other errors pass through them.
constexpr int kNoTargetOnPage = 1026;
constexpr int kNoPageTemplate = 1077;
constexpr LONG kInitNoList = 5110042, kInitNoModel = 5110043;
constexpr LONG kRunNotReady = 5110061, kRunNoValue = 5110062, kRunBadMode = 5110063;
constexpr LONG kRecordsNoModel = 5110081, kRecordsForeignTarget = 5110082;
constexpr LONG kFillNoTarget = 5110101;
constexpr LONG kFindNoModel = 5110121, kFindNothing = 5110122;
constexpr LONG kAcceptsNoComponent = 5110141;
constexpr LONG kPageNoModel = 5110161, kPageNoTemplate = 5110162;
constexpr LONG kBuffersNoModel = 5110181, kBuffersForeignTarget = 5110182;
constexpr LONG kPageHasNoModel = 5110221;

// Texts: no suitable frame left on the page, no page template, append
// pages?, overwrite occupied frames?
constexpr WORD kStrNoFrameLeft = 2508;
constexpr WORD kStrNoPageTemplate = 2539;
constexpr WORD kStrAppendPages = 2540;
constexpr WORD kStrOverwrite = 2541;

CPoint centre(const CODComponent* component) {
    const CRect r = component->GetBounds();
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

bool isNoTargetOnPage(CException* e) { return repErrorNumber(e) == kNoTargetOnPage; }

// The frame or record that a start component stands for: a detail zoom
// stands for its source frame, or the record that frame lies in.
CZylReportGroupComponent* startTarget(CODComponent* start) {
    // A null start, or a component that is neither a zoom nor a group, gives null, and the job
    // then begins with the first suitable target of the page.
    if (auto* zoom = dynamic_cast<CZylReportZoomComponent*>(start)) {
        CZylReportImage* source = zoom->GetSource();
        if (source) {
            if (auto* record = dynamic_cast<CZylReportRecord*>(source->GetParent())) return record;
        }
        return source;
    }
    return dynamic_cast<CZylReportGroupComponent*>(start);
}

// The active document is noted first and made active again whether the job returns or throws. The
// result is 0 even when the user declined new pages; errors reach the caller as exceptions.
int runJob(UINT mode, CODComponent* start, const std::vector<uint32_t>& values) {
    DWORD subDocument = 0;
    HWND active = docGetActive(&subDocument);
    CZylPlacementJob job;
    job.Init(mode, &values, repGetCurrentModel(TRUE), start);
    try {
        job.Run();
    } catch (...) {
        if (active) docSetActive(active, 0);
        throw;
    }
    if (active) docSetActive(active, 0);
    return 0;
}

}  // namespace placement_job

// Orders by the height of the centre first and from left to right only when the heights are equal.
// Centres (50, 10), (20, 40) and (90, 10) come out as (50, 10), (90, 10), (20, 40); a difference
// of one unit in height already outweighs any difference in x.
int repCompareCentres(const CODComponent* a, const CODComponent* b) {
    const CPoint ca = placement_job::centre(a), cb = placement_job::centre(b);
    if (ca.y != cb.y) return ca.y < cb.y ? -1 : 1;
    if (ca.x != cb.x) return ca.x < cb.x ? -1 : 1;
    return 0;
}

CZylSortedComponentSet::CZylSortedComponentSet(Compare compare, const CODComponentSet& source) {
    std::vector<CODComponent*> ordered;
    for (int i = 0; i < source.GetSize(); ++i) {
        CODComponent* added = source.GetAt(i);
        if (!added) continue;
        // The new component goes behind those that compare equal, so components with the same
        // centre keep their order in the source. Null entries are left out.
        auto at = ordered.begin();
        while (at != ordered.end() && compare(*at, added) <= 0) ++at;
        ordered.insert(at, added);
    }
    for (CODComponent* component : ordered) Add(component);
}

int CZylPlacementJob::Init(UINT mode, const std::vector<uint32_t>* values, CZylReportModel* model,
                           CODComponent* start) {
    using namespace placement_job;
    if (!values) repThrowError(kMissing, kInitNoList);
    if (!model) repThrowError(kMissing, kInitNoModel);
    // The job works on its own copy because placing takes the values off the list one by one.
    m_values.assign(values->begin(), values->end());
    m_model = model;
    m_target = startTarget(start);
    m_mode = mode;
    m_initialised = 1;
    return 0;
}

int CZylPlacementJob::Run() {
    using namespace placement_job;
    if (!m_initialised) repThrowError(kMissing, kRunNotReady);
    if (m_values.empty()) repThrowError(kNoValue, kRunNoValue);
    // Called for its effect: with a given start target the loop fills before it searches, so the
    // order of the first page must be stored here.
    pageComponents();
    if (m_mode == kRecords) return place(kRecordsNoModel, kRecordsForeignTarget);
    if (m_mode == kFrameBuffers) return place(kBuffersNoModel, kBuffersForeignTarget);
    repThrowError(kMissing, kRunBadMode);
}

// A frame that takes an image grows by the marks it then shows, which
// moves its centre: the order is taken once per page, before anything on
// it is filled, so that the placement goes on after the drop point.
const CZylSortedComponentSet& CZylPlacementJob::pageComponents() {
    const LONG page = m_model->GetCurrentPage().m_pageNumber;
    // The stored order holds while the page number and the component count stay the same, so a
    // frame that grows does not change it. Storing a new order destroys the old set, so a
    // reference to it must not be kept across a page change.
    if (!m_order || m_orderPage != page || m_order->GetSize() != m_model->GetComponentCount()) {
        CODComponentSet components;
        for (int i = 0; i < m_model->GetComponentCount(); ++i) components.Add(m_model->GetComponent(i));
        m_order.emplace(&repCompareCentres, components);
        m_orderPage = page;
    }
    return *m_order;
}

// The pictures of a page just loaded are read when first drawn; a frame
// counts as holding an image only once its pictures are read.
static void readShownPictures(CODComponent* component) {
    if (auto* picture = dynamic_cast<CZylReportImageComponent*>(component)) picture->EnsurePicture();
    for (int i = 0; i < component->GetChildCount(); ++i) readShownPictures(component->GetChild(i));
}

bool CZylPlacementJob::occupied(CZylReportGroupComponent* component) const {
    // Null counts as not occupied, so callers must check for a missing target themselves.
    if (!component) return false;
    readShownPictures(component);
    return !component->IsEmpty();
}

void CZylPlacementJob::askOverwrite(bool withCancel, bool* cancelled) {
    using namespace placement_job;
    const WORD buttons = withCancel ? MB_YESNOCANCEL : MB_YESNO;
    const int answer = repMessageBox(kStrOverwrite, nullptr, WORD(buttons | MB_ICONQUESTION), IDNO);
    if (cancelled) *cancelled = withCancel && answer == IDCANCEL;
    // The answer holds for the rest of the job. Cancel is stored as 0 like No, and only the
    // cancelled flag tells them apart.
    m_overwrite = answer == IDYES ? 1 : 0;
}

void CZylPlacementJob::checkStartTarget(LONG noModelLocation, LONG foreignLocation) {
    using namespace placement_job;
    // The start target must be one of the components on the current page, because the search goes
    // on from its place in their order.
    if (!m_model) repThrowError(kMissing, noModelLocation);
    for (int i = 0; i < m_model->GetComponentCount(); ++i)
        if (m_model->GetComponent(i) == m_target) return;
    repThrowError(kMissing, foreignLocation);
}

// Records are searched for with any value, image buffers with their own
// number. A start target that does not take the value (a table, a frame
// that shows a detail zoom) is passed over like an occupied one, so that
// no value is dropped on a component that cannot show it.
int CZylPlacementJob::place(LONG noModelLocation, LONG foreignLocation) {
    using namespace placement_job;
    const bool records = m_mode == kRecords;
    const auto searchValue = [records](uint32_t value) { return records ? kAnyValue : value; };
    int r = 0;
    if (!m_target) {
        // Any value will do for this first search; the loop checks the target again with the real
        // value before filling it.
        r = NextTarget(kAnyValue);
        if (r != 0) return r;
    } else {
        checkStartTarget(noModelLocation, foreignLocation);
    }
    // On each pass m_target is the candidate for the first value left. With values 7, 8 and 9 and
    // two free frames on the page, 7 and 8 fill them, and the search for 9 moves to another page.
    while (!m_values.empty()) {
        const uint32_t value = m_values.front();
        m_values.pop_front();
        // Searches settle this question for the targets they pick, so it arises here only for a
        // given start component, before anything is placed. Cancel, offered for records alone,
        // thus leaves the report as it was.
        if (m_overwrite == -1 && occupied(m_target)) {
            bool cancelled = false;
            askOverwrite(records, &cancelled);
            if (cancelled) return 0;
        }
        if ((m_overwrite == 0 && occupied(m_target)) || !m_target || !Accepts(m_target, searchValue(value))) {
            r = NextTarget(searchValue(value));
            if (r != 0) return r;
        }
        if (records)
            FillWithRecord(m_target, value);
        else
            FillWithFrameBuffer(m_target, value);
        // Stops before another search, which could turn the page or ask about new pages with
        // nothing left to place.
        if (m_values.empty()) return 0;
        r = NextTarget(searchValue(m_values.front()));
        if (r != 0) return r;
    }
    return 0;
}

// Tries the rest of the current page, then lets NextPage move on and searches again from the top.
// A nonzero result means that the user declined new pages. If the page reached by then has no
// target either, the second search's error goes to the caller.
int CZylPlacementJob::NextTarget(uint32_t value) {
    using namespace placement_job;
    try {
        FindNextTarget(value);
        return 0;
    } catch (CException* e) {
        if (!isNoTargetOnPage(e)) throw;
        // MFC exceptions are thrown by pointer, so one that is not passed on must be deleted here.
        e->Delete();
    }
    const int r = NextPage(value);
    if (r == 0) FindNextTarget(value);
    return r;
}

int CZylPlacementJob::FindNextTarget(uint32_t value) {
    using namespace placement_job;
    if (!m_model) repThrowError(kMissing, kFindNoModel);
    const CZylSortedComponentSet& sorted = pageComponents();
    // The search starts behind the current target, or at the first component when there is none.
    const int at = m_target ? sorted.Find(m_target) : -1;
    for (int i = at + 1; i < sorted.GetSize(); ++i) {
        CODComponent* candidate = sorted.GetAt(i);
        if (!Accepts(candidate, value)) continue;
        auto* group = dynamic_cast<CZylReportGroupComponent*>(candidate);
        const bool taken = occupied(group);
        // Asked at the first occupied candidate only. After No, this and later occupied ones are
        // passed over; after Yes, the candidate is taken at once.
        if (m_overwrite == -1 && taken) askOverwrite(false, nullptr);
        if (m_overwrite == 1 || !taken) {
            m_target = group;
            return 0;
        }
    }
    // With the target cleared, a later search starts at the top of its page.
    m_target = nullptr;
    repThrowErrorText(repLoadString(kStrNoFrameLeft), kNoTargetOnPage, kFindNothing);
}

int CZylPlacementJob::NextPage(uint32_t value) {
    using namespace placement_job;
    if (!m_model) repThrowError(kMissing, kPageNoModel);
    // A page template's page (a number below 1) has no following pages.
    while (m_model->GetCurrentPage().m_pageNumber >= 1 &&
           m_model->GetCurrentPage().m_pageNumber < m_model->GetCurrentPage().m_highestPage) {
        // Tries the existing pages before a new one is offered: from page 2 of 5 it looks at 3, 4
        // and 5.
        m_model->GotoPage(m_model->GetCurrentPage().m_pageNumber + 1, TRUE);
        m_target = nullptr;
        try {
            FindNextTarget(value);
            // The search only proves that the page has a target. Clearing it lets NextTarget
            // search again and find the same one, with no second overwrite question because the
            // answer is kept.
            m_target = nullptr;
            return 0;
        } catch (CException* e) {
            if (!isNoTargetOnPage(e)) throw;
            e->Delete();
        }
    }
    // Asked once per job. A No ends the placement with kPlacementDeclined, and the values left are
    // not placed.
    if (m_append == -1)
        m_append = repMessageBox(kStrAppendPages, nullptr, MB_YESNO | MB_ICONQUESTION, IDYES) == IDYES ? 1 : 0;
    if (m_append != 1) return kPlacementDeclined;
    // An occupied component counts here as well, since only its kind matters. If nothing on the
    // current page accepts the value, a page template is required, and having none is an error.
    if (PageHasTarget(value))
        m_model->AppendPage(FALSE, m_model->GetCurrentPage().m_pageNumber);
    else if (m_model->GetPageTemplateNames().empty())
        repThrowErrorText(repLoadString(kStrNoPageTemplate), kNoPageTemplate, kPageNoTemplate);
    else
        m_model->AppendPage(TRUE, -2);
    if (CZylReportDoc* document = repGetCurrentDoc(TRUE); document && &document->GetModel() == m_model)
        document->SetModifiedFlag(TRUE);
    // The old target belongs to the page before, so the next search must start without it.
    m_target = nullptr;
    return 0;
}

BOOL CZylPlacementJob::PageHasTarget(uint32_t value) {
    using namespace placement_job;
    if (!m_model) repThrowError(kMissing, kPageHasNoModel);
    const CZylSortedComponentSet& sorted = pageComponents();
    for (int i = 0; i < sorted.GetSize(); ++i)
        if (Accepts(sorted.GetAt(i), value)) return TRUE;
    return FALSE;
}

// The value matters only for image buffers; for records the kind of target alone decides.
// Components that are not groups, and unknown modes, are refused, while null is an error.
BOOL CZylPlacementJob::Accepts(CODComponent* component, uint32_t value) {
    using namespace placement_job;
    if (!component) repThrowError(kMissing, kAcceptsNoComponent);
    auto* group = dynamic_cast<CZylReportGroupComponent*>(component);
    if (!group) return FALSE;
    if (m_mode == kRecords) return group->AcceptsDatabaseImage() != 0;
    if (m_mode == kFrameBuffers) return group->AcceptsFrameBuffer(int(value)) != 0;
    return FALSE;
}

int CZylPlacementJob::FillWithRecord(CZylReportGroupComponent* target, uint32_t id) {
    using namespace placement_job;
    if (!target) repThrowError(kMissing, kFillNoTarget);
    // Both setters take a list of ids, but a job gives each target exactly one.
    const std::vector<uint32_t> one{id};
    if (auto* record = dynamic_cast<CZylReportRecord*>(target))
        record->SetDatabaseRecord(one, TRUE);
    else if (auto* frame = dynamic_cast<CZylReportImage*>(target))
        frame->SetDatabaseImage(one);
    return 0;
}

int CZylPlacementJob::FillWithFrameBuffer(CZylReportGroupComponent* target, uint32_t buffer) {
    using namespace placement_job;
    if (!target) repThrowError(kMissing, kFillNoTarget);
    if (auto* record = dynamic_cast<CZylReportRecord*>(target))
        record->SetFrameBuffer(int(buffer));
    else if (auto* frame = dynamic_cast<CZylReportImage*>(target))
        frame->SetFrameBuffer(WORD(buffer));
    // A frame takes the buffer number as a WORD, so it must lie between 0 and 65535.
    return 0;
}

// An empty list is an error here, not an empty job: Run raises kNoValue before anything is placed.
int repPlaceRecords(CODComponent* start, const std::vector<uint32_t>& recordIds) {
    return placement_job::runJob(CZylPlacementJob::kRecords, start, recordIds);
}

int repPlaceFrameBuffers(CODComponent* start, const std::vector<uint32_t>& buffers) {
    return placement_job::runJob(CZylPlacementJob::kFrameBuffers, start, buffers);
}
