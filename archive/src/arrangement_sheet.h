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

// A field list of a page: item data is the field's position in the working
// table; the first boldCount items are drawn in bold (the mandatory block).
class CArcFieldListBox : public CListBox {
public:
    void SetArchive(CArcDoc* archive, const ArcArrangement* working);
    void SetBoldCount(int count) { boldCount_ = count; }
    int BoldCount() const { return boldCount_; }

protected:
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    void DrawField(const DRAWITEMSTRUCT& item);

    CArcDoc* archive_ = nullptr;
    const ArcArrangement* working_ = nullptr;
    int boldCount_ = 0;
};

// The page of one view (template 142): the available fields (1000), the
// shown ones in order (1001) and the buttons that move them.
class CArrangeFieldsPP : public CPropertyPage {
    DECLARE_DYNAMIC(CArrangeFieldsPP)
public:
    CArrangeFieldsPP(CArcStructureSheet* sheet, UINT captionId, int view, int icon);

    int View() const { return view_; }
    // Takes the archive and the working state before the sheet is shown;
    // false when the archive's view settings cannot be read.
    virtual bool PrepareData();
    virtual void FillLists();

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    void OnOK() override;
    void OnCancel() override;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    virtual void CopyFieldTable();
    ArcArrangement& Working();
    std::vector<int>& Order() { return Working().orders[view_]; }
    bool Editing() const;
    bool Printing() const;
    bool ShownInLists(const ARC_FIELD& field) const;
    bool Offered(const ARC_FIELD& field, int position) const;
    void FillShownList();
    void SelectOnly(CListBox& list, int index);

    afx_msg void OnAddToView();
    afx_msg void OnRemoveFromView();
    afx_msg void OnMoveUp();
    afx_msg void OnMoveDown();
    afx_msg void OnShownFocus();
    afx_msg void OnAvailableFocus();
    virtual void ShownFocus();
    virtual void ShownSelectionChanged();
    afx_msg void OnShownSelectionChange() { ShownSelectionChanged(); }
    afx_msg void OnAvailableSelectionChange();
    afx_msg void OnCopyOrder();
    afx_msg void OnReloadStandard();
    afx_msg void OnStoreStandard();
    DECLARE_MESSAGE_MAP()

    CArcStructureSheet* sheet_;
    int view_;
    int icon_;
    CArcDoc* archive_ = nullptr;
    CArcFieldListBox available_, shown_;
    CButton up_, down_;
};

// The page of the record-entry dialogs (view 5): the mandatory fields stay
// on top; fields are only reordered here.
class CArrangeInsertFieldsPP : public CArrangeFieldsPP {
    DECLARE_DYNAMIC(CArrangeInsertFieldsPP)
public:
    explicit CArrangeInsertFieldsPP(CArcStructureSheet* sheet);

    bool PrepareData() override;
    void FillLists() override;
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    int MandatoryCount() const { return mandatoryCount_; }

protected:
    void ShownFocus() override;
    void ShownSelectionChanged() override;

private:
    int CountMandatory() const;
    int mandatoryCount_ = 0;
};

// The sheet: the insert page (not for a read-only archive) and the pages
// of views 0 to 4.
class CArcStructureSheet : public CPropertySheet {
    DECLARE_DYNAMIC(CArcStructureSheet)
public:
    CArcStructureSheet(CArcDoc* archive, int setting, ArcArrangement* working, CWnd* parent = nullptr);
    ~CArcStructureSheet() override;

    // Prepares every page, then runs the sheet: 3 when a page refused.
    INT_PTR DoModal() override;
    // The page index of a view (-1 when the sheet has none for it).
    int PageOfView(int view) const;
    CArcDoc* Archive() const { return archive_; }
    ArcArrangement& Working() { return *working_; }
    int Setting() const { return setting_; }
    HIMAGELIST Icons() const { return icons_; }
    CArrangeInsertFieldsPP* InsertPage() { return insertPage_; }
    std::vector<CArrangeFieldsPP*>& Pages() { return pages_; }
    // The orders as they were when the sheet was prepared, for Cancel.
    const ArcArrangement& Backup() const { return backup_; }

    BOOL OnInitDialog();
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    CArcDoc* archive_;
    int setting_;
    ArcArrangement* working_;
    ArcArrangement backup_;
    HIMAGELIST icons_ = nullptr;
    CArrangeInsertFieldsPP* insertPage_ = nullptr;
    std::vector<CArrangeFieldsPP*> pages_;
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

// Replaces the archive's six view orders by the working ones without
// deleted fields and copies the working view bits into the archive's field
// table (records marked deleted skipped). Working positions are those of
// the archive's field table. 0, or -1 when the tables do not match.
int arcStoreFieldOrders(CArcDoc* archive, const ArcArrangement& working);

// The insert page's bookkeeping for the structure dialog, on its working
// copy: a field appended at the end of the entry view; a field's position
// taken out of the entry view; a field whose mandatory mark changed moved
// to the end of the mandatory block or to the first optional place.
void arcArrangementAddField(ArcArrangement* working, int position, const ARC_FIELD& field);
void arcArrangementRemoveField(ArcArrangement* working, int position);
void arcArrangementSetMandatory(ArcArrangement* working, int position, bool mandatory);

// The archive's stored standard arrangement: read into the working view
// bits and orders (true when read), or written from the working orders in
// one transaction, so that a failure leaves the stored one as it was (0, or
// the engine's error, reported).
bool arcLoadStandardArrangement(CArcDoc* archive, ArcArrangement* working);
int arcStoreStandardArrangement(CArcDoc* archive, const ArcArrangement& working);

// Command 3475: the arrangement sheet for the active archive.
LRESULT CALLBACK arcCmdFieldArrangement(tagHOSACMD* command);

// Print procedure 8: the sheet for the archive of the print job, at the
// printed-list view.
int arcArrangeForPrinting(CArcDoc* archive);
