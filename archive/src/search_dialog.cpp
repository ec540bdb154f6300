/*
 * Runs the search dialog as an editor over the search block that the archive's search state owns.
 * The controls are built from the block by Rebuild, and OnCommand sends each change back into it,
 * so the rows outlive the dialog. A field change passes through OnFieldChange, which fits the
 * row's value controls, operators and visibility to the new field. OnSearch turns the block into a
 * condition and ends the dialog only when every value was accepted. OnInitDialog must run first,
 * because it fetches the block and has the layout measured before controls are made.
 */
#include "search_dialog.h"

#include <strings.h>

#include <algorithm>
#include <cstring>

#include "document.h"
#include "fields.h"
#include "stored_queries.h"
#include "util.h"
#include "window_text.h"

IMPLEMENT_DYNAMIC(CArcDlgSearch, CDialog)

namespace arc_search_dialog {

// The value kinds of a row: an edit control, or a combo box with the
// field's pick list.
constexpr int kEditKind = 0, kListKind = 2;
constexpr DWORD kEditStyle = 0x50010080;  // child, visible, tab stop, auto horizontal scroll
// The drop-down style has an edit part, so a value can be typed as well as picked; that is why
// OnCommand listens for both CBN_EDITCHANGE and CBN_SELCHANGE.
constexpr DWORD kListStyle = 0x50210102;  // drop-down, sorted, vertical scroll
// Only limits typing in the combo box. storeValue still cuts the text to kSearchValueLength bytes
// when it goes into the block.
constexpr int kComboTextLimit = 255;
constexpr UINT kFirstConnectorText = 3750, kSecondConnectorText = 3751;

// A missing field counts as an edit kind, so a row without a field still gets two edit controls,
// which ApplyEnableRule then disables.
int kindOf(const ARC_FIELD* field) { return field && (field->attributes & kFieldHasPicklist) ? kListKind : kEditKind; }
bool hasPicklist(const ARC_FIELD* field) { return kindOf(field) == kListKind; }

// At most kSearchValueLength bytes of text, not cutting a character apart.
void storeValue(const std::string& text, char* value) {
    // The buffer needs kSearchValueLength + 1 bytes. When text is cut, the loop steps back over
    // UTF-8 continuation bytes: with 60 bytes of text and a two-byte character at bytes 49 and 50,
    // the length goes from 50 to 49 and the whole character is dropped.
    size_t length = std::min(text.size(), static_cast<size_t>(kSearchValueLength));
    while (length > 0 && length < text.size() && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) --length;
    std::memcpy(value, text.data(), length);
    value[length] = '\0';
}

// GetWindowRect answers in screen coordinates, while a child window is created in its parent's
// client coordinates, so both corners are mapped to the dialog.
RECT childRect(HWND dialog, HWND child) {
    RECT r{};
    ::GetWindowRect(child, &r);
    ::MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

}  // namespace arc_search_dialog

// The dialog keeps a reference to the archive's own search state, so the archive must outlive it.
// block_ stays null until OnInitDialog, and the row methods may not be used before that.
CArcDlgSearch::CArcDlgSearch(CArcDoc* archive, CWnd* parent)
    : CDialog(kTemplateId, parent), archive_(archive), state_(archive->SearchState()) {}

ArcSearchRow& CArcDlgSearch::Row(int column, int n) { return column == 0 ? block_->first[n] : block_->second[n]; }

// Looks only at the first column, since both comparisons of a row share one field; OnFieldChange
// writes the position to both to keep them equal. The result is null for a row without a field or
// on a hidden one.
const ARC_FIELD* CArcDlgSearch::RowField(int n) const {
    return arcSearchRowField(block_->first[n], archive_->FieldTable());
}

BOOL CArcDlgSearch::OnInitDialog() {
    CDialog::OnInitDialog();
    BeginWaitCursor();
    block_ = state_.Block();
    // A row on a field the field box does not offer (a hidden one) starts
    // empty.
    for (int n = 0; n < kSearchRows; ++n) {
        if (RowField(n) || !block_->first[n].fieldPosition) continue;
        for (int column = 0; column < 2; ++column) Row(column, n) = ArcSearchRow{};
    }
    // Must come before Rebuild, which creates the value controls at the places and sizes recorded
    // here. Later openings for the same archive reuse the recorded figures.
    if (state_.LayoutPending()) MeasureLayout();
    Rebuild();
    CenterWindow();
    EndWaitCursor();
    return TRUE;
}

// Derives the value controls' geometry from the dialog template: the two placeholders give each
// column's left edge, the first one also the common width, and each operator box gives the top of
// the control beside it.
void CArcDlgSearch::MeasureLayout() {
    using namespace arc_search_dialog;
    ArcSearchLayout& layout = state_.Layout();
    const RECT placeholders[2] = {childRect(m_hWnd, Item(kFirstPlaceholder)),
                                  childRect(m_hWnd, Item(kSecondPlaceholder))};
    layout.width = placeholders[0].right - placeholders[0].left;
    // One and a half times the placeholder's height, in whole pixels: 16 gives 24, and 15 gives
    // 22.
    layout.editHeight = (placeholders[0].bottom - placeholders[0].top) * 3 / 2;
    // The height given when a drop-down combo box is created covers its opened list too, so the
    // dropped size of an existing field box is measured, not its closed size.
    RECT dropped{};
    ::SendMessage(Item(kFieldBox), CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped));
    layout.comboHeight = dropped.bottom - dropped.top;
    for (int n = 0; n < kSearchRows; ++n) {
        for (int column = 0; column < 2; ++column) {
            const int operatorBox = (column == 0 ? kFirstOperator : kSecondOperator) + n;
            ArcSearchRow& row = Row(column, n);
            // Value ids lie 20 above the operator ids in both columns: operator box 4043 (row 3,
            // first column) gives 4063, and 4103 gives 4123. Changing one id range without the
            // other breaks this.
            row.controlId = operatorBox + 20;
            row.x = placeholders[column].left;
            row.y = childRect(m_hWnd, Item(operatorBox)).top;
        }
    }
    state_.SetLayoutMeasured();
}

