// The pages of the field arrangement sheet: which fields a view shows and
// in which order; the entry view's page keeps the mandatory fields on top.
#include <algorithm>

#include "arrangement_sheet.h"
#include "document.h"
#include "util.h"
#include "zylutil/profile.h"

// Lets the user choose and order the fields of each view. The pages share the working arrangement
// held by the sheet, and each refills its lists when it becomes active, so it shows what was
// changed on another. List items carry their position in the working field table, and adding or
// removing a field updates the list, the order and the field's view bit together. Only one list
// has a selection at a time, and the buttons follow it. The entry view's page reuses this but
// allows only reordering, with the mandatory fields kept above the others.
IMPLEMENT_DYNAMIC(CArrangeFieldsPP, CPropertyPage)
IMPLEMENT_DYNAMIC(CArrangeInsertFieldsPP, CArrangeFieldsPP)

BEGIN_MESSAGE_MAP(CArrangeFieldsPP, CPropertyPage)
ON_BN_CLICKED(CArrangeFieldsPP::kAdd, &CArrangeFieldsPP::OnAdd)
ON_BN_CLICKED(CArrangeFieldsPP::kRemove, &CArrangeFieldsPP::OnRemove)
ON_BN_CLICKED(CArrangeFieldsPP::kUp, &CArrangeFieldsPP::OnUp)
ON_BN_CLICKED(CArrangeFieldsPP::kDown, &CArrangeFieldsPP::OnDown)
ON_CONTROL(LBN_SETFOCUS, CArrangeFieldsPP::kShownList, &CArrangeFieldsPP::OnShownFocus)
ON_CONTROL(LBN_SETFOCUS, CArrangeFieldsPP::kAvailableList, &CArrangeFieldsPP::OnAvailableFocus)
ON_LBN_SELCHANGE(CArrangeFieldsPP::kShownList, &CArrangeFieldsPP::OnShownSelectionChange)
ON_LBN_SELCHANGE(CArrangeFieldsPP::kAvailableList, &CArrangeFieldsPP::OnAvailableSelectionChange)
ON_BN_CLICKED(CArrangeFieldsPP::kCopyOrder, &CArrangeFieldsPP::OnCopyOrder)
ON_BN_CLICKED(CArrangeFieldsPP::kLoadStandard, &CArrangeFieldsPP::OnLoadStandard)
ON_BN_CLICKED(CArrangeFieldsPP::kStoreStandard, &CArrangeFieldsPP::OnStoreStandard)
END_MESSAGE_MAP()

namespace arc_arrangement_pages {

constexpr UINT kEntryPageCaption = 4112;
constexpr UINT kSection = 4000, kOfferReplacementKey = 4063;
constexpr int kReplacementDate = 30, kReplacementTime = 31;
constexpr UINT kUpIcon = 105, kDownIcon = 106;

bool isDeleted(const ARC_FIELD& field) { return (field.state & kFieldStateDeleted) != 0; }

// Whether the replacement date and time are offered: only where images may
// be replaced.
bool offersReplacementFields() {
    return appGetProfileInt(arcUtil().GetString(kSection).c_str(), arcUtil().GetString(kOfferReplacementKey).c_str(),
                            0, 3) != 0;
}

bool isReplacementField(const ARC_FIELD& field) {
    return field.id == kReplacementDate || field.id == kReplacementTime;
}

void addItem(CListBox& list, const ARC_FIELD& field, int position) {
    // The index returned by AddString is used for the data, as a sorted list may not put the item
    // at the end.
    const int item = list.AddString(field.name);
    list.SetItemData(item, static_cast<DWORD_PTR>(position));
}

// Selects one item alone and puts the caret there.
void selectOnly(CListBox& list, int item) {
    // The index -1 clears the whole selection of a multiple-selection list. It stays cleared when
    // the wanted item does not exist, as with item 0 of an empty list.
    list.SetSel(-1, FALSE);
    if (item < 0 || item >= list.GetCount()) return;
    list.SetSel(item, TRUE);
    // The caret is separate from the selection. OnAdd, OnRemove and MoveShown read it to decide
    // where to continue.
    list.SendMessage(LB_SETCARETINDEX, static_cast<WPARAM>(item), 0);
}

}  // namespace arc_arrangement_pages

