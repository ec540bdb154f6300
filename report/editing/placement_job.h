#pragma once
// Automatic placement of several dropped image buffers or image database
// records: each value gets a target of its own, an image frame or a record
// of the report, from the component under the drop point on through the
// page in reading order (by the components' centres), then through the
// following pages and finally on pages appended for it. Whether occupied
// targets may be overwritten and whether pages may be appended is asked at
// most once per placement.
#include <drawkit/drawkit.h>

#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

class CZylReportModel;
class CZylReportGroupComponent;

// Reading order of two components by their centres: -1 when a comes first
// (higher up, or as high and further left), 1 when b does, 0 when both
// centres are the same.
int repCompareCentres(const CODComponent* a, const CODComponent* b);

// The page's top-level components as a set ordered by a comparison;
// components that compare equal keep the order of the page. It owns none
// of them.
class CZylSortedComponentSet : public CODComponentSet {
public:
    using Compare = int (*)(const CODComponent*, const CODComponent*);
    CZylSortedComponentSet(Compare compare, const CODComponentSet& source);
};

// The results of a placement step besides 0.
inline constexpr int kPlacementDeclined = 1000;  // the user declined a new page

class CZylPlacementJob {
public:
    enum Mode : UINT { kRecords = 1, kFrameBuffers = 2 };
    // Any value: the search for a target of a record, or of any buffer.
    static constexpr uint32_t kAnyValue = uint32_t(-1);

    // The values to place in their order, the page model and the
    // component the drop landed on (none, or one that holds no images,
    // starts the search at the top of the page). Error 1001 without a
    // list or a model.
    int Init(UINT mode, const std::vector<uint32_t>* values, CZylReportModel* model, CODComponent* start);
    // Places the values: 0, or kPlacementDeclined when pages were needed
    // and the user did not want them appended.
    int Run();

    // The next target after the current one for the value, on this page or
    // on a following or appended page: 0 when found, kPlacementDeclined.
    int NextTarget(uint32_t value);
    // The next target on the current page; error 1026 when there is none.
    int FindNextTarget(uint32_t value);
    // The first following page with a target, or a page appended: 0 (the
    // search starts on it from the top), or kPlacementDeclined.
    int NextPage(uint32_t value);
    BOOL PageHasTarget(uint32_t value);
    BOOL Accepts(CODComponent* component, uint32_t value);
    int FillWithRecord(CZylReportGroupComponent* target, uint32_t id);
    int FillWithFrameBuffer(CZylReportGroupComponent* target, uint32_t buffer);

    CZylReportGroupComponent* GetTarget() const { return m_target; }
    int GetOverwriteAnswer() const { return m_overwrite; }
    int GetAppendAnswer() const { return m_append; }

private:
    // Places the values in the job's mode; the locations of the errors of
    // a start target on no page or on another one.
    int place(LONG noModelLocation, LONG foreignLocation);
    // The target when it may be filled: empty, or occupied and overwriting
    // allowed (asked now when it was not yet).
    bool occupied(CZylReportGroupComponent* component) const;
    void askOverwrite(bool withCancel, bool* cancelled);
    // The target before the first value is placed: it must lie on the page.
    void checkStartTarget(LONG noModelLocation, LONG foreignLocation);
    const CZylSortedComponentSet& pageComponents();

    UINT m_initialised = 0;
    UINT m_mode = 0;
    std::deque<uint32_t> m_values;
    CZylReportModel* m_model = nullptr;
    CZylReportGroupComponent* m_target = nullptr;
    int m_overwrite = -1;
    int m_append = -1;
    std::optional<CZylSortedComponentSet> m_order;  // of the page m_orderPage
    LONG m_orderPage = 0;
};

// A placement of records (ids of the active image database) or of image
// buffers from the component the drop landed on; the document window that
// was active before is made active again. 0; errors are raised.
int repPlaceRecords(CODComponent* start, const std::vector<uint32_t>& recordIds);
int repPlaceFrameBuffers(CODComponent* start, const std::vector<uint32_t>& buffers);
