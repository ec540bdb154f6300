/*
 * Loads, repairs and writes one page of a report and tracks whether it is changed or locked.
 * ReadPageArchive empties the page, reads the archive, repairs damaged components, relinks the
 * zoom components and then applies margins, paper size and background; a failed read leaves an
 * empty page. WritePageArchive stores margins and page properties before it serializes, so that
 * they reach the archive. m_current must be set before the repair, which checks its page number,
 * and m_removed carries the repair's result to the end of the read.
 */
#include "report_model.h"

#include "detail_zoom.h"
#include "image_frame.h"
#include "report_doc.h"
#include "report_errors.h"
#include "report_module.h"
#include "report_property_ids.h"
#include "serial_block.h"

#include <zylutil/profile.h>

namespace {

constexpr uint32_t kModelSchema = 4;
// Locations of the page model's errors (source file 512).
constexpr LONG kDamagedModelBlock = 5120083;
constexpr LONG kDamagedPageFile = 5120084;
constexpr LONG kBadReportKind = 5120261;

}  // namespace

IMPLEMENT_SERIAL(CZylReportModel, CODModel, kModelSchema | VERSIONABLE_SCHEMA)

CZylReportModel::CZylReportModel()
    : m_pictureMode(repGetModule().m_options.DisplayThumbnails ? kReducedPictures : kFullPictures) {
    std::fill(std::begin(m_counters), std::end(m_counters), 1);
    m_recordQueue.SetModel(this);
}

CZylReportModel::~CZylReportModel() = default;

void CZylReportModel::Serialize(CArchive& ar) {
    CODModel::Serialize(ar);
    repSerializeEmptyBlock(ar, kModelSchema, kDamagedModelBlock);
}

// On a read-only database TRUE is turned into FALSE, so neither the model nor the document is
// marked. Clearing the model's flag leaves the document's flag alone.
void CZylReportModel::SetModified(BOOL modified) {
    if (m_database.IsReadOnly()) modified = FALSE;
    CODModel::SetModified(modified);
    if (modified && m_document) m_document->SetModifiedFlag(TRUE);
}

// A newly made group gets static value 0; the undo of an insertion calls CODModel's version
// directly and so skips this.
CODComponent* CZylReportModel::GroupComponents(const CODComponentSet& components, CODComponent* group) {
    CODComponent* made = CODModel::GroupComponents(components, group);
    if (made) made->SetValue(REP_PROP_STATIC_GROUP, 0);
    return made;
}

BOOL CZylReportModel::UngroupComponents(CODComponent* group, CODComponentSet* members) {
    const BOOL done = CODModel::UngroupComponents(group, members);
    if (done) SetModified(TRUE);
    return done;
}

int CZylReportModel::SetReportType(const CString& kind) {
    if (kind != "Document" && kind != "Template") repThrowError(1019, kBadReportKind);
    m_reportKind = kind;
    return 0;
}

// Needs exactly 8 characters: another length returns 1001 and keeps the old ID, whereas
// SetReportType throws for a bad kind.
int CZylReportModel::SetReportID(const CString& id) {
    if (id.GetLength() != 8) return 1001;
    m_reportId = id;
    return 0;
}

BOOL CZylReportModel::IsLocked() const {
    const CODEditProperties* edit = GetEditProperties();
    return m_database.IsReadOnly() || (edit && edit->IsReadOnly());
}

void CZylReportModel::ResetPage(BOOL withBackground) {
    m_frameGroups.clear();
    // The commands kept refer to the components that go now.
    ClearHistory();
    RemoveAllComponents();
    m_autoNumberBase = -1;
    m_autoNumberCount = -1;
    if (withBackground) DeleteBackgroundComponent();
    SetModified(FALSE);
    ResetProperties();
    UpdateAllViews(OD_UPDATE_RESET);
    // Cleared again, so that nothing done by ResetProperties or the view update leaves the emptied
    // page marked as changed.
    SetModified(FALSE);
}