CArrangeFieldsPP::CArrangeFieldsPP(CArcStructureSheet* sheet, UINT captionId, int view, int icon)
    : CPropertyPage(kTemplateId, captionId), sheet_(sheet), view_(view), icon_(icon) {}

ArcArrangement& CArrangeFieldsPP::Working() { return sheet_->Working(); }

// A reference into the shared arrangement, so that changes made through it take effect at once.
std::vector<int>& CArrangeFieldsPP::Order() { return Working().orders[view_]; }

bool CArrangeFieldsPP::Editing() const { return sheet_->Setting() == kArrangeForEditing; }

void CArrangeFieldsPP::Enable(int id, bool on) {
    if (CWnd* control = GetDlgItem(id)) control->EnableWindow(on);
}

void CArrangeFieldsPP::DoDataExchange(CDataExchange* dx) {
    CPropertyPage::DoDataExchange(dx);
    DDX_Control(dx, kAvailableList, available_);
    DDX_Control(dx, kShownList, shown_);
    DDX_Control(dx, kUp, up_);
    DDX_Control(dx, kDown, down_);
}

// Has to run before the lists are drawn or filled, since it sets archive_ and gives both lists the
// table from which they draw the names. It fails only when the archive's view settings cannot be
// loaded; while the structure is edited they are not loaded, as the sheet's own table is used.
bool CArrangeFieldsPP::PrepareData() {
    archive_ = sheet_->Archive();
    available_.SetWorking(&Working());
    shown_.SetWorking(&Working());
    if (archive_ && !Editing() && !archive_->LoadViewFieldSettings()) return false;
    CopyFieldTable();
    return true;
}

void CArrangeFieldsPP::CopyFieldTable() {
    if (!archive_) return;
    ArcArrangement& working = Working();
    // Outside the structure dialog every call takes the fields and orders afresh from the archive
    // and drops what was changed in the sheet, so it belongs before the user starts arranging.
    if (!Editing()) working.fields = archive_->FieldTable();
    // The structure dialog's copy keeps the orders it has; a view not
    // arranged yet starts from the archive's.
    for (int view = 0; view < kViewCount; ++view)
        if (!Editing() || working.orders[view].empty()) working.orders[view] = archive_->ViewMap(view);
}

bool CArrangeFieldsPP::Listed(const ARC_FIELD& field) const {
    return !(field.attributes & kFieldHidden) && !arc_arrangement_pages::isDeleted(field);
}

bool CArrangeFieldsPP::Offered(const ARC_FIELD& field, int position) const {
    const std::vector<int>& order = sheet_->Working().orders[view_];
    return Listed(field) && std::find(order.begin(), order.end(), position) == order.end();
}

// Hidden and deleted fields get no item but keep their place in the order, so an item's index can
// differ from its index in the order. With the order 4, 7, 2 and field 7 hidden, the list has two
// items, and item 1 stands for field 2. Handlers therefore go by the item data.
void CArrangeFieldsPP::FillShownList() {
    const std::vector<ARC_FIELD>& fields = Working().fields;
    shown_.ResetContent();
    for (int position : Order())
        if (position >= 0 && static_cast<size_t>(position) < fields.size() && Listed(fields[static_cast<size_t>(position)]))
            arc_arrangement_pages::addItem(shown_, fields[static_cast<size_t>(position)], position);
}

void CArrangeFieldsPP::FillLists() {
    using namespace arc_arrangement_pages;
    const bool replacementFields = offersReplacementFields();
    const std::vector<ARC_FIELD>& fields = Working().fields;
    FillShownList();
    available_.ResetContent();
    // User fields first, then system fields, each in table order.
    for (int group : {2, 1})
        for (size_t i = 0; i < fields.size(); ++i) {
            const ARC_FIELD& field = fields[i];
            if (field.group != group || !Offered(field, static_cast<int>(i))) continue;
            // Affects only what is offered: a replacement field already in the view's order is
            // still shown.
            if (isReplacementField(field) && !replacementFields) continue;
            addItem(available_, field, static_cast<int>(i));
        }
    shown_.SetFocus();
    selectOnly(shown_, 0);
}