// Creates one value control from the row's current field and the measured layout. An old control
// with the same id must be destroyed first, or Item could find the wrong one. The control may end
// up missing, so code that looks it up later has to expect null.
void CArcDlgSearch::CreateValueControl(int column, int n) {
    using namespace arc_search_dialog;
    const ARC_FIELD* field = RowField(n);
    const int kind = kindOf(field);
    // A pick list is compared once: the second column stays empty.
    if (column == 1 && kind == kListKind) return;
    const ArcSearchLayout& layout = state_.Layout();
    const ArcSearchRow& row = Row(column, n);
    const int id = (column == 0 ? kFirstValue : kSecondValue) + n;
    const HWND control = ::CreateWindowEx(
        WS_EX_CLIENTEDGE, kind == kListKind ? "combobox" : "edit", "", kind == kListKind ? kListStyle : kEditStyle,
        row.x, row.y, layout.width, kind == kListKind ? layout.comboHeight : layout.editHeight, m_hWnd,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
    if (!control) return;
    ::SendMessage(control, WM_SETFONT, ::SendMessage(m_hWnd, WM_GETFONT, 0, 0), FALSE);
    // Places the control right behind its operator box in the z-order. The dialog's tab order
    // follows that order, so without this step a run-time control would come after all template
    // controls.
    const HWND operatorBox = Item((column == 0 ? kFirstOperator : kSecondOperator) + n);
    ::SetWindowPos(control, operatorBox, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    if (kind == kListKind) {
        ::SendMessage(control, CB_LIMITTEXT, kComboTextLimit, 0);
        // The list is filled through the dialog handle and the control's id, so the control has to
        // exist under that id by now.
        arcUtil().FillFieldCombo(m_hWnd, archive_, block_->first[n].fieldPosition, id, nullptr);
    } else {
        // The block keeps this many characters of a value; more are not taken.
        ::SendMessage(control, EM_LIMITTEXT, kSearchValueLength, 0);
    }
}

// Looks each control up before destroying it, because a row with a pick list has none in the
// second column.
void CArcDlgSearch::DestroyValueControls(int n) {
    for (int id : {kFirstValue + n, kSecondValue + n})
        if (const HWND control = Item(id)) ::DestroyWindow(control);
}

// Offers all six operators, or just "=" and "<>" for a pick list. Box index and operator index
// then differ: "<>" is operator 5 but entry 1 of the short list. OnOperatorChange makes the
// reverse translation, so the two must change together.
void CArcDlgSearch::FillOperatorBoxes(int n) {
    const bool picklist = arc_search_dialog::hasPicklist(RowField(n));
    for (int column = 0; column < 2; ++column) {
        const HWND box = Item((column == 0 ? kFirstOperator : kSecondOperator) + n);
        ::SendMessage(box, CB_RESETCONTENT, 0, 0);
        for (int op = 0; op < kSearchOperatorCount; ++op)
            if (!picklist || op == 0 || op == kSearchNotEqual)
                ::SendMessage(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(arcSearchOperatorText(op)));
        const int op = Row(column, n).op;
        ::SendMessage(box, CB_SETCURSEL, picklist ? (op == kSearchNotEqual ? 1 : 0) : op, 0);
    }
}

void CArcDlgSearch::ShowRowValues(int n) {
    // Setting an edit control's text sends EN_CHANGE at once, which arrives in OnValueChange while
    // this call is still running. The flag makes that method return, so showing the block does not
    // write to it.
    filling_ = true;
    for (int column = 0; column < 2; ++column)
        if (const HWND control = Item((column == 0 ? kFirstValue : kSecondValue) + n))
            ::SetWindowText(control, Row(column, n).value);
    filling_ = false;
}

// Lists the fields that can be chosen and selects each row's current one. The item data carries
// the position in the field table, because skipped hidden fields make item numbers differ: if
// field 2 is hidden, field 3 may be item 2 but still carries 3.
void CArcDlgSearch::FillFieldBoxes() {
    using namespace arc_search_dialog;
    const auto& fields = archive_->FieldTable();
    const std::string connectors[2] = {arcUtil().GetString(kFirstConnectorText),
                                       arcUtil().GetString(kSecondConnectorText)};
    for (int n = 0; n < kSearchRows; ++n) {
        const HWND box = Item(kFieldBox + n);
        ::SendMessage(box, CB_RESETCONTENT, 0, 0);
        ::SendMessage(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(""));
        ::SendMessage(box, CB_SETITEMDATA, 0, 0);
        // Item 0 is the blank entry, which stays chosen when the row's position is not among the
        // fields offered.
        int chosen = 0;
        // Position 0 means no field: the field there cannot be chosen.
        for (size_t position = 1; position < fields.size(); ++position) {
            if (fields[position].attributes & kFieldHidden) continue;
            const LRESULT item = ::SendMessage(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(fields[position].name));
            ::SendMessage(box, CB_SETITEMDATA, static_cast<WPARAM>(item), static_cast<LPARAM>(position));
            if (static_cast<int>(position) == block_->first[n].fieldPosition) chosen = static_cast<int>(item);
        }
        ::SendMessage(box, CB_SETCURSEL, static_cast<WPARAM>(chosen), 0);
        // Ten rows have nine connectors between them, so the last row has none to fill.
        if (n == kSearchConnectors) continue;
        const HWND connector = Item(kConnector + n);
        ::SendMessage(connector, CB_RESETCONTENT, 0, 0);
        for (const std::string& text : connectors)
            ::SendMessage(connector, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
        ::SendMessage(connector, CB_SETCURSEL, block_->connector[n] ? 1 : 0, 0);
    }
}

// Brings every control in line with the block, replacing the value controls because their kind
// depends on the field. Window handles of value controls taken before this call are no longer
// valid after it.
void CArcDlgSearch::Rebuild() {
    for (int n = 0; n < kSearchRows; ++n) {
        DestroyValueControls(n);
        CreateValueControl(0, n);
        CreateValueControl(1, n);
    }
    FillFieldBoxes();
    for (int n = 0; n < kSearchRows; ++n) {
        FillOperatorBoxes(n);
        ShowRowValues(n);
    }
    // The two rules come last because the new value controls are created visible and enabled,
    // whatever their row needs.
    ApplyEnableRule();
    ApplyVisibilityRule();
}

// Without a field, both comparisons of a row are disabled; with a pick list, only the second is.
// The field box is left alone, so a blank row can still be given a field.
void CArcDlgSearch::ApplyEnableRule() {
    for (int n = 0; n < kSearchRows; ++n) {
        const ARC_FIELD* field = RowField(n);
        const bool second = field && !arc_search_dialog::hasPicklist(field);
        for (int id : {kFirstOperator, kFirstValue}) ::EnableWindow(Item(id + n), field != nullptr);
        for (int id : {kSecondOperator, kSecondValue, kAndLabel}) ::EnableWindow(Item(id + n), second);
    }
}

// Shows the rows up to one past the last row that has a field, so there is a blank one to continue
// with. Fields in rows 0 and 2 give last = 2 and show rows 0 to 3, blank row 1 included; with no
// field at all last is -1 and only row 0 shows.
void CArcDlgSearch::ApplyVisibilityRule() {
    int last = -1;
    for (int n = 0; n < kSearchRows; ++n)
        if (RowField(n)) last = n;
    for (int n = 0; n < kSearchRows; ++n) {
        const bool shown = n <= last + 1;
        // A blank row has no pick list, so its second comparison is shown too, though
        // ApplyEnableRule keeps it disabled.
        const bool second = shown && !arc_search_dialog::hasPicklist(RowField(n));
        const auto show = [this](int id, bool on) {
            if (const HWND item = Item(id)) ::ShowWindow(item, on ? SW_SHOW : SW_HIDE);
        };
        for (int id : {kFieldBox, kFirstOperator, kFirstValue}) show(id + n, shown);
        for (int id : {kSecondOperator, kSecondValue, kAndLabel}) show(id + n, second);
        if (n < kSearchConnectors) show(kConnector + n, n <= last + 1);
    }
}

// Moves row n to the field chosen in its box, keeping typed values where they still make sense.
// OnReset calls it as well, after setting the box itself.
void CArcDlgSearch::OnFieldChange(int n) {
    using namespace arc_search_dialog;
    const HWND box = Item(kFieldBox + n);
    const LRESULT item = ::SendMessage(box, CB_GETCURSEL, 0, 0);
    const int position = item < 0 ? 0 : static_cast<int>(::SendMessage(box, CB_GETITEMDATA, item, 0));
    // Has to be read before the next line changes the position, since RowField looks it up in the
    // block.
    const ARC_FIELD* before = RowField(n);
    Row(0, n).fieldPosition = Row(1, n).fieldPosition = static_cast<int16_t>(position);
    const ARC_FIELD* after = RowField(n);
    const bool kindChanged = kindOf(before) != kindOf(after);
    // An edit control cannot turn into a combo box, so a change of kind needs new controls. The
    // block already holds the new position, which is what CreateValueControl reads.
    if (kindChanged) {
        DestroyValueControls(n);
        CreateValueControl(0, n);
        CreateValueControl(1, n);
    }
    // Going from one field to another of the same type keeps values and operators, unless the old
    // value came from a pick list. A blank row on either side gives false, so the row is cleared.
    const bool keep = before && after && before->type == after->type && !hasPicklist(before);
    if (!keep) {
        // Controls of the same kind are reused and still hold the old field's list or text; newly
        // created ones need no emptying.
        if (!kindChanged) {
            filling_ = true;
            for (int id : {kFirstValue + n, kSecondValue + n}) {
                const HWND control = Item(id);
                if (!control) continue;
                if (kindOf(after) == kListKind)
                    arcUtil().FillFieldCombo(m_hWnd, archive_, position, id, nullptr);
                else
                    ::SetWindowText(control, "");
            }
            filling_ = false;
        }
        for (int column = 0; column < 2; ++column) {
            ArcSearchRow& row = Row(column, n);
            row.value[0] = '\0';
            row.listEntry = -1;
            row.op = 0;
        }
    } else if (hasPicklist(after) && Row(0, n).op != kSearchNotEqual) {
        // A value kept from an edit control can land on a pick list field of the same type, where
        // only "=" and "<>" exist: operator 3 (">") becomes 0, while 5 stays.
        Row(0, n).op = 0;
    }
    // Both calls read operators and values from the block, so they must follow the changes above.
    FillOperatorBoxes(n);
    ShowRowValues(n);
    ApplyEnableRule();
    ApplyVisibilityRule();
}

void CArcDlgSearch::OnOperatorChange(int column, int n) {
    const LRESULT chosen =
        ::SendMessage(Item((column == 0 ? kFirstOperator : kSecondOperator) + n), CB_GETCURSEL, 0, 0);
    // With nothing selected the index is negative, and the row keeps its operator.
    if (chosen < 0) return;
    int op = static_cast<int>(chosen);
    if (arc_search_dialog::hasPicklist(RowField(n))) op = chosen == 1 ? kSearchNotEqual : 0;
    Row(column, n).op = static_cast<int16_t>(op);
}

// Writes a control's text into the block as soon as it changes, so no separate step collects the
// values before a search.
void CArcDlgSearch::OnValueChange(int column, int n, bool chosenFromList) {
    if (filling_) return;
    const HWND control = Item((column == 0 ? kFirstValue : kSecondValue) + n);
    std::string text;
    // At CBN_SELCHANGE the combo box's edit part still shows the previous text, so the new choice
    // is read from the list.
    const LRESULT chosen = chosenFromList ? ::SendMessage(control, CB_GETCURSEL, 0, 0) : CB_ERR;
    if (chosen != CB_ERR) {
        const LRESULT length = ::SendMessage(control, CB_GETLBTEXTLEN, static_cast<WPARAM>(chosen), 0);
        // The extra byte takes the terminating zero that CB_GETLBTEXT writes. The reported length
        // may exceed the real one, so the text is cut at its zero afterwards.
        text.assign(static_cast<size_t>(std::max<LRESULT>(length, 0)) + 1, '\0');
        ::SendMessage(control, CB_GETLBTEXT, static_cast<WPARAM>(chosen), reinterpret_cast<LPARAM>(text.data()));
        text.resize(std::strlen(text.c_str()));
    } else {
        text = arcWindowText(control);
    }
    arc_search_dialog::storeValue(text, Row(column, n).value);
}

void CArcDlgSearch::OnReset() {
    for (int n = 0; n < kSearchRows; ++n) {
        ::SendMessage(Item(kFieldBox + n), CB_SETCURSEL, 0, 0);
        // CB_SETCURSEL sends no CBN_SELCHANGE, so the handler is called directly. It clears rows
        // that were already blank too.
        OnFieldChange(n);
    }
}

void CArcDlgSearch::OnStoredQueries() {
    ArcStoredQueryAccess access;
    access.kind = kStoredQuerySearch;
    access.searchBlock = [this] { return state_.Bytes(); };
    // The field count lets LoadBytes refuse a stored form whose field positions do not exist in
    // this archive; a refused form leaves the rows as they were.
    access.setSearchBlock = [this](const std::vector<uint8_t>& bytes) {
        return state_.LoadBytes(bytes.data(), bytes.size(), static_cast<int>(archive_->FieldTable().size()));
    };
    if (arcRunStoredQueries(archive_, access, this) == kStoredQueryLoaded) Rebuild();
}

// Builds the condition from the block, not from the controls. A value that does not fit keeps the
// dialog open with that value focused and selected; condition_ changes only on success.
void CArcDlgSearch::OnSearch() {
    Rebuild();
    int badRow = 0;
    bool badSecond = false;
    std::string condition;
    if (!arcSearchCondition(*block_, archive_->FieldTable(), true, &condition, &badRow, &badSecond)) {
        const int id = (badSecond ? kSecondValue : kFirstValue) + badRow;
        // Looked up after Rebuild, which has replaced the value controls.
        const HWND control = Item(id);
        ::SetFocus(control);
        char className[16] = "";
        ::GetClassName(control, className, sizeof className);
        // Selecting the whole text takes a different message for a combo box than for an edit
        // control. The system reports the class as "ComboBox", hence the comparison without regard
        // to case.
        if (strcasecmp(className, "combobox") == 0)
            ::SendMessage(control, CB_SETEDITSEL, 0, MAKELPARAM(0, -1));
        else
            ::SendMessage(control, EM_SETSEL, 0, -1);
        return;
    }
    condition_ = condition;
    EndDialog(kSearchId);
}

// Turns a control id and notification code into a row and column: id 4123 lies in the second value
// range, so it is column 1, row 3. Whatever matches no branch goes to the base class.
BOOL CArcDlgSearch::OnCommand(WPARAM wParam, LPARAM lParam) {
    const int id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    const auto in = [id](int first, int count) { return id >= first && id < first + count; };
    if (in(kFieldBox, kSearchRows) && code == CBN_SELCHANGE) {
        OnFieldChange(id - kFieldBox);
    } else if (in(kFirstOperator, kSearchRows) && code == CBN_SELCHANGE) {
        OnOperatorChange(0, id - kFirstOperator);
    } else if (in(kSecondOperator, kSearchRows) && code == CBN_SELCHANGE) {
        OnOperatorChange(1, id - kSecondOperator);
    } else if ((in(kFirstValue, kSearchRows) || in(kSecondValue, kSearchRows)) &&
               (code == EN_CHANGE || code == CBN_EDITCHANGE || code == CBN_SELCHANGE)) {
        const int column = in(kFirstValue, kSearchRows) ? 0 : 1;
        OnValueChange(column, id - (column == 0 ? kFirstValue : kSecondValue), code == CBN_SELCHANGE);
    } else if (in(kConnector, kSearchConnectors) && code == CBN_SELCHANGE) {
        const LRESULT chosen = ::SendMessage(Item(id), CB_GETCURSEL, 0, 0);
        // No selection (-1) is stored as 0, the first connector.
        block_->connector[id - kConnector] = chosen == 1 ? 1 : 0;
    } else if (id == kResetId && code == BN_CLICKED) {
        OnReset();
    } else if (id == kSearchId && code == BN_CLICKED) {
        OnSearch();
    } else if (id == kStoredQueriesId && code == BN_CLICKED) {
        OnStoredQueries();
    } else if (id == kHelpId && code == BN_CLICKED) {
        arcShowHelp(32068);
    } else {
        return CDialog::OnCommand(wParam, lParam);
    }
    return TRUE;
}
