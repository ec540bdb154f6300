// The query/retrieve dialog.
#include "ui/request_dialog.h"

#include "entry/dicom_language.h"
#include "entry/dicom_progress.h"
#include "query/match_records.h"
#include "res/resource.h"
#include "ui/filter_dialog.h"

#include <afx/module_state.h>
#include <zylbase/image_buffers.h>
#include <zylutil/property_sheets.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

// Fills four linked lists from queries made through one shared session, and moves the selected
// images into buffers. OnUpdate reloads all lists from the top, while clicks, focus and selection
// changes end in Click, which reloads only the lists below the one used. Filling lists raises the
// same notifications as the user does, so g_busy and g_ignoreNextChange keep a reload from
// starting another, and m_remembered holds the row each upper list was last loaded for.
// OnInitDialog lends the session pointers into the dialog; OnDestroy must take them back before
// PostNcDestroy deletes the object.
CRequest* g_requestDialog = nullptr;
// Set after the window has been created and cleared as the last step of OnDestroy;
// IsDialogRequestOpen returns it.
BOOL g_requestOpen = FALSE;
// A one-shot flag: ItemChanged skips one reload and clears it, whereas the focus handlers only
// test it and leave it set.
bool g_ignoreNextChange = false;
std::string g_dicomCaption;

namespace dicom_request_dialog {

// text is a string resource id, width is in pixels, and date makes the column sort by DateSortKey
// instead of by the text shown.
struct Column {
    UINT text;
    int width;
    bool date;
};

// The columns of the four lists.
const std::vector<Column> kColumns[4] = {
    {{1035, 80, false}, {1036, 100, false}, {1037, 120, true}},
    {{1038, 80, false}, {1039, 80, true}},
    {{1040, 80, false}, {1041, 80, false}},
    {{1042, 80, false}},
};

// The sort direction of every column (0 until first clicked, then 1, -1,
// 1, ...); kept for the library's lifetime.
int directions[4][3] = {};

// Reaches compareListItems by address. It may live on the stack of SortColumn because SortItems
// returns only when the sort is done.
struct SortContext {
    HWND list;
    int column;  // from 0
    bool date;
    int direction;
};

// Reads one cell through a fixed buffer, so at most 259 characters come back and longer texts are
// cut. The row travels in WPARAM and the column in iSubItem.
std::string rowText(HWND list, int row, int column) {
    char text[260] = {};
    LVITEM item{};
    item.iSubItem = column;
    item.pszText = text;
    item.cchTextMax = sizeof text;
    SendMessage(list, LVM_GETITEMTEXT, WPARAM(row), LPARAM(&item));
    return text;
}

// Searches from the start of the list (WPARAM -1) for the row with this lParam and gives -1 if
// there is none. Rows need distinct data: of two rows with the same value only the first is found.
int rowOfData(HWND list, LPARAM data) {
    LVFINDINFO find{};
    find.flags = LVFI_PARAM;
    find.lParam = data;
    return int(SendMessage(list, LVM_FINDITEM, WPARAM(-1), LPARAM(&find)));
}

// The control hands over the lParam values of two items, not their row numbers, so each is first
// turned back into a row whose text can be read.
int CALLBACK compareListItems(LPARAM first, LPARAM second, LPARAM context) {
    const auto* sort = reinterpret_cast<const SortContext*>(context);
    std::string a = rowText(sort->list, rowOfData(sort->list, first), sort->column);
    std::string b = rowText(sort->list, rowOfData(sort->list, second), sort->column);
    if (sort->date) {
        a = DateSortKey(a);
        b = DateSortKey(b);
    }
    int result = std::strcmp(a.c_str(), b.c_str());
    // strcmp promises only a sign, so it is reduced to -1, 0 or 1 before the direction is applied.
    // With direction -1, "A" against "B" gives -1, returned as 1, and "B" sorts first.
    result = result < 0 ? -1 : result > 0 ? 1 : 0;
    return sort->direction == -1 ? -result : result;
}

const UINT kButtons[] = {IDCANCEL, IDC_UPDATE, IDC_RETRIEVE, IDC_DEFINE_FILTER, 0};
// The base class moves these as the dialog grows; OnSize afterwards sets the left and right edges
// of the lists and of two of the labels itself.
const UINT kLowerLists[] = {IDC_STUDIES_LABEL, IDC_STUDIES, IDC_SERIES_LABEL, IDC_SERIES, IDC_IMAGES_LABEL,
                            IDC_IMAGES, 0};
const UINT kHelp[] = {IDHELP, 0};

}  // namespace dicom_request_dialog

