// What the page model offers the components of a page: unique names,
// grouping of parts, grouping frames with their zoom chains for a while,
// the picture mode, anchoring to the page margins, the page's
// scale-decimal properties and the static parts of templates.
#include "image_frame.h"
#include "record_component.h"
#include "rep_util.h"
#include "report_accessors.h"
#include "report_errors.h"
#include "report_insert_command.h"
#include "report_model.h"
#include "report_module.h"
#include "report_property_ids.h"

#include <cstdio>

namespace {

// The second argument of repThrowError, beside the error number: each check that throws here has
// its own value, so one failure can be told from another.
constexpr LONG kNoGroupToEnter = 5120101;
constexpr LONG kGroupNotOnPage = 5120102;
constexpr LONG kNoGroupToTakeOut = 5120121;
constexpr LONG kNoGroup = 5120141;
constexpr LONG kBadPictureMode = 5120281;
constexpr LONG kNoStaticGroup = 5120061;
constexpr UINT kEmptyTemplateName = 547;
constexpr UINT kGroupNameString = 858;  // the base of a group's name
constexpr COLORREF kTemplateGrey = RGB(0xE6, 0xE6, 0xE6);
constexpr COLORREF kPageWhite = RGB(0xFF, 0xFF, 0xFF);

// How a new component is named: the first row whose class it is of gives
// the base text (a string of the module, a fixed text, or the component's
// type text) and the counter. Rows of classes the program does not hold
// are passed over.
struct NameRow {
    // Looked up by name at run time, so the table needs no header of the class.
    const char* className;
    UINT stringId;          // 0: the component's type text
    const char* fixedText;  // used when set
    // Otherwise an index into m_counters.
    int counter;            // -1: always number 1
};

// The kit's curves and polygons are lines to the kit, so they are looked
// for before the plain line.
constexpr NameRow kNameRows[] = {
    {"CZylReportZoomComponent", 850, nullptr, REP_COUNT_ZOOM},
    {"CZylReportImage", 851, nullptr, REP_COUNT_IMAGE},
    {"CZylReportImageComponent", 0, "ImgComp", -1},
    {"CZylReportRecord", 852, nullptr, REP_COUNT_RECORD},
    {"CZylReportAutoText", 853, nullptr, REP_COUNT_AUTO_TEXT},
    {"CODTextComponent", 0, nullptr, REP_COUNT_TEXT},
    {"CZylReportSpectraComponent", 854, nullptr, REP_COUNT_GRAPH},
    {"CZylReportDiagramComponent", 855, nullptr, REP_COUNT_DIAGRAM},
    {"CZylReportTableComponent", 856, nullptr, REP_COUNT_TABLE},
    {"CZylReportField", 857, nullptr, REP_COUNT_FIELD},
    {"CODEllipseComponent", 0, nullptr, REP_COUNT_ELLIPSE},
    {"CODPolygonComponent", 0, nullptr, REP_COUNT_POLYGON},
    {"CODClosedCurveComponent", 0, nullptr, REP_COUNT_CLOSED_CURVE},
    {"CODCurveComponent", 0, nullptr, REP_COUNT_CURVE},
    {"CODLineComponent", 0, nullptr, REP_COUNT_LINE},
    {"CODRectComponent", 0, nullptr, REP_COUNT_RECTANGLE},
};

// IsKindOf accepts derived classes too, so the order of the rows decides when a component fits
// several of them. Null makes MakeUniqueName fall back on the type text or the group's name.
const NameRow* nameRowOf(const CODComponent* component) {
    for (const NameRow& row : kNameRows) {
        const CRuntimeClass* rowClass = CRuntimeClass::FromName(row.className);
        if (rowClass && component->IsKindOf(rowClass)) return &row;
    }
    return nullptr;
}

// repIsStaticComponent refuses these classes before it looks at any property or child.
BOOL isNeverStatic(const CODComponent* component) {
    for (const char* name : {"CZylReportImage", "CZylReportRecord", "CZylReportTableComponent"}) {
        const CRuntimeClass* cls = CRuntimeClass::FromName(name);
        if (cls && component->IsKindOf(cls)) return TRUE;
    }
    return FALSE;
}

// Absent counts as fixed.
BOOL isFixed(const CODComponent* component) {
    // The preset 1 carries the default, as the result of GetValue is not looked at.
    int fixed = 1;
    component->GetValue(REP_PROP_FIXED, fixed);
    return fixed != 0;
}

// Searches depth first, a component before its children, so the first match in that order wins
// when a name occurs twice.
CODComponent* findByName(CODComponent* component, const CString& name) {
    if (!component) return nullptr;
    if (component->GetName() == name) return component;
    for (int i = 0; i < component->GetChildCount(); ++i)
        if (CODComponent* found = findByName(component->GetChild(i), name)) return found;
    return nullptr;
}

// The cast gives null for a missing property as well, and the page then keeps the fill it has.
void setPageFill(CODModel* model, COLORREF colour) {
    if (auto* fill = dynamic_cast<CODFillProperties*>(model->GetProperty(OD_PROP_PAGE))) fill->m_color = colour;
}

}  // namespace