BOOL CZylReportModel::ReadPageArchive(CArchive& ar, const CZylPageRecord& record, UINT flags) {
    const CZylPageRecord copy = record;
    ResetPage((flags & REP_READ_BACKGROUND) != 0);
    m_current = copy;
    // A page file is outside input: whatever the kit refuses leaves an
    // empty page and a report error.
    try {
        Serialize(ar);
    } catch (CArchiveException* e) {
        e->Delete();
        ResetPage(TRUE);
        repThrowError(1001, kDamagedPageFile, "The page file is damaged.");
    } catch (CODException* e) {
        e->Delete();
        ResetPage(TRUE);
        repThrowError(1001, kDamagedPageFile, "The page file is damaged.");
    } catch (CZylException*) {
        // This exception is passed on as it is and so not deleted here; the kit's exceptions above
        // are deleted because a report error takes their place.
        ResetPage(TRUE);
        throw;
    }
    repairPage();
    CZylReportZoomComponent::RelinkAll(*this);
    // Frames stored by older versions get the scale parts they lack.
    repAddMissingScaleParts(this);
    FollowMargins();
    applyPageSize();
    // On document pages the static group of the template becomes the
    // background; a template report keeps it as an editable group.
    if ((flags & REP_READ_TEMPLATE) && !IsTemplateReport() && GetComponentCount() &&
        repIsStaticComponent(GetComponent(0)))
        SetBackgroundComponent(GetComponent(0), TRUE);
    SetPageBackground(IsTemplateReport());
    UpdatePageProperties(1);
    if (CODEditProperties* edit = GetEditProperties()) edit->SetReadOnly(m_database.IsReadOnly());
    SetModified(FALSE);
    // TRUE also when damaged components were merely listed as kept.
    return !m_removed.empty();
}

void CZylReportModel::WritePageArchive(CArchive& ar) {
    storeMargins();
    UpdatePageProperties(0);
    Serialize(ar);
}

// With RepairBadComponents at 0 nothing is checked, and the cleared list makes ReadPageArchive
// return FALSE.
void CZylReportModel::repairPage() {
    m_removed.clear();
    if (!appGetProfileInt("Report", "RepairBadComponents", 1, 0)) return;
    repairChildren(this, appGetProfileInt("Report", "RemoveBadComponents", 1, 0));
    if (m_removed.empty()) return;
    // The user learns what the page lost and what stays damaged.
    CString text = "Damaged components were found on the page:";
    for (const CString& name : m_removed) text += "\n" + name;
    repMessageBox(0, text, MB_OK | MB_ICONWARNING, IDOK);
}

// Removal is limited to direct children of the page and, on the template page, of a static
// component. Damaged ones elsewhere are listed as kept, and their children are still checked.
void CZylReportModel::repairChildren(CODComponent* parent, BOOL remove) {
    const BOOL removable = remove && (parent == this || (m_current.m_pageNumber == kTemplatePageNumber &&
                                                         repIsStaticComponent(parent)));
    // The index stays put after a removal: with A, B, C and B damaged, C moves to index 1 and is
    // checked next.
    for (int i = 0; i < parent->GetChildCount();) {
        CODComponent* component = parent->GetChild(i);
        if (component->IsTransformValid()) {
            repairChildren(component, remove);
            ++i;
            continue;
        }
        const CString name = component->GetName().IsEmpty() ? component->GetType() : component->GetName();
        if (!removable) {
            m_removed.push_back(name + " (kept)");
            repairChildren(component, remove);
            ++i;
            continue;
        }
        m_removed.push_back(name + " (removed)");
        if (parent == this) {
            RemoveComponent(component);
        } else {
            ForgetIds(component);
            parent->RemoveChild(component);
        }
        delete component;
    }
}

void CZylReportModel::applyPageSize() {
    int32_t width = 0, height = 0;
    repGetModule().m_options.GetPaperSize(width, height);
    if (width > 0 && height > 0) SetPageExtent(CSize(width, height));
}

void CZylReportModel::storeMargins() {
    double margins[4] = {};
    // The call takes left, right, top, bottom, while the array follows ids: left, top, right,
    // bottom.
    repGetModule().m_options.GetPrintMargins(&margins[0], &margins[2], &margins[1], &margins[3]);
    const repPropertyId ids[4] = {REP_PROP_PAGE_MARGIN_LEFT, REP_PROP_PAGE_MARGIN_TOP, REP_PROP_PAGE_MARGIN_RIGHT,
                                  REP_PROP_PAGE_MARGIN_BOTTOM};
    // Stored as whole tenths with the rest cut off: 12.75 becomes 127.
    for (int i = 0; i < 4; ++i) SetValue(ids[i], int(margins[i] * 10));
}