// Created on first use and not deleted, so OnDestroy can still reach the session when the dialog
// is destroyed during static destruction.
DicomQuerySession& DicomSession() {
    static DicomQuerySession* session = new DicomQuerySession;  // lives as the library does
    return *session;
}

IMPLEMENT_DYNAMIC(CRequest, CZylSizableDlg)

BEGIN_MESSAGE_MAP(CRequest, CZylSizableDlg)
ON_BN_CLICKED(IDC_UPDATE, &CRequest::OnUpdate)
ON_BN_CLICKED(IDC_RETRIEVE, &CRequest::OnRetrieve)
ON_BN_CLICKED(IDC_DEFINE_FILTER, &CRequest::OnDefineFilter)
ON_BN_CLICKED(IDHELP, &CRequest::OnHelp)
ON_WM_SIZE()
ON_WM_DESTROY()
ON_NOTIFY(NM_CLICK, IDC_PATIENTS, &CRequest::OnClickPatients)
ON_NOTIFY(NM_CLICK, IDC_STUDIES, &CRequest::OnClickStudies)
ON_NOTIFY(NM_CLICK, IDC_SERIES, &CRequest::OnClickSeries)
ON_NOTIFY(NM_SETFOCUS, IDC_PATIENTS, &CRequest::OnFocusPatients)
ON_NOTIFY(NM_SETFOCUS, IDC_STUDIES, &CRequest::OnFocusStudies)
ON_NOTIFY(NM_SETFOCUS, IDC_SERIES, &CRequest::OnFocusSeries)
ON_NOTIFY(LVN_ITEMCHANGED, IDC_PATIENTS, &CRequest::OnChangedPatients)
ON_NOTIFY(LVN_ITEMCHANGED, IDC_STUDIES, &CRequest::OnChangedStudies)
ON_NOTIFY(LVN_ITEMCHANGED, IDC_SERIES, &CRequest::OnChangedSeries)
ON_NOTIFY(LVN_COLUMNCLICK, IDC_PATIENTS, &CRequest::OnColumnPatients)
ON_NOTIFY(LVN_COLUMNCLICK, IDC_STUDIES, &CRequest::OnColumnStudies)
ON_NOTIFY(LVN_COLUMNCLICK, IDC_SERIES, &CRequest::OnColumnSeries)
ON_NOTIFY(LVN_COLUMNCLICK, IDC_IMAGES, &CRequest::OnColumnImages)
END_MESSAGE_MAP()

CRequest::CRequest() : CZylSizableDlg(DicomResId(IDD_REQUEST)) {}

CRequest::~CRequest() = default;

void CRequest::DoDataExchange(CDataExchange* dx) {
    CZylSizableDlg::DoDataExchange(dx);
    DDX_Control(dx, IDC_RETRIEVE, m_retrieve);
    DDX_Control(dx, IDC_PATIENTS, m_lists[kPatients]);
    DDX_Control(dx, IDC_STUDIES, m_lists[kStudies]);
    DDX_Control(dx, IDC_SERIES, m_lists[kSeries]);
    DDX_Control(dx, IDC_IMAGES, m_lists[kImages]);
}

CListCtrl& CRequest::ListOf(int list) { return m_lists[list]; }

// These are pointers into this object, valid only while the dialog lives, which is why OnDestroy
// replaces them with an empty set.
DicomRowLists CRequest::Rows() { return {&m_rows[0], &m_rows[1], &m_rows[2], &m_rows[3]}; }