BOOL CArrangeFieldsPP::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    // Standard item height less 3 pixels: the lists hold more fields.
    shown_.SetItemHeight(0, std::max(8, static_cast<int>(shown_.SendMessage(LB_GETITEMHEIGHT, 0, 0)) - 3));
    // A height of 16 becomes 13; one of 10 becomes 8, the lower limit, not 7.
    available_.SetItemHeight(0, std::max(8, static_cast<int>(available_.SendMessage(LB_GETITEMHEIGHT, 0, 0)) - 3));
    // Virtual: on the entry view's page this runs that page's own version.
    FillLists();
    up_.SetIcon(static_cast<int>(arc_arrangement_pages::kUpIcon));
    down_.SetIcon(static_cast<int>(arc_arrangement_pages::kDownIcon));
    if (sheet_->Setting() == kArrangeForPrinting) Enable(kCopyOrder, false);
    Enable(kLoadStandard, archive_ != nullptr);
    // The standard arrangement is shared by every user of the archive.
    Enable(kStoreStandard, archive_ && archive_->IsExclusive() && !archive_->IsReadOnly());
    return TRUE;
}

BOOL CArrangeFieldsPP::OnSetActive() {
    CPropertyPage::OnSetActive();
    sheet_->ShowTabIcons();
    FillLists();
    // With nothing to add, the selection that FillLists put on the first shown field stays, and
    // the buttons are set for it.
    if (available_.GetCount() == 0) {
        ShownSelectionChanged();
        Enable(kAdd, false);
        return TRUE;
    }
    arc_arrangement_pages::selectOnly(available_, 0);
    // Called directly because FillLists gave the keyboard focus to the other list. It clears the
    // selection there and sets the buttons for the available fields.
    OnAvailableFocus();
    return TRUE;
}

void CArrangeFieldsPP::OnOK() {
    // OK reaches each page that has been created, so only the one in front may note its view.
    if (sheet_->GetActivePage() == this) sheet_->NoteConfirmedView(view_);
    CPropertyPage::OnOK();
}

void CArrangeFieldsPP::AvailableSelectionChanged() {
    const int selected = available_.GetSelCount();
    // The whole selection must fit the record bar: with two places left, three selected fields
    // disable the button.
    Enable(kAdd, selected > 0 && (view_ != kRecordBarView || shown_.GetCount() + selected <= kRecordBarMaxFields));
}

void CArrangeFieldsPP::OnAvailableFocus() {
    // Focusing an empty list leaves the other list's selection and buttons alone.
    if (available_.GetCount() == 0) return;
    shown_.SetSel(-1, FALSE);
    AvailableSelectionChanged();
    // These buttons act on the shown list, whose selection has just been cleared.
    for (int id : {kUp, kDown, kRemove}) Enable(id, false);
}

void CArrangeFieldsPP::ShownFocus() {
    available_.SetSel(-1, FALSE);
    Enable(kAdd, false);
    ShownSelectionChanged();
}

void CArrangeFieldsPP::ShownSelectionChanged() {
    const std::vector<int> selected = shown_.SelectedItems();
    const int count = shown_.GetCount();
    // The selected items come in ascending order, so the first and last tell whether the selection
    // touches an edge. With items 0 and 2 of five selected, up is disabled and down is enabled.
    Enable(kUp, !selected.empty() && selected.front() != 0);
    Enable(kDown, !selected.empty() && selected.back() != count - 1);
    // A view keeps at least one field.
    Enable(kRemove, !selected.empty() && count > 1 && static_cast<int>(selected.size()) < count);
}