// Children are named before their parent, down the whole subtree. Where both draw on the same
// counter the inner one gets the lower number: with the counter at 3, an inner group takes 3 and
// the outer one 4. With noRecursion only the component itself is named.
void CZylReportModel::MakeUniqueName(CODComponent* component, BOOL noRecursion) {
    if (!component) return;
    if (!noRecursion)
        for (int i = 0; i < component->GetChildCount(); ++i) MakeUniqueName(component->GetChild(i), FALSE);
    const NameRow* row = nameRowOf(component);
    // Without a row, a component with children counts as a group; one without children keeps its
    // type text and number 1.
    int counter = row ? row->counter : (component->GetChildCount() ? REP_COUNT_GROUP : -1);
    CString base = component->GetType();
    if (row && row->fixedText) base = row->fixedText;
    else if (row && row->stringId) base = repLoadString(row->stringId);
    else if (counter == REP_COUNT_GROUP) base = repLoadString(kGroupNameString);
    // The counter is raised after it is read: at 4 this name ends in 4, and the next component on
    // the same counter gets 5.
    const int number = counter < 0 ? 1 : m_counters[counter]++;
    CString name;
    name.Format("%s %d", static_cast<LPCSTR>(base), number);
    component->SetName(name);
}

// Records the group's children as its members and runs the insert command on them. Returns 0 and
// changes nothing when the group already has members or its parent is not a model. Otherwise a
// group without a parent, or on another model, throws.
int CZylReportModel::InsertComponent(CZylReportGroupComponent* group) {
    if (!group) repThrowError(1001, kNoGroupToEnter);
    CODComponent* parent = group->GetParent();
    if ((parent && !parent->IsKindOf(RUNTIME_CLASS(CODModel))) || group->GetMembers()) return 0;
    if (parent != this) repThrowError(1001, kGroupNotOnPage);
    auto* command = new CZylReportInsertCommand(this);
    for (int i = 0; i < group->GetChildCount(); ++i) group->AddMember(group->GetChild(i));
    command->AddGroup(group);
    // The group keeps the command because RemoveComponent fetches it from there to undo the
    // insertion.
    group->SetInsertCommand(command);
    command->Execute();
    return 1;
}

// Undoes InsertComponent. The result is 0 whether or not there was anything to undo, so it tells
// the caller nothing.
int CZylReportModel::RemoveComponent(CZylReportGroupComponent* group) {
    if (!group) repThrowError(1001, kNoGroupToTakeOut);
    if (!group->GetMembers()) return 0;
    // Undo comes first, while the group still has its command and members. Clearing the members
    // afterwards lets InsertComponent accept the group again.
    group->GetInsertCommand()->Unexecute();
    group->ReleaseInsertCommand();
    group->ClearMembers();
    return 0;
}

// Parts that are not directly on this page are put there first, since the grouping works on the
// page's own components. A negative position leaves the group where the grouping put it.
void CZylReportModel::GroupParts(const CODComponentSet& set, CODComponent* group, int position) {
    if (!group) repThrowError(1001, kNoGroup);
    for (int i = 0; i < set.GetSize(); ++i)
        if (set.GetAt(i)->GetParent() != this) InsertComponent(set.GetAt(i));
    CODModel::GroupComponents(set, group);
    if (position >= 0) MoveComponentTo(group, position);
}

