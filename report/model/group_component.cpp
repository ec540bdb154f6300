/*
 * Stores and empties a group of components, and carries it to and from named templates in the
 * report database. Saving and loading both ask the virtual GetTemplateType for the type, which
 * raises here, so only a class that overrides it gets as far as an archive. A load reads the
 * members, renews their identifiers, binds the zooms again by them and then enters the group in
 * the page model. These walks use the children; the member set and the insert command are separate
 * state.
 */
#include "group_component.h"

#include "chart_picture.h"
#include "detail_zoom.h"
#include "image_frame.h"
#include "report_accessors.h"
#include "report_database.h"
#include "report_errors.h"
#include "report_model.h"
#include "serial_block.h"

#include <utility>
#include <vector>

namespace {

constexpr uint32_t kGroupSchema = 2;
constexpr LONG kNoMember = 5100021;
constexpr LONG kDamagedBlock = 5100022;
constexpr LONG kNoCommand = 5100101;
constexpr LONG kNoCommandHeld = 5100121;
constexpr LONG kSaveWithoutName = 5100041;
constexpr LONG kLoadWithoutName = 5100061;
constexpr LONG kNoTypePlace = 5100081;
constexpr LONG kNoTemplateType = 5100082;
constexpr UINT kStore = 0, kLoad = 1;

// Serialises the group through the report's template archive of that name
// and type, closing it with the abort flag when anything fails.
void throughTemplateArchive(CZylReportDatabase& database, CZylReportGroupComponent& group, UINT mode, LPCSTR name,
                            LONG type) {
    CArchive* archive = nullptr;
    // Opened outside the try, so an open that throws is not followed by a close. The close on
    // success also stands outside it, so a failing close is not repeated with the abort flag.
    database.OpenTemplateArchive(&archive, mode, name, type);
    try {
        group.Serialize(*archive);
    } catch (...) {
        database.CloseTemplateArchive(TRUE);
        throw;
    }
    database.CloseTemplateArchive(FALSE);
}

}  // namespace

IMPLEMENT_SERIAL(CZylReportGroupComponent, CODComponent, kGroupSchema | VERSIONABLE_SCHEMA)

CZylReportGroupComponent::~CZylReportGroupComponent() = default;

void CZylReportGroupComponent::Serialize(CArchive& ar) {
    CODComponent::Serialize(ar);
    repSerializeEmptyBlock(ar, kGroupSchema, kDamagedBlock);
}

int CZylReportGroupComponent::AcceptsFrameBuffer(int) { return 0; }

int CZylReportGroupComponent::AcceptsDatabaseImage() { return 0; }

int CZylReportGroupComponent::IsEmpty() {
    // Members that hold contents of their own answer for themselves.
    for (int i = 0; i < GetChildCount(); ++i) {
        CODComponent* child = GetChild(i);
        // Nested report groups answer through their own override. A child that is neither such a
        // group nor a chart picture is passed over, so a group of plain shapes counts as empty.
        if (auto* member = dynamic_cast<CZylReportGroupComponent*>(child); member && !member->IsEmpty()) return 0;
        if (auto* picture = dynamic_cast<CZylReportChartPicture*>(child); picture && picture->HasPicture()) return 0;
    }
    return 1;
}

void CZylReportGroupComponent::ClearContents() {
    for (int i = 0; i < GetChildCount(); ++i) {
        CODComponent* child = GetChild(i);
        if (auto* member = dynamic_cast<CZylReportGroupComponent*>(child)) member->ClearContents();
        if (auto* picture = dynamic_cast<CZylReportChartPicture*>(child)) picture->ClearPicture();
    }
}

int CZylReportGroupComponent::AddMember(CODComponent* component) {
    if (!component) repThrowError(1001, kNoMember);
    return m_members.Add(component);
}

void CZylReportGroupComponent::SetInsertCommand(CODCommand* command) {
    // Checked before the reset, so a refused call leaves the held command alone.
    if (!command) repThrowError(1017, kNoCommand);
    m_insertCommand.reset(command);
}

CODCommand* CZylReportGroupComponent::GetInsertCommand() const {
    if (!m_insertCommand) repThrowError(1017, kNoCommandHeld);
    return m_insertCommand.get();
}