void CArrangeFieldsPP::OnAdd() {
    using namespace arc_arrangement_pages;
    const std::vector<int> selected = available_.SelectedItems();
    const int count = static_cast<int>(selected.size());
    // Fields are only reordered on the entry view's page.
    if (selected.empty() || view_ == kEntryView) return;
    // The same limit as for the button, tested again so that the order cannot outgrow the record
    // bar however the command arrives.
    if (view_ == kRecordBarView && shown_.GetCount() + count > kRecordBarMaxFields) return;
    ArcArrangement& working = Working();
    const int caret = available_.GetCaretIndex();
    // Tells how far the caret's place slides up. With items 2 and 5 selected and the caret on 5,
    // one item goes before it, so item 4 is selected afterwards, which was item 6.
    const int movedBeforeCaret = static_cast<int>(std::count_if(selected.begin(), selected.end(),
                                                                [&](int item) { return item < caret; }));
    std::vector<int> positions;
    // The positions are read before any item is deleted, because deleting shifts the later
    // indexes.
    for (int item : selected) positions.push_back(static_cast<int>(available_.GetItemData(item)));
    // From the last to the first, so that the indexes still to be deleted stay valid.
    for (auto item = selected.rbegin(); item != selected.rend(); ++item) available_.DeleteString(static_cast<UINT>(*item));
    for (int position : positions) {
        ARC_FIELD& field = working.fields[static_cast<size_t>(position)];
        addItem(shown_, field, position);
        field.viewBits |= 1u << view_;
        Order().push_back(position);
    }
    // An emptied list has nothing to select, so selection and focus pass to the shown fields.
    if (available_.GetCount() == 0) {
        selectOnly(shown_, 0);
        shown_.SetFocus();
    } else {
        selectOnly(available_, std::clamp(caret - movedBeforeCaret, 0, available_.GetCount() - 1));
    }
    AvailableSelectionChanged();
    ShownSelectionChanged();
}

void CArrangeFieldsPP::OnRemove() {
    using namespace arc_arrangement_pages;
    const std::vector<int> selected = shown_.SelectedItems();
    const int count = shown_.GetCount();
    // Refuses the whole request when no field would remain, instead of removing a part of the
    // selection.
    if (selected.empty() || view_ == kEntryView || count <= 1 || static_cast<int>(selected.size()) >= count) return;
    ArcArrangement& working = Working();
    const bool replacementFields = offersReplacementFields();
    const int caret = shown_.GetCaretIndex();
    int removedBeforeCaret = 0;
    // Backwards for the same reason as in OnAdd; the item's position is read before its item is
    // deleted.
    for (auto item = selected.rbegin(); item != selected.rend(); ++item) {
        const int position = static_cast<int>(shown_.GetItemData(*item));
        ARC_FIELD& field = working.fields[static_cast<size_t>(position)];
        shown_.DeleteString(static_cast<UINT>(*item));
        if (*item < caret) ++removedBeforeCaret;
        // A replacement field that is not offered leaves both lists and cannot be added back here.
        if (replacementFields || !isReplacementField(field)) addItem(available_, field, position);
        field.viewBits &= ~(1u << view_);
        std::erase(Order(), position);
    }
    selectOnly(shown_, std::clamp(caret - removedBeforeCaret, 0, shown_.GetCount() - 1));
    shown_.SetFocus();
    ShownSelectionChanged();
    if (view_ == kRecordBarView && shown_.GetCount() < kRecordBarMaxFields) Enable(kAdd, true);
}

void CArrangeFieldsPP::MoveShown(int step) {
    std::vector<int> selected = shown_.SelectedItems();
    if (selected.empty()) return;
    // Moving down, the lowest item has to go first. With items 1 and 2 selected, 2 moves to 3 and
    // then 1 to 2; the other way round, they would only change places with each other.
    if (step > 0) std::reverse(selected.begin(), selected.end());
    const int last = shown_.GetCount() - 1;
    std::vector<int>& order = Order();
    for (int item : selected) {
        const int neighbour = item + step;
        // The first item that cannot move ends the whole move, while those already moved keep
        // their new places. With items 0 and 2 selected, moving up changes nothing.
        if (neighbour < 0 || neighbour > last || !MayMove(item, step)) break;
        // Both positions are read while the list is still unchanged. In the order 4, 7, 2 with
        // field 7 hidden, moving field 2 up exchanges it with field 4 and gives 2, 7, 4.
        const int moved = static_cast<int>(shown_.GetItemData(item));
        const int other = static_cast<int>(shown_.GetItemData(neighbour));
        // The two fields change places in the order (hidden fields between
        // them stay where they are).
        std::iter_swap(std::find(order.begin(), order.end(), moved), std::find(order.begin(), order.end(), other));
        // The item is moved by deleting and inserting it, which loses its data and selection, so
        // both are set again. The next item of the loop is not shifted by this.
        CString name;
        shown_.GetText(item, name);
        shown_.DeleteString(static_cast<UINT>(item));
        shown_.InsertString(neighbour, name);
        shown_.SetItemData(neighbour, static_cast<DWORD_PTR>(moved));
        shown_.SetSel(neighbour, TRUE);
    }
    const int caret = shown_.GetCaretIndex() + step;
    shown_.SendMessage(LB_SETCARETINDEX, static_cast<WPARAM>(std::clamp(caret, 0, last)), 0);
    ShownSelectionChanged();
}

