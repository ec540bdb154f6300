#pragma once
// The field arrangement sheet: one page per field view of an archive, on
// which the user chooses the fields a view shows and their order. It runs
// for the active archive (command 3475), for the archive of a running print
// job (opened at the printed-list view) and inside the structure dialog,
// where it edits that dialog's working copy and stores nothing itself.
#include <afx/controls.h>
#include <afx/propsheet.h>

#include <cstdint>
#include <vector>

#include "fields.h"
#include "hosa/records.h"
#include "zylutil/dialogs.h"

class CArcDoc;

// Edit flags of ARC_FIELD::state the structure dialog keeps on its working
// copy and the pages read in editing mode.
constexpr uint32_t kFieldStateDeleted = 0x2;
constexpr uint32_t kFieldStateMandatory = 0x20;

// The working field table and the six view orders: each order maps column
// index 0, 1, 2, ... to a position in `fields`.
struct ArcArrangement {
    std::vector<ARC_FIELD> fields;
    std::vector<int> orders[kViewCount];
};

// The three settings of the sheet.
enum ArcArrangementSetting { kArrangeForCommand = 0, kArrangeForPrinting = 1, kArrangeForEditing = 2 };

// The view of the record bar and its field limit; the view of the
// record-entry dialogs (the insert page).
constexpr int kRecordBarView = 0;
constexpr int kRecordBarMaxFields = 7;
constexpr int kEntryView = 5;

class CArcStructureSheet;

// A field list of a page, drawn by itself: item data is the field's
// position in the working table; the first boldCount items are drawn in
// bold (the mandatory block).
class CArcFieldListBox : public CListBox {
public:
    void SetWorking(const ArcArrangement* working) { working_ = working; }
    void SetBoldCount(int count) { boldCount_ = count; }
    int BoldCount() const { return boldCount_; }
    // The field positions of the items, in list order, and the selected
    // item indexes in index order.
    std::vector<int> Positions() const;
    std::vector<int> SelectedItems() const;

protected:
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    void DrawField(const DRAWITEMSTRUCT& item);

    const ArcArrangement* working_ = nullptr;
    int boldCount_ = 0;
};

// The page of one view (template 142): the available fields (1000), the
// shown ones in order (1001) and the buttons that move them.
class CArrangeFieldsPP : public CPropertyPage {
    DECLARE_DYNAMIC(CArrangeFieldsPP)
public:
    static constexpr UINT kTemplateId = 142;
    enum : int {
        kAvailableList = 1000, kShownList = 1001, kRemove = 1002, kAdd = 1003, kUp = 1005, kDown = 1006,
        kStoreStandard = 1012, kLoadStandard = 1013, kCopyOrder = 1014
    };

    CArrangeFieldsPP(CArcStructureSheet* sheet, UINT captionId, int view, int icon);

    int View() const { return view_; }
    int Icon() const { return icon_; }
    // Takes the archive's view settings and the working state before the
    // sheet shows; false when the view settings cannot be read.
    virtual bool PrepareData();
    virtual void FillLists();

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    void OnOK() override;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    virtual void CopyFieldTable();
    virtual void ShownFocus();
    virtual void ShownSelectionChanged();
    // Whether the shown item may move one place up (-1) or down (+1).
    virtual bool MayMove(int, int) const { return true; }
    ArcArrangement& Working();
    std::vector<int>& Order();
    bool Editing() const;
    bool Listed(const ARC_FIELD& field) const;
    bool Offered(const ARC_FIELD& field, int position) const;
    // List 1001: the view's fields in order, without hidden or deleted ones.
    void FillShownList();
    void Enable(int id, bool on);
    void AvailableSelectionChanged();
    // Moves the selected shown items one place up (-1) or down (+1).
    void MoveShown(int step);

    afx_msg void OnAdd();
    afx_msg void OnRemove();
    afx_msg void OnUp() { MoveShown(-1); }
    afx_msg void OnDown() { MoveShown(1); }
    afx_msg void OnShownFocus() { ShownFocus(); }
    afx_msg void OnAvailableFocus();
    afx_msg void OnShownSelectionChange() { ShownSelectionChanged(); }
    afx_msg void OnAvailableSelectionChange() { AvailableSelectionChanged(); }
    afx_msg void OnCopyOrder();
    afx_msg void OnLoadStandard();
    afx_msg void OnStoreStandard();
    DECLARE_MESSAGE_MAP()

    CArcStructureSheet* sheet_;
    int view_;
    int icon_;
    CArcDoc* archive_ = nullptr;
    CArcFieldListBox available_, shown_;
    CButtonST up_, down_;
};

// The page of the record-entry dialogs (view 5): the mandatory fields stay
// on top, drawn in bold; fields are only reordered here.
class CArrangeInsertFieldsPP : public CArrangeFieldsPP {
    DECLARE_DYNAMIC(CArrangeInsertFieldsPP)
public:
    explicit CArrangeInsertFieldsPP(CArcStructureSheet* sheet);