// Remembers the groups it forms in m_frameGroups, from which UngroupFramesWithZooms later
// dissolves them. The frames are collected before any grouping, because grouping changes the
// component list that the first loop walks by index.
void CZylReportModel::GroupFramesWithZooms(CODComponentSet* handled) {
    CRepWaitCursor wait;
    m_frameGroups.clear();
    // Frames on the page and frames of the page's records.
    std::vector<CZylReportImage*> frames;
    for (int i = 0; i < GetComponentCount(); ++i) {
        CODComponent* component = GetComponent(i);
        if (auto* frame = dynamic_cast<CZylReportImage*>(component)) frames.push_back(frame);
        if (auto* record = dynamic_cast<CZylReportRecord*>(component))
            for (int j = 0; j < record->GetChildCount(); ++j)
                if (auto* frame = dynamic_cast<CZylReportImage*>(record->GetChild(j))) frames.push_back(frame);
    }
    for (CZylReportImage* frame : frames) {
        // A chain grouped before may hold it (or its record) now.
        CODComponent* parent = frame->GetParent();
        // The frame must still be on the page or in a record that is on the page. If the chain of
        // one frame took a second frame into its group, the second has that group as parent and is
        // passed over.
        if (parent != this && !(dynamic_cast<CZylReportRecord*>(parent) && parent->GetParent() == this)) continue;
        if (CODComponent* group = frame->GroupChain(handled)) m_frameGroups.push_back(group);
    }
}

// Works in two passes: the selection is put right while the groups still have their children, and
// only then are the groups dissolved.
void CZylReportModel::UngroupFramesWithZooms(CODComponentSet* selection) {
    std::vector<CODComponent*> groups;
    for (CODComponent* group : m_frameGroups) {
        // A group that left the page meanwhile is no longer this page's.
        if (IndexOfChild(group) < 0) continue;
        groups.push_back(group);
        if (selection && selection->Find(group) >= 0) {
            // The group's first child takes its place in the selection, so no pointer to a group
            // about to be freed stays there.
            if (group->GetChildCount()) selection->Add(group->GetChild(0));
            selection->Remove(group);
        }
    }
    // Emptied before the commands free the groups, so the member holds no dangling pointers.
    m_frameGroups.clear();
    for (CODComponent* group : groups) {
        // Done, the command frees the emptied group.
        CODUngroupCommand command(this, group);
        command.Execute();
    }
}

// Throws on any other mode before m_pictureMode changes, so a bad call leaves the old mode in
// force.
int CZylReportModel::SetImageResolution(int mode) {
    if (mode != kReducedPictures && mode != kFullPictures) repThrowError(1019, kBadPictureMode);
    // The picture components reload their pictures once they exist; the
    // mode is what they will ask for.
    m_pictureMode = mode;
    return 0;
}

// The casts cut towards zero: a shift of 1.27 becomes 12 tenths, and one of 0.05 moves nothing.
void CZylReportModel::ShiftAnchoredComponents(double dx, double dy) {
    if (dx == 0 && dy == 0) return;
    shiftByTenths(int(dx * 10), int(dy * 10));
}

void CZylReportModel::shiftByTenths(int dx, int dy) {
    const int defaultMode = int(repGetModule().m_options.DefaultAnchorMode);
    auto shift = [&](CODComponent* component) {
        int mode = 0;
        // A component without an anchor mode gets the default written into it, so a later change
        // of the default option no longer affects it.
        if (!component->GetValue(REP_PROP_ANCHOR_MODE, mode)) {
            mode = defaultMode;
            component->SetValue(REP_PROP_ANCHOR_MODE, mode);
        }
        if (mode == kAnchorFollowsMargins) component->Translate(dx, dy);
    };
    // The background's direct children are asked one by one, each with its own anchor mode; the
    // background itself is not moved by this loop.
    if (CODComponent* background = GetBackgroundComponent())
        for (int i = 0; i < background->GetChildCount(); ++i) shift(background->GetChild(i));
    for (int i = 0; i < GetComponentCount(); ++i) shift(GetComponent(i));
}