BOOL CRequest::OnInitDialog() {
    using namespace dicom_request_dialog;
    CAfxResourceScope resources(DicomInstance());
    SetSizeItem(IDC_PATIENTS);
    SetMoveItems(kButtons);
    SetMoveItems(kLowerLists);
    SetMoveItems(kHelp);
    // The base call runs DoDataExchange, which binds m_lists to their windows. The loop below
    // needs those handles, so it has to come after.
    CZylSizableDlg::OnInitDialog();
    for (int list = 0; list < 4; ++list) {
        CListCtrl& control = ListOf(list);
        m_rows[list].Attach(control.GetSafeHwnd());
        control.SetExtendedStyle(control.GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_LABELTIP);
        int index = 0;
        for (const Column& column : kColumns[list])
            control.InsertColumn(index++, DicomLoadString(column.text), LVCFMT_LEFT, column.width);
    }
    // Needs the columns inserted above, since it reads the widths of the later ones.
    FitColumns();
    m_remembered[0] = m_remembered[1] = m_remembered[2] = 0;
    DicomSession().SetRowLists(Rows());
    DicomSession().SetFeedback(this);
    return TRUE;
}

// Gives the first column whatever the others leave. A patients list 400 pixels wide with columns
// of 100 and 120 gets 400 - 100 - 120 - 6 = 174. The other widths are read from the control, so
// columns the user has dragged keep their size.
void CRequest::FitColumns() {
    auto width = [](CListCtrl& list) {
        RECT r{};
        list.GetWindowRect(&r);
        return int(r.right - r.left);
    };
    CListCtrl& patients = ListOf(kPatients);
    patients.SetColumnWidth(0, width(patients) - patients.GetColumnWidth(1) - patients.GetColumnWidth(2) - 6);
    for (int list : {kStudies, kSeries}) ListOf(list).SetColumnWidth(0, width(ListOf(list)) - ListOf(list).GetColumnWidth(1) - 6);
    ListOf(kImages).SetColumnWidth(0, width(ListOf(kImages)) - 4);
}

// The lower lists share the width the dialog gains: the studies list takes
// the larger half, the series list the other, the images list moves along.
void CRequest::OnSize(UINT type, int width, int height) {
    // WM_SIZE can arrive while the window is being created, before the lists are bound; there is
    // nothing to lay out then.
    if (ListOf(kPatients).GetSafeHwnd() == nullptr) return;
    CZylSizableDlg::OnSize(type, width, height);
    // Measured from the initial size rather than the previous one, so rounding does not add up
    // over many resizes. It is negative when the dialog is smaller than at the start.
    const int dw = width - m_initialClient.cx;
    int h1 = dw / 2, h2 = dw - h1;
    // Integer division leaves the odd pixel in h2, and the swap gives it to the studies list: dw =
    // 101 splits into 50 and 51, then h1 = 51 and h2 = 50. Comparing absolute values does the same
    // for a shrinking dialog.
    if (std::abs(h2) > std::abs(h1)) std::swap(h1, h2);
    // The left edge of the series list moves by the same h1 as the right edge of the studies list,
    // and its right edge by the same dw as the images list, so the gaps between the lists keep
    // their width.
    const struct {
        UINT id;
        int moveLeft, moveRight;
    } shifts[] = {{IDC_STUDIES, 0, h1},  {IDC_SERIES, h1, dw},       {IDC_IMAGES, dw, dw},
                  {IDC_SERIES_LABEL, h1, h1}, {IDC_IMAGES_LABEL, dw, dw}};
    for (const auto& shift : shifts) {
        const Place* place = InitialPlace(shift.id);
        CWnd* item = GetDlgItem(int(shift.id));
        if (place == nullptr || item == nullptr) continue;
        RECT now{};
        item->GetWindowRect(&now);
        // GetWindowRect gives screen coordinates, but MoveWindow expects those of the parent's
        // client area.
        ScreenToClient(&now);
        // Left and right come from the initial place plus the shift; top and bottom come from the
        // current position, because the base class has already dealt with the height.
        RECT r = {place->rect.left + shift.moveLeft, now.top, place->rect.right + shift.moveRight, now.bottom};
        item->MoveWindow(&r);
    }
    FitColumns();
}

// Changes made while drawing is off are not painted when it is switched on again, hence the
// Invalidate. Each call with false needs a later one with true, or the lists stay frozen.
void CRequest::Redraw(bool on) {
    for (CListCtrl& list : m_lists) list.SendMessage(WM_SETREDRAW, on ? TRUE : FALSE);
    if (on)
        for (CListCtrl& list : m_lists) list.Invalidate();
}