    void FillLists() override;
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    int MandatoryCount() const { return mandatoryCount_; }

protected:
    void ShownFocus() override;
    void ShownSelectionChanged() override;
    bool MayMove(int item, int step) const override;

private:
    int mandatoryCount_ = 0;
};

// The sheet: the insert page (not for a read-only archive), then the pages
// of views 0 to 4.
class CArcStructureSheet : public CPropertySheet {
    DECLARE_DYNAMIC(CArcStructureSheet)
public:
    CArcStructureSheet(CArcDoc* archive, int setting, ArcArrangement* working, CWnd* parent = nullptr);
    ~CArcStructureSheet() override;
    CArcStructureSheet(const CArcStructureSheet&) = delete;
    CArcStructureSheet& operator=(const CArcStructureSheet&) = delete;

    // Prepares every page, then runs the sheet: 3 when a page refused.
    INT_PTR DoModal() override;
    // The page index of a view (-1 when the sheet has none for it).
    int PageOfView(int view) const;
    CArrangeFieldsPP* PageForView(int view) const;
    CArcDoc* Archive() const { return archive_; }
    ArcArrangement& Working() { return *working_; }
    int Setting() const { return setting_; }
    CArrangeInsertFieldsPP* InsertPage() const { return insertPage_; }
    // The view of the page that was active at OK.
    int ConfirmedView() const { return confirmedView_; }
    void NoteConfirmedView(int view) { confirmedView_ = view; }
    // Puts each page's picture on its tab.
    void ShowTabIcons();

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    CArcDoc* archive_;
    int setting_;
    ArcArrangement* working_;
    HIMAGELIST icons_ = nullptr;
    CArrangeInsertFieldsPP* insertPage_ = nullptr;
    std::vector<CArrangeFieldsPP*> pages_;  // in construction order: views 0 to 4, then 5
    int confirmedView_ = -1;
};

// Runs the sheet modally on the archive, opened at the page of startView.
// For the command and printing settings the working state is loaded from
// the archive (`working` may be null) and OK stores the orders into the
// archive, refreshes its record bar and views and writes its profile
// settings. In editing mode `working` is the structure dialog's copy: its
// `fields` are taken as they are, an empty order is filled from the archive;
// OK writes the edited orders and view bits back into it, Cancel leaves it
// as it was. IDOK, IDCANCEL, or 3 when a page could not be prepared.
int arcRunArrangementSheet(CArcDoc* archive, int setting, int startView, ArcArrangement* working);

// Takes the archive's field table and view orders into the working state,
// after reading the archive's view settings from the user profile again
// (the structure dialog does so when it opens); false when they cannot be
// read.
bool arcPrepareArrangement(CArcDoc* archive, ArcArrangement* working);

// Replaces the archive's six view orders by the working ones without
// deleted fields (the others keep their working positions: the structure
// dialog renumbers them once the deleted fields are gone) and copies the
// working view bits into the archive's field table, the records marked
// deleted skipped. 0, or -1 when the working table without its deleted
// records is not as long as the archive's.
int arcStoreFieldOrders(CArcDoc* archive, const ArcArrangement& working);

// The insert page's bookkeeping for the structure dialog, on its working
// copy: a field appended at the end of the entry view; a field's position
// taken out of the entry view; a field whose mandatory mark changed moved
// to the end of the mandatory block or to the first optional place.
void arcArrangementAddField(ArcArrangement* working, int position, const ARC_FIELD& field);
void arcArrangementRemoveField(ArcArrangement* working, int position);
void arcArrangementSetMandatory(ArcArrangement* working, int position, bool mandatory);

// Whether a field counts as mandatory: its working mark in editing mode,
// else its attribute.
bool arcArrangementIsMandatory(const ARC_FIELD& field, bool editing);
// The mandatory fields at the head of the entry view.
int arcArrangementMandatoryCount(const ArcArrangement& working, bool editing);
// Moves the entry view's mandatory fields on top, keeping both groups'
// order.
void arcArrangementKeepMandatoryOnTop(ArcArrangement* working, bool editing);
// Gives the views 0 to 4 other than fromView the order of fromView (the
// record bar its first seven fields), with their view bits.
void arcArrangementCopyOrder(ArcArrangement* working, int fromView);

// The archive's stored standard arrangement: read into the working view
// bits and orders (true when read), or written from the working orders in
// one transaction, so that a failure leaves the stored one as it was (0, or
// the engine's error, reported).
bool arcLoadStandardArrangement(CArcDoc* archive, ArcArrangement* working);
int arcStoreStandardArrangement(CArcDoc* archive, const ArcArrangement& working);

// Command 3475: the arrangement sheet for the active archive.
LRESULT CALLBACK arcCmdFieldArrangement(tagHOSACMD* command);