void CArrangeFieldsPP::OnCopyOrder() {
    // The lists here need no refill because this page's own view is left out; other pages show the
    // copied order when they become active.
    arcArrangementCopyOrder(&Working(), view_);
}

void CArrangeFieldsPP::OnLoadStandard() {
    // Activating the page again refills the lists from the loaded orders and resets the buttons.
    // When loading fails, the lists are not refilled.
    if (arcLoadStandardArrangement(archive_, &Working())) OnSetActive();
}

void CArrangeFieldsPP::OnStoreStandard() {
    // Stores the orders of all views, not just this page's. The result can be dropped because
    // database errors are reported by the function itself.
    arcStoreStandardArrangement(archive_, Working());
}

// ---- the entry view's page ------------------------------------------------------

CArrangeInsertFieldsPP::CArrangeInsertFieldsPP(CArcStructureSheet* sheet)
    : CArrangeFieldsPP(sheet, arc_arrangement_pages::kEntryPageCaption, kEntryView, kEntryView) {}

void CArrangeInsertFieldsPP::FillLists() {
    // Sorting has to come first: the bold items and the limits in MayMove treat mandatoryCount_ as
    // the length of a block that starts at item 0.
    arcArrangementKeepMandatoryOnTop(&Working(), Editing());
    mandatoryCount_ = arcArrangementMandatoryCount(Working(), Editing());
    shown_.SetBoldCount(mandatoryCount_);
    using namespace arc_arrangement_pages;
    const std::vector<ARC_FIELD>& fields = Working().fields;
    FillShownList();
    // Only user fields are offered; none can be added here.
    available_.ResetContent();
    for (size_t i = 0; i < fields.size(); ++i)
        if (fields[i].group == 2 && Offered(fields[i], static_cast<int>(i))) addItem(available_, fields[i], static_cast<int>(i));
    shown_.SetFocus();
    selectOnly(shown_, 0);
}

BOOL CArrangeInsertFieldsPP::OnInitDialog() {
    CArrangeFieldsPP::OnInitDialog();
    available_.EnableWindow(FALSE);
    for (int id : {kAdd, kRemove}) Enable(id, false);
    return TRUE;
}

BOOL CArrangeInsertFieldsPP::OnSetActive() {
    // Goes past CArrangeFieldsPP::OnSetActive, which would move the selection to the available
    // list, where this page allows no choice.
    CPropertyPage::OnSetActive();
    sheet_->ShowTabIcons();
    FillLists();
    ShownFocus();
    arc_arrangement_pages::selectOnly(shown_, 0);
    // Selecting by code sends no LBN_SELCHANGE, so the buttons have to be updated by hand.
    ShownSelectionChanged();
    available_.EnableWindow(FALSE);
    return TRUE;
}

void CArrangeInsertFieldsPP::ShownFocus() {
    CArrangeFieldsPP::ShownFocus();
    Enable(kRemove, false);
}

bool CArrangeInsertFieldsPP::MayMove(int item, int step) const {
    // Nothing crosses the border of the block. With three mandatory fields, item 3 cannot go up
    // and item 2 cannot go down; the other items exchange places only within their own group.
    return !(step < 0 && item == mandatoryCount_) && !(step > 0 && item == mandatoryCount_ - 1);
}

void CArrangeInsertFieldsPP::ShownSelectionChanged() {
    // The base version enables the buttons by the edges of the list; what follows only takes
    // permissions away, so it has to come after.
    CArrangeFieldsPP::ShownSelectionChanged();
    Enable(kRemove, false);
    const std::vector<int> selected = shown_.SelectedItems();
    // The mandatory block stays on top: its last field cannot go down, the
    // first optional field cannot go up.
    for (int item : selected) {
        // Without mandatory fields this matches item 0, which cannot go up anyway, and the next
        // test matches no item.
        if (item == mandatoryCount_) Enable(kUp, false);
        if (item == mandatoryCount_ - 1) Enable(kDown, false);
    }
}