CODComponent* CZylReportGroupComponent::FindChildById(const CODComponent* group, DWORD id) {
    if (!group) return nullptr;
    for (int i = 0; i < group->GetChildCount(); ++i)
        if (group->GetChild(i)->GetId() == id) return group->GetChild(i);
    return nullptr;
}

int CZylReportGroupComponent::GetTemplateType(LONG* type) {
    if (!type) repThrowError(1001, kNoTypePlace);
    // Raises even with a valid place for the type, and so before SaveAsTemplate or LoadTemplate
    // opens an archive.
    repThrowError(1017, kNoTemplateType);
    return 0;
}

int CZylReportGroupComponent::SaveAsTemplate(LPCSTR name) {
    CZylReportDatabase& database = *repGetCurrentDatabase(FALSE);
    if (!name || !*name) repThrowError(1001, kSaveWithoutName);
    LONG type = 0;
    GetTemplateType(&type);
    throughTemplateArchive(database, *this, kStore, name, type);
    // The images of the template stay in the report while the template does.
    database.WriteComponentTemplateImages(name, type, CZylReportModel::CollectImageIds(this));
    return 0;
}

int CZylReportGroupComponent::LoadTemplate(LPCSTR name) {
    CZylReportDatabase& database = *repGetCurrentDatabase(FALSE);
    if (!name || !*name) repThrowError(1001, kLoadWithoutName);
    LONG type = 0;
    GetTemplateType(&type);
    throughTemplateArchive(database, *this, kLoad, name, type);
    // New identifiers come before the relinking, which looks members up by them, and before the
    // group enters the page, where the stored identifiers might already be in use.
    RenewMemberIds(this, *repGetCurrentModel(FALSE));
    RelinkDetailZooms(this);
    AddToModel();
    // Frames stored by older versions get the parts they lack.
    for (int i = 0; i < GetChildCount(); ++i) repAddMissingScaleParts(GetChild(i));
    return 0;
}

void CZylReportGroupComponent::RenewMemberIds(CODComponent* group, CODModel& model) {
    // Pairs each old identifier with its component, which carries the new one by the time the
    // zooms get the list. If 5 becomes 6 and 6 becomes 7, a zoom naming 5 must end at 6; told one
    // by one, it would go on to 7.
    std::vector<std::pair<DWORD, CODComponent*>> renewed;
    for (int i = 0; i < group->GetChildCount(); ++i) {
        CODComponent* member = group->GetChild(i);
        if (member->GetChildCount() > 0) RenewMemberIds(member, model);
        renewed.emplace_back(member->GetId(), member);
        member->SetId(0);
        model.AssignIds(member);
    }
    // Zooms among the members are told all the renewals at once: a fresh
    // identifier may equal the old one of a member renewed later.
    for (int i = 0; i < group->GetChildCount(); ++i)
        if (auto* zoom = dynamic_cast<CZylReportZoomComponent*>(group->GetChild(i))) zoom->FollowRenewedIds(renewed);
}

void CZylReportGroupComponent::RelinkDetailZooms(CODComponent* group) {
    for (int i = 0; i < group->GetChildCount(); ++i) {
        CODComponent* member = group->GetChild(i);
        if (member->GetChildCount() > 0) RelinkDetailZooms(member);
        auto* zoom = dynamic_cast<CZylReportZoomComponent*>(member);
        if (!zoom) continue;
        // Identifier 0 names nothing; without the test it would match a member whose identifier is
        // 0.
        const int bound = zoom->BindById([group](DWORD id) { return id ? FindChildById(group, id) : nullptr; });
        if (bound && zoom->GetConnector(0) && zoom->GetConnector(1)) zoom->LinkFrames();
    }
}

int CZylReportGroupComponent::AddToModel() {
    CZylReportModel& model = *repGetCurrentModel(FALSE);
    bool onPage = false;
    for (int i = 0; i < model.GetComponentCount() && !onPage; ++i) onPage = model.GetComponent(i) == this;
    // The qualified call goes straight to the kit's insertion, past any override in the report's
    // model. A group already on the page is not inserted twice.
    if (!onPage) model.CODModel::InsertComponent(this);
    model.UpdateAllViews(OD_UPDATE_ALL);
    return 0;
}