// Moves the anchored components by the difference between the margins in the options and those
// stored with the page. The stored margins are only read here.
void CZylReportModel::FollowMargins() {
    double left = 0, top = 0;
    repGetModule().m_options.GetPrintMargins(&left, nullptr, &top, nullptr);
    int storedLeft = 0, storedTop = 0;
    // In tenths: an option of 25.0 against a stored 200 gives 250 - 200 = 50. A page without a
    // stored margin gives 0, so nothing moves in that direction.
    const int dx = GetValue(REP_PROP_PAGE_MARGIN_LEFT, storedLeft) ? int(left * 10) - storedLeft : 0;
    const int dy = GetValue(REP_PROP_PAGE_MARGIN_TOP, storedTop) ? int(top * 10) - storedTop : 0;
    if (dx || dy) shiftByTenths(dx, dy);
}

void CZylReportModel::UpdatePageProperties(int) {
    CZylReportOptions& options = repGetModule().m_options;
    // While a report window is active its options go into the page; a page
    // model working alone gives the options the page's values.
    const bool reportActive = repGetActiveReportFrame() != nullptr;
    // The pairs point into the module's options, so writing through the pointer changes the
    // options themselves.
    const std::pair<repPropertyId, int*> pairs[] = {{REP_PROP_SCALE_DECIMALS, &options.ScaleDecimals},
                                                    {REP_PROP_Z_SCALE_DECIMALS, &options.ZScaleDecimals}};
    for (const auto& [id, option] : pairs) {
        int value = 0;
        if (reportActive) {
            SetValue(id, *option);
        } else if (GetValue(id, value)) {
            *option = value;
        } else {
            // With no value on the page, both sides get -1, so the next call finds the property
            // present.
            SetValue(id, -1);
            *option = -1;
        }
    }
}

// Components of the page come before the background, so a name found in both gives the one on the
// page. The background is searched only when it counts as static.
CODComponent* CZylReportModel::FindComponent(const CString& name, BOOL skipBackground) const {
    for (int i = 0; i < GetComponentCount(); ++i)
        if (CODComponent* found = findByName(GetComponent(i), name)) return found;
    CODComponent* background = GetBackgroundComponent();
    if (!skipBackground && repIsStaticComponent(background)) return findByName(background, name);
    return nullptr;
}

// Groups the page's fixed components and marks the group, so that repIsStaticComponent knows it
// without asking the children. Without fixed components no group is made.
void CZylReportModel::GroupStaticComponents() {
    CODComponentSet fixed;
    for (int i = 0; i < GetComponentCount(); ++i)
        if (isFixed(GetComponent(i))) fixed.Add(GetComponent(i));
    if (!fixed.GetSize()) return;
    CODComponent* group = CODModel::GroupComponents(fixed);
    if (!group) repThrowError(1001, kNoStaticGroup);
    group->SetValue(REP_PROP_STATIC_GROUP, 1);
}

// Looks at the first component only, so a static group at any other index stays as it is.
void CZylReportModel::DissolveStaticGroup() {
    if (!GetComponentCount() || !repIsStaticComponent(GetComponent(0))) return;
    CODComponent* group = GetComponent(0);
    // Ungrouping leaves the emptied group object to this method, which deletes it only after a
    // reported success.
    if (CODModel::UngroupComponents(group)) delete group;
}

void CZylReportModel::SetPageBackground(BOOL grey) { setPageFill(this, grey ? kTemplateGrey : kPageWhite); }

// The group mark decides as soon as it is present, whatever its value: a mark of 0 gives 0 even if
// all children are fixed. Without a mark every direct child must be fixed, and a component without
// children gives 1. The component's own fixed property is not asked.
int repIsStaticComponent(const CODComponent* component) {
    if (!component || isNeverStatic(component)) return 0;
    int group = 0;
    if (component->GetValue(REP_PROP_STATIC_GROUP, group)) return group != 0;
    for (int i = 0; i < component->GetChildCount(); ++i)
        if (!isFixed(component->GetChild(i))) return 0;
    return 1;
}

void repSetAnchorMode(CODComponent* component, int mode) {
    if (component) component->SetValue(REP_PROP_ANCHOR_MODE, mode);
}

void repSetPageBackground(BOOL grey) {
    if (CZylReportModel* model = repGetCurrentModel(TRUE)) model->SetPageBackground(grey);
}

// Both the module's text and the plain word count, in any case; BeginTemplateEdit uses the plain
// word for a blank template.
int repIsEmptyTemplateName(const CString& name) {
    return name.CompareNoCase(repLoadString(kEmptyTemplateName)) == 0 || name.CompareNoCase("empty") == 0;
}