// Does nothing on an empty list. Setting the state raises LVN_ITEMCHANGED, so callers hold g_busy
// while they use it.
void CRequest::SelectFirstRow(int list) {
    if (ListOf(list).GetItemCount() > 0)
        ListOf(list).SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

// Depends on there being any images, not on a selection; OnRetrieve simply finds no row to fetch
// if none is selected.
void CRequest::EnableRetrieve() { m_retrieve.EnableWindow(ListOf(kImages).GetItemCount() > 0); }

// Called through the feedback pointer given to the session in OnInitDialog.
void CRequest::ReportNoServer() {
    MessageBox(DicomLoadString(1004), g_dicomCaption.c_str(), MB_OK | MB_ICONERROR);
}

// A row without a study record starts no query, so after a reload that found nothing the lower
// lists just stay empty.
void CRequest::LoadSeriesOf(int studyRow) {
    if (const DicomStudyRecord* study = DicomSession().StudyOfRow(studyRow))
        DicomSession().FindSeriesOf(*study);
}

void CRequest::LoadImagesOf(int seriesRow) {
    if (const DicomSeriesRecord* series = DicomSession().SeriesOfRow(seriesRow))
        DicomSession().FindImagesOf(*series);
}

// Reloads everything. If no association can be made, the lists keep their old contents and only
// the drawing and the button are restored.
void CRequest::OnUpdate() {
    BeginWaitCursor();
    Redraw(false);
    DicomQuerySession& session = DicomSession();
    if (session.EnsureAssociation() == 0) {
        for (CListCtrl& list : m_lists) list.DeleteAllItems();
        {
            // Lives to the end of this block, so the progress display ends before the lists are
            // drawn again.
            CDicomProgress progress;
            progress.ShowText(1021);
            g_busy = true;
            g_ignoreNextChange = true;
            session.ClearRecords(dqStudy);
            const bool filtered = g_filterType != dfNone;
            int result = session.Find(dqStudy, filtered ? g_filterText.c_str() : nullptr, nullptr, g_filterType);
            // On success the first study and then its first series are followed down, so all four
            // lists match their row 0. Codes other than -1 and -2 show no message here.
            if (result == 0) {
                LoadSeriesOf(0);
                LoadImagesOf(0);
            } else if (result == -1 || result == -2) {
                MessageBox(DicomLoadString(result == -1 ? 1012 : 1013), g_dicomCaption.c_str(), MB_OK | MB_ICONERROR);
            }
            // g_ignoreNextChange is still set at this point, so OnFocusPatients does not start a
            // reload.
            ListOf(kPatients).SetFocus();
            for (int list = 0; list < 4; ++list) SelectFirstRow(list);
            // Row 0 of each list is what is loaded now: a later click on the
            // row remembered from before must load again.
            m_remembered[0] = m_remembered[1] = m_remembered[2] = 0;
            // Cleared only after the first rows are selected; until then the notifications they
            // cause return early from Click.
            g_busy = false;
        }
    }
    Redraw(true);
    EnableRetrieve();
    EndWaitCursor();
}

// Works from the selection mark, so the mouse, focus and change handlers may all call it for one
// user action: the first call loads, and the others find the row already remembered.
void CRequest::Click(int list) {
    const int mark = int(ListOf(list).SendMessage(LVM_GETSELECTIONMARK));
    if (g_busy) return;
    Redraw(false);
    if (mark != -1 && mark != m_remembered[list]) {
        CDicomProgress progress;
        progress.ShowText(1021);
        g_busy = true;
        m_remembered[list] = mark;
        DicomQuerySession& session = DicomSession();
        for (int lower = list + 1; lower < 4; ++lower) ListOf(lower).DeleteAllItems();
        // Study records are kept even for a click on a patient: FillStudies refills the studies
        // list from the text in column 1, with no new study query made here.
        session.ClearRecords(list == kSeries ? dqImage : dqSeries);
        if (list == kPatients) session.FillStudies(m_rows[kPatients].Text(mark, 1));
        // Below the clicked list, row 0 is followed. Patient row 3 loads the series of study row 0
        // and the images of series row 0; study row 2 loads the series of row 2 and the images of
        // row 0; series row 4 loads only its images.
        if (list != kSeries) LoadSeriesOf(list == kPatients ? 0 : mark);
        LoadImagesOf(list == kSeries ? mark : 0);
        g_ignoreNextChange = true;
        for (int lower = list + 1; lower < 4; ++lower) SelectFirstRow(lower);
        // Stops before the images list, which has no list below it and so no entry in
        // m_remembered.
        for (int lower = list + 1; lower < 3; ++lower) m_remembered[lower] = 0;
        g_busy = false;
    }
    Redraw(true);
    EnableRetrieve();
}

// Selects a row that has the focus but is not selected, so that the two go together. SetItemState
// raises this notification again, and the nested call finds the row selected and does not repeat
// it.
void CRequest::ItemChanged(int list) {
    CListCtrl& control = ListOf(list);
    for (int row = 0; row < control.GetItemCount(); ++row)
        if (control.GetItemState(row, LVIS_FOCUSED | LVIS_SELECTED) == LVIS_FOCUSED)
            control.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
    if (g_ignoreNextChange)
        g_ignoreNextChange = false;
    else
        Click(list);
}

void CRequest::OnClickPatients(NMHDR*, LRESULT* result) { *result = 0; Click(kPatients); }
void CRequest::OnClickStudies(NMHDR*, LRESULT* result) { *result = 0; Click(kStudies); }
void CRequest::OnClickSeries(NMHDR*, LRESULT* result) { *result = 0; Click(kSeries); }
// The focus handlers stand back while the flag is set, as when OnUpdate moves the focus to the
// patients list itself.
void CRequest::OnFocusPatients(NMHDR*, LRESULT* result) { *result = 0; if (!g_ignoreNextChange) Click(kPatients); }
void CRequest::OnFocusStudies(NMHDR*, LRESULT* result) { *result = 0; if (!g_ignoreNextChange) Click(kStudies); }
void CRequest::OnFocusSeries(NMHDR*, LRESULT* result) { *result = 0; if (!g_ignoreNextChange) Click(kSeries); }
void CRequest::OnChangedPatients(NMHDR*, LRESULT* result) { *result = 0; ItemChanged(kPatients); }
void CRequest::OnChangedStudies(NMHDR*, LRESULT* result) { *result = 0; ItemChanged(kStudies); }
void CRequest::OnChangedSeries(NMHDR*, LRESULT* result) { *result = 0; ItemChanged(kSeries); }

void CRequest::SortColumn(int list, int column) {
    using namespace dicom_request_dialog;
    if (column < 0 || size_t(column) >= kColumns[list].size()) return;
    int& direction = directions[list][column];
    // The first click sorts ascending and each further one reverses: 0, 1, -1, 1.
    direction = direction == 0 ? 1 : -direction;
    SortContext context{ListOf(list).GetSafeHwnd(), column, kColumns[list][size_t(column)].date, direction};
    ListOf(list).SortItems(compareListItems, DWORD_PTR(&context));
    // Sorting moves the rows, so the remembered number is read again from the selection mark; the
    // images list has no such entry.
    if (list != kImages) m_remembered[list] = int(ListOf(list).SendMessage(LVM_GETSELECTIONMARK));
}

void CRequest::OnColumnPatients(NMHDR* header, LRESULT* result) {
    *result = 0;
    // For LVN_COLUMNCLICK the header is the start of an NMLISTVIEW, whose iSubItem is the clicked
    // column.
    SortColumn(kPatients, reinterpret_cast<NMLISTVIEW*>(header)->iSubItem);
}
void CRequest::OnColumnStudies(NMHDR* header, LRESULT* result) {
    *result = 0;
    SortColumn(kStudies, reinterpret_cast<NMLISTVIEW*>(header)->iSubItem);
}
void CRequest::OnColumnSeries(NMHDR* header, LRESULT* result) {
    *result = 0;
    SortColumn(kSeries, reinterpret_cast<NMLISTVIEW*>(header)->iSubItem);
}
void CRequest::OnColumnImages(NMHDR* header, LRESULT* result) {
    *result = 0;
    SortColumn(kImages, reinterpret_cast<NMLISTVIEW*>(header)->iSubItem);
}

// Ctrl+A selects all images whichever control of the dialog has the focus. TRUE stops the key from
// reaching that control; a negative GetKeyState means the key is down.
BOOL CRequest::PreTranslateMessage(MSG* msg) {
    if (msg->message == WM_KEYDOWN && msg->wParam == 'A' && GetKeyState(VK_CONTROL) < 0) {
        CListCtrl& images = ListOf(kImages);
        for (int row = 0; row < images.GetItemCount(); ++row) images.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
        return TRUE;
    }
    return CZylSizableDlg::PreTranslateMessage(msg);
}

// Returns 0 on success; any other value ends the loop in OnRetrieve. A failed association is
// returned without a message from here.
int CRequest::RetrieveImage(const DicomImageRecord& record, WORD buffer, const std::string& name) {
    DicomQuerySession& session = DicomSession();
    if (int opened = session.EnsureAssociation(); opened != 0) return opened;
    const int result = session.MoveImage(buffer, DicomFieldText(record.sopInstanceUid), DicomFieldText(record.studyUid),
                                         DicomFieldText(record.seriesUid), name);
    UINT message = result == -1 ? 1007 : result == -2 ? 1008 : result == -5 ? 1011 : result == -8 ? 1009 : 0;
    if (message != 0) {
        char text[1024];
        // The resource string serves as the printf format, so a translation may hold at most one
        // conversion, a %s for the path.
        std::snprintf(text, sizeof text, DicomLoadString(message), DicomQuerySession::TemporaryFilePath().c_str());
        MessageBox(text, g_dicomCaption.c_str(), MB_OK | MB_ICONERROR);
    }
    return result;
}

// Every selected image goes into a buffer of its own: the first into the
// one shown (with none shown, the first that is not write-protected), the
// others into the next ones that are not write-protected.
void CRequest::OnRetrieve() {
    BeginWaitCursor();
    WORD target = opGetDisplay();
    // 0xFFFF stands for no buffer, both here and as the end of the free ones below.
    if (target == 0xFFFF) target = imgGetNextUnprotected(0, 0);
    if (DicomSession().EnsureAssociation() == 0) {
        const int patient = ListOf(kPatients).GetNextItem(-1, LVNI_SELECTED);
        const std::string name = patient >= 0 ? m_rows[kPatients].Text(patient, 1) : std::string();
        CListCtrl& images = ListOf(kImages);
        // Ends with the last selected row, when the buffers run out, or at the first failure. With
        // buffer 2 shown, 3 protected and three images selected, they go to 2, 4 and 5.
        for (int row = images.GetNextItem(-1, LVNI_SELECTED); row >= 0 && target != 0xFFFF;
             row = images.GetNextItem(row, LVNI_SELECTED)) {
            const DicomImageRecord* record = DicomSession().ImageOfRow(row);
            if (record == nullptr || RetrieveImage(*record, target, name) != 0) break;
            target = imgGetNextUnprotected(target, 0);
        }
    }
    EndWaitCursor();
}

void CRequest::OnDefineFilter() {
    {
        CAfxResourceScope resources(DicomInstance());
        CFilterDlg filter;
        if (filter.DoModal() == -1) ::MessageBox(nullptr, "Error creating Dialog", nullptr, MB_OK);
    }
    // Refreshed however the filter dialog was closed. No query runs here; a changed filter takes
    // effect at the next OnUpdate.
    SetDlgItemText(IDC_FILTER_DESCRIPTION, DicomFilterDescription().c_str());
}

void CRequest::OnHelp() { ShowHelp(1, 39601); }

// A modeless dialog has to be destroyed; the usual cancel handling only ends a modal one.
void CRequest::OnCancel() { DestroyWindow(); }

void CRequest::OnDestroy() {
    DicomQuerySession& session = DicomSession();
    session.ReleaseAssociation();
    // The session's pointers into this dialog are dropped before its records are cleared and
    // before the object goes away.
    session.SetRowLists({});
    session.SetFeedback(nullptr);
    g_requestDialog = nullptr;
    session.ClearRecords(dqStudy);
    CZylSizableDlg::OnDestroy();
    g_requestOpen = FALSE;
}

// The last call the window makes, so the object can free itself. It must therefore have been
// created with new and not be touched afterwards.
void CRequest::PostNcDestroy() {
    CZylSizableDlg::PostNcDestroy();
    delete this;
}
